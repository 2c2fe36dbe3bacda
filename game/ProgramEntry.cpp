// Velora Razizur: the program entry. Runs the application's start (see
// ApplicationMain); an error that escapes it ends the program with a message
// box. Standard input, output and error that the program was started without
// are first opened on /dev/null, so that nothing it opens later takes their
// numbers; then the heap is given huge pages (the program starts itself again
// once for that).
#include "game/ApplicationMain.h"
#include "hostkit/system/System.h"
#include "runtime/Heap.h"

int main(int argc, char** argv) {
    hostkit::system::System::openClosedStandardStreams();
    runtime::Heap::useHugePages(argv);
    return hostkit::system::System::run(argc, argv, &game::ApplicationMain::main);
}
