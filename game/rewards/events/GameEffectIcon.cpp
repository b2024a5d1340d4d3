/*
 * Shows one countdown for the map's running effects, driven by the shared finish timer and not by
 * the effect handed in. Create stores that effect, paints the picture and the first text and
 * subscribes to the time signals; Show comes after it and decides visibility from the time left.
 * Ticks rewrite the text, an end either carries on with the re-armed timer or hides the icon, and
 * Update catches a timer that vanished without an end. Disabling drops both subscriptions, so the
 * countdown moves again only after another Create.
 */
#include "game/rewards/events/GameEffectIcon.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/rewards/events/EffectsManager.h"
#include "game/rewards/events/TimedIconParts.h"

namespace game {

// A missing time manager reads as zero seconds, which Show and OnTimeEnd both take as a reason to
// hide.
int32_t GameEffectIcon::SecondsLeft() {
    const TimeManager* timers = GameManager::TimeManager.Get();
    if (timers == nullptr) {
        GameManager::LogEmptySlot("TimeManager", "GetSeconds");
        return 0;
    }
    return timers->GetSeconds(EffectsManager::EFFECT_FINISH_EVENT_ID);
}

void GameEffectIcon::Create(const Effect& effect) {
    _effect = effect;
    if (engine::Image* image = _iconImage.Get()) {
        if (const AssetManager* assets = GameManager::AssetManager.Get()) {
            // Without a sprite the image keeps its present picture and colour, and the countdown
            // is still set up.
            if (engine::SpritePtr sprite =
                    assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS, GAME_EFFECT_ICON)) {
                image->SetSprite(std::move(sprite));
                image->SetColor(engine::Color::White());
            }
        } else {
            GameManager::LogEmptySlot("AssetManager", "GetSprite");
        }
    }
    if (engine::Text* counter = _counterText.Get()) {
        // Set at once, so the counter is right before the first tick arrives.
        counter->SetText(Helper::FormatTime(SecondsLeft()));
    }
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        tick_ = timers->OnTimeTick.Subscribe(
            [this](const std::string& id, int32_t seconds) { OnTimeTick(id, seconds); });
        end_ = timers->OnTimeEnd.Subscribe([this](const std::string& id) { OnTimeEnd(id); });
    } else {
        GameManager::LogEmptySlot("TimeManager", "OnTimeTick");
    }
}

void GameEffectIcon::Show() {
    const bool running = SecondsLeft() > 0;
    // With 90 seconds left the icon appears; with 0 it goes inactive and loses the subscriptions
    // Create made.
    gameObject()->SetActive(running);
    if (!running) {
        // Hidden at once: a disabled icon listens to nothing.
        tick_.Reset();
        end_.Reset();
    }
}

void GameEffectIcon::Update() {
    // An effect that completes at its last top-up removes the finish timer
    // without an end: nothing runs any more.
    const TimeManager* timers = GameManager::TimeManager.Get();
    // A negative result from Exist is taken as no such timer; presence is tested here, not the
    // seconds left.
    if (timers == nullptr || timers->Exist(EffectsManager::EFFECT_FINISH_EVENT_ID) < 0) {
        gameObject()->SetActive(false);
    }
}

void GameEffectIcon::OnDisable() {
    tick_.Reset();
    end_.Reset();
}

void GameEffectIcon::OnTimeTick(const std::string& id, int32_t seconds) {
    // The tick signal carries the ids of other timers too, such as those of game events.
    if (id != EffectsManager::EFFECT_FINISH_EVENT_ID) {
        return;
    }
    if (engine::Text* counter = _counterText.Get()) {
        counter->SetText(Helper::FormatTime(seconds));
    }
}

void GameEffectIcon::OnTimeEnd(const std::string& id) {
    if (id != EffectsManager::EFFECT_FINISH_EVENT_ID) {
        return;
    }
    // The manager re-arms the timer for the next running effect before this
    // runs; the icon stays for that one.
    const int32_t left = SecondsLeft();
    // If the next running effect finishes in 40 seconds, the counter jumps to 40 and both
    // subscriptions stay; at 0 the icon hides.
    if (left > 0) {
        if (engine::Text* counter = _counterText.Get()) {
            counter->SetText(Helper::FormatTime(left));
        }
        return;
    }
    gameObject()->SetActive(false);
}

GameEffectIcon* GameEffectIcon::Build(engine::Transform* panel) {
    // Open until the return, so both references are filled in while the batch lasts.
    engine::AwakeBatch batch;
    TimedIconParts parts = TimedIconParts::Build(panel, "GameEffectIcon", {185.0f, 560.0f}, false);
    auto* icon = parts.image->gameObject()->AddComponent<GameEffectIcon>();
    icon->_iconImage = engine::Ref<engine::Image>(parts.image);
    icon->_counterText = engine::Ref<engine::Text>(parts.counter);
    return icon;
}

}  // namespace game
