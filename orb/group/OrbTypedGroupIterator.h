#pragma once
// Walks a group's member array with an optional filter. Entries appended
// after the iterator was made lie beyond its end.
#include <memory>
#include <vector>

#include "runtime/Func.h"

namespace orb::group {

template <class T>
class OrbTypedGroupIterator {
public:
    using Filter = runtime::Func<bool(const std::shared_ptr<T>&)>;

    OrbTypedGroupIterator(const std::vector<std::shared_ptr<T>>& groupMembers, Filter filter = nullptr)
        : _groupMembers(&groupMembers),
          _filter(std::move(filter)),
          _length(static_cast<int>(groupMembers.size())) {}

    // Moves to the next acceptable entry (without passing it).
    bool hasNext() {
        while (_cursor < _length) {
            const auto& e = entry(_cursor);
            if (e && (!_filter || _filter(e))) break;
            ++_cursor;
        }
        return _cursor < _length;
    }

    std::shared_ptr<T> next() {
        if (!hasNext()) return nullptr;
        return entry(_cursor++);
    }

private:
    const std::shared_ptr<T>& entry(int i) const {
        static const std::shared_ptr<T> none;
        return static_cast<std::size_t>(i) < _groupMembers->size()
                   ? (*_groupMembers)[static_cast<std::size_t>(i)]
                   : none;
    }

    const std::vector<std::shared_ptr<T>>* _groupMembers;
    Filter _filter;
    int _cursor = 0;
    int _length;
};

}  // namespace orb::group
