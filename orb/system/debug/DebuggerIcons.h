#pragma once
// The debugger overlay's 23 icons and cursors: one bitmap class per picture,
// each filled from its own embedded PNG when it is made. The size arguments
// are ignored (the bitmap takes the picture's size); a missing or broken
// resource leaves an empty 0 x 0 bitmap and raises nothing. Every instance
// decodes its picture anew, so two instances are two bitmaps with equal
// pixels. Each class's resourceName is "__ASSET__:bitmap_" followed by its
// registered dotted name with the dots turned into "_"; the registered names
// of icons made for one class carry that class as "_Window", "_Transform", ...
//
// Made directly (GraphicCloseButton::make()) or by registered name
// (runtime::Type::byName("orb.system.debug._Window.GraphicWindowHandle")
// ->createInstance()).
#include <string>

#include "orb/OrbClass.h"
#include "stagekit/display/BitmapData.h"

#define ORB_DEBUGGER_ICON(Name)                                                \
    class Name : public stagekit::display::BitmapData {                        \
        ORB_CLASS(Name, stagekit::display::BitmapData)                         \
        void construct(int width = 0, int height = 0, bool transparent = true, \
                       int fillColor = static_cast<int>(0xFFFFFFFFu));         \
        /* The embedded resource read at every construction. */                \
        static std::string resourceName;                                       \
    };

namespace orb::system::debug {

ORB_DEBUGGER_ICON(GraphicArrowLeft)    // 11 x 11, a triangle pointing left
ORB_DEBUGGER_ICON(GraphicArrowRight)   // 11 x 11, a triangle pointing right
ORB_DEBUGGER_ICON(GraphicBitmapLog)    // 11 x 11, a paintbrush
ORB_DEBUGGER_ICON(GraphicCloseButton)  // 8 x 8, an X: the close button of a window
ORB_DEBUGGER_ICON(GraphicConsole)      // 11 x 11, a prompt chevron
ORB_DEBUGGER_ICON(GraphicInteractive)  // 11 x 11, a pencil: the "Tools" window's icon
ORB_DEBUGGER_ICON(GraphicLog)          // 11 x 11, five lines
ORB_DEBUGGER_ICON(GraphicStats)        // 11 x 11, a bar chart
ORB_DEBUGGER_ICON(GraphicWatch)        // 11 x 11, a magnifying glass
// Registered as orb.system.debug._OrbDebugger.*
ORB_DEBUGGER_ICON(GraphicDrawDebug)  // 11 x 11, a wire-frame box
ORB_DEBUGGER_ICON(GraphicOrb)        // 12 x 12, the coloured emblem
// Registered as orb.system.debug._Window.*
ORB_DEBUGGER_ICON(GraphicWindowHandle)  // 10 x 10, a window's resize grip

}  // namespace orb::system::debug

namespace orb::system::debug::interaction::tools {

ORB_DEBUGGER_ICON(GraphicCursorCross)  // 11 x 11, a crosshair: the pointer tool
// Registered as orb.system.debug.interaction.tools._Eraser.* and _Mover.*
ORB_DEBUGGER_ICON(GraphicEraserTool)  // 11 x 11, an eraser
ORB_DEBUGGER_ICON(GraphicMoverTool)   // 11 x 11, a four-way move cross
// Registered as orb.system.debug.interaction.tools._Transform.*
ORB_DEBUGGER_ICON(GraphicTransformCursorDefault)  // 11 x 11, the same crosshair as GraphicCursorCross
ORB_DEBUGGER_ICON(GraphicTransformCursorRotate)   // 10 x 10, a circular arrow
ORB_DEBUGGER_ICON(GraphicTransformCursorScaleX)   // 10 x 10, a horizontal double arrow
ORB_DEBUGGER_ICON(GraphicTransformCursorScaleXY)  // 10 x 10, a diagonal double arrow
ORB_DEBUGGER_ICON(GraphicTransformCursorScaleY)   // 10 x 10, a vertical double arrow
ORB_DEBUGGER_ICON(GraphicTransformTool)           // 11 x 11, a frame with corner handles

}  // namespace orb::system::debug::interaction::tools

// Registered as orb.system.debug.stats._Stats.*
namespace orb::system::debug::stats {

ORB_DEBUGGER_ICON(GraphicMaximizeButton)  // 10 x 10, corner arrows pointing outwards
ORB_DEBUGGER_ICON(GraphicMinimizeButton)  // 10 x 10, corner arrows pointing inwards

}  // namespace orb::system::debug::stats

#undef ORB_DEBUGGER_ICON
