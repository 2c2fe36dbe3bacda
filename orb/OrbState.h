#pragma once
// One screen of game flow: a group whose members are updated and drawn with
// it, and over which a chain of substates can be opened. Opening and closing
// are requests, applied at the state's next tryUpdate.
#include <memory>
#include <optional>

#include "orb/OrbClass.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/util/OrbSignal1.h"

namespace orb {

class OrbSubState;

class OrbState : public group::OrbTypedGroup<OrbBasic> {
    ORB_CLASS(OrbState, group::OrbTypedGroup<OrbBasic>)

    using SubStateSignal = util::OrbSignal1<std::shared_ptr<OrbSubState>>;

    void construct(std::optional<int> maxSize = std::nullopt);

    // Builds the state's content; run once after the state becomes current.
    virtual void create();
    virtual void openSubState(std::shared_ptr<OrbSubState> subState);
    virtual void closeSubState();
    virtual void onResize(int width, int height);
    virtual int get_bgColor();
    virtual int set_bgColor(int value);

    void destroy() override;
    void draw() override;

    // Updates this state and its chain of substates, applying pending
    // open/close requests right after their owner's own update.
    void tryUpdate(double elapsed);
    void resetSubState();
    // Whether the game may leave this state for nextState.
    virtual bool switchTo(const std::shared_ptr<OrbState>& nextState);
    virtual void onFocus();
    virtual void onFocusLost();
    std::shared_ptr<SubStateSignal> get_subStateOpened();
    std::shared_ptr<SubStateSignal> get_subStateClosed();

    bool persistentUpdate = false;
    bool persistentDraw = true;
    bool destroySubStates = true;
    std::shared_ptr<OrbSubState> subState;
    std::shared_ptr<OrbSubState> _requestedSubState;
    bool _requestSubStateReset = false;
    std::shared_ptr<SubStateSignal> _subStateOpened;
    std::shared_ptr<SubStateSignal> _subStateClosed;
};

}  // namespace orb
