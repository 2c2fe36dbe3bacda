/*
 * Builds a format range from a format and a start and end index, and registers the type so the
 * runtime reads format as a plain field and range through a custom getter.
 */
#include "orb/text/OrbTextFormatRange.h"

#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::text {

void OrbTextFormatRange::construct(std::shared_ptr<OrbTextFormat> format_, int start, int end) {
    range = util::helpers::OrbRange<int>::make(start, end);
    format = std::move(format_);
}

RUNTIME_REGISTRATION(orb_text_OrbTextFormatRange) {
    runtime::Type::define<OrbTextFormatRange>("orb.text._OrbText.OrbTextFormatRange")
        .field("format", &OrbTextFormatRange::format)
        .custom("range", [](runtime::Object& o) {
            // The range is upcast to runtime::Object so the getter can wrap it in a Dynamic.
            return runtime::Dynamic(
                std::static_pointer_cast<runtime::Object>(static_cast<OrbTextFormatRange&>(o).range));
        });
}

}  // namespace orb::text
