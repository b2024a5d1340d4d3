#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

namespace engine {
class Animator;
}

namespace game::Cutscene {

// Keeps the animator of its object still until asked to play; the clip's
// "Finish" event at its end stops it and reports the end.
class AnimatorController : public engine::Component {
public:
    static constexpr const char* FINISH_EVENT = "Finish";

    engine::Signal<> OnAnimatorComplete;
    engine::Ref<engine::Animator> _animator;

    void Play();
    void Finish();

protected:
    void Awake() override;

private:
    bool playRequested_ = false;
};

}  // namespace game::Cutscene
