#pragma once

#include "engine/audio/AudioClip.h"
#include "game/story/Action.h"

namespace game::Cutscene {

// Plays the registered sound of its clip and completes at once.
class PlayAudioAction : public Action {
public:
    engine::AudioClipPtr _audio;
    float _fadeTime = 0.0f;

    void Execute() override;
};

}  // namespace game::Cutscene
