#pragma once
// The base of the interaction window's tools: a named sprite that is never
// shown itself, with an optional toggle button for the window, an optional
// cursor image and an optional shortcut text shown in the button's tooltip.
// The window calls init when it adds the tool, draw after every frame while
// it is active, and activate and deactivate when the tool becomes or stops
// being the active tool; the base does nothing in those three.
#include <memory>
#include <optional>
#include <string>

#include "orb/OrbClass.h"
#include "orb/util/IOrbDestroyable.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/display/Sprite.h"

namespace runtime {
class Type;
}
namespace orb::system::ui {
class OrbSystemButton;
}
namespace orb::system::debug::interaction {
class Interaction;
}

namespace orb::system::debug::interaction::tools {

class Tool : public stagekit::display::Sprite, public util::IOrbDestroyable {
    ORB_CLASS(Tool, stagekit::display::Sprite)

    void construct() {}

    // Remembers the window; subclasses call it first. Returns the tool.
    virtual std::shared_ptr<Tool> init(Interaction* brain);
    virtual void draw() {}
    virtual void activate() {}
    virtual void deactivate() {}
    // A tool holds nothing that needs releasing.
    void destroy() override {}

    // The window's active tool is this one and the window is visible.
    bool isActive() const;
    // The toggle button, showing a new instance of the icon class, raised,
    // with the tool's name (and shortcut) as its tooltip. Set the name and
    // the shortcut first.
    void setButton(const runtime::Type* iconClass);
    // The cursor image, registered with the window under the tool's name.
    void setCursor(std::shared_ptr<stagekit::display::BitmapData> image);
    // The button's handler: makes this the window's active tool (or none,
    // when it already is).
    void onButtonClicked();
    const std::string& getName() const { return _name; }

    std::shared_ptr<ui::OrbSystemButton> button;
    std::shared_ptr<stagekit::display::BitmapData> cursor;
    // The cursor to show while active; empty means the one named by the tool.
    std::string cursorInUse;
    std::string _name = "(Unknown tool)";
    // Only shown in the tooltip: no key is bound to it.
    std::optional<std::string> _shortcut;
    // The window the tool belongs to, which owns it.
    Interaction* _brain = nullptr;

protected:
    std::shared_ptr<Tool> self() { return std::static_pointer_cast<Tool>(shared_from_this()); }
};

}  // namespace orb::system::debug::interaction::tools
