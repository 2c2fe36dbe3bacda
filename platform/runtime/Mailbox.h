#pragma once
// Mailbox: the one way a worker thread hands a result to the main thread.
//
// A worker (an online request's completion, for instance) posts a value; the
// main thread takes it in its next update and acts on it there. The cell is
// guarded by a mutex, so a value is always seen whole, and everything the
// worker wrote before posting is visible to the thread that takes it.
// A value posted while an earlier one is still waiting replaces it.
//
// Keep a mailbox that workers may still reach at exit alive until the process
// ends (hold it by shared_ptr in the worker's closure, or never destroy it).
#include <mutex>
#include <optional>
#include <utility>

namespace runtime {

template <class T>
class Mailbox {
public:
    Mailbox() = default;
    Mailbox(const Mailbox&) = delete;
    Mailbox& operator=(const Mailbox&) = delete;

    // Any thread: puts a value in the cell, replacing one not yet taken.
    void post(T value) {
        std::lock_guard<std::mutex> guard(mutex_);
        value_ = std::move(value);
    }

    // Takes the waiting value out and leaves the cell empty; nothing when empty.
    std::optional<T> take() {
        std::lock_guard<std::mutex> guard(mutex_);
        std::optional<T> out = std::move(value_);
        value_.reset();
        return out;
    }

    // A copy of the waiting value, left in the cell; nothing when empty.
    std::optional<T> peek() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return value_;
    }

    bool empty() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return !value_.has_value();
    }

    void clear() {
        std::lock_guard<std::mutex> guard(mutex_);
        value_.reset();
    }

private:
    mutable std::mutex mutex_;
    std::optional<T> value_;
};

}  // namespace runtime
