/*
 * Ends a group by the states of its state objects instead of by counting child completions. A
 * state change only switches the nudges off once all states are final; the finish comes from the
 * next child completion, or at the start if nothing is left to do. Hints point at the first object
 * not yet final.
 */
#include "game/story/StateValidatorAction.h"

#include "engine/core/GameObject.h"
#include "game/story/FallbackAction.h"
#include "game/story/interaction/HintController.h"

namespace game::Cutscene {

void StateValidatorAction::Execute() {
    // The flag is shared by the process and may still be off from an earlier validator.
    FallbackAction::Enabled = true;
    stateListeners_.clear();
    for (const engine::Ref<StateObject>& state : _statesObjects) {
        if (StateObject* s = state.Get()) {
            stateListeners_.push_back(
                s->OnStateChange.Subscribe([this] { OnStateObjectChange(); }));
        }
    }
    GroupAction::Execute();
}

void StateValidatorAction::OnStateObjectChange() {
    // The nudges stop at once; the validator itself waits for its child.
    if (IsFinished()) {
        FallbackAction::Enabled = false;
    }
}

// The child stays subscribed and active, since a repeatable completes once per loop and must be
// heard again.
void StateValidatorAction::StopAction(Action* /*child*/) {
    if (IsFinished()) {
        Finish();
    }
}

bool StateValidatorAction::IsFinished() {
    for (const engine::Ref<StateObject>& state : _statesObjects) {
        // Empty references count as final, so they cannot block the finish.
        if (StateObject* s = state.Get(); s != nullptr && !s->IsInFinalState()) {
            return false;
        }
    }
    return true;
}

void StateValidatorAction::Finish() {
    stateListeners_.clear();
    // StopAction removes no entries, so the list still holds the children that were started.
    for (const engine::Ref<Action>& child : _group) {
        if (Action* action = child.Get()) {
            StopListening(action);
            action->gameObject()->SetActive(false);
        }
    }
    RaiseCompleted();
}

bool StateValidatorAction::IsHintAvailable() {
    for (const engine::Ref<StateObject>& state : _statesObjects) {
        if (StateObject* s = state.Get(); s != nullptr && !s->IsInFinalState()) {
            return true;
        }
    }
    return false;
}

void StateValidatorAction::UseHint(HintController& controller) {
    for (const engine::Ref<StateObject>& state : _statesObjects) {
        if (StateObject* s = state.Get(); s != nullptr && !s->IsInFinalState()) {
            controller.Use(s->transform()->position());
            return;
        }
    }
}

}  // namespace game::Cutscene
