#pragma once
// A pooled label/value record from which debug texts are built. Take one with
// LabelValuePair::weak(label, value); getDebugString hands it back.
#include <memory>
#include <string>

#include "orb/OrbClass.h"
#include "orb/util/IOrbDestroyable.h"
#include "orb/util/OrbPool.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace orb::util {

class LabelValuePair : public runtime::Object, public IOrbDestroyable {
    ORB_CLASS(LabelValuePair, void)

    void construct() {}
    static OrbPool<LabelValuePair>& _pool();
    // A pair from the pool with the label and value set.
    static std::shared_ptr<LabelValuePair> weak(std::string label, runtime::Dynamic value);

    void destroy() override;

    std::string label;
    runtime::Dynamic value;
};

}  // namespace orb::util
