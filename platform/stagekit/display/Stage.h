#pragma once
// The root of the display list and the receiving side of a window.
//
// Every frame (onFrame from the main loop, or frame() in tests) raises
// "enterFrame" on every object listening for it, then draws the display list
// through the renderer. The window's size, focus and input arrive between
// frames: resizes raise "resize" with stageWidth/stageHeight already updated,
// focus raises "activate"/"deactivate" (never two of one kind in a row), and
// pointer and key input is hit-tested and dispatched by the dispatch*
// operations below, which the window layer calls with translated events
// (tests synthesise them the same way).
#include <map>
#include <memory>
#include <string>

#include "hostkit/app/WindowClient.h"
#include "stagekit/display/DisplayObjectContainer.h"
#include "stagekit/display/StageAlign.h"
#include "stagekit/display/StageDisplayState.h"
#include "stagekit/display/StageRenderer.h"
#include "stagekit/display/StageScaleMode.h"

namespace stagekit::display {

class InteractiveObject;
class MovieClip;

class Stage : public DisplayObjectContainer, public hostkit::app::WindowClient {
public:
    // A stage for a window, attached as its client and sized like it (null:
    // a headless stage of the given size). A window without GL gets the
    // software renderer.
    // The newest stage is the one Lib::current and Stage::current return.
    static std::shared_ptr<Stage> create(hostkit::app::Window* window, int width = 0, int height = 0);
    static std::shared_ptr<Stage> current();

    Stage();
    ~Stage() override;

    int get_stageWidth() const { return stageWidth_; }
    int get_stageHeight() const { return stageHeight_; }
    double get_frameRate() const { return frameRate_; }
    double set_frameRate(double fps);
    StageScaleMode get_scaleMode() const { return scaleMode_; }
    StageScaleMode set_scaleMode(StageScaleMode m) { return scaleMode_ = m; }
    StageAlign get_align() const { return align_; }
    StageAlign set_align(StageAlign a) { return align_ = a; }
    // With a window: its full-screen state as it stands.
    StageDisplayState get_displayState() const;
    StageDisplayState set_displayState(StageDisplayState s);
    std::uint32_t color = 0xFFFFFFFF;
    bool showDefaultContextMenu = true;

    InteractiveObject* get_focus() const;
    InteractiveObject* set_focus(InteractiveObject* obj);

    // The window's render context: "opengl" for a GL window, "software" for
    // one without GL; a headless stage says "opengl".
    std::string get_contextType() const { return contextType_; }
    void setContextType(const std::string& t) { contextType_ = t; }
    // The application's metadata ("file", "company", "title", ...): values set
    // here first, then the window's application's.
    std::string metadata(const std::string& key) const;
    void setMetadata(const std::string& key, const std::string& value) { metadata_[key] = value; }
    hostkit::app::Window* window() const { return window_; }

    // The root object that the application's content goes into.
    const std::shared_ptr<MovieClip>& root() const { return root_; }

    void setRenderer(std::shared_ptr<StageRenderer> r) { renderer_ = std::move(r); }
    const std::shared_ptr<StageRenderer>& renderer() const { return renderer_; }

    // Draws the display list as it stands and shows it in the window at once.
    // Called during a frame, that frame's own picture is then neither drawn
    // nor shown: what was shown stays up until the next frame.
    void presentNow();
    // One frame: "enterFrame" to every listener, then render.
    void frame();
    // Size changes from the window (or a test): updates the size, raises "resize".
    void resize(int width, int height);
    // Focus changes; a repeat of the current state is ignored.
    void setWindowFocus(bool gained);
    bool hasWindowFocus() const { return windowFocus_; }

    // --- input, in stage coordinates ---------------------------------------
    // button: 0 left, 1 middle, 2 right.
    void dispatchMouseMove(double x, double y);
    void dispatchMouseDown(double x, double y, int button = 0);
    void dispatchMouseUp(double x, double y, int button = 0);
    void dispatchMouseWheel(double x, double y, int delta);
    void setModifiers(bool ctrl, bool alt, bool shift) {
        ctrl_ = ctrl;
        alt_ = alt;
        shift_ = shift;
    }
    // To the focused object, or the stage.
    void dispatchKey(bool down, int keyCode, int charCode = 0, int keyLocation = 0);
    // type is a TouchEvent type (touchBegin, touchMove, touchEnd).
    void dispatchTouch(const std::string& type, int id, double x, double y, bool primary,
                       double pressure = 1);
    // The pointer's last stage position.
    double pointerX() const { return pointerX_; }
    double pointerY() const { return pointerY_; }
    bool pointerDown() const { return buttonDown_; }

    // The topmost interactive object under a stage point (the stage itself when
    // nothing else is hit).
    InteractiveObject* hitTest(double x, double y);

    // hostkit::app::WindowClient
    double frameRate() const override { return frameRate_; }
    void onFrame(hostkit::app::Window& window) override;
    void onResize(int width, int height) override { resize(width, height); }
    void onFocus(bool gained) override { setWindowFocus(gained); }
    // The window goes: the renderer (and its GL objects) goes with it, in the
    // window's context, and the stage stays on as a stage without a window.
    void onWindowClosing(hostkit::app::Window& window) override;

    // Stage overrides of display properties: the stage does not move.
    bool getLocalBounds(geom::Rectangle& out) const override;

private:
    void dispatchPointer(const std::string& type, double x, double y, InteractiveObject* target,
                         int delta = 0);
    void updateHover(InteractiveObject* target);

    hostkit::app::Window* window_ = nullptr;
    int stageWidth_ = 0, stageHeight_ = 0;
    double frameRate_ = 60;
    StageScaleMode scaleMode_ = StageScaleMode::NO_SCALE;
    StageAlign align_ = StageAlign::TOP_LEFT;
    StageDisplayState displayState_ = StageDisplayState::NORMAL;
    std::string contextType_ = "opengl";
    std::map<std::string, std::string> metadata_;
    std::weak_ptr<events::EventDispatcher> focus_;
    std::shared_ptr<MovieClip> root_;
    std::shared_ptr<StageRenderer> renderer_;
    bool windowFocus_ = true;
    // Inside frame(), and whether presentNow() showed this frame's picture.
    bool inFrame_ = false, shownEarly_ = false;
    double pointerX_ = 0, pointerY_ = 0;
    bool buttonDown_ = false;
    bool ctrl_ = false, alt_ = false, shift_ = false;
    std::weak_ptr<events::EventDispatcher> hover_;
    std::weak_ptr<events::EventDispatcher> pressTarget_;
};

}  // namespace stagekit::display
