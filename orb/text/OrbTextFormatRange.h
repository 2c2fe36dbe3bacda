#pragma once
// A format placed on the characters of a text sprite from range.start up to,
// but not including, range.end.
#include <memory>

#include "orb/OrbClass.h"
#include "orb/text/OrbTextFormat.h"
#include "orb/util/helpers/OrbRange.h"
#include "runtime/Object.h"

namespace orb::text {

class OrbTextFormatRange : public runtime::Object {
    ORB_CLASS(OrbTextFormatRange, void)

    void construct(std::shared_ptr<OrbTextFormat> format = nullptr, int start = 0, int end = 0);

    std::shared_ptr<util::helpers::OrbRange<int>> range;
    std::shared_ptr<OrbTextFormat> format;
};

}  // namespace orb::text
