#pragma once
// The base of display filters. The layer draws no filters: display objects
// accept only an empty filter list.
#include "runtime/Object.h"

namespace stagekit::filters {

class BitmapFilter : public runtime::Object {};

}  // namespace stagekit::filters
