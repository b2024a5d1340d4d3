/*
 * Locks the hidden-object scene for a few seconds and counts them down in a message. Show stops
 * the game, hides the HUD and starts a named timer; the timer's ticks refresh the message and its
 * end calls Hide, which undoes those steps. The timer is known by the object's name, so that name
 * must stay the same while the screen is up and differ from other timers' ids.
 */
#include "game/hidden_object/HOMistakeScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/hidden_object/HOSceneLogic.h"
#include "game/hidden_object/HOUIController.h"
#include "game/localization/LanguageManager.h"

#include <string>

namespace game {

std::string HOMistakeScreen::CountdownId() const {
    return gameObject()->name();
}

void HOMistakeScreen::UpdateMessage() {
    engine::Text* label = timeMessageText.Get();
    if (label == nullptr) {
        return;
    }
    if (LanguageManager* language = GameManager::LanguageManager.Get()) {
        label->SetText(language->GetLockit(MessageLockit, {std::to_string(currentTime)}));
    } else {
        GameManager::LogEmptySlot("LanguageManager", "GetLockit");
        // Without a language manager the bare number is shown, so the countdown can still be read.
        label->SetText(std::to_string(currentTime));
    }
}

void HOMistakeScreen::Show() {
    currentTime = MistakeTimeInSeconds;
    UpdateMessage();
    gameObject()->SetActive(true);
    if (HOUIController* ui = GameManager::HOUIController.Get()) {
        ui->ShowBlend();
        ui->SetHUDVisibility(false);
    } else {
        GameManager::LogEmptySlot("HOUIController", "ShowBlend");
    }
    if (HOSceneLogic* logic = GameManager::HOSceneLogic.Get()) {
        logic->StopGame();
    } else {
        GameManager::LogEmptySlot("HOSceneLogic", "StopGame");
    }
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        const std::string id = CountdownId();
        // The signal carries the ticks of every timer, hence the id test. Negative seconds are
        // dropped, so the message never falls below 0.
        tick_ = timers->OnTimeTick.Subscribe([this, id](const std::string& timer, int32_t seconds) {
            if (timer == id && seconds >= 0) {
                currentTime = seconds;
                UpdateMessage();
            }
        });
        end_ = timers->OnTimeEnd.Subscribe([this, id](const std::string& timer) {
            if (timer == id) {
                Hide();
            }
        });
        // The timer is added after both subscriptions, so none of its signals can come before the
        // handlers.
        timers->AddTimeEvent(id, MistakeTimeInSeconds);
    } else {
        GameManager::LogEmptySlot("TimeManager", "AddTimeEvent");
    }
    isShowed = true;
}

void HOMistakeScreen::StopListening() {
    tick_.Reset();
    end_.Reset();
}

// Listening ends first, so whatever the timer's removal signals cannot lead back into Hide. The
// game is started before the HUD returns.
void HOMistakeScreen::Hide() {
    StopListening();
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        timers->RemoveTimeEvent(CountdownId(), false);
    }
    gameObject()->SetActive(false);
    HOUIController* ui = GameManager::HOUIController.Get();
    if (ui != nullptr) {
        ui->HideBlend();
    } else {
        GameManager::LogEmptySlot("HOUIController", "HideBlend");
    }
    if (HOSceneLogic* logic = GameManager::HOSceneLogic.Get()) {
        logic->StartGame(false);
    } else {
        GameManager::LogEmptySlot("HOSceneLogic", "StartGame");
    }
    if (ui != nullptr) {
        ui->SetHUDVisibility(true);
    }
    isShowed = false;
}

// The handlers capture this and must be released even if the screen is destroyed during a
// countdown.
void HOMistakeScreen::OnDestroy() {
    StopListening();
}

}  // namespace game
