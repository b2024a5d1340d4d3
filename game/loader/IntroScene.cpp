/*
 * Assembles the intro scene in code: camera, canvas, backdrop, video surface, subtitle label and
 * skip button, then one object that carries the video player, its audio source and the Intro
 * component. Build connects these parts by filling Intro's references, and Intro runs the playback
 * from there. RegisterIntroScene gives Build to the scene manager under the intro's scene id.
 */
#include "game/loader/IntroScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VideoSurface.h"
#include "engine/video/VideoPlayer.h"
#include "game/core/Config.h"
#include "game/loader/Intro.h"
#include "game/loader/LoaderWidgets.h"
#include "game/ui/UiCanvas.h"

namespace game {

void IntroScene::Build() {
    // Each scene brings its own UI input dispatcher.
    if (engine::EventSystem::current() == nullptr) {
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }
    auto* cameraObject = engine::GameObject::Create("IntroCamera");
    cameraObject->AddComponent<engine::Camera>();
    cameraObject->SetTag("MainCamera");

    // Laid out at the reference size and scaled, so the skip button and the
    // subtitles stay on screen at every size.
    engine::RectTransform* canvas = UiCanvas::Create("IntroCanvas", 0);
    engine::RectTransform* backdrop = LoaderWidgets::FullScreen(canvas, "IntroBackdrop");
    backdrop->gameObject()->AddComponent<engine::Image>()->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
    engine::RectTransform* videoRt = LoaderWidgets::FullScreen(canvas, "IntroVideo");
    auto* surface = videoRt->gameObject()->AddComponent<engine::VideoSurface>();

    // Below the title the video shows in its lower part (down to 378 under the middle).
    engine::Text* subtitles =
        LoaderWidgets::Label(canvas, "LanguageText", {0.0f, -472.0f}, {1600.0f, 100.0f}, 40, "");
    engine::Button* skip = LoaderWidgets::TextButton(canvas, "SkipButton", "Skip", {800.0f, 440.0f},
                                                     {220.0f, 90.0f}, {0.2f, 0.2f, 0.2f, 0.8f});

    auto* introObject = engine::GameObject::Create("Intro");
    auto* player = introObject->AddComponent<engine::VideoPlayer>();
    surface->player = engine::Ref<engine::VideoPlayer>(player);
    auto* audio = introObject->AddComponent<engine::AudioSource>();
    // The video's sound goes through this source, so the volume that Intro sets on it mutes and
    // unmutes the video.
    player->SetTargetAudioSource(audio);
    // The whole frame stays visible, and the opaque black backdrop fills what the fitted picture
    // leaves free.
    player->SetAspectRatio(engine::VideoPlayer::AspectRatio::FitInside);
    auto* intro = introObject->AddComponent<Intro>();
    // These references must be set before Intro's Start runs: without a player it goes straight on
    // to the next scene.
    intro->introVideoPlayer = engine::Ref<engine::VideoPlayer>(player);
    intro->introAudioSource = engine::Ref<engine::AudioSource>(audio);
    intro->languageText = engine::Ref<engine::Text>(subtitles);
    // This image sits on the button's own object, so when Intro deactivates the image's object the
    // whole button goes, label included.
    intro->buttonCloseImage =
        engine::Ref<engine::Image>(skip->gameObject()->GetComponent<engine::Image>());
    // The handler looks the component up at each click, so a click after Intro is gone does
    // nothing.
    engine::Ref<Intro> target(intro);
    skip->onClick.Add([target] {
        if (Intro* i = target.Get()) {
            i->Hide();
        }
    });
}

void RegisterIntroScene(engine::SceneManager& scenes) {
    scenes.RegisterScene(Config::INTRO_SCENE_ID, "Intro", [] { IntroScene::Build(); });
}

}  // namespace game
