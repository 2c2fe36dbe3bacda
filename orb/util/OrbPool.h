#pragma once
// A pool of reusable objects of one class. get() hands out the object returned
// last (or a new one when the pool is empty); put() and putUnsafe() destroy an
// object and keep it for the next get(). The storage grows and never shrinks.
//
// Slots 0 .. _count-1 hold waiting objects; slots above are stale references
// to objects handed out earlier, overwritten by later returns.
#include <functional>
#include <memory>
#include <vector>

#include "orb/util/IOrbPool.h"

namespace orb::util {

template <class T>
class OrbPool : public IOrbPool {
public:
    using Factory = std::function<std::shared_ptr<T>()>;

    // The factory makes an object with every constructor argument at its
    // default; without one, T::make() is used.
    explicit OrbPool(Factory factory = nullptr) : _class(std::move(factory)) {
        if (!_class) _class = [] { return T::make(); };
    }

    std::shared_ptr<T> get() {
        if (_count == 0) return _class();
        --_count;
        return _pool[static_cast<std::size_t>(_count)];
    }

    // Returns an object unless it is already waiting here.
    void put(const std::shared_ptr<T>& obj) {
        if (!obj) return;
        for (std::size_t i = 0; i < _pool.size(); ++i) {
            if (_pool[i] == obj) {
                if (static_cast<int>(i) < _count) return;
                break;
            }
        }
        putUnsafe(obj);
    }

    // Returns an object without looking for it first (the caller guards
    // against a second return).
    void putUnsafe(const std::shared_ptr<T>& obj) {
        if (!obj) return;
        obj->destroy();
        store(obj);
    }

    int count() const { return _count; }
    int capacity() const { return static_cast<int>(_pool.size()); }

private:
    void store(const std::shared_ptr<T>& obj) {
        if (static_cast<std::size_t>(_count) == _pool.size()) {
            _pool.push_back(obj);
        } else {
            _pool[static_cast<std::size_t>(_count)] = obj;
        }
        ++_count;
    }

    std::vector<std::shared_ptr<T>> _pool;
    Factory _class;
    int _count = 0;
};

}  // namespace orb::util
