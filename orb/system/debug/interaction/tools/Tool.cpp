/*
 * Holds the shared tool behaviour. init stores the window, setButton and setCursor build the
 * button, tooltip and cursor from the tool's name and shortcut, and a click on the button hands
 * the tool to the window as its active tool.
 */
#include "orb/system/debug/interaction/tools/Tool.h"

#include "orb/system/debug/Tooltip.h"
#include "orb/system/debug/interaction/Interaction.h"
#include "orb/system/ui/OrbSystemButton.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::system::debug::interaction::tools {

std::shared_ptr<Tool> Tool::init(Interaction* brain) {
    _brain = brain;
    return self();
}

// All three must hold, so a tool that is selected in a hidden window counts as inactive.
bool Tool::isActive() const { return _brain && _brain->activeTool.get() == this && _brain->get_visible(); }

void Tool::setButton(const runtime::Type* iconClass) {
    std::shared_ptr<stagekit::display::BitmapData> icon;
    if (iconClass)
        icon = std::dynamic_pointer_cast<stagekit::display::BitmapData>(iconClass->createInstance());
    button =
        ui::OrbSystemButton::make(icon, ui::OrbSystemButton::Handler(self(), &Tool::onButtonClicked), true);
    button->set_toggled(true);
    // With name "Mover" and shortcut "Shift" the tip is "Mover (Shift)"; without a shortcut it is
    // only the name.
    const std::string tip = _shortcut ? _name + " (" + *_shortcut + ")" : _name;
    Tooltip::add(button, tip);
}

void Tool::setCursor(std::shared_ptr<stagekit::display::BitmapData> image) {
    cursor = image;
    if (_brain) _brain->registerCustomCursor(_name, image);
}

void Tool::onButtonClicked() {
    if (_brain) _brain->setActiveTool(self());
}

RUNTIME_REGISTRATION(orb_system_debug_interaction_tools_Tool) {
    runtime::Type::define<Tool>("orb.system.debug.interaction.tools.Tool")
        .field("cursorInUse", &Tool::cursorInUse)
        .field("_name", &Tool::_name);
}

}  // namespace orb::system::debug::interaction::tools
