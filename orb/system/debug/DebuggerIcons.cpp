/*
 * Defines every debugger icon class from one X-macro list. The list is expanded twice: once for
 * each class's resourceName and constructor, and once to register each class under its dotted
 * name. Adding an icon means one list entry here plus its declaration in the header. The
 * constructor ignores the result of loading, so an instance whose picture cannot be read stays the
 * bitmap it was before loading.
 */
#include "orb/system/debug/DebuggerIcons.h"

#include <algorithm>

#include "orb/system/SystemAssetBitmap.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::system::debug {
namespace {

// "__ASSET__:bitmap_" and the dotted class name with its dots as "_".
std::string resourceOf(std::string dottedName) {
    // The name is taken by value, so the caller's string is not changed. For example,
    // "orb.system.debug._Window.GraphicWindowHandle" becomes
    // "__ASSET__:bitmap_orb_system_debug__Window_GraphicWindowHandle", where "._" turns into a
    // double underscore.
    std::replace(dottedName.begin(), dottedName.end(), '.', '_');
    return "__ASSET__:bitmap_" + dottedName;
}

}  // namespace
}  // namespace orb::system::debug

// Every icon: its class (under orb::system::debug) and its dotted name.
#define ORB_DEBUGGER_ICONS(X)                                                                                \
    X(GraphicArrowLeft, "orb.system.debug.GraphicArrowLeft")                                                 \
    X(GraphicArrowRight, "orb.system.debug.GraphicArrowRight")                                               \
    X(GraphicBitmapLog, "orb.system.debug.GraphicBitmapLog")                                                 \
    X(GraphicCloseButton, "orb.system.debug.GraphicCloseButton")                                             \
    X(GraphicConsole, "orb.system.debug.GraphicConsole")                                                     \
    X(GraphicInteractive, "orb.system.debug.GraphicInteractive")                                             \
    X(GraphicLog, "orb.system.debug.GraphicLog")                                                             \
    X(GraphicStats, "orb.system.debug.GraphicStats")                                                         \
    X(GraphicWatch, "orb.system.debug.GraphicWatch")                                                         \
    X(GraphicDrawDebug, "orb.system.debug._OrbDebugger.GraphicDrawDebug")                                    \
    X(GraphicOrb, "orb.system.debug._OrbDebugger.GraphicOrb")                                                \
    X(GraphicWindowHandle, "orb.system.debug._Window.GraphicWindowHandle")                                   \
    X(interaction::tools::GraphicCursorCross, "orb.system.debug.interaction.tools.GraphicCursorCross")       \
    X(interaction::tools::GraphicEraserTool, "orb.system.debug.interaction.tools._Eraser.GraphicEraserTool") \
    X(interaction::tools::GraphicMoverTool, "orb.system.debug.interaction.tools._Mover.GraphicMoverTool")    \
    X(interaction::tools::GraphicTransformCursorDefault,                                                     \
      "orb.system.debug.interaction.tools._Transform.GraphicTransformCursorDefault")                         \
    X(interaction::tools::GraphicTransformCursorRotate,                                                      \
      "orb.system.debug.interaction.tools._Transform.GraphicTransformCursorRotate")                          \
    X(interaction::tools::GraphicTransformCursorScaleX,                                                      \
      "orb.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleX")                          \
    X(interaction::tools::GraphicTransformCursorScaleXY,                                                     \
      "orb.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleXY")                         \
    X(interaction::tools::GraphicTransformCursorScaleY,                                                      \
      "orb.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleY")                          \
    X(interaction::tools::GraphicTransformTool,                                                              \
      "orb.system.debug.interaction.tools._Transform.GraphicTransformTool")                                  \
    X(stats::GraphicMaximizeButton, "orb.system.debug.stats._Stats.GraphicMaximizeButton")                   \
    X(stats::GraphicMinimizeButton, "orb.system.debug.stats._Stats.GraphicMinimizeButton")

namespace orb::system::debug {

// The resource name and the constructor, which ignores the size and keeps an
// empty bitmap when the picture cannot be had.
#define ORB_DEBUGGER_ICON_DEFINE(Name, dottedName)                            \
    std::string Name::resourceName = resourceOf(dottedName);                  \
    void Name::construct(int, int, bool transparent, int) {                   \
        ::orb::system::loadEmbeddedPicture(*this, resourceName, transparent); \
    }
// The names in the list are resolved inside orb::system::debug, which is why the nested classes
// are written as interaction::tools:: and stats::. Each resourceName is set during static
// initialisation by calling resourceOf, which is defined above in this file.
ORB_DEBUGGER_ICONS(ORB_DEBUGGER_ICON_DEFINE)

#define ORB_DEBUGGER_ICON_REGISTER(Name, dottedName) runtime::Type::define<Name>(dottedName);
RUNTIME_REGISTRATION(orb_system_debug_DebuggerIcons) { ORB_DEBUGGER_ICONS(ORB_DEBUGGER_ICON_REGISTER) }

}  // namespace orb::system::debug
