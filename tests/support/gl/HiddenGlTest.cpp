// A test whose hidden GL context cannot be made is unavailable: skipped with
// SDL's reason on a developer's machine, failed with it under CI=true, and
// ended there, before anything that needs the context. Each case runs in a
// child on SDL's dummy video driver, which has no GL, and collects the
// results the test reports instead of reporting them.
#include "support/gl/HiddenGl.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "native/gl/HiddenContext.h"
#include "runtime/Exception.h"
#include "support/InChild.h"

namespace {

// The start of a test that draws on GL; `wentOn` is set past the context.
void drawOnGl(bool& wentOn) {
    std::unique_ptr<native::gl::HiddenContext> context;
    ORB_WITH_GL(context = gltest::hiddenContext());
    wentOn = true;
}

const char* kindOf(::testing::TestPartResult::Type type) {
    switch (type) {
        case ::testing::TestPartResult::kSuccess:
            return "success";
        case ::testing::TestPartResult::kNonFatalFailure:
            return "failure";
        case ::testing::TestPartResult::kFatalFailure:
            return "fatal failure";
        case ::testing::TestPartResult::kSkip:
            return "skip";
    }
    return "?";
}

struct Outcome {
    std::string reason;    // what the context itself said when it could not be made
    std::string reported;  // each result: its kind, ": " and its message, then a line feed
};

// What the start of the test reports in a child on the dummy driver, with
// CI=true or without CI.
Outcome outcomeInChild(bool ci) {
    const std::string text = orbtest::inChild([ci] {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (ci)
            ::setenv("CI", "true", 1);
        else
            ::unsetenv("CI");
        std::string reason = "the context was made";
        try {
            native::gl::HiddenContext context;
        } catch (const runtime::Exception& e) {
            reason = e.what();
        }
        ::testing::TestPartResultArray results;
        bool wentOn = false;
        {
            ::testing::ScopedFakeTestPartResultReporter intercept(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
            drawOnGl(wentOn);
        }
        std::string out = reason + "\n";
        for (int i = 0; i < results.size(); ++i) {
            const ::testing::TestPartResult& r = results.GetTestPartResult(i);
            out.append(kindOf(r.type())).append(": ").append(r.message()).append("\n");
        }
        if (wentOn) out += "went on without a context\n";
        return out;
    });
    const std::size_t line = text.find('\n');
    if (line == std::string::npos) return {"", text};
    return {text.substr(0, line), text.substr(line + 1)};
}

constexpr const char* kNoContext = "gl: no OpenGL context: ";

TEST(HiddenGlUnavailable, IsASkipWithSdlsReason) {
    const Outcome o = outcomeInChild(false);
    ASSERT_EQ(o.reason.rfind(kNoContext, 0), 0u) << o.reason << "\n" << o.reported;
    ASSERT_GT(o.reason.size(), std::string(kNoContext).size()) << "SDL gave no reason";
    EXPECT_EQ(o.reported, "skip: no GL context (this test needs an X display): " + o.reason + "\n");
}

TEST(HiddenGlUnavailable, IsAFailureWithSdlsReasonUnderCi) {
    const Outcome o = outcomeInChild(true);
    ASSERT_EQ(o.reason.rfind(kNoContext, 0), 0u) << o.reason << "\n" << o.reported;
    EXPECT_EQ(o.reported,
              "fatal failure: Unavailable under CI=true, so this fails instead of skipping\n"
              "no GL context (this test needs an X display): " +
                  o.reason + "\n");
}

}  // namespace
