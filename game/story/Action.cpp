/*
 * Gives cutscene steps their default behaviour: enabling the object leads to Execute, and Finish
 * raises the completion signal. Composites collect their steps with ChildActions and use ListenTo
 * to route each completion to their own StopAction.
 */
#include "game/story/Action.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game::Cutscene {

void Action::OnEnable() {
    OnActivate();
}

void Action::OnActivate() {
    Execute();
}

bool Action::IsHintAvailable() {
    return false;
}

void Action::UseHint(HintController& /*controller*/) {}

Action* Action::GetCurrent() {
    return this;
}

void Action::Break() {}

void Action::Finish() {
    RaiseCompleted();
}

void Action::StopAction(Action* /*child*/) {}

std::vector<Action*> Action::ChildActions() const {
    std::vector<Action*> out;
    for (engine::Transform* child : transform()->children()) {
        engine::GameObject* go = child->gameObject();
        // A destroyed object can still be listed under its parent; it is skipped quietly, not
        // reported as a content error.
        if (go->IsDestroyed()) {
            continue;
        }
        if (Action* action = go->GetComponent<Action>()) {
            out.push_back(action);
        } else {
            engine::Log::Error("content error: step \"{}\" under \"{}\" has no action", go->name(),
                               gameObject()->name());
        }
    }
    return out;
}

void Action::ListenTo(Action* child) {
    // Listening twice to one child replaces the first subscription, so its completion still calls
    // StopAction once.
    childListeners_[child->GetInstanceId()] =
        child->OnActionCompleted.Subscribe([this](Action* done) { StopAction(done); });
}

void Action::StopListening(Action* child) {
    if (child != nullptr) {
        childListeners_.erase(child->GetInstanceId());
    }
}

}  // namespace game::Cutscene
