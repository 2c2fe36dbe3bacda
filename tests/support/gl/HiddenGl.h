#pragma once
// The hidden GL context of a test that renders off screen, and what becomes
// of the test where the machine cannot make one (no X display, or a display
// whose GL gives no context): it is unavailable (support/Unavailable.h),
// skipped on a developer's machine and failed under CI=true, with the reason
// SDL gave.
//
//   std::unique_ptr<native::gl::HiddenContext> context;
//   ORB_WITH_GL(context = gltest::hiddenContext());
//
// The statement may make its context however deep down, as long as it is made
// by hiddenContext (a GameFrame under the tile method makes one), and may be
// a whole draw: only the missing context ends the test as unavailable, any
// other exception goes on to fail it.
#include <memory>
#include <stdexcept>
#include <string>

#include "native/gl/HiddenContext.h"
#include "runtime/Exception.h"
#include "support/Unavailable.h"

namespace gltest {

// Thrown by hiddenContext where no context can be made; what() says why.
class NoGlContext : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A hidden context, made current: 3.3 core, or 2.1 where the driver has no
// 3.3; 2.1 directly with `legacy`. Throws NoGlContext where none can be made.
inline std::unique_ptr<native::gl::HiddenContext> hiddenContext(bool legacy = false) {
    try {
        return std::make_unique<native::gl::HiddenContext>(legacy);
    } catch (const runtime::Exception& e) {
        throw NoGlContext(std::string("no GL context (this test needs an X display): ") + e.what());
    }
}

}  // namespace gltest

// Runs the statement (commas and all); where a hidden context it makes
// cannot be made, ends the test there as unavailable, with the reason. For a
// test body or a fixture's SetUp: in a function they call, the return would
// end only that function and the test would go on without a context.
#define ORB_WITH_GL(...)                                        \
    do {                                                        \
        try {                                                   \
            __VA_ARGS__;                                        \
        } catch (const ::gltest::NoGlContext& orbNoGlContext) { \
            ORB_UNAVAILABLE() << orbNoGlContext.what();         \
        }                                                       \
    } while (false)
