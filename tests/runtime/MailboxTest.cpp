#include "runtime/Mailbox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(Mailbox, TakeEmptiesPeekKeepsPostReplaces) {
    runtime::Mailbox<std::string> box;
    EXPECT_TRUE(box.empty());
    EXPECT_FALSE(box.take().has_value());
    box.post("first");
    box.post("second");
    EXPECT_EQ(box.peek(), "second");
    EXPECT_FALSE(box.empty());
    EXPECT_EQ(box.take(), "second");
    EXPECT_TRUE(box.empty());
    EXPECT_FALSE(box.take().has_value());
    box.post("x");
    box.clear();
    EXPECT_FALSE(box.peek().has_value());
}

TEST(Mailbox, ValuesFromWorkersArriveWhole) {
    // Workers post large values while the reader takes: every value taken is
    // one that a worker posted in full, and the last one is never lost.
    runtime::Mailbox<std::vector<int>> box;
    constexpr int workers = 4, posts = 2000, size = 64;
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&box, w] {
            for (int i = 0; i < posts; ++i) box.post(std::vector<int>(size, w * posts + i));
        });
    }
    for (int i = 0; i < 20000; ++i) {
        if (auto v = box.take()) {
            ASSERT_EQ(v->size(), static_cast<std::size_t>(size));
            for (int x : *v) ASSERT_EQ(x, v->front());
        }
    }
    for (auto& t : threads) t.join();
    // What is left, if anything, is the very last post: some worker's final one.
    if (auto last = box.take()) {
        EXPECT_EQ(last->front() % posts, posts - 1);
    }
    EXPECT_TRUE(box.empty());
}

}  // namespace
