// Velora Razizur: program entry.
#include <cstdio>

#include "runtime/Resources.h"

int main() {
    std::printf("Velora Razizur 2.1.0 (build 24)\n");
    std::printf("The window and the game are not built yet; this program only reports its version.\n");
    return 0;
}
