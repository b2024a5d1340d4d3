/*
 * Links a sound to its source: SetSource stores the reference, then copies the clip, mixer group
 * and playback settings. Null stops after the reference.
 */
#include "game/audio/Sound.h"

#include "engine/audio/AudioSource.h"

namespace game {

void Sound::SetSource(engine::AudioSource* source) {
    audioSource = engine::Ref<engine::AudioSource>(source);
    if (source == nullptr) {
        return;
    }
    source->SetClip(Clip);
    source->SetOutputAudioMixerGroup(AudioMixerGroup);
    source->SetVolume(Volume);
    source->SetPitch(Pitch);
    source->SetLoop(Loop);
    source->SetPlayOnAwake(PlayOnAwake);
}

}  // namespace game
