/*
 * Turns counter changes and game events into OnComplete. A counted achievement compares its
 * AchievementStat with the total, while the one-shot kinds subscribe to an event and also check
 * whether the goal was already met. Initialize can complete at once, so listeners of OnComplete
 * must be attached before it is called.
 */
#include "game/progression/achievements/Achievement.h"

#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/progression/achievements/AchievementStat.h"
#include "game/shop/ShopManager.h"
#include "game/tutorial/NewTutorialManager.h"

#include <algorithm>

namespace game {

Achievement::Achievement(AchievementIdentifier id, AchievementStat* stat, int32_t total)
    : _id(std::move(id)), _stat(stat), _total(total) {}

void Achievement::Initialize() {
    if (_stat == nullptr) {
        return;
    }
    _statChanged = _stat->OnStatChanged.Subscribe([this](AchievementStat& s) { OnStatChanged(s); });
    // Checked once by hand, because a counter already at its total raises nothing until its next
    // write.
    OnStatChanged(*_stat);
}

void Achievement::OnStatChanged(AchievementStat& stat) {
    if (&stat == _stat && stat.Progress() >= _total) {
        Complete();
    }
}

void Achievement::Complete() {
    // Dropped before the event, so that later counter changes cannot complete it again.
    _statChanged.Reset();
    OnComplete(*this);
}

int32_t Achievement::Progress() const {
    // Capped for display: 12 of 10 reads as 10.
    return _stat != nullptr ? std::min(_stat->Progress(), _total) : 0;
}

bool Achievement::IsComplete() const {
    return _stat != nullptr && _stat->Progress() >= _total;
}

void UnlockAchievement::Initialize() {
    if (_progress != 0) {
        Complete();
    }
}

void UnlockAchievement::Complete() {
    _progress = 1;
    OnComplete(*this);
}

void CompleteTutorialAchievement::Initialize() {
    NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    if (tutorial != nullptr) {
        _completed = tutorial->OnTutorialCompleted.Subscribe([this] { Complete(); });
    } else {
        GameManager::LogEmptySlot("NewTutorialManager", "OnTutorialCompleted");
    }
    // Must be set before the base step, which calls the virtual Complete for a non-zero value and
    // so also drops the subscription just made.
    _progress = tutorial != nullptr && tutorial->IsAllCompleted() ? 1 : 0;
    UnlockAchievement::Initialize();
}

void CompleteTutorialAchievement::Complete() {
    _completed.Reset();
    UnlockAchievement::Complete();
}

void AcquireInfiniteEnergyAchievement::Initialize() {
    if (EventManager* events = GameManager::EventManager.Get()) {
        _bought = events->OnPernamentEnergyBuyed.Subscribe([this] { Complete(); });
    } else {
        GameManager::LogEmptySlot("EventManager", "OnPernamentEnergyBuyed");
    }
    _progress = ShopManager::OwnsPernamentEnergy() ? 1 : 0;
    UnlockAchievement::Initialize();
}

void AcquireInfiniteEnergyAchievement::Complete() {
    _bought.Reset();
    UnlockAchievement::Complete();
}

}  // namespace game
