/*
 * Hands the clip and fade time to the audio manager and finishes either way; a missing manager is
 * only logged.
 */
#include "game/story/PlayAudioAction.h"

#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"

namespace game::Cutscene {

void PlayAudioAction::Execute() {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(_audio, _fadeTime);
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
    }
    Finish();
}

}  // namespace game::Cutscene
