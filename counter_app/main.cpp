// brimlet: the traffic counter.

#include "counter_app/gui/program/BrimletProgram.h"

int main(int argc, char* argv[]) {
    return kv::BrimletProgram::run(argc, argv);
}
