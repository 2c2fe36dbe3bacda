#include "orb/util/LabelValuePair.h"

#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::util {

OrbPool<LabelValuePair>& LabelValuePair::_pool() {
    // Lives to the end of the process, so objects destroyed late can still return.
    static auto* pool = new OrbPool<LabelValuePair>();
    return *pool;
}

std::shared_ptr<LabelValuePair> LabelValuePair::weak(std::string label, runtime::Dynamic value) {
    auto pair = _pool().get();
    pair->label = std::move(label);
    pair->value = std::move(value);
    return pair;
}

void LabelValuePair::destroy() {
    label.clear();
    value = nullptr;
}

RUNTIME_REGISTRATION(orb_util_LabelValuePair) {
    runtime::Type::define<LabelValuePair>("orb.util.LabelValuePair")
        .field("label", &LabelValuePair::label)
        .field("value", &LabelValuePair::value);
}

}  // namespace orb::util
