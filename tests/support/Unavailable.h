#pragma once
// For tests that need something the machine may lack (a GL context, an audio
// device, a system font): on a developer's machine the test is skipped with
// the reason; under CI=true the same lack is a failure, because the CI
// machine is set up to have all of them and a skip there would hide a broken
// set-up as a pass.
//
//   if (!device) ORB_UNAVAILABLE() << "no OpenAL device: " << why;
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace orbtest {

// True when the environment says the tests run in CI (CI=true, as CI
// services set it).
inline bool runningInCi() {
    const char* ci = std::getenv("CI");
    return ci && std::strcmp(ci, "true") == 0;
}

inline ::testing::TestPartResult::Type unavailableResult() {
    return runningInCi() ? ::testing::TestPartResult::kFatalFailure : ::testing::TestPartResult::kSkip;
}

inline const char* unavailablePrefix() {
    return runningInCi() ? "Unavailable under CI=true, so this fails instead of skipping" : "";
}

}  // namespace orbtest

// Ends the test: skipped, or failed under CI=true; stream the reason into it.
#define ORB_UNAVAILABLE()                                                                        \
    return ::testing::internal::AssertHelper(::orbtest::unavailableResult(), __FILE__, __LINE__, \
                                             ::orbtest::unavailablePrefix()) = ::testing::Message()
