// kvupdate: the updater of the maker's installed applications.

#include "updater_app/gui/program/UpdaterProgram.h"

int main(int argc, char* argv[]) {
    return kv::updater::UpdaterProgram::run(argc, argv);
}
