#pragma once

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/story/SequenceAction.h"

namespace game::Cutscene {

class HintController;

// The root of a data-driven story cutscene: it starts its steps at its first
// frame (its own activation starts nothing), wires the hint button, and when
// the last step is done it marks the location watched and leaves for the map.
// There is no skip and no Back key.
class CutsceneController : public SequenceAction {
public:
    engine::Ref<HintController> _hintController;
    // The action being hinted.
    engine::Ref<Action> _current;

    void OnActivate() override;
    void Execute() override;
    // Leaves the scene instead of completing.
    void Finish() override;

    void UseHint();
    void BreakHint(Action* action);

    bool finished() const { return finished_; }

protected:
    void Start() override;

private:
    engine::Subscription hint_;
    engine::Subscription hintedCompletion_;
    bool finished_ = false;
};

}  // namespace game::Cutscene
