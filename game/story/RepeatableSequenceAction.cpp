#include "game/story/RepeatableSequenceAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game::Cutscene {

void RepeatableSequenceAction::Execute() {
    // A run again (a nudge restarted by a tap action) starts over: its
    // children never go, so keeping the old list would lengthen every loop.
    for (const engine::Ref<Action>& entry : _sequence) {
        StopListening(entry.Get());
    }
    _sequence.clear();
    ++runs_;
    _currentActionIndex = 0;
    for (Action* child : ChildActions()) {
        _sequence.emplace_back(child);
    }
    StartNextAction();
}

void RepeatableSequenceAction::StartNextAction() {
    if (_sequence.empty()) {
        engine::Log::Error("content error: repeatable \"{}\" has no steps", gameObject()->name());
        return;
    }
    Action* child = _sequence[static_cast<size_t>(_currentActionIndex)].Get();
    if (child == nullptr) {
        return;
    }
    StartAction(child);
}

void RepeatableSequenceAction::StartAction(Action* child) {
    ListenTo(child);
    child->gameObject()->SetActive(true);
}

void RepeatableSequenceAction::StopAction(Action* child) {
    StopListening(child);
    // Children stay: they run again in the next loop.
    child->gameObject()->SetActive(false);
    const int32_t count = static_cast<int32_t>(_sequence.size());
    if (count == 0) {
        return;
    }
    const bool loopEnd = _currentActionIndex >= count - 1;
    if (_dispatchOnLoop && loopEnd) {
        // The parent reacts before the loop moves on; Finish is not called.
        const uint64_t run = runs_;
        RaiseCompleted();
        // Switched off or started over by a listener: that run goes on, not this one.
        if (runs_ != run || !gameObject()->activeInHierarchy()) {
            return;
        }
    }
    if (_sequence.empty()) {
        return;  // the parent ended the loop
    }
    _currentActionIndex = (_currentActionIndex + 1) % count;
    if (loopEnd) {
        // A loop of steps that all finish at once would never return; give it a frame.
        const uint64_t frame = engine::Time::frameCount();
        loopsThisFrame_ = frame == loopFrame_ ? loopsThisFrame_ + 1 : 1;
        loopFrame_ = frame;
        if (loopsThisFrame_ > MAX_LOOPS_PER_FRAME) {
            if (loopsThisFrame_ == MAX_LOOPS_PER_FRAME + 1) {
                engine::Log::Error("content error: repeatable \"{}\" loops without waiting",
                                   gameObject()->name());
            }
            if (gameObject()->activeInHierarchy()) {
                StartRoutine(NextLoopAfterFrame());
            }
            return;
        }
    }
    StartNextAction();
}

engine::Routine RepeatableSequenceAction::NextLoopAfterFrame() {
    co_await engine::NextFrame();
    StartNextAction();
}

Action* RepeatableSequenceAction::GetCurrent() {
    if (_sequence.empty()) {
        return this;
    }
    Action* child = _sequence[static_cast<size_t>(_currentActionIndex)].Get();
    return child != nullptr ? child : this;
}

void RepeatableSequenceAction::Finish() {
    if (!_sequence.empty()) {
        StopListening(_sequence[static_cast<size_t>(_currentActionIndex)].Get());
    }
    _sequence.clear();
    RaiseCompleted();
}

}  // namespace game::Cutscene
