#pragma once
// For tests of the online clients: runs the main thread's hand-over until
// every request has ended and every result has been delivered, then once
// more (a second delivery of one result would show).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/score/AsyncHttpClient.h"
#include "game/score/Handover.h"

inline void settleOnlineRequests() {
    using score::AsyncHttpClient;
    using score::Handover;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((AsyncHttpClient::pending() > 0 || Handover::waiting() > 0) &&
           std::chrono::steady_clock::now() < deadline) {
        Handover::deliver();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Handover::deliver();
    ASSERT_EQ(AsyncHttpClient::pending(), 0);
    ASSERT_EQ(Handover::waiting(), 0u);
}
