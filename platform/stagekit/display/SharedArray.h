#pragma once
// A growable array whose contents can be handed to recorded drawing commands
// without a copy. share() gives a read-only reference to the contents as they
// stand; the array never changes what it has shared: the first change after
// sharing writes into storage of its own. While nothing else holds the
// contents, changes reuse the same storage, so a batch refilled every frame
// (cleared, then written again after the recorded commands were dropped)
// keeps one buffer for the whole run.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace stagekit::display {

template <class T>
class SharedArray {
public:
    using value_type = T;
    using iterator = const T*;
    using const_iterator = const T*;

    SharedArray() = default;
    // Takes the values over (a copy only when given one).
    explicit SharedArray(std::vector<T> values)
        : data_(values.empty() ? nullptr : std::make_shared<std::vector<T>>(std::move(values))) {}

    std::size_t size() const { return cleared_ || !data_ ? 0 : data_->size(); }
    bool empty() const { return size() == 0; }
    const T* data() const { return data_ ? data_->data() : nullptr; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size(); }
    const T& operator[](std::size_t i) const { return (*data_)[i]; }
    std::span<const T> span() const { return {data(), size()}; }
    operator std::span<const T>() const { return span(); }
    std::vector<T> toVector() const { return std::vector<T>(begin(), end()); }

    // Empties the array. Storage still shared is left to its holders and
    // dropped only at the next write, by which time they may have let go.
    void clear() { cleared_ = true; }
    // Room for n more values at the end; the caller writes them all.
    T* grow(std::size_t n) {
        std::vector<T>& v = writable();
        const std::size_t at = v.size();
        v.resize(at + n);
        return v.data() + at;
    }
    void push_back(const T& value) { writable().push_back(value); }
    void pop_back() { writable().pop_back(); }
    void resize(std::size_t n, const T& value = T()) { writable().resize(n, value); }
    void assign(std::size_t n, const T& value) { writable().assign(n, value); }
    void set(std::size_t i, const T& value) { writable()[i] = value; }

    // Whether storage is still held by someone else (a copy of this array,
    // such as a recorded command).
    bool shared() const { return data_ && data_.use_count() > 1; }

    friend bool operator==(const SharedArray& a, const std::vector<T>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const SharedArray& a, const SharedArray& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::vector<T>& writable() {
        if (!data_) {
            data_ = std::make_shared<std::vector<T>>();
        } else if (data_.use_count() > 1) {
            // Shared: continue in storage of our own, as large as before.
            auto own = std::make_shared<std::vector<T>>();
            own->reserve(data_->capacity());
            if (!cleared_) own->assign(data_->begin(), data_->end());
            data_ = std::move(own);
        } else if (cleared_) {
            data_->clear();
        }
        cleared_ = false;
        return *data_;
    }

    std::shared_ptr<std::vector<T>> data_;
    bool cleared_ = false;
};

}  // namespace stagekit::display
