/*
 * Builds a pair of volume sliders, fills them from the audio manager and sends their changes back
 * to it. BuildVolumeSliders has to run first, since filling and listening pass over sliders that
 * are not set. After that, each change goes through a handler that redraws the slider's on or off
 * look and then sets the volume. FillVolumeSliders takes the same two steps itself, without the
 * slider's change signal. The deriving window supplies the release sound and the reaction to
 * audible music.
 */
#include "game/ui/VolumeSliders.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/ui/WindowLook.h"

namespace game {

namespace {

// Plain pointers to the parts of one slider row, held only until BuildVolumeSliders puts them in
// the members' Refs.
struct SliderParts {
    engine::Slider* slider = nullptr;
    engine::Image* fill = nullptr;
    engine::Image* handle = nullptr;
    engine::Text* caption = nullptr;
};

// Null when there is no asset manager; the caller then leaves the track as a plain coloured box.
engine::SpritePtr UiSprite(const char* name) {
    const AssetManager* assets = GameManager::AssetManager.Get();
    return assets != nullptr ? assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS, name)
                             : nullptr;
}

// Makes one row at height `y`: the caption and the track are placed on the panel, while the fill
// and handle are children of the track and move with it. The slider component sits on the track's
// own object.
SliderParts MakeSlider(engine::Transform* panel, const char* name, std::string_view lockitId,
                       float y, const VolumeSliders::Look& look) {
    SliderParts parts;
    parts.caption = WindowLook::Label(panel, std::string(name) + "Caption", {look.captionX, y},
                                      {300.0f, 60.0f}, look.captionFont, lockitId);
    if (look.captionBold) {
        parts.caption->SetBold(true);
    }
    engine::Image* track =
        WindowLook::Box(panel, name, {look.trackX, y}, look.trackSize, look.trackColor);
    if (look.trackSprite != nullptr) {
        if (engine::SpritePtr s = UiSprite(look.trackSprite)) {
            track->SetSprite(std::move(s));
            track->SetType(engine::Image::Type::Sliced);
        }
    }
    parts.slider = track->gameObject()->AddComponent<engine::Slider>();
    // The slider moves the fill's anchors; zero offsets keep it inside the track.
    engine::RectTransform* fill = engine::RectTransform::Create("Fill", track->transform());
    fill->SetSizeDelta({0.0f, 0.0f});
    fill->SetAnchoredPosition({0.0f, 0.0f});
    parts.fill = fill->gameObject()->AddComponent<engine::Image>();
    // A sliced fill ignores `fillColor`, and its sprite is not set here: it arrives with the first
    // SetSliderLook call, so the row is fully drawn only after FillVolumeSliders. The handle below
    // follows the same rule.
    if (look.sliced) {
        parts.fill->SetType(engine::Image::Type::Sliced);
    } else {
        parts.fill->SetColor(look.fillColor);
    }
    // Neither the fill nor the handle takes pointer hits, so a press on them reaches the track,
    // whose object carries the slider.
    parts.fill->raycastTarget = false;
    engine::RectTransform* handle = engine::RectTransform::Create("Handle", track->transform());
    handle->SetSizeDelta(look.handleSize);
    handle->SetAnchoredPosition({0.0f, 0.0f});
    parts.handle = handle->gameObject()->AddComponent<engine::Image>();
    if (look.sliced) {
        parts.handle->SetType(engine::Image::Type::Sliced);
    } else {
        parts.handle->SetColor(look.handleColor);
    }
    parts.handle->raycastTarget = false;
    parts.slider->fillRect = engine::Ref<engine::RectTransform>(fill);
    parts.slider->handleRect = engine::Ref<engine::RectTransform>(handle);
    return parts;
}

}  // namespace

void VolumeSliders::BuildVolumeSliders(engine::Transform* panel, const Look& look, float fxY,
                                       float musicY) {
    // Copied because SetSliderLook needs it on every later change, when `look` may no longer
    // exist.
    greyWhenOff_ = look.greyWhenOff;
    SliderParts fx = MakeSlider(panel, "SoundFXSlider", "sound", fxY, look);
    SliderParts music = MakeSlider(panel, "MusicSlider", "music", musicY, look);
    soundFXSlider = engine::Ref<engine::Slider>(fx.slider);
    fxFillImage = engine::Ref<engine::Image>(fx.fill);
    fxHandleImage = engine::Ref<engine::Image>(fx.handle);
    soundFXText = engine::Ref<engine::Text>(fx.caption);
    musicSlider = engine::Ref<engine::Slider>(music.slider);
    musicFillImage = engine::Ref<engine::Image>(music.fill);
    musicHandleImage = engine::Ref<engine::Image>(music.handle);
    musicText = engine::Ref<engine::Text>(music.caption);
}

void VolumeSliders::FillVolumeSliders() {
    AudioManager* audio = GameManager::AudioManager.Get();
    // Without an audio manager both volumes read as 0, so the sliders show their off look and no
    // volume is written below.
    const float sfx = audio != nullptr ? audio->GetVolume(AudioManager::SfxVolume) : 0.0f;
    const float music = audio != nullptr ? audio->GetVolume(AudioManager::MusicVolume) : 0.0f;
    if (engine::Slider* slider = soundFXSlider.Get()) {
        slider->SetRange(0.0f, 1.0f);
        // Set silently: if the handlers are already subscribed, a notifying call would run them,
        // and a music volume above 0 would then call OnMusicTurnedUp just because the window was
        // filled.
        slider->SetValueWithoutNotify(sfx);
    }
    if (engine::Slider* slider = musicSlider.Get()) {
        slider->SetRange(0.0f, 1.0f);
        slider->SetValueWithoutNotify(music);
    }
    // Once each, as a change would: the looks follow the values.
    SetSliderLook(sfx, fxFillImage.Get(), fxHandleImage.Get(), soundFXText.Get());
    SetSliderLook(music, musicFillImage.Get(), musicHandleImage.Get(), musicText.Get());
    if (audio != nullptr) {
        audio->SetVolume(AudioManager::SfxVolume, sfx);
        audio->SetVolume(AudioManager::MusicVolume, music);
    }
}

void VolumeSliders::ListenToVolumeSliders() {
    if (engine::Slider* slider = soundFXSlider.Get()) {
        fxChanged_ =
            slider->onValueChanged.Subscribe([this](float v) { OnSoundFXVolumeChange(v); });
        // The sample sound waits for the release, so a drag changes the volume many times but
        // plays it once. The music slider has no such handler.
        fxReleased_ = slider->onPointerUp.Subscribe([this] { OnSliderFinishPlaySound(); });
    }
    if (engine::Slider* slider = musicSlider.Get()) {
        musicChanged_ =
            slider->onValueChanged.Subscribe([this](float v) { OnMusicVolumeChange(v); });
    }
}

void VolumeSliders::StopListeningToVolumeSliders() {
    fxChanged_.Reset();
    fxReleased_.Reset();
    musicChanged_.Reset();
}

void VolumeSliders::SetSliderLook(float value, engine::Image* fill, engine::Image* handle,
                                  engine::Text* caption) const {
    // Only 0 counts as off: a volume of 0.01 already gets the active sprites and caption colour.
    const bool active = value > 0.0f;
    if (fill != nullptr) {
        fill->SetSprite(active ? activeFillSprite : inactiveFillSprite);
        if (greyWhenOff_) {
            // Written in both directions, so that a slider raised from 0 loses its grey again.
            fill->SetGrayscale(active ? 0.0f : 1.0f);
        }
    }
    if (handle != nullptr) {
        handle->SetSprite(active ? activeHandleSprite : inactiveHandleSprite);
        if (greyWhenOff_) {
            handle->SetGrayscale(active ? 0.0f : 1.0f);
        }
    }
    if (caption != nullptr) {
        caption->SetColor(active ? activeColor : inactiveColor);
    }
}

void VolumeSliders::OnSoundFXVolumeChange(float value) {
    SetSliderLook(value, fxFillImage.Get(), fxHandleImage.Get(), soundFXText.Get());
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->SetVolume(AudioManager::SfxVolume, value);
    }
}

void VolumeSliders::OnMusicVolumeChange(float value) {
    SetSliderLook(value, musicFillImage.Get(), musicHandleImage.Get(), musicText.Get());
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->SetVolume(AudioManager::MusicVolume, value);
    }
    // Runs on every change that ends above 0, not just on leaving silence: a drag through 0.2, 0.3
    // and 0.4 calls it three times, so an override must bear repeated calls. The new volume has
    // been passed to the audio manager, if there is one, by then.
    if (value > 0.0f) {
        OnMusicTurnedUp();
    }
}

}  // namespace game
