/*
 * Converts alignment names to the display layer's alignment numbers and back. It also registers
 * both conversions under one runtime class name, so they can be called by name with a single
 * dynamic argument.
 */
#include "orb/text/OrbTextAlign.h"

#include <memory>

#include "orb/OrbClass.h"
#include "runtime/Object.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "stagekit/text/TextFormatAlign.h"

namespace orb::text {

using stagekit::text::TextFormatAlign;

int OrbTextAlign::toStagekit(const std::optional<std::string>& align) {
    if (!align) return TextFormatAlign::LEFT;
    // Each check compares the string's content with the constant, not pointers, so any std::string
    // holding "center" matches.
    if (*align == CENTER) return TextFormatAlign::CENTER;
    if (*align == JUSTIFY) return TextFormatAlign::JUSTIFY;
    if (*align == RIGHT) return TextFormatAlign::RIGHT;
    return TextFormatAlign::LEFT;
}

std::string OrbTextAlign::fromStagekit(const runtime::Dynamic& align) {
    if (!align.isNumber()) return LEFT;
    const double v = align.asFloat();
    // The value is read as a double, so 4.0 matches RIGHT while 4.5 falls through to LEFT.
    if (v == TextFormatAlign::CENTER) return CENTER;
    if (v == TextFormatAlign::JUSTIFY) return JUSTIFY;
    if (v == TextFormatAlign::RIGHT) return RIGHT;
    return LEFT;
}

std::string OrbTextAlign::fromStagekit(std::optional<int> align) {
    // An absent int becomes an empty Dynamic, which is no number, so it gives LEFT; both overloads
    // share one mapping.
    return fromStagekit(align ? runtime::Dynamic(*align) : runtime::Dynamic());
}

namespace {

// The two conversions reachable by name, as functions of one argument read
// from the class "orb.text._OrbText.OrbTextAlign_Impl_".
class OrbTextAlignImpl : public runtime::Object {
    ORB_CLASS(OrbTextAlignImpl, void)
    void construct() {}
};

runtime::Dynamic argument(const runtime::DynArray& args) {
    // With no argument the conversion gets an empty Dynamic, never a read past the array; extra
    // arguments are ignored.
    return args.empty() ? runtime::Dynamic() : args.front();
}

}  // namespace

RUNTIME_REGISTRATION(orb_text_OrbTextAlign) {
    // Each entry, when looked up on an object, yields a new function that wraps the static
    // conversion.
    runtime::Type::define<OrbTextAlignImpl>("orb.text._OrbText.OrbTextAlign_Impl_")
        .custom("toStagekit",
                [](runtime::Object&) {
                    return runtime::Dynamic(runtime::DynFunction([](const runtime::DynArray& args) {
                        // A number, null or missing argument becomes nullopt here, so toStagekit
                        // returns LEFT.
                        const runtime::Dynamic a = argument(args);
                        return runtime::Dynamic(OrbTextAlign::toStagekit(
                            a.isString() ? std::optional<std::string>(a.asString()) : std::nullopt));
                    }));
                })
        .custom("fromStagekit", [](runtime::Object&) {
            return runtime::Dynamic(runtime::DynFunction([](const runtime::DynArray& args) {
                return runtime::Dynamic(OrbTextAlign::fromStagekit(argument(args)));
            }));
        });
}

}  // namespace orb::text
