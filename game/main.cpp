// Velora Razizur: the program entry. Runs the application's start (see
// ApplicationMain); an error that escapes it ends the program with a message
// box.
#include "game/ApplicationMain.h"
#include "hostkit/system/System.h"

int main(int argc, char** argv) {
    return hostkit::system::System::run(argc, argv, &game::ApplicationMain::main);
}
