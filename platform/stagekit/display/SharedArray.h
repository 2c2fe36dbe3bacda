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
        : data_(values.empty() ? nullptr : std::make_shared<std::vector<T>>(std::move(values))),
          size_(data_ ? data_->size() : 0) {}

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T* data() const { return data_ ? data_->data() : nullptr; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size(); }
    const T& operator[](std::size_t i) const { return (*data_)[i]; }
    std::span<const T> span() const { return {data(), size()}; }
    operator std::span<const T>() const { return span(); }
    std::vector<T> toVector() const { return std::vector<T>(begin(), end()); }

    // Empties the array. Storage still shared is left to its holders and
    // dropped only at the next write, by which time they may have let go.
    void clear() { size_ = 0; }
    // Room for n more values at the end, each T(); the caller writes them.
    // While the storage is this array's alone and has room, this is only a
    // few stores: the storage keeps values past the end, ready to be reused.
    T* grow(std::size_t n) {
        if (data_ && size_ + n <= data_->size() && data_.use_count() == 1) {
            T* p = data_->data() + size_;
            std::fill_n(p, n, T());
            size_ += n;
            return p;
        }
        return growSlowly(n);
    }
    // How many more values fit after the end in storage of this array's
    // own, with no allocation: 0 while the storage is absent or shared.
    std::size_t spare() const { return data_ && data_.use_count() == 1 ? data_->size() - size_ : 0; }
    // Room for n more values that spare() has shown to be there, left as
    // they are (the caller writes all n): only a few loads and a store.
    T* growWithin(std::size_t n) {
        T* p = data_->data() + size_;
        size_ += n;
        return p;
    }
    void push_back(const T& value) {
        edit([&](std::vector<T>& v) { v.push_back(value); });
    }
    void pop_back() {
        edit([](std::vector<T>& v) { v.pop_back(); });
    }
    void resize(std::size_t n, const T& value = T()) {
        edit([&](std::vector<T>& v) { v.resize(n, value); });
    }
    void assign(std::size_t n, const T& value) {
        edit([&](std::vector<T>& v) { v.assign(n, value); });
    }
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
    // The storage with exactly this array's values, this array's alone.
    std::vector<T>& writable() {
        if (!data_) {
            data_ = std::make_shared<std::vector<T>>();
        } else if (data_.use_count() > 1) {
            // Shared: continue in storage of our own, as large as before.
            auto own = std::make_shared<std::vector<T>>();
            own->reserve(data_->capacity());
            own->assign(data_->begin(), data_->begin() + static_cast<std::ptrdiff_t>(size_));
            data_ = std::move(own);
        } else {
            data_->resize(size_);
        }
        return *data_;
    }
    template <class F>
    void edit(F change) {
        std::vector<T>& v = writable();
        change(v);
        size_ = v.size();
    }
    // Out of line, so that grow's few stores inline where it is called.
    [[gnu::noinline]] T* growSlowly(std::size_t n) {
        std::vector<T>& v = writable();
        const std::size_t at = v.size();
        v.resize(at + n);
        // The rest of the room holds T() as well, for the next grows.
        v.resize(v.capacity());
        size_ = at + n;
        return v.data() + at;
    }

    // The values are the first size_ of *data_; what lies past them is spare.
    std::shared_ptr<std::vector<T>> data_;
    std::size_t size_ = 0;
};

}  // namespace stagekit::display
