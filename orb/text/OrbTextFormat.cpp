/*
 * Builds a range format that sets only colour, bold and italic, plus a border colour, both exposed
 * as runtime fields.
 */
#include "orb/text/OrbTextFormat.h"

#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "stagekit/text/TextFormat.h"

namespace orb::text {

void OrbTextFormat::construct(std::optional<int> fontColor, std::optional<bool> bold,
                              std::optional<bool> italic, std::optional<int> borderColor_) {
    // The two leading absent arguments stay unset.
    format = stagekit::text::TextFormat::create(std::nullopt, std::nullopt, fontColor, bold, italic);
    borderColor = borderColor_.value_or(0);
}

RUNTIME_REGISTRATION(orb_text_OrbTextFormat) {
    runtime::Type::define<OrbTextFormat>("orb.text.OrbTextFormat")
        .field("borderColor", &OrbTextFormat::borderColor)
        .field("format", &OrbTextFormat::format);
}

}  // namespace orb::text
