/*
 * Plays the intro clip over the map and closes again when the clip ends, playback fails or the
 * close button is tapped. BuildTemplate assembles the inactive overlay and wires the button; Show
 * sets the clip if the player has none, subscribes to the player's signals and starts playback.
 * These ways out all meet in Hide, which drops the subscriptions, stops the fade and the video and
 * deactivates the object, so that a later Show begins from the same state.
 */
#include "game/ui/MapIntro.h"

#include "engine/anim/UiTweens.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/IoSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VideoSurface.h"
#include "engine/video/VideoPlayer.h"
#include "game/audio/VideoSound.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/loader/Intro.h"
#include "game/ui/UiCanvas.h"
#include "game/ui/WindowLook.h"

namespace game {
namespace {

// Above the windows (10) and the top bar (20).
constexpr int kSortingOrder = 30;
constexpr float kCloseSize = 110.0f;
constexpr float kCloseMargin = 40.0f;

}  // namespace

void MapIntro::Show() {
    engine::VideoPlayer* player = introVideoPlayer.Get();
    if (player == nullptr) {
        return;
    }
    // A fade left over from an earlier Show would keep raising the alpha, so it ends before the
    // button is made transparent.
    fade_.Kill();
    ChangeAlpha(0.0f);
    gameObject()->SetActive(true);
    // A player that already has a url keeps its clip, so a repeated showing does not set it again.
    if (player->url().empty()) {
        if (engine::IoSystem* io = engine::IoSystem::Current()) {
            player->SetClip(io->resources(), Intro::IntroClip);
        }
    }
    // Both subscriptions are in place before Play, so an end or error raised during the start is
    // not missed.
    endSubscription_ =
        player->loopPointReached.Subscribe([this](engine::VideoPlayer& p) { EndReached(p); });
    // A clip that does not open must not leave a black screen over the map.
    errorSubscription_ =
        player->errorReceived.Subscribe([this](engine::VideoPlayer&, const std::string& error) {
            engine::Log::Warn("map intro: video failed ({}), closed", error);
            Hide();
        });
    player->Play();
    if (engine::Image* button = buttonCloseImage.Get()) {
        // The button stays transparent for the delay of 0.5 and then fades in over another 0.5.
        fade_ = engine::UiTweens::Alpha(button, 1.0f, 0.5).SetDelay(0.5).Handle();
    }
}

void MapIntro::Hide() {
    // The subscriptions go before Stop, so nothing the player signals while stopping can lead back
    // into Hide.
    endSubscription_.Reset();
    errorSubscription_.Reset();
    fade_.Kill();
    if (engine::VideoPlayer* player = introVideoPlayer.Get()) {
        player->Stop();
    }
    gameObject()->SetActive(false);
}

void MapIntro::EndReached(engine::VideoPlayer&) {
    Hide();
}

void MapIntro::ChangeAlpha(float a) {
    if (engine::Image* button = buttonCloseImage.Get()) {
        button->SetAlpha(a);
    }
}

MapIntro* MapIntro::BuildTemplate() {
    engine::RectTransform* canvas = UiCanvas::Create("MapIntro", kSortingOrder);
    engine::GameObject* root = canvas->gameObject();

    // The backdrop takes every tap the close button does not.
    engine::RectTransform* backdrop = engine::RectTransform::Create("MapIntroBackdrop", canvas);
    backdrop->StretchToParent();
    backdrop->gameObject()->AddComponent<engine::Image>()->SetColor(engine::Color::Black());
    engine::RectTransform* videoRt = engine::RectTransform::Create("MapIntroVideo", canvas);
    videoRt->StretchToParent();
    auto* surface = videoRt->gameObject()->AddComponent<engine::VideoSurface>();

    auto* player = root->AddComponent<engine::VideoPlayer>();
    player->SetAspectRatio(engine::VideoPlayer::AspectRatio::FitInside);
    RouteVideoSound(*player);
    surface->player = engine::Ref<engine::VideoPlayer>(player);

    engine::RectTransform* closeRt = engine::RectTransform::Create(CLOSE_BUTTON_NAME, canvas);
    // Anchor and pivot share the corner (1, 1), so the negative offset moves the button inwards:
    // it covers 40 to 150 units from both edges.
    closeRt->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    closeRt->SetPivot({1.0f, 1.0f});
    closeRt->SetSizeDelta({kCloseSize, kCloseSize});
    closeRt->SetAnchoredPosition({-kCloseMargin, -kCloseMargin});
    auto* closeImage = closeRt->gameObject()->AddComponent<engine::Image>();
    const AssetManager* assets = GameManager::AssetManager.Get();
    // A missing asset manager and a missing sprite end the same way, with a plain coloured square,
    // so the overlay can still be closed.
    if (engine::SpritePtr icon =
            assets != nullptr
                ? assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS, "icon_close")
                : nullptr) {
        closeImage->SetSprite(std::move(icon));
        closeImage->preserveAspect = true;
    } else {
        closeImage->SetColor(WindowLook::CLOSE_COLOR);
    }
    auto* close = closeRt->gameObject()->AddComponent<engine::Button>();

    auto* intro = root->AddComponent<MapIntro>();
    intro->introVideoPlayer = engine::Ref<engine::VideoPlayer>(player);
    intro->buttonCloseImage = engine::Ref<engine::Image>(closeImage);
    // The listener holds a Ref instead of a raw pointer and checks it at each tap, since the
    // button could outlive the component.
    engine::Ref<MapIntro> self(intro);
    close->SetListener([self] {
        if (MapIntro* m = self.Get()) {
            m->Hide();
        }
    });
    root->SetActive(false);
    return intro;
}

}  // namespace game
