#pragma once
// The program's start: the application's metadata, its window (854 x 480 by
// default, changed by a configuration record and then by the command line's
// "--window-<key>=<value>" settings), the game's asset library loaded behind
// the loading screen, and, once loading has finished, the display root
// (DocumentClass) on the window's stage. Then the main loop runs until the
// window closes and the process ends with its result.
#include <memory>
#include <string>
#include <vector>

#include "runtime/Dynamic.h"

namespace stagekit::display {
class DisplayObjectContainer;
class Stage;
}  // namespace stagekit::display

namespace game {

class ApplicationMain {
public:
    ApplicationMain() = delete;

    // Registers create under the name "VeloraRazizur" and calls it without a
    // configuration.
    static void main();
    // Runs the whole program; config is an optional record of window and
    // context settings. Does not return while the main loop runs; when it
    // ends, the process ends with the loop's result (unless the exit is
    // cancelled, then it returns).
    static void create(const runtime::Dynamic& config = nullptr);
    // Builds the display root on the stage: its first child when that is a
    // container, else a new container added to it, receives the document
    // class; then the stage hears "resize" (and "fullScreen" when the window
    // is in full screen).
    static void start(const std::shared_ptr<stagekit::display::Stage>& stage);

    // The window attribute record with its sixteen defaults and the context
    // record in its field "context", the configuration's fields copied over
    // it (a field of either record; "context" replaces the whole context
    // record; others are ignored), then the command line's settings applied.
    static runtime::Dynamic windowAttributes(const runtime::Dynamic& config,
                                             const std::vector<std::string>& arguments);
    // The metadata entries, in the order they are set.
    static const std::vector<std::pair<std::string, std::string>>& metadata();
};

}  // namespace game
