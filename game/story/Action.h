#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

#include <cstdint>
#include <map>
#include <vector>

namespace game::Cutscene {

class HintController;

// One node of a data-driven cutscene: the scene object it sits on is a step of
// the script, and activating that object starts it. Composites run the actions
// of their direct child objects; leaves do one thing and report it through
// OnActionCompleted.
class Action : public engine::Component {
public:
    // Raised with the action that completed; safe to raise without listeners.
    engine::Signal<Action*> OnActionCompleted;

    // Runs every time the object becomes active in the hierarchy.
    virtual void OnActivate();
    virtual bool IsHintAvailable();
    virtual void UseHint(HintController& controller);
    // The deepest action running below this one.
    virtual Action* GetCurrent();
    // Stops without completing.
    virtual void Break();
    virtual void Execute() = 0;
    // Completes the action.
    virtual void Finish();

    // The action of each direct child object that still exists, in sibling
    // order; a child without one is a content error and is left out.
    std::vector<Action*> ChildActions() const;

protected:
    void OnEnable() override;

    // The completion of `child` calls StopAction on this composite (virtually).
    void ListenTo(Action* child);
    void StopListening(Action* child);
    virtual void StopAction(Action* child);

    void RaiseCompleted() { OnActionCompleted.Dispatch(this); }

private:
    // Keyed by the child's instance id; dropping an entry unsubscribes.
    std::map<uint64_t, engine::Subscription> childListeners_;
};

// A list of actions held across frames: entries read empty once destroyed.
using ActionList = std::vector<engine::Ref<Action>>;

}  // namespace game::Cutscene
