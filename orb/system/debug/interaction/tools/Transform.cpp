/*
 * Builds and draws the transform tool. init registers the button and five cursors, makes an empty
 * tooltip without word wrap and four markers at the origin, and hooks the state-switch signal so
 * that the target is dropped. activate picks the first selected object on screen as target and
 * turns off the window's own selection outline, and deactivate turns the outline back on. draw
 * traces the marker polygon, marks each marker, then passes the marks to the camera.
 */
#include "orb/system/debug/interaction/tools/Transform.h"

#include "orb/OrbG.h"
#include "orb/system/debug/DebuggerIcons.h"
#include "orb/system/debug/Tooltip.h"
#include "orb/system/debug/interaction/Interaction.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "stagekit/display/CapsStyle.h"
#include "stagekit/display/Graphics.h"
#include "stagekit/display/LineScaleMode.h"
#include "stagekit/text/TextField.h"

namespace orb::system::debug::interaction::tools {

using stagekit::display::Graphics;

namespace {
// Used for both the lines and the fill of the marks.
constexpr std::uint32_t MARK_COLOR = 0xFFFF00FF;
}  // namespace

std::shared_ptr<Tool> Transform::init(Interaction* brain) {
    Tool::init(brain);
    _name = "Transform";
    setButton(runtime::Type::of<GraphicTransformTool>());
    setCursor(GraphicTransformCursorDefault::make(0, 0));
    brain->registerCustomCursor("transformRotate", GraphicTransformCursorRotate::make(0, 0));
    brain->registerCustomCursor("transformScaleX", GraphicTransformCursorScaleX::make(0, 0));
    brain->registerCustomCursor("transformScaleY", GraphicTransformCursorScaleY::make(0, 0));
    brain->registerCustomCursor("transformScaleXY", GraphicTransformCursorScaleXY::make(0, 0));
    // Made with no owner and empty text; stopAction below hides it.
    _tooltip = Tooltip::add(nullptr, "");
    _tooltip->textField->set_wordWrap(false);
    // All four markers start at (0, 0), so the polygon collapses to a point until something moves
    // them.
    for (int i = 0; i < MARKER_COUNT; ++i) _markers.push_back(math::OrbPoint::make(0, 0));
    // Runs after the tooltip exists, so the tooltip is hidden from the start.
    stopAction();
    // A state switch drops the target; the handler stays for the life of the
    // program and does nothing once the tool is gone.
    if (OrbG::signals && OrbG::signals->preStateSwitch) {
        // A weak pointer keeps the signal's handler from holding the tool alive.
        std::weak_ptr<Transform> weakSelf = std::static_pointer_cast<Transform>(self());
        OrbG::signals->preStateSwitch->add([weakSelf] {
            if (auto tool = weakSelf.lock()) tool->_target = nullptr;
        });
    }
    return self();
}

void Transform::stopAction() {
    _actionHappening = false;
    _actionMarker = -1;
    if (_tooltip) _tooltip->setVisible(false);
}

void Transform::activate() {
    _target = nullptr;
    // The target is cleared first so that nothing from an earlier activation survives; the early
    // return on an empty selection also leaves the window's outline on.
    if (!_brain || !_brain->selectedItems || _brain->selectedItems->length == 0) return;
    for (const auto& member : _brain->selectedItems->members) {
        // Skips members that are null, have no scroll factor or are off screen; the first other
        // member ends the search.
        if (!member || !member->scrollFactor || !member->isOnScreen()) continue;
        _target = std::dynamic_pointer_cast<OrbSprite>(member);
        break;
    }
    _brain->shouldDrawItemsSelection = false;
}

void Transform::deactivate() {
    if (_brain) _brain->shouldDrawItemsSelection = true;
}

void Transform::draw() {
    auto* gfx = _brain ? _brain->getDebugGraphics() : nullptr;
    // Draws nothing unless this tool is the window's active tool and has a target.
    if (!gfx || !_target || !isActive()) return;
    drawTargetAreaOutline(*gfx);
    drawMarkers(*gfx);
    Interaction::copyDebugGraphicsToCamera();
}

void Transform::setLineStyle(Graphics& gfx) {
    gfx.lineStyle(0.9, MARK_COLOR, 1.0, false, stagekit::display::LineScaleMode::NORMAL,
                  stagekit::display::CapsStyle::SQUARE);
}

void Transform::drawTargetAreaOutline(Graphics& gfx) {
    setLineStyle(gfx);
    if (_markers.empty()) return;
    // The path starts at marker 0, visits every marker and then returns to marker 0; with four
    // markers it goes 0, 0, 1, 2, 3, 0.
    gfx.moveTo(_markers[0]->x, _markers[0]->y);
    for (const auto& marker : _markers) gfx.lineTo(marker->x, marker->y);
    gfx.lineTo(_markers[0]->x, _markers[0]->y);
}

void Transform::drawMarkers(Graphics& gfx) {
    setLineStyle(gfx);
    gfx.beginFill(MARK_COLOR);
    const std::size_t count = _markers.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto& marker = _markers[i];
        // Marker 0 is set apart by a circle. The fill begun above covers every shape until
        // endFill.
        if (i == 0)
            gfx.drawCircle(marker->x, marker->y, 2.7);
        else
            gfx.drawRect(marker->x - 1.5, marker->y - 1.5, 3, 3);
    }
    gfx.endFill();
}

RUNTIME_REGISTRATION(orb_system_debug_interaction_tools_Transform) {
    runtime::Type::define<Transform>("orb.system.debug.interaction.tools.Transform")
        .field("_actionHappening", &Transform::_actionHappening)
        .field("_actionMarker", &Transform::_actionMarker);
}

}  // namespace orb::system::debug::interaction::tools
