#include "stagekit/display/LoaderInfo.h"

namespace stagekit::display {

const std::shared_ptr<LoaderInfo>& LoaderInfo::application() {
    // Never destroyed: display objects may ask for it during static destruction.
    static auto* info = new std::shared_ptr<LoaderInfo>(std::make_shared<LoaderInfo>());
    return *info;
}

}  // namespace stagekit::display
