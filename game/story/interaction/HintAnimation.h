#pragma once

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"
#include "game/story/AnimateTransformAction.h"
#include "game/story/interaction/IHintAnimation.h"

namespace engine {
class ParticleSystem;
}

namespace game::Cutscene {

// The hint comet: its target flies from the hint button to the destination
// along the bent move, trailing particles, and bursts there. It never
// completes: the hint ends with the hinted step, a touch or the next hint.
class HintAnimation : public AnimateTransformAction, public IHintAnimation {
public:
    // Where the comet starts (the hint button; a UI object is taken at its
    // place on the screen).
    engine::Ref<engine::Transform> _from;
    engine::Ref<engine::ParticleSystem> _targetParticles;
    engine::Ref<engine::ParticleSystem> _destinationParticles;
    // Nothing raises it.
    engine::Signal<> _onFinished;

    // Activating the comet's object starts nothing.
    void Execute() override;
    // The end of the move: the trail stops and the burst starts there; no
    // completion is raised.
    void Finish() override;

    void Show() override;
    void Break() override;
    // The move plus the burst's main duration.
    float Duration() override;

    void SetDestination(float x, float y);
    static void EnableParticlesEmission(engine::ParticleSystem* particles);
    static void DisableParticlesEmission(engine::ParticleSystem* particles);
};

}  // namespace game::Cutscene
