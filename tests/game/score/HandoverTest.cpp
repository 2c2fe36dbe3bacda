// Results posted by worker threads reach their callbacks on the main thread,
// each exactly once, through the main loop's frame hooks.
#include "game/score/Handover.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "hostkit/app/FrameHooks.h"

namespace {

using score::Handover;

TEST(Handover, WorkerResultsRunOnTheMainThreadOnceInRequestOrder) {
    const auto main = std::this_thread::get_id();
    std::vector<std::string> seen;
    bool allOnMain = true;
    auto first = Handover::expect<std::string>([&](std::string v) {
        seen.push_back("first " + v);
        allOnMain = allOnMain && std::this_thread::get_id() == main;
    });
    auto second = Handover::expect<int>([&](int v) {
        seen.push_back("second " + std::to_string(v));
        allOnMain = allOnMain && std::this_thread::get_id() == main;
    });
    EXPECT_EQ(Handover::waiting(), 2u);

    // The later request's result arrives first; nothing runs before a frame.
    std::thread([second] { second->post(7); }).join();
    std::thread([first] { first->post("a"); }).join();
    EXPECT_TRUE(seen.empty());

    // The main loop's frame hooks deliver, without anyone calling deliver().
    hostkit::app::FrameHooks::runAll();
    EXPECT_EQ(seen, (std::vector<std::string>{"first a", "second 7"}));
    EXPECT_TRUE(allOnMain);
    EXPECT_EQ(Handover::waiting(), 0u);

    // A result posted again after delivery has no callback any more.
    first->post("again");
    Handover::deliver();
    EXPECT_EQ(seen.size(), 2u);
}

TEST(Handover, ResultsNotYetPostedWaitAndNullCallbacksAreSettled) {
    int calls = 0;
    auto later = Handover::expect<int>([&](int) { ++calls; });
    auto silent = Handover::expect<int>(nullptr);
    silent->post(1);
    Handover::deliver();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Handover::waiting(), 1u);
    later->post(2);
    Handover::deliver();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Handover::waiting(), 0u);
}

TEST(Handover, AThrowingCallbackRunsOnceAndTheOthersStillArrive) {
    int throwing = 0, after = 0;
    auto bad = Handover::expect<int>([&](int) {
        ++throwing;
        throw std::runtime_error("callback failed");
    });
    auto good = Handover::expect<int>([&](int) { ++after; });
    bad->post(1);
    good->post(2);
    EXPECT_THROW(Handover::deliver(), std::runtime_error);
    Handover::deliver();
    EXPECT_EQ(throwing, 1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(Handover::waiting(), 0u);
}

}  // namespace
