/*
 * Runs the map's timed effects: each tops a resource up at intervals until it ends, and then
 * counts as completed for good. Init filters the definitions, restores the saved state and arms up
 * to three timers: the next dated start, the next top-up and the next end. A timer that ends comes
 * back through OnTimeEnd, which acts on the id remembered for it and arms the timers anew.
 * Whatever changes the running list must therefore be followed by RefreshTimers, and a paid top-up
 * or an end is saved at once.
 */
#include "game/rewards/events/EffectsManager.h"

#include "engine/core/Log.h"
#include "game/content/ContentManager.h"
#include "game/core/Common.h"
#include "game/core/GameManager.h"
#include "game/core/LogUtil.h"
#include "game/core/TimeManager.h"
#include "game/save/PlayerManager.h"
#include "game/ui/UIController.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace game {
namespace {

// A time already past becomes 0 and one too far off the largest 32-bit value: due 40 seconds ago
// gives 0, not -40.
int32_t ClampSeconds(int64_t seconds) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(seconds, 0, std::numeric_limits<int32_t>::max()));
}

bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

void EffectsManager::Awake() {
    GameManager::Register(GameManager::EffectsManager, this);
}

void EffectsManager::OnDestroy() {
    // The subscription goes first, so no timer event reaches the manager while its lists are being
    // emptied.
    _timeEnd.Reset();
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        for (std::string_view id :
             {EFFECT_REWARD_EVENT_ID, EFFECT_FINISH_EVENT_ID, EFFECT_SCHEDULE_EVENT_ID}) {
            timers->RemoveTimeEvent(std::string(id), false);
        }
    }
    _allEffectsArgs.clear();
    _argsIndex.clear();
    _activeEffects.clear();
    _completedEffects.clear();
    _orphanedEffects.clear();
}

void EffectsManager::DebugLog(std::string_view message) {
    engine::Log::Debug("{}", LogUtil::FormatMessage({0.55f, 0.85f, 0.35f, 1.0f}, message));
}

void EffectsManager::LoadData(std::optional<EffectsData> effectsData) {
    // Only kept here; Restore reads it during Init, and SaveData hands it back until then.
    _effectsData = std::move(effectsData);
}

void EffectsManager::Init() {
    if (_inited) {
        return;
    }
    // From here on SaveData builds from the live lists, so Restore has to follow within this same
    // call; a save in between would drop the loaded effects.
    _inited = true;
    std::string mapId = GameManager::MapId;
    if (const PlayerManager* player = GameManager::PlayerManager.Get()) {
        // The player's last scene takes precedence over the current map id when it is not empty.
        if (!player->LastSceneId().empty()) {
            mapId = player->LastSceneId();
        }
    } else {
        GameManager::LogEmptySlot("PlayerManager", "lastSceneId");
    }
    const std::vector<EffectArgs>* all = nullptr;
    if (const ContentManager* content = GameManager::ContentManager.Get()) {
        all = content->GetEffectsArgs(mapId);
    } else {
        GameManager::LogEmptySlot("ContentManager", "GetEffectsArgs");
    }
    if (all != nullptr) {
        for (const EffectArgs& args : *all) {
            std::string why = Effect::WhyInvalid(args);
            if (why.empty() && args.Id.empty()) {
                why = "it has no id";
            }
            // The first definition of an id wins. A second would break the index, which maps an id
            // to one position.
            if (why.empty() && _argsIndex.count(args.Id) > 0) {
                why = "its id was used by an earlier effect";
            }
            if (!why.empty()) {
                engine::Log::Error("content error: effect \"{}\" left out: {}", args.Id, why);
                continue;
            }
            // The size before the push is the position the definition is about to get. Left out
            // definitions take no position, so the index stays in step with the list and also
            // serves as the map order.
            _argsIndex.emplace(args.Id, _allEffectsArgs.size());
            _allEffectsArgs.push_back(args);
        }
    }
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        _timeEnd = timers->OnTimeEnd.Subscribe([this](const std::string& id) { OnTimeEnd(id); });
    } else {
        GameManager::LogEmptySlot("TimeManager", "OnTimeEnd");
    }
    // Restore must precede Schedule, which asks CanTrigger: with empty lists, an effect already
    // running or completed could be scheduled again.
    Restore();
    Schedule();
    RefreshTimers();
    DebugLog(fmt::format("effects: {} defined, {} running, {} completed", _allEffectsArgs.size(),
                         _activeEffects.size(), _completedEffects.size()));
}

void EffectsManager::Restore() {
    if (!_effectsData) {
        return;
    }
    // Completed ids come first, so that an effect saved both as completed and as running is
    // dropped by the CanTrigger test below.
    for (const std::string& id : _effectsData->completeEffects) {
        if (!Contains(_completedEffects, id)) {
            _completedEffects.push_back(id);
        }
    }
    for (const ActiveEffectData& saved : _effectsData->activeEffects) {
        const EffectArgs* args = Definition(saved.effectId);
        if (args == nullptr) {
            // The content may bring it back; until then it waits in the save.
            engine::Log::Error("content error: running effect \"{}\" has no definition, kept unrun",
                               saved.effectId);
            _orphanedEffects.push_back(saved);
            continue;
        }
        // Completed is final, and one effect runs once.
        if (!CanTrigger(saved.effectId)) {
            continue;
        }
        _activeEffects.emplace_back(*args, saved);
    }
    RefreshTimers();
}

// The pointer leads into the definitions list, which grows only during Init and is emptied in
// OnDestroy. Each Effect takes its own copy, so running effects do not depend on it.
const EffectArgs* EffectsManager::Definition(const std::string& id) const {
    auto it = _argsIndex.find(id);
    return it == _argsIndex.end() ? nullptr : &_allEffectsArgs[it->second];
}

// The pointer is good only until the running list changes: a start may move the elements and an
// end erases one.
Effect* EffectsManager::FindActive(const std::string& id) {
    for (Effect& e : _activeEffects) {
        if (e.Args().Id == id) {
            return &e;
        }
    }
    return nullptr;
}

const Effect* EffectsManager::GetActiveEffect(const std::string& effectId) const {
    for (const Effect& e : _activeEffects) {
        if (e.Args().Id == effectId) {
            return &e;
        }
    }
    return nullptr;
}

std::vector<Effect> EffectsManager::GetActiveEffects() const {
    // A copy, so a caller may keep it or walk it while effects start and end.
    return _activeEffects;
}

size_t EffectsManager::MapOrder(const std::string& id) const {
    auto it = _argsIndex.find(id);
    // An id without a definition sorts after the defined ones.
    return it == _argsIndex.end() ? std::numeric_limits<size_t>::max() : it->second;
}

bool EffectsManager::CanTrigger(const std::string& effectId) const {
    // Says nothing about whether the effect is defined; Trigger looks that up separately.
    return GetActiveEffect(effectId) == nullptr && !Contains(_completedEffects, effectId);
}

int32_t EffectsManager::GetBonus(Config::Resources resource) const {
    // Summed in 64 bits and clamped at the end. Two running effects of 5 and 10 on one resource
    // give 15, which TopUp uses as the ceiling for both.
    int64_t sum = 0;
    for (const Effect& e : _activeEffects) {
        if (e.Args().ResourceType == resource) {
            sum += e.Args().ResourceAmount;
        }
    }
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

void EffectsManager::Trigger(const std::vector<std::string>& effectIds) {
    // One reading of the clock, so effects started together by CODE share the same start.
    const int64_t now = Common::UTCNowTimestamp();
    for (const std::string& id : effectIds) {
        const EffectArgs* args = Definition(id);
        // Unknown, running and completed ids are passed over silently. An id listed twice starts
        // once, since its first entry makes CanTrigger false for the second.
        if (args == nullptr || !CanTrigger(id)) {
            continue;
        }
        _activeEffects.emplace_back(*args, now);
        const Effect& e = _activeEffects.back();
        DebugLog(fmt::format("effect \"{}\" starts: {} to {}", id, e.GetInitLocalTime(),
                             e.GetFinishLocalTime()));
        RefreshTimers();
    }
}

// Picks the one dated effect to start next and arms a single timer for it; OnTimeEnd calls this
// again after each start, so the others follow in turn. With now = 400 and starts at 300 and 500,
// neither yet ended, the first gets a timer of 0 and the second, on the next call, one of about
// 100 seconds.
void EffectsManager::Schedule() {
    _nextScheduled.clear();
    TimeManager* timers = GameManager::TimeManager.Get();
    if (timers != nullptr) {
        timers->RemoveTimeEvent(std::string(EFFECT_SCHEDULE_EVENT_ID), false);
    }
    const int64_t now = Common::UTCNowTimestamp();
    std::optional<int64_t> earliest;
    for (const EffectArgs& args : _allEffectsArgs) {
        if (args.BeginType != Effect::Initializer::TIMESTAMP || !CanTrigger(args.Id)) {
            continue;
        }
        // Built only to work out its times by the same rules as a real start; it is not added to
        // the running list.
        const Effect candidate(args, now);
        // A dated effect whose end has passed is not started late, while one whose start alone has
        // passed still is.
        if (candidate.FinishTimestamp() <= now) {
            continue;
        }
        // Strictly earlier: on equal starts the first in map order stays.
        if (!earliest || candidate.InitTimestamp() < *earliest) {
            earliest = candidate.InitTimestamp();
            _nextScheduled = args.Id;
        }
    }
    if (_nextScheduled.empty()) {
        return;
    }
    if (timers == nullptr) {
        GameManager::LogEmptySlot("TimeManager", "AddTimeEvent");
        return;
    }
    // A start in the past ends the timer at the next tick.
    timers->AddTimeEvent(std::string(EFFECT_SCHEDULE_EVENT_ID), ClampSeconds(*earliest - now));
    DebugLog(fmt::format("effect \"{}\" scheduled for {}", _nextScheduled,
                         Effect::LocalTimeText(*earliest, Common::Clock())));
}

// Drops both timers and chooses afresh from the whole running list. The next top-up and the next
// end are sought separately and may belong to different effects.
void EffectsManager::RefreshTimers() {
    TimeManager* timers = GameManager::TimeManager.Get();
    if (timers != nullptr) {
        timers->RemoveTimeEvent(std::string(EFFECT_REWARD_EVENT_ID), false);
        timers->RemoveTimeEvent(std::string(EFFECT_FINISH_EVENT_ID), false);
    }
    _nextToReward.clear();
    _nextToFinish.clear();
    const Effect* reward = nullptr;
    const Effect* finish = nullptr;
    // Earlier time first, then map order, so effects due in the same second are handled in a fixed
    // order. The 0 passed for a missing rival is not read, because the null test comes first.
    auto before = [this](const Effect& a, int64_t ta, const Effect* b, int64_t tb) {
        return b == nullptr || ta < tb ||
               (ta == tb && MapOrder(a.Args().Id) < MapOrder(b->Args().Id));
    };
    for (const Effect& e : _activeEffects) {
        if (before(e, e.RewardTimestamp(), reward, reward ? reward->RewardTimestamp() : 0)) {
            reward = &e;
        }
        if (before(e, e.FinishTimestamp(), finish, finish ? finish->FinishTimestamp() : 0)) {
            finish = &e;
        }
    }
    // Both pointers are set by the first running effect, so a null reward means the list is empty,
    // and past this point finish is not null either.
    if (reward == nullptr) {
        return;
    }
    _nextToReward = reward->Args().Id;
    _nextToFinish = finish->Args().Id;
    if (timers == nullptr) {
        GameManager::LogEmptySlot("TimeManager", "AddTimeEvent");
        return;
    }
    const int64_t now = Common::UTCNowTimestamp();
    timers->AddTimeEvent(std::string(EFFECT_REWARD_EVENT_ID),
                         ClampSeconds(reward->RewardTimestamp() - now));
    timers->AddTimeEvent(std::string(EFFECT_FINISH_EVENT_ID),
                         ClampSeconds(finish->FinishTimestamp() - now));
}

void EffectsManager::OnTimeEnd(const std::string& id) {
    const int64_t now = Common::UTCNowTimestamp();
    if (id == EFFECT_SCHEDULE_EVENT_ID) {
        // Copied because Schedule clears and refills the member, while the icon below needs the
        // effect just started.
        const std::string next = _nextScheduled;
        Trigger({next});
        Schedule();
        // A dated start while the map is open shows at once, not at the next map start.
        const Effect* started = GetActiveEffect(next);
        if (UIController* ui = GameManager::UIController.Get(); ui != nullptr && started) {
            ui->ShowGameEffectIcon(*started);
        }
    } else if (id == EFFECT_REWARD_EVENT_ID) {
        const Effect* e = GetActiveEffect(_nextToReward);
        // A timer re-armed within the tick that ended it, or a frame clock ahead of
        // the wall clock, comes early: it is armed again for the time left.
        if (e == nullptr || e->RewardTimestamp() > now) {
            RefreshTimers();
            return;
        }
        TopUp();
    } else if (id == EFFECT_FINISH_EVENT_ID) {
        // The time is checked again here: ClampSeconds may have shortened a far wait, and the end
        // must not come before its own timestamp.
        const Effect* e = GetActiveEffect(_nextToFinish);
        if (e == nullptr || e->FinishTimestamp() > now) {
            RefreshTimers();
            return;
        }
        Finish(_nextToFinish);
        // Finish does not re-arm the timers itself, and they were chosen with the effect just
        // removed.
        RefreshTimers();
    }
}

void EffectsManager::TopUp() {
    const Effect* due = GetActiveEffect(_nextToReward);
    if (due == nullptr) {
        return;
    }
    // Values are copied out because paying the resource may change the running list and leave the
    // pointer invalid.
    const std::string id = due->Args().Id;
    const Config::Resources resource = due->Args().ResourceType;
    const int64_t amount = due->Args().ResourceAmount;
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        const int64_t held = player->GetResource(resource);
        const int64_t cap = GetBonus(resource);
        // Fills up to the ceiling but never takes anything away. With a ceiling of 6 and an amount
        // of 5, holding 3 gives min(8, 6) = 6, so 3 are added; holding 9 gives max(9, 6) = 9, so
        // nothing is added.
        const int64_t target = std::max(held, std::min(held + amount, cap));
        if (target > held) {
            player->AddResource(resource, static_cast<int32_t>(target - held), std::string(), true,
                                false, true);
        }
        DebugLog(fmt::format("effect \"{}\" tops {} up from {} to {}", id,
                             Config::ResourceName(resource), held, target));
    } else {
        GameManager::LogEmptySlot("PlayerManager", "AddResource");
    }
    // Found again: the resource events run listeners of their own.
    Effect* e = FindActive(id);
    if (e == nullptr) {
        RefreshTimers();
        return;
    }
    // The clock is read after the payment, so the next top-up lies ahead of the present moment.
    e->Update(Common::UTCNowTimestamp());
    // With top-ups due at 1000 and every 600 seconds, an end at 1500 lies before the next one at
    // 1600 and the effect is over; an end at 1600 still allows that last top-up.
    const bool ended = e->FinishTimestamp() < e->RewardTimestamp();
    // Saved after Update so that the amount and the moved time are stored together; with the old
    // time in the save, the same top-up would be due again after a restart.
    SaveGame();
    if (ended) {
        Finish(id);
    }
    RefreshTimers();
}

// The id is still used after the erase, so it must not refer to the text inside the effect being
// removed; TopUp passes its own copy for that reason.
void EffectsManager::Finish(const std::string& id) {
    auto it = std::find_if(_activeEffects.begin(), _activeEffects.end(),
                           [&](const Effect& e) { return e.Args().Id == id; });
    if (it == _activeEffects.end()) {
        return;
    }
    _activeEffects.erase(it);
    if (!Contains(_completedEffects, id)) {
        _completedEffects.push_back(id);
    }
    DebugLog(fmt::format("effect \"{}\" completed", id));
    SaveGame();
}

EffectsData EffectsManager::SaveData() const {
    if (!_inited) {
        // Not restored yet this run: the saved state goes back as it was loaded.
        return _effectsData.value_or(EffectsData{});
    }
    EffectsData data;
    if (_effectsData) {
        // The loaded record's extra part is carried over unchanged, as nothing here rebuilds it.
        data.extra = _effectsData->extra;
    }
    data.completeEffects = _completedEffects;
    for (const Effect& e : _activeEffects) {
        data.activeEffects.push_back(e.ToSaveData());
    }
    // Running effects without a definition are written back among the active ones, so a later run
    // whose content defines them again can restore them.
    for (const ActiveEffectData& kept : _orphanedEffects) {
        data.activeEffects.push_back(kept);
    }
    return data;
}

void EffectsManager::SaveGame() {
    // Writes the whole player, so a resource just paid and the state of the effects go out in the
    // same save.
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        player->SaveData();
    } else {
        GameManager::LogEmptySlot("PlayerManager", "SaveData");
    }
}

}  // namespace game
