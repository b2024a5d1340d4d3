#pragma once

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/story/FallbackAction.h"

namespace game::Cutscene {

class MinigameController;

// Hosts a puzzle as a step: completes when the puzzle is solved, and nudges a
// player who taps beside its play area with the fallback. A tap inside the
// play area only calms a running nudge.
class PlayMinigameAction : public FallbackAction {
public:
    ColliderList _colliders;
    engine::Ref<MinigameController> _controller;

    bool IsHintAvailable() override;
    void UseHint(HintController& controller) override;
    void Break() override;
    void Execute() override;
    void Finish() override;
    bool IsValid(const engine::Finger& finger) override;

private:
    engine::Subscription solved_;
};

}  // namespace game::Cutscene
