#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "game/story/FallbackAction.h"

namespace game::Cutscene {

// Completes when the player taps one of its colliders (any tap without them).
// A tap is sorted: ignored, then valid, excluded, invalid. The valid tap takes
// no further taps and completes once a running fallback run has ended.
class TapObjectAction : public FallbackAction {
public:
    ColliderList _colliders;
    ColliderList _ignore;
    engine::AudioClipPtr _validTap;
    engine::AudioClipPtr _invalidTap;
    // The screen centre in the world, taken at the start.
    engine::Vec3 _screenCenter{};

    bool IsHintAvailable() override;
    // The bounds centre of the first collider, or the screen centre without colliders.
    void UseHint(HintController& controller) override;
    void Execute() override;
    void OnFingerTap(const engine::Finger& finger) override;
    void OnValidTap() override;
    void OnInvalidTap() override;
    void OnFinish(Action* action) override;
    bool IsValid(const engine::Finger& finger) override;
    virtual bool IsIgnored(const engine::Finger& finger);
};

}  // namespace game::Cutscene
