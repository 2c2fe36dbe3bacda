#pragma once
// A folder name under the system's temporary folder that no other test run
// at the same time can share: ctest runs each test in its own process, often
// several at once, and one test's clean-up must never remove another's files.
// An object's address is not enough, since a sanitizer's allocator hands the
// same addresses to every process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace orbtest {

inline std::filesystem::path scratchDir(const std::string& prefix) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = prefix + "-" + std::to_string(::getpid());
    if (test) {
        name += std::string("-") + test->test_suite_name() + "." + test->name();
        for (char& c : name)
            if (c == '/') c = '_';  // parameterised names hold slashes
    }
    return std::filesystem::temp_directory_path() / name;
}

}  // namespace orbtest
