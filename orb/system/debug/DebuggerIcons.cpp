#include "orb/system/debug/DebuggerIcons.h"

#include <algorithm>

#include "orb/system/SystemAssetBitmap.h"
#include "runtime/Type.h"

namespace orb::system::debug {
namespace {

// "__ASSET__:bitmap_" and the dotted class name with its dots as "_".
std::string resourceOf(std::string dottedName) {
    std::replace(dottedName.begin(), dottedName.end(), '.', '_');
    return "__ASSET__:bitmap_" + dottedName;
}

}  // namespace
}  // namespace orb::system::debug

// The resource name, the constructor (which ignores the size and keeps an
// empty bitmap when the picture cannot be had) and the registration.
#define ORB_DEBUGGER_ICON_DEFINE(Name, dottedName)                                 \
    std::string Name::resourceName = ::orb::system::debug::resourceOf(dottedName); \
    void Name::construct(int, int, bool transparent, int) {                        \
        ::orb::system::loadEmbeddedPicture(*this, resourceName, transparent);      \
    }                                                                              \
    namespace {                                                                    \
    const auto reg##Name = runtime::Type::define<Name>(dottedName);                \
    }

namespace orb::system::debug {

ORB_DEBUGGER_ICON_DEFINE(GraphicArrowLeft, "orb.system.debug.GraphicArrowLeft")
ORB_DEBUGGER_ICON_DEFINE(GraphicArrowRight, "orb.system.debug.GraphicArrowRight")
ORB_DEBUGGER_ICON_DEFINE(GraphicBitmapLog, "orb.system.debug.GraphicBitmapLog")
ORB_DEBUGGER_ICON_DEFINE(GraphicCloseButton, "orb.system.debug.GraphicCloseButton")
ORB_DEBUGGER_ICON_DEFINE(GraphicConsole, "orb.system.debug.GraphicConsole")
ORB_DEBUGGER_ICON_DEFINE(GraphicInteractive, "orb.system.debug.GraphicInteractive")
ORB_DEBUGGER_ICON_DEFINE(GraphicLog, "orb.system.debug.GraphicLog")
ORB_DEBUGGER_ICON_DEFINE(GraphicStats, "orb.system.debug.GraphicStats")
ORB_DEBUGGER_ICON_DEFINE(GraphicWatch, "orb.system.debug.GraphicWatch")
ORB_DEBUGGER_ICON_DEFINE(GraphicDrawDebug, "orb.system.debug._OrbDebugger.GraphicDrawDebug")
ORB_DEBUGGER_ICON_DEFINE(GraphicOrb, "orb.system.debug._OrbDebugger.GraphicOrb")
ORB_DEBUGGER_ICON_DEFINE(GraphicWindowHandle, "orb.system.debug._Window.GraphicWindowHandle")

}  // namespace orb::system::debug

namespace orb::system::debug::interaction::tools {

ORB_DEBUGGER_ICON_DEFINE(GraphicCursorCross, "orb.system.debug.interaction.tools.GraphicCursorCross")
ORB_DEBUGGER_ICON_DEFINE(GraphicEraserTool, "orb.system.debug.interaction.tools._Eraser.GraphicEraserTool")
ORB_DEBUGGER_ICON_DEFINE(GraphicMoverTool, "orb.system.debug.interaction.tools._Mover.GraphicMoverTool")
ORB_DEBUGGER_ICON_DEFINE(GraphicTransformCursorDefault,
                         "orb.system.debug.interaction.tools._Transform.GraphicTransformCursorDefault")
ORB_DEBUGGER_ICON_DEFINE(GraphicTransformCursorRotate,
                         "orb.system.debug.interaction.tools._Transform.GraphicTransformCursorRotate")
ORB_DEBUGGER_ICON_DEFINE(GraphicTransformCursorScaleX,
                         "orb.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleX")
ORB_DEBUGGER_ICON_DEFINE(GraphicTransformCursorScaleXY,
                         "orb.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleXY")
ORB_DEBUGGER_ICON_DEFINE(GraphicTransformCursorScaleY,
                         "orb.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleY")
ORB_DEBUGGER_ICON_DEFINE(GraphicTransformTool,
                         "orb.system.debug.interaction.tools._Transform.GraphicTransformTool")

}  // namespace orb::system::debug::interaction::tools

namespace orb::system::debug::stats {

ORB_DEBUGGER_ICON_DEFINE(GraphicMaximizeButton, "orb.system.debug.stats._Stats.GraphicMaximizeButton")
ORB_DEBUGGER_ICON_DEFINE(GraphicMinimizeButton, "orb.system.debug.stats._Stats.GraphicMinimizeButton")

}  // namespace orb::system::debug::stats
