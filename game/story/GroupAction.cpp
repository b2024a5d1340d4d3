#include "game/story/GroupAction.h"

#include "engine/core/GameObject.h"

namespace game::Cutscene {

void GroupAction::Execute() {
    _group.clear();
    for (Action* child : ChildActions()) {
        _group.emplace_back(child);
    }
    StartAllActions();
}

void GroupAction::StartAllActions() {
    if (IsFinished()) {
        Finish();
        return;
    }
    // The list as it stood: a child finishing while its siblings start is
    // counted, and the rest are still started.
    const ActionList children = _group;
    for (const engine::Ref<Action>& child : children) {
        if (Action* action = child.Get()) {
            StartAction(action);
        }
    }
}

void GroupAction::StartAction(Action* child) {
    ListenTo(child);
    child->gameObject()->SetActive(true);
}

void GroupAction::StopAction(Action* child) {
    StopListening(child);
    if (_group.empty()) {
        return;
    }
    child->gameObject()->SetActive(false);
    if (_selfClear) {
        engine::Destroy(child);
    }
    // The entry removed need not be the child that completed.
    _group.erase(_group.begin());
    if (IsFinished()) {
        Finish();
    }
}

bool GroupAction::IsFinished() {
    return _group.empty();
}

}  // namespace game::Cutscene
