#include "game/story/SequenceAction.h"

#include "engine/core/GameObject.h"

namespace game::Cutscene {

void SequenceAction::Execute() {
    // Appended, not replaced: a run again adds the children that still exist.
    for (Action* child : ChildActions()) {
        _sequence.emplace_back(child);
    }
    StartNextAction();
}

void SequenceAction::StartNextAction() {
    // Entries of children destroyed from elsewhere cannot run.
    while (!_sequence.empty() && !_sequence.front()) {
        _sequence.erase(_sequence.begin());
    }
    if (_sequence.empty()) {
        Finish();
        return;
    }
    StartAction(_sequence.front().Get());
}

void SequenceAction::StartAction(Action* child) {
    ListenTo(child);
    child->gameObject()->SetActive(true);
}

void SequenceAction::StopAction(Action* child) {
    StopListening(child);
    // A completion after Break emptied the list only unsubscribes.
    if (_sequence.empty()) {
        return;
    }
    child->gameObject()->SetActive(false);
    if (_selfClear) {
        engine::Destroy(child->gameObject());
    }
    _sequence.erase(_sequence.begin());
    StartNextAction();
}

Action* SequenceAction::GetCurrent() {
    if (_sequence.empty() || !_sequence.front()) {
        return this;
    }
    return _sequence.front()->GetCurrent();
}

void SequenceAction::Break() {
    if (!_sequence.empty()) {
        if (Action* running = _sequence.front().Get()) {
            running->GetCurrent()->Break();
        }
    }
    _sequence.clear();
}

}  // namespace game::Cutscene
