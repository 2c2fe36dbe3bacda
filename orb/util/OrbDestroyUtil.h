#pragma once
// Null-safe release helpers used field by field in every destroy(). Each
// returns an empty reference, which the caller stores back into the field:
//
//   _rect = OrbDestroyUtil::put(_rect);
//   _signal = OrbDestroyUtil::destroy(_signal);   // or keep the field: destroy(x);
#include <memory>
#include <vector>

namespace orb::util {

class OrbDestroyUtil {
public:
    template <class T>
    static std::shared_ptr<T> destroy(const std::shared_ptr<T>& obj) {
        if (obj) obj->destroy();
        return nullptr;
    }

    // Destroys every present element, then empties the array (which stays).
    template <class T>
    static std::shared_ptr<std::vector<std::shared_ptr<T>>> destroyArray(
        const std::shared_ptr<std::vector<std::shared_ptr<T>>>& arr) {
        if (arr) destroyArray(*arr);
        return nullptr;
    }
    template <class T>
    static void destroyArray(std::vector<std::shared_ptr<T>>& arr) {
        for (std::size_t i = 0; i < arr.size(); ++i) {
            auto e = arr[i];
            if (e) e->destroy();
        }
        arr.clear();
    }

    template <class T>
    static std::shared_ptr<T> put(const std::shared_ptr<T>& obj) {
        if (obj) obj->put();
        return nullptr;
    }

    template <class T>
    static std::shared_ptr<std::vector<std::shared_ptr<T>>> putArray(
        const std::shared_ptr<std::vector<std::shared_ptr<T>>>& arr) {
        if (arr) putArray(*arr);
        return nullptr;
    }
    template <class T>
    static void putArray(std::vector<std::shared_ptr<T>>& arr) {
        for (std::size_t i = 0; i < arr.size(); ++i) {
            auto e = arr[i];
            if (e) e->put();
        }
        arr.clear();
    }

    // Disposes a bitmap (anything with dispose()).
    template <class B>
    static std::shared_ptr<B> dispose(const std::shared_ptr<B>& bitmap) {
        if (bitmap) bitmap->dispose();
        return nullptr;
    }

    // The bitmap itself when its size matches, else disposes it and returns
    // an empty reference. NaN sizes never match.
    template <class B>
    static std::shared_ptr<B> disposeIfNotEqual(const std::shared_ptr<B>& bitmap, double width,
                                                double height) {
        if (!bitmap) return nullptr;
        if (static_cast<double>(bitmap->get_width()) == width &&
            static_cast<double>(bitmap->get_height()) == height)
            return bitmap;
        bitmap->dispose();
        return nullptr;
    }

    // Removes the child from the parent's display children when it is one of them.
    template <class P, class C>
    static std::nullptr_t removeChild(const std::shared_ptr<P>& parent, const std::shared_ptr<C>& child) {
        if (parent && child && parent->contains(child)) parent->removeChild(child);
        return nullptr;
    }
};

}  // namespace orb::util
