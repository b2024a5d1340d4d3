#include "game/loader/Intro.h"

#include "engine/anim/Tween.h"
#include "engine/anim/UiTweens.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/core/Config.h"

namespace game {

void Intro::Awake() {
    // The desktop has no screen-sleep setting to hold off; the intro's sound starts muted.
    if (engine::AudioSource* audio = introAudioSource.Get()) {
        audio->SetVolume(0.0f);
    }
}

void Intro::Start() {
    if (engine::Text* subtitles = languageText.Get()) {
        subtitles->gameObject()->SetActive(false);
    }
    engine::IoSystem* io = engine::IoSystem::Current();
    engine::Prefs* prefs = io != nullptr ? &io->prefs() : nullptr;
    if (prefs == nullptr || prefs->HasKey(IntroOneTimeKey)) {
        Hide();
        return;
    }
    // Stored before playing, so closing the app during the video never plays it again.
    prefs->SetInt(IntroOneTimeKey, 0);
    if (auto saved = prefs->Save(); !saved) {
        engine::Log::Warn("intro: the one-time mark could not be written: {}", saved.error);
    }
    if (engine::AudioSource* audio = introAudioSource.Get()) {
        audio->SetVolume(1.0f);
    }
    engine::VideoPlayer* player = introVideoPlayer.Get();
    if (player == nullptr) {
        Hide();
        return;
    }
    if (player->url().empty()) {
        player->SetClip(io->resources(), IntroClip);
    }
    endSubscription_ =
        player->loopPointReached.Subscribe([this](engine::VideoPlayer& p) { EndReached(p); });
    // Without its clip the intro must not hold the game: straight on to the loader.
    errorSubscription_ =
        player->errorReceived.Subscribe([this](engine::VideoPlayer&, const std::string& error) {
            engine::Log::Warn("intro: video failed ({}), going on", error);
            Hide();
        });
    played_ = true;
    player->Play();
    ChangeAlpha(0.0f);
    if (engine::Image* button = buttonCloseImage.Get()) {
        engine::UiTweens::Alpha(button, 1.0f, 0.5).SetDelay(0.5);
    }
}

void Intro::EndReached(engine::VideoPlayer&) {
    Hide();
}

void Intro::ChangeAlpha(float a) {
    if (engine::Image* button = buttonCloseImage.Get()) {
        button->SetAlpha(a);
    }
}

void Intro::Hide() {
    // The skip button and the video's end may both arrive: the loader loads once.
    if (hidden_) {
        return;
    }
    hidden_ = true;
    if (engine::Image* button = buttonCloseImage.Get()) {
        button->gameObject()->SetActive(false);
    }
    endSubscription_.Reset();
    errorSubscription_.Reset();
    if (engine::VideoPlayer* player = introVideoPlayer.Get()) {
        player->Stop();
    }
    engine::Engine::Get().scenes().LoadSceneAsync(Config::MAIN_SCENE_ID);
}

}  // namespace game
