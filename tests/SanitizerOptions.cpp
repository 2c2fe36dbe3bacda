// Linked into every test program of a sanitizer build (ORB_SANITIZE): the
// sanitizers' options unless the environment sets its own, and the leak
// suppressions for libraries outside the project. Every report ends the
// program with an error, so ctest marks the test failed.
#include <dlfcn.h>
extern "C" {

const char* __asan_default_options() {
    // Leaks are checked when the program ends; a report of any kind stops it.
    return "detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=0:"
           "strict_string_checks=1:check_initialization_order=1:print_suppressions=0";
}

const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

const char* __lsan_default_options() { return "suppressions=" ORB_SOURCE_DIR "/tools/sanitize/lsan.supp"; }

// Libraries stay loaded until the program ends. The leak check runs at the
// very end, and a block allocated by a library that was unloaded before then
// (SDL and Mesa unload their drivers) shows no library name in its report,
// so no suppression could name that library.
int dlclose(void*) noexcept { return 0; }

}  // extern "C"
