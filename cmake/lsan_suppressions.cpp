// LeakSanitizer's suppressions in a sanitizer build (KV_SANITIZE), compiled into every program
// of the project: they hold however a program is started, also through pkexec, which gives the
// program a fresh environment without LSAN_OPTIONS. Only memory that a system library keeps
// until the process ends belongs here, never this project's own.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
    return
        // libdbus keeps its connection data until exit, which Qt's D-Bus platform services open.
        "leak:libdbus-1.so\n"
        // fontconfig's configuration and font sets, which Qt's font database loads once and
        // keeps; a program that ends through exit() when its display goes (brimlet) never
        // frees them.
        "leak:libfontconfig.so\n";
}
