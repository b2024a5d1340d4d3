/*
 * Shows the time left of the event challenge in a text. While enabled it listens to the time
 * manager's ticks and redraws on those carrying the challenge's id. The challenge is looked up
 * again on each tick and redraw, so a replaced one is picked up without subscribing anew.
 */
#include "game/progression/challenges/ui/EventChallengeTimer.h"

#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/progression/challenges/ChallengeManager.h"

namespace game {

void EventChallengeTimer::OnEnable() {
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        tick_ = timers->OnTimeTick.Subscribe([this](const std::string& id, int32_t) {
            const ChallengeManager* challenges = GameManager::ChallengeManager.Get();
            const Challenge* c = challenges != nullptr ? challenges->GetEventChallenge() : nullptr;
            if (c != nullptr && id == c->Id) {
                Refresh();
            }
        });
    } else {
        GameManager::LogEmptySlot("TimeManager", "OnTimeTick");
    }
    // Draws at once, also without a time manager, so the text does not wait for a tick.
    Refresh();
}

void EventChallengeTimer::OnDisable() {
    tick_.Reset();
}

void EventChallengeTimer::Refresh() {
    const ChallengeManager* challenges = GameManager::ChallengeManager.Get();
    const Challenge* c = challenges != nullptr ? challenges->GetEventChallenge() : nullptr;
    engine::Text* text = _timeText.Get();
    if (c == nullptr || text == nullptr) {
        return;
    }
    text->SetText(Helper::FormatTime(ChallengeManager::SecondsLeft(*c)));
}

}  // namespace game
