#pragma once
// An ordered container of engine objects of one kind. It passes the frame
// loop's update and draw on to its members, kills, revives and destroys them
// together, and recycles dead members so that short-lived objects are reused.
// A group with a maximum size hands out its members in rotation once full.
//
// update and draw walk the member list by index without taking a reference
// per member. A member that leaves the list while a walk is running (remove,
// clear, a smaller maxSize, the group's destroy) is parked on the group and
// released when the outermost walk ends, so a member's update or draw may
// remove itself, another member or destroy the whole group and no object is
// freed while its code still runs. The walk also keeps the group itself alive.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "orb/OrbBasic.h"
#include "orb/OrbCamera.h"
#include "orb/OrbClass.h"
#include "orb/OrbSprite.h"
#include "orb/group/OrbGroupBase.h"
#include "orb/group/OrbTypedGroupIterator.h"
#include "orb/util/OrbArrayUtil.h"
#include "orb/util/OrbDestroyUtil.h"
#include "orb/util/OrbSignal1.h"
#include "runtime/Construct.h"
#include "runtime/Func.h"
#include "runtime/Type.h"

namespace orb::group {

template <class T>
class OrbTypedGroup : public OrbGroupBase {
    ORB_CLASS(OrbTypedGroup, OrbGroupBase)

    using Member = std::shared_ptr<T>;
    using Factory = runtime::Func<Member()>;
    using MemberSignal = util::OrbSignal1<Member>;

    void construct(int maxSize = 0) {
        _marker = 0;
        length = 0;
        OrbBasic::construct();
        members.clear();
        set_maxSize(std::abs(maxSize));
        orbType = TYPE_GROUP;
    }

    // Adds the member to the first empty slot or the end; a member already
    // here, or a full limited group, leaves the group unchanged.
    Member add(const Member& member) {
        if (!member) return nullptr;
        if (indexOf(member) >= 0) return member;
        const int i = getFirstNull();
        if (i != -1) {
            members[static_cast<std::size_t>(i)] = member;
        } else {
            if (maxSize > 0 && length >= maxSize) return member;
            members.push_back(member);
            length += 1;
        }
        if (_memberAdded) _memberAdded->dispatch(member);
        return member;
    }

    // Takes the member out: its slot becomes empty, or with splice is cut out.
    Member remove(const Member& member, bool splice = false) {
        const int i = indexOf(member);
        if (i < 0) return nullptr;
        park(members[static_cast<std::size_t>(i)]);
        if (splice) {
            members.erase(members.begin() + i);
            length -= 1;
        } else {
            members[static_cast<std::size_t>(i)] = nullptr;
        }
        if (_memberRemoved) _memberRemoved->dispatch(member);
        return member;
    }

    void clear() {
        length = 0;
        parkAll(0);
        if (_memberRemoved) {
            for (std::size_t i = 0; i < members.size(); ++i)
                if (auto m = members[i]) _memberRemoved->dispatch(m);
        }
        util::OrbArrayUtil::clearArray(members);
    }

    // A dead member to reuse, or a new one (from the factory, else from the
    // class). A full limited group hands out its slots in turn.
    Member recycle(const runtime::Type* cls = nullptr, Factory factory = nullptr, bool force = false,
                   bool revive = true) {
        if (maxSize == 0) {
            if (auto m = getFirstAvailable(cls, force)) {
                if (revive) m->revive();
                return m;
            }
            return recycleCreateObject(cls, factory);
        }
        if (length >= maxSize) {
            const int slot = _marker;
            if (++_marker >= maxSize) _marker = 0;
            Member m =
                slot < static_cast<int>(members.size()) ? members[static_cast<std::size_t>(slot)] : nullptr;
            if (!m) {
                // The slot was emptied by remove(): make a new member into it.
                m = makeObject(cls, factory);
                if (m) {
                    members[static_cast<std::size_t>(slot)] = m;
                    if (_memberAdded) _memberAdded->dispatch(m);
                }
                return m;
            }
            if (revive) m->revive();
            return m;
        }
        return recycleCreateObject(cls, factory);
    }
    template <class C>
    std::shared_ptr<C> recycle(Factory factory = nullptr, bool force = false, bool revive = true) {
        return std::dynamic_pointer_cast<C>(
            recycle(runtime::Type::of<C>(), std::move(factory), force, revive));
    }

    // The first member that does not exist and is of the class (exactly that
    // class with force).
    Member getFirstAvailable(const runtime::Type* cls = nullptr, bool force = false) {
        for (int i = 0; i < boundedLength(); ++i) {
            const auto& m = members[static_cast<std::size_t>(i)];
            if (!m || m->exists) continue;
            if (cls && !isInstance(*m, *cls)) continue;
            if (force && !(cls && runtime::Type::nameOf(*m) == cls->name())) continue;
            return m;
        }
        return nullptr;
    }

    int getFirstNull() const {
        for (int i = 0; i < boundedLength(); ++i)
            if (!members[static_cast<std::size_t>(i)]) return i;
        return -1;
    }

    void forEachExists(const runtime::Func<void(const Member&)>& function, bool recurse = false) {
        for (int i = 0; i < boundedLength(); ++i) {
            Member m = members[static_cast<std::size_t>(i)];
            if (!m || !m->exists) continue;
            if (recurse) {
                if (auto g = resolveGroup(m)) g->forEachExistsBasic(castFunction(function), true);
            }
            function(m);
        }
    }

    int set_maxSize(int size) {
        maxSize = std::abs(size);
        if (_marker >= maxSize) _marker = 0;
        if (maxSize == 0 || maxSize >= length) return maxSize;
        for (int i = maxSize; i < boundedLength(); ++i) {
            Member m = members[static_cast<std::size_t>(i)];
            if (!m) continue;
            if (_memberRemoved) _memberRemoved->dispatch(m);
            m->destroy();
        }
        parkAll(static_cast<std::size_t>(maxSize));
        util::OrbArrayUtil::setLength(members, maxSize);
        length = static_cast<int>(members.size());
        return maxSize;
    }

    void update(double elapsed) override {
        const Walk walk(*this);
        for (int i = 0; i < boundedLength(); ++i) {
            prefetchAhead<true>(i);
            T* m = members[static_cast<std::size_t>(i)].get();
            if (m && m->exists && m->active) m->update(elapsed);
        }
    }

    void draw() override {
        OrbCameraListRef saved = OrbCamera::_defaultCameras;
        if (auto own = get_cameras()) OrbCamera::_defaultCameras = own;
        struct Restore {
            OrbCameraListRef saved;
            ~Restore() { OrbCamera::_defaultCameras = saved; }
        } restore{saved};
        const Walk walk(*this);
        for (int i = 0; i < boundedLength(); ++i) {
            prefetchAhead<false>(i);
            T* m = members[static_cast<std::size_t>(i)].get();
            if (m && m->exists && m->visible) m->draw();
        }
    }

    void kill() override {
        for (int i = 0; i < boundedLength(); ++i) {
            Member m = members[static_cast<std::size_t>(i)];
            if (m && m->exists) m->kill();
        }
        OrbBasic::kill();
    }

    void revive() override {
        for (int i = 0; i < boundedLength(); ++i) {
            Member m = members[static_cast<std::size_t>(i)];
            if (m && !m->exists) m->revive();
        }
        OrbBasic::revive();
    }

    void destroy() override {
        OrbBasic::destroy();
        util::OrbDestroyUtil::destroy(_memberAdded);
        util::OrbDestroyUtil::destroy(_memberRemoved);
        if (!_membersDropped) {
            for (int i = 0; i < boundedLength(); ++i) {
                Member m = members[static_cast<std::size_t>(i)];
                if (m) m->destroy();
            }
            parkAll(0);
            members.clear();
            members.shrink_to_fit();
            _membersDropped = true;
        }
    }

    OrbTypedGroupIterator<T> iterator(typename OrbTypedGroupIterator<T>::Filter filter = nullptr) const {
        return OrbTypedGroupIterator<T>(members, std::move(filter));
    }

    std::shared_ptr<OrbBasic> basicMemberAt(int index) const override {
        if (index < 0 || index >= static_cast<int>(members.size())) return nullptr;
        return members[static_cast<std::size_t>(index)];
    }
    std::shared_ptr<OrbBasic> removeBasic(const std::shared_ptr<OrbBasic>& member,
                                          bool splice = false) override {
        auto typed = std::dynamic_pointer_cast<T>(member);
        if (!typed) return nullptr;
        return remove(typed, splice);
    }
    void forEachExistsBasic(const BasicFunction& function, bool recurse) override {
        for (int i = 0; i < boundedLength(); ++i) {
            std::shared_ptr<OrbBasic> m = members[static_cast<std::size_t>(i)];
            if (!m || !m->exists) continue;
            if (recurse) {
                if (auto g = resolveGroup(m)) g->forEachExistsBasic(function, true);
            }
            function(m);
        }
    }

    // True once destroy() has released the member list.
    bool membersDropped() const { return _membersDropped; }

    std::vector<Member> members;
    std::shared_ptr<MemberSignal> _memberAdded;
    std::shared_ptr<MemberSignal> _memberRemoved;

protected:
    // Marks a running update or draw walk; the outermost one releases what
    // was parked during it. It holds the group too, so a member that drops
    // the last other reference to the group does not free it mid-walk.
    class Walk {
    public:
        explicit Walk(OrbTypedGroup& group) : group_(group), keep_(group.weak_from_this().lock()) {
            ++group_._walking;
        }
        ~Walk() {
            if (--group_._walking == 0 && !group_._parked.empty()) group_._parked.clear();
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        OrbTypedGroup& group_;
        std::shared_ptr<OrbBasic> keep_;
    };

    // Keeps a member that leaves the list alive until the walk ends.
    void park(const Member& m) {
        if (_walking > 0 && m) _parked.push_back(m);
    }
    // park for every entry from index `from` on.
    void parkAll(std::size_t from) {
        if (_walking == 0) return;
        for (std::size_t i = from; i < members.size(); ++i) park(members[i]);
    }

    // The loop bound: length, but never past the array (after destroy the
    // array is gone while length keeps its value).
    int boundedLength() const {
        const int n = static_cast<int>(members.size());
        return length < n ? length : n;
    }

    // Memory hints for the update or draw loop at slot i: the object two
    // slots on (the reference count that make_shared keeps just before it,
    // its flags, then the span a sprite's update or draw reads: the motion
    // step's fields and the animation controller's for an update, the
    // position and the drawing fields for a draw, OrbSpriteSpans), and what
    // the next member's update or draw will read. Hints only: they change
    // nothing, and a hint never faults, so an empty slot's is not tested for.
    template <bool forUpdate>
    void prefetchAhead(int i) const {
        const int n = boundedLength();
        if (i + 2 < n) {
            // Addresses as integers: a hint may reach past the object.
            const auto p = reinterpret_cast<std::uintptr_t>(members[static_cast<std::size_t>(i + 2)].get());
            hint(p - 16);
            hint(p + flagsOffset);
            constexpr std::size_t from = forUpdate ? OrbSpriteSpans::updateBegin : OrbSpriteSpans::drawBegin;
            constexpr std::size_t end = forUpdate ? OrbSpriteSpans::updateEnd : OrbSpriteSpans::drawEnd;
            for (std::size_t at = from; at < end; at += 64) hint(p + at);
            hint(p + end - 1);
        }
        if (i + 1 < n) {
            if (const T* next = members[static_cast<std::size_t>(i + 1)].get()) {
                if constexpr (forUpdate)
                    next->prefetchForUpdate();
                else
                    next->prefetchForDraw();
            }
        }
    }
    static void hint(std::uintptr_t address) { __builtin_prefetch(reinterpret_cast<const void*>(address)); }
    // The last of the flags the walks read (OrbBasic is every member's first
    // base, at its start).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static constexpr std::size_t flagsOffset = offsetof(OrbBasic, exists);
#pragma GCC diagnostic pop

private:
    int indexOf(const Member& member) const {
        if (!member) return -1;
        for (std::size_t i = 0; i < members.size(); ++i)
            if (members[i] == member) return static_cast<int>(i);
        return -1;
    }

    static bool isInstance(const T& m, const runtime::Type& cls) {
        const runtime::Type* t = runtime::Type::nearest(m);
        return t && t->isSubclassOf(cls);
    }

    Member makeObject(const runtime::Type* cls, const Factory& factory) {
        if (factory) return factory();
        if (cls) return std::dynamic_pointer_cast<T>(cls->createInstance());
        return nullptr;
    }

    Member recycleCreateObject(const runtime::Type* cls, const Factory& factory) {
        Member m = makeObject(cls, factory);
        if (m) add(m);
        return m;
    }

    static BasicFunction castFunction(const runtime::Func<void(const Member&)>& f) {
        if constexpr (std::is_same_v<T, OrbBasic>) {
            return f;
        } else {
            return [f](const std::shared_ptr<OrbBasic>& b) {
                if (auto m = std::dynamic_pointer_cast<T>(b)) f(m);
            };
        }
    }

    bool _membersDropped = false;
    // Nesting depth of running update and draw walks, and the members that
    // left the list during them.
    int _walking = 0;
    std::vector<Member> _parked;
};

using OrbGroup = OrbTypedGroup<OrbBasic>;

}  // namespace orb::group
