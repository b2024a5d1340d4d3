/*
 * Flies a target transform to a set destination with a particle trail and ends with a burst where
 * it arrived. Show clears what is left of an earlier run, places the target and hands the move to
 * the base action; Finish then swaps the trail for the burst. SetDestination has to come before
 * Show, as the move reads its end point from _end.
 */
#include "game/story/interaction/HintAnimation.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/story/interaction/WorldPoint.h"

namespace game::Cutscene {

void HintAnimation::Execute() {}

void HintAnimation::SetDestination(float x, float y) {
    _end = {x, y};
}

float HintAnimation::Duration() {
    const engine::ParticleSystem* burst = _destinationParticles.Get();
    // A 1.5 second move with a 0.5 second burst gives 2 seconds; without a burst it is the move
    // alone.
    return _durationInSeconds + (burst != nullptr ? burst->duration : 0.0f);
}

void HintAnimation::EnableParticlesEmission(engine::ParticleSystem* particles) {
    if (particles != nullptr) {
        particles->Play();
    }
}

void HintAnimation::DisableParticlesEmission(engine::ParticleSystem* particles) {
    if (particles != nullptr) {
        particles->Stop();
    }
}

void HintAnimation::Show() {
    Break();
    engine::Transform* target = _target.Get();
    if (target == nullptr) {
        return;
    }
    if (const engine::Transform* from = _from.Get()) {
        const engine::Vec3 start = WorldPointOf(*from);
        // Only x and y are taken from the start point; the target keeps its own depth.
        target->SetPosition({start.x, start.y, target->position().z});
    }
    if (engine::ParticleSystem* trail = _targetParticles.Get()) {
        trail->gameObject()->SetActive(true);
        EnableParticlesEmission(trail);
    }
    // Named through the base class, because this class's own Execute is empty and would start
    // nothing.
    AnimateTransformAction::Execute();
}

void HintAnimation::Finish() {
    DisableParticlesEmission(_targetParticles.Get());
    engine::ParticleSystem* burst = _destinationParticles.Get();
    const engine::Transform* target = _target.Get();
    if (burst == nullptr || target == nullptr) {
        return;
    }
    const engine::Vec3 at = target->position();
    burst->transform()->SetPosition({at.x, at.y, burst->transform()->position().z});
    burst->gameObject()->SetActive(true);
    EnableParticlesEmission(burst);
}

void HintAnimation::Break() {
    if (engine::Transform* target = _target.Get()) {
        // Kills whatever tweens run on the target's object, not just the one _tween holds.
        engine::Tweens::Kill(target->gameObject());
    }
    _tween.Kill();
    for (engine::ParticleSystem* p : {_destinationParticles.Get(), _targetParticles.Get()}) {
        if (p != nullptr) {
            p->gameObject()->SetActive(false);
            // The comet goes at once, its live particles with it.
            p->Stop(true);
        }
    }
}

}  // namespace game::Cutscene
