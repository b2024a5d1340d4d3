#include "game/core/TimeManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/content/ContentManager.h"
#include "game/core/Common.h"
#include "game/core/GameManager.h"
#include "game/progression/challenges/ChallengeManager.h"
#include "game/safe/SafeController.h"
#include "game/save/PlayerManager.h"
#include "game/shop/EnergyManager.h"
#include "game/shop/ShopManager.h"
#include "game/tutorial/NewTutorialManager.h"

#include <algorithm>
#include <array>
#include <limits>

namespace game {
namespace {

constexpr std::array<std::string_view, 13> kLastingIds = {
    "MainCurrencyVideoAdTimeId",
    "SpecialCurrencyVideoAdTimeId",
    "rewardSpecialBookShopSlotVideoTime",
    "EFFECT_REWARD_EVENT_ID",
    "EFFECT_FINISH_EVENT_ID",
    "EFFECT_SCHEDULE_EVENT_ID",
    "InfinityEnergyId",
    "SPECIAL_PROMOTION_ID",
    "CollectionPromotionId",
    "InfinityPromotions",
    "SPECIAL_OFFER_FINISH_EVENT_ID",
    "SPECIAL_OFFER_SCHEDULE_EVENT_ID",
    "daily_quest_time_id",
};

// An id of a flying object of the current map that is not a daily reward.
bool IsMapFlyingObjectId(const std::string& id) {
    ContentManager* content = GameManager::ContentManager.Get();
    if (content == nullptr) {
        GameManager::LogEmptySlot("ContentManager", "GetFlyingObjects");
        return false;
    }
    const FlyingObjects* objects = content->GetFlyingObjects(GameManager::MapId);
    if (objects == nullptr) {
        return false;
    }
    return std::any_of(objects->objects.begin(), objects->objects.end(),
                       [&](const FlyingObject& o) { return !o.isDailyReward && o.id == id; });
}

}  // namespace

void TimeManager::Awake() {
    GameManager::Register(GameManager::TimeManager, this);
}

void TimeManager::Update() {
    Advance(engine::Time::deltaTime());
}

void TimeManager::OnApplicationPause(bool paused) {
    HandleApplicationPause(paused);
}

void TimeManager::AddTimeEvent(const std::string& id, int32_t seconds) {
    if (Exist(id) >= 0) {
        return;
    }
    timeEvents_.push_back({id, seconds});
    serials_.push_back(nextSerial_++);
    OnTimeStart.Dispatch(id);
}

void TimeManager::RemoveTimeEvent(const std::string& id, bool dispatchTimeEnd) {
    int32_t index = Exist(id);
    if (index >= 0) {
        timeEvents_.erase(timeEvents_.begin() + index);
        serials_.erase(serials_.begin() + index);
    }
    if (dispatchTimeEnd) {
        OnTimeEnd.Dispatch(id);
    }
}

int32_t TimeManager::Exist(std::string_view id) const {
    for (size_t i = 0; i < timeEvents_.size(); ++i) {
        if (timeEvents_[i].Id == id) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t TimeManager::GetSeconds(std::string_view id) const {
    int32_t index = Exist(id);
    return index >= 0 ? timeEvents_[static_cast<size_t>(index)].Seconds : 0;
}

bool TimeManager::IsLasting(const std::string& id) const {
    if (id == ENERGY_REFILL_ID) {
        return true;
    }
    if (IsMapFlyingObjectId(id)) {
        return true;
    }
    if (id.find("building_") != std::string::npos) {
        return true;
    }
    if (id.find("game_event") != std::string::npos) {
        return true;
    }
    if (std::find(kLastingIds.begin(), kLastingIds.end(), id) != kLastingIds.end()) {
        return true;
    }
    if (id == ChallengeManager::INFINITY_CHALLENGE || IsChallenge(id)) {
        return true;
    }
    if (ShopManager* shop = GameManager::ShopManager.Get()) {
        if (shop->IsPromotionTimerId(id)) {
            return true;
        }
    } else {
        GameManager::LogEmptySlot("ShopManager", "AllPromotionItems");
    }
    // The showing time of the current safe.
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        if (const SafeController* safe = player->SafeController();
            safe != nullptr && id == safe->CurrentSafeId()) {
            return true;
        }
    } else {
        GameManager::LogEmptySlot("PlayerManager", "SafeController.CurrentSafeId");
    }
    return false;
}

bool TimeManager::IsChallenge(const std::string& id) {
    const ChallengeManager* challenges = GameManager::ChallengeManager.Get();
    if (challenges == nullptr) {
        GameManager::LogEmptySlot("ChallengeManager", "current challenge ids");
        return false;
    }
    return challenges->IsRunning(id);
}

bool TimeManager::IsGameTimerId(std::string_view id) {
    return id == ENERGY_REFILL_ID || id == ChallengeManager::INFINITY_CHALLENGE ||
           std::find(kLastingIds.begin(), kLastingIds.end(), id) != kLastingIds.end();
}

void TimeManager::Clear() {
    std::vector<std::string> toRemove;
    for (const auto& t : timeEvents_) {
        if (!IsLasting(t.Id)) {
            toRemove.push_back(t.Id);
        }
    }
    for (const auto& id : toRemove) {
        RemoveTimeEvent(id, false);
    }
}

void TimeManager::Advance(double deltaSeconds) {
    accumulator_ += deltaSeconds;
    if (accumulator_ >= 1.0) {
        // Back to 0, not to the remainder: at most one tick per frame.
        accumulator_ = 0.0;
        Tick();
    }
}

void TimeManager::Tick() {
    // The timers of the tick's start, by serial: a listener that removes a timer
    // (the one it was told about or another) moves the positions, not the walk.
    const std::vector<uint64_t> visit = serials_;
    for (uint64_t serial : visit) {
        auto at = std::find(serials_.begin(), serials_.end(), serial);
        if (at == serials_.end()) {
            continue;  // removed by a listener earlier in this tick
        }
        TimeEventData& t = timeEvents_[static_cast<size_t>(at - serials_.begin())];
        if (t.Seconds > std::numeric_limits<int32_t>::min()) {
            --t.Seconds;
        }
        // Copies: a listener may add timers and move the list.
        std::string id = t.Id;
        int32_t seconds = t.Seconds;
        if (!OnTimeTick.Empty()) {
            OnTimeTick.Dispatch(id, seconds);
        }
        if (seconds < 0) {
            idToRemove_.push_back(std::move(id));
        }
    }
    std::vector<std::string> ended;
    ended.swap(idToRemove_);
    for (const auto& id : ended) {
        // Removed before OnTimeEnd, so a handler may add the same id afresh.
        RemoveTimeEvent(id, false);
        if (!OnTimeEnd.Empty()) {
            OnTimeEnd.Dispatch(id);
        }
    }
}

bool TimeManager::ActsOnPause() const {
    PlayerManager* player = GameManager::PlayerManager.Get();
    ContentManager* content = GameManager::ContentManager.Get();
    return player != nullptr && player->IsInited() && content != nullptr &&
           content->contentLoaded && !GameManager::MapId.empty();
}

void TimeManager::HandleApplicationPause(bool paused) {
    if (!ActsOnPause()) {
        return;
    }
    const engine::WallClock& clock = Common::Clock();
    if (paused) {
        isPaused_ = true;
        lostFocusTime_ = clock.NowUnixMs();
        if (PlayerManager* player = GameManager::PlayerManager.Get()) {
            player->SaveData();
        }
    } else {
        isPaused_ = false;
        if (lostFocusTime_) {
            // UTC instants: a time-zone or daylight-saving change moves nothing, and
            // a clock set back counts as no time away.
            int64_t awayMs = std::max<int64_t>(0, clock.NowUnixMs() - *lostFocusTime_);
            int64_t away = awayMs / 1000;
            lostFocusTime_.reset();
            // The energy catches up itself and re-arms "EnergyRefill", which the
            // shift below leaves alone.
            if (EnergyManager* energy = GameManager::EnergyManager.Get()) {
                energy->UpdateEnergy(static_cast<int32_t>(
                    std::min<int64_t>(away, std::numeric_limits<int32_t>::max())));
            } else {
                GameManager::LogEmptySlot("EnergyManager", "UpdateEnergy");
            }
            for (auto& t : timeEvents_) {
                if (t.Id == ENERGY_REFILL_ID) {
                    continue;
                }
                // Never below -1: the tick subtracts one more and must not overflow.
                int64_t left = static_cast<int64_t>(t.Seconds) - away;
                t.Seconds = static_cast<int32_t>(std::max<int64_t>(left, -1));
            }
        }
    }
    if (!isPaused_) {
        return;
    }
    NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    if (tutorial == nullptr || !tutorial->IsAllCompleted()) {
        return;
    }
    // A running hidden-object play in its play state hides the mistake screen and
    // shows the pause window (HOUIController) once that scene is built.
    GameManager::LogEmptySlot("HOSceneLogic", "game state");
}

}  // namespace game
