#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <string>

namespace engine {
class Animator;
}

namespace game::Cutscene {

// Idle life for scenery: plays its animator's clip a random number of times,
// rests a random while, and starts again. Both draws come from the game's
// seedable random source.
class AnimatorLoopController : public engine::Component {
public:
    // Repeats from _minRepeats up to but not including _maxRepeats (_minRepeats
    // when they are equal); the rest between both delays, both included.
    int _minRepeats = 1;
    int _maxRepeats = 1;
    float _minDelay = 1.0f;
    float _maxDelay = 1.0f;
    engine::Ref<engine::Animator> _animator;
    // The animator names its states: the clip's state, in place of a hash.
    std::string _animationHash;
    float _animationTime = 0.0f;

    void Play();
    void OnAnimationComplete();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::RoutineHandle pending_;
};

}  // namespace game::Cutscene
