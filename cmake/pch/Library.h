// Precompiled for the platform layers' libraries (cmake/OrbPch.cmake):
// the standard library headers most files include and the runtime's own
// core, which every layer may use. Nothing here may depend on a macro that a
// target defines, and nothing of a layer above the runtime belongs here.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/Construct.h"
#include "runtime/Dynamic.h"
#include "runtime/Exception.h"
#include "runtime/Func.h"
#include "runtime/Object.h"
