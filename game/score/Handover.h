#pragma once
// Hands the results of online requests from their worker threads to the main
// thread. A request registers its callback here (on the main thread) and
// gets a mailbox; its completion, on the worker, posts the result there. The
// main loop runs deliver() once a frame, before the game's update (a frame
// hook added with the first request), and there every posted result is passed
// to its callback: each callback runs exactly once, on the main thread.
//
// Workers touch only their mailboxes, which they share, and the list of
// waiting callbacks is never destroyed, so a result that arrives while the
// program exits harms nothing.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "runtime/Func.h"
#include "runtime/Mailbox.h"

namespace score {

class Handover {
public:
    // Registers the callback of a result still to come; the worker posts the
    // result into the returned mailbox. A null callback is never called.
    template <class T>
    static std::shared_ptr<runtime::Mailbox<T>> expect(runtime::Func<void(T)> callback) {
        auto box = std::make_shared<runtime::Mailbox<T>>();
        add([box, callback]() -> std::function<void()> {
            std::optional<T> value = box->take();
            if (!value) return nullptr;
            return [callback, v = std::move(*value)]() mutable {
                if (callback) callback(std::move(v));
            };
        });
        return box;
    }

    // Main thread: calls the callback of every result posted so far, oldest
    // request first. A callback that throws lets the exception
    // pass; the results not delivered yet stay for the next call.
    static void deliver();
    // Results registered and not delivered yet.
    static std::size_t waiting();

private:
    // A waiting result: gives the call to make once the result is there.
    using Pending = std::function<std::function<void()>()>;
    static void add(Pending pending);
};

}  // namespace score
