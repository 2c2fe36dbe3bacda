#pragma once
// A sprite's set of named frame animations. It runs the current one and
// turns each of its steps into the sprite's frame: the one place where the
// sprite's frame is chosen by index. It may instead hold one pre-rotated
// animation, which chooses the frame from the sprite's angle.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orb/OrbClass.h"
#include "orb/util/IOrbDestroyable.h"
#include "runtime/Func.h"
#include "runtime/Object.h"

namespace orb {
class OrbSprite;
}

namespace orb::animation {

class OrbAnimation;
class OrbPrerotatedAnimation;

class OrbAnimationController : public runtime::Object, public util::IOrbDestroyable {
    ORB_CLASS(OrbAnimationController, void)

    // (animation name or none, its curFrame, the new frameIndex)
    using FrameCallback = runtime::Func<void(const std::optional<std::string>&, int, int)>;
    using FinishCallback = runtime::Func<void(const std::string&)>;
    using FrameList = std::shared_ptr<std::vector<int>>;

    void construct(OrbSprite* sprite = nullptr);
    // Animations still held here lose their link to this controller.
    ~OrbAnimationController() override;

    // Stores a new animation under the name. Entries at or beyond the
    // sprite's frame count are dropped (from a copy; the caller's list is
    // never changed); with none left nothing is stored.
    void add(const std::string& name, FrameList frames, double frameRate = 30, bool looped = true,
             bool flipX = false, bool flipY = false);
    // Makes the named animation current and starts it; none stops the
    // current one; an unknown name changes nothing.
    void play(const std::optional<std::string>& name, bool force = false, bool reversed = false,
              int frame = 0);
    void update(double elapsed);
    // Selects the sprite's frame by index (kept in range by a remainder that
    // keeps the sign) and fires the frame callback.
    int set_frameIndex(int index);
    // Replaces every animation by one pre-rotated animation of the parent's
    // sprite's baked rotation step (parent null: this controller).
    void createPrerotated(OrbAnimationController* parent = nullptr);
    void clearAnimations();
    void clearPrerotated();
    void destroyAnimations();
    void destroy() override;

    // The stored animation of that name, or null.
    std::shared_ptr<OrbAnimation> getByName(const std::string& name) const;

    // What every update reads comes first, side by side.
    std::shared_ptr<OrbAnimation> _curAnim;
    std::shared_ptr<OrbPrerotatedAnimation> _prerotated;
    // Not owning: the sprite owns its controller.
    OrbSprite* _sprite = nullptr;
    int frameIndex = -1;
    FrameCallback callback;
    FinishCallback finishCallback;
    // The animations by name, kept in the controller itself; none after destroy.
    std::optional<std::map<std::string, std::shared_ptr<OrbAnimation>>> _animations;

private:
    // The sprite's own reference to this controller (none when detached).
    std::shared_ptr<OrbAnimationController> owner() const;
};

}  // namespace orb::animation
