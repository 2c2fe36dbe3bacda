#pragma once
// The program's start: the application's metadata, its window (854 x 480 by
// default, changed by a configuration record and then by the command line's
// "--window-<key>=<value>" settings), the game's asset library loaded behind
// the loading screen, and, once loading has finished, the display root
// (DocumentClass) on the window's stage. Then the main loop runs until the
// window closes and the process ends with its result.
//
// The game's data (manifest/default.json) is found from the program's own
// folder, not the working one: beside the program in the build tree, or in
// ../share/velora-razizur under an installed prefix. The manifest's "./" then
// means that folder (unless the configuration record names a "rootPath"). A manifest that is missing or
// cannot be read ends the program through the fatal-error path (standard error, the "Error" box, a non-zero
// exit) instead of running the game without its assets.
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
    // Each argument the game does not take (neither a window option nor a
    // setting of score::OnlineConfig::parameterNames()) gets one line on
    // standard error that names it as ignored.
    static runtime::Dynamic windowAttributes(const runtime::Dynamic& config,
                                             const std::vector<std::string>& arguments);
    // The folder of the game's data for a program in `programFolder` (ending
    // in "/"): the program's folder itself when it has a
    // manifest/default.json (of any kind: reading it reports what is wrong),
    // else <programFolder>../share/velora-razizur/ when that has one; empty
    // when neither has. Ends in "/".
    static std::string dataFolder(const std::string& programFolder);
    // The data folder's name under an installed prefix's share/.
    static constexpr const char* kShareName = "velora-razizur";

    // The metadata entries, in the order they are set.
    static const std::vector<std::pair<std::string, std::string>>& metadata();
};

}  // namespace game
