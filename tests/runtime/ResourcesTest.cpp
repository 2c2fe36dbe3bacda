/*
 * Checks that Resources::get finds embedded bytes only by their exact name, is empty otherwise,
 * and gives the same buffer on every call.
 */
#include "runtime/Resources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Resources, FoundByExactNameWithoutCopy) {
    auto r = runtime::Resources::get("test/hello.txt");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(std::string(r->begin(), r->end()), "hello, resource\n");
    EXPECT_EQ(runtime::Resources::get("test/hello.txt")->data(), r->data());  // the same bytes, not a copy
    EXPECT_FALSE(runtime::Resources::get("test/hello").has_value());
    EXPECT_FALSE(runtime::Resources::get("test/missing.txt").has_value());
}

}  // namespace
