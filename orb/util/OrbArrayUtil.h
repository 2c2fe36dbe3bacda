#pragma once
// In-place array helpers: every holder of the same array sees the change.
#include <memory>
#include <type_traits>
#include <vector>

#include "runtime/Dynamic.h"

namespace orb::util {

class OrbArrayUtil {
public:
    // Removes elements from the end until the array has the new length; a
    // negative length or one not below the current length changes nothing.
    template <class T>
    static std::vector<T>& setLength(std::vector<T>& arr, int newLength) {
        if (newLength < 0) return arr;
        while (arr.size() > static_cast<std::size_t>(newLength)) arr.pop_back();
        return arr;
    }

    // Empties the array from the end. With recursive, elements that are
    // arrays themselves are emptied the same way.
    template <class T>
    static std::vector<T>* clearArray(std::vector<T>* arr, bool recursive = false) {
        if (!arr) return arr;
        clearArray(*arr, recursive);
        return arr;
    }
    template <class T>
    static std::vector<T>& clearArray(std::vector<T>& arr, bool recursive = false) {
        while (!arr.empty()) {
            T e = std::move(arr.back());
            arr.pop_back();
            if (recursive) clearElement(e);
        }
        return arr;
    }
    template <class T>
    static std::shared_ptr<std::vector<T>> clearArray(const std::shared_ptr<std::vector<T>>& arr,
                                                      bool recursive = false) {
        if (arr) clearArray(*arr, recursive);
        return arr;
    }

    // Both absent: true; one absent: false; else equal length and equal elements.
    template <class T>
    static bool equals(const std::vector<T>* a, const std::vector<T>* b) {
        if (!a && !b) return true;
        if (!a || !b) return false;
        return equals(*a, *b);
    }
    template <class T>
    static bool equals(const std::vector<T>& a, const std::vector<T>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!(a[i] == b[i])) return false;
        return true;
    }

private:
    template <class T>
    static void clearElement(T& e) {
        if constexpr (std::is_same_v<T, runtime::Dynamic>) {
            if (e.isArray()) clearArray(e.asArray(), true);
        } else if constexpr (requires {
                                 typename T::value_type;
                                 e.clear();
                                 e.pop_back();
                             }) {
            clearArray(e, true);
        } else if constexpr (requires {
                                 typename T::element_type::value_type;
                                 e->pop_back();
                             }) {
            if (e) clearArray(*e, true);
        }
    }
};

}  // namespace orb::util
