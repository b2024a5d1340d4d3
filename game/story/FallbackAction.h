#pragma once

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/story/TapScreenAction.h"

#include <cstdint>
#include <map>
#include <vector>

namespace engine {
class Collider2D;
}

namespace game::Cutscene {

using ColliderList = std::vector<engine::Ref<engine::Collider2D>>;

// A tap action that sorts every tap into valid, excluded or invalid and drives
// a nudge (the fallback) for a player who taps the wrong place: invalid taps
// start or restart it, excluded taps and the valid one switch it off. While the
// fallback runs, these requests wait for the end of its current run.
class FallbackAction : public TapScreenAction {
public:
    // Process-wide gate of the nudges: state validators switch it off once
    // their states are final, and every cutscene root switches it on again.
    static inline bool Enabled = true;

    // May be absent; an action object outside this one's children, inactive at first.
    engine::Ref<Action> _fallback;
    ColliderList _exclude;

    void OnFingerTap(const engine::Finger& finger) override;
    virtual void OnValidTap();
    virtual void OnExcludedTap();
    virtual void OnInvalidTap();
    virtual void ActivateFallback(Action* action);
    virtual void DeactivateFallback(Action* action);
    // Switches the fallback off whatever Enabled says; subclasses decide
    // whether the tap action completes.
    virtual void OnFinish(Action* action);
    // At least one collider holds the finger's world point (main camera, depth 0).
    virtual bool Overlaps(const engine::Finger& finger, const ColliderList& colliders);
    virtual bool IsExcluded(const engine::Finger& finger);
    virtual bool IsValid(const engine::Finger& finger) = 0;

    // Requests waiting for the end of the fallback's current run.
    size_t WaitingRequests() const { return waiting_.size(); }

protected:
    using Request = void (FallbackAction::*)(Action*);
    // At once when there is no fallback or its object is off; otherwise when
    // the fallback next completes, after the requests made before it.
    void WhenFallbackRunEnds(Request request);

private:
    // Stops what the fallback runs before its object goes off, so no step of
    // the old run completes later into a new one.
    static void SwitchOff(Action& fallback);

    std::map<uint64_t, engine::Subscription> waiting_;
    uint64_t nextRequest_ = 0;
};

}  // namespace game::Cutscene
