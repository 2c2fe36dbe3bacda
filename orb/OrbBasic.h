#pragma once
// The root of every engine object that takes part in the frame loop: an ID,
// four life-cycle flags, an optional camera list and a kind code. The
// default camera list that objects without one of their own draw to is
// declared here, below the camera: the camera front end fills it, groups
// swap it while they draw, and the camera class reaches it by inheritance
// (OrbCamera::_defaultCameras).
//
// How engine classes are written: see CONTRIBUTING.md at the project's root.
#include <memory>
#include <vector>

#include "orb/OrbClass.h"
#include "orb/util/IOrbDestroyable.h"
#include "runtime/Object.h"

namespace orb {

class OrbCamera;
using OrbCameraList = std::vector<std::shared_ptr<OrbCamera>>;
using OrbCameraListRef = std::shared_ptr<OrbCameraList>;

class OrbBasic : public runtime::Object,
                 public util::IOrbDestroyable,
                 public std::enable_shared_from_this<OrbBasic> {
    ORB_CLASS(OrbBasic, void)

    // Kind codes held in orbType.
    static constexpr int TYPE_BASIC = 0;
    static constexpr int TYPE_OBJECT = 1;
    static constexpr int TYPE_GROUP = 2;
    static constexpr int TYPE_TILEMAP = 3;
    static constexpr int TYPE_SPRITEGROUP = 4;

    void construct();

    // The next ID to hand out; only grows.
    static int idEnumerator;
    // What objects without a camera list of their own draw to (may be null).
    static OrbCameraListRef _defaultCameras;

    void destroy() override;
    virtual void kill();
    virtual void revive();
    virtual void update(double elapsed);
    virtual void draw();
    // A hint, ahead of update: asks the memory system for the separate
    // objects update() reads, so they arrive while the object before this one
    // updates. Changes nothing; groups call it one member ahead.
    virtual void prefetchForUpdate() const {}
    // The same ahead of draw(), for what draw() reads.
    virtual void prefetchForDraw() const {}
    virtual bool set_visible(bool value);
    virtual bool set_active(bool value);
    virtual bool set_exists(bool value);
    virtual bool set_alive(bool value);
    // The object's own cameras, else _defaultCameras (may be null).
    OrbCameraListRef get_cameras() const;
    virtual OrbCameraListRef set_cameras(OrbCameraListRef value);

    // The object as a shared pointer of its own class.
    template <class T>
    std::shared_ptr<T> self() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

    int ID = -1;
    bool active = true;
    bool visible = true;
    bool alive = true;
    bool exists = true;
    int orbType = TYPE_BASIC;
    OrbCameraListRef _cameras;
};

}  // namespace orb
