#pragma once

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/story/Action.h"
#include "game/story/AnimatorController.h"

namespace game::Cutscene {

// Plays an animator and completes when its clip reports the end; a clip that
// never does holds its parent.
class AnimatorAction : public Action {
public:
    engine::Ref<AnimatorController> _animatorController;

    void Execute() override;
    void Finish() override;

private:
    engine::Subscription complete_;
};

}  // namespace game::Cutscene
