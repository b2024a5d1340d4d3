/*
 * Keeps the map button of one game event up to date, from its own copy of that event. Create takes
 * the copy, paints the picture and the time, and subscribes to the clock's ticks and to the event
 * manager's finish signal; Show then makes the button visible. Both handlers match by event id, so
 * a following round under the same id keeps the button counting. Disabling ends both
 * subscriptions, and Create is the step that makes them again.
 */
#include "game/rewards/events/GameEventIcon.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/rewards/events/GameEventManager.h"
#include "game/rewards/events/TimedIconParts.h"
#include "game/ui/UIController.h"

namespace game {

void GameEventIcon::Create(const GameEvent& gameEvent) {
    _gameEvent = gameEvent;
    if (engine::Image* image = _iconImage.Get()) {
        if (const AssetManager* assets = GameManager::AssetManager.Get()) {
            if (engine::SpritePtr sprite =
                    assets->GetSprite(ResourceLoader::LoaderType::GAME_EVENTS, gameEvent.Id)) {
                image->SetSprite(std::move(sprite));
                image->SetColor(engine::Color::White());
            }
        } else {
            GameManager::LogEmptySlot("AssetManager", "GetSprite");
        }
    }
    TimeManager* timers = GameManager::TimeManager.Get();
    if (engine::Text* counter = _counterText.Get()) {
        // The countdown is named by the event's id, so the same id reads the time here and filters
        // the ticks later. Without a time manager the text is that of 0 seconds.
        counter->SetText(
            Helper::FormatTime(timers != nullptr ? timers->GetSeconds(gameEvent.Id) : 0));
    }
    if (timers != nullptr) {
        tick_ = timers->OnTimeTick.Subscribe(
            [this](const std::string& id, int32_t seconds) { OnTimeTick(id, seconds); });
    } else {
        GameManager::LogEmptySlot("TimeManager", "OnTimeTick");
    }
    if (GameEventManager* events = GameManager::GameEventManager.Get()) {
        // The finish is heard from the event manager, not from the clock: a countdown's end may
        // just lead into the event's next round, which raises no finish signal.
        finish_ = events->OnFinishGameEvent.Subscribe(
            [this](const std::string& id) { OnFinishGameEvent(id); });
    } else {
        GameManager::LogEmptySlot("GameEventManager", "OnFinishGameEvent");
    }
}

void GameEventIcon::Show() {
    gameObject()->SetActive(true);
}

void GameEventIcon::OnClick() {
    // Empty until Create has run, so an earlier tap opens nothing.
    if (!_gameEvent) {
        return;
    }
    if (UIController* ui = GameManager::UIController.Get()) {
        // The window takes a list, hence the braces around the single event; a tap opens it
        // without delay.
        ui->ShowGameEventWindow({*_gameEvent}, 0.0f);
    } else {
        GameManager::LogEmptySlot("UIController", "ShowGameEventWindow");
    }
}

void GameEventIcon::OnDisable() {
    tick_.Reset();
    finish_.Reset();
}

void GameEventIcon::OnTimeTick(const std::string& id, int32_t seconds) {
    // Ticks of the other events and of the effect timers arrive here as well.
    if (!_gameEvent || id != _gameEvent->Id) {
        return;
    }
    if (engine::Text* counter = _counterText.Get()) {
        counter->SetText(Helper::FormatTime(seconds));
    }
}

void GameEventIcon::OnFinishGameEvent(const std::string& id) {
    if (_gameEvent && id == _gameEvent->Id) {
        gameObject()->SetActive(false);
    }
}

GameEventIcon* GameEventIcon::Build(engine::Transform* panel) {
    engine::AwakeBatch batch;
    TimedIconParts parts = TimedIconParts::Build(panel, "GameEventIcon", {185.0f, 740.0f}, true);
    auto* icon = parts.image->gameObject()->AddComponent<GameEventIcon>();
    icon->_iconImage = engine::Ref<engine::Image>(parts.image);
    icon->_counterText = engine::Ref<engine::Text>(parts.counter);
    // The listener holds a reference it checks at each tap instead of the raw pointer, so a tap
    // after the icon is gone does nothing.
    engine::Ref<GameEventIcon> self(icon);
    parts.button->SetListener([self] {
        if (GameEventIcon* i = self.Get()) {
            i->OnClick();
        }
    });
    return icon;
}

}  // namespace game
