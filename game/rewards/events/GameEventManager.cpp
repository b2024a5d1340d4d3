/*
 * Runs the current map's dated events, each on a countdown named by its event id. Init picks the
 * events whose dates hold now and starts their countdowns; when one ends, OnTimeEnd either swaps
 * in the event's next round or signals the finish and removes the event. The introduced ids are a
 * separate list that survives through LoadData and ConvertToSaveData. IntroduceGameEvents joins
 * the two: it marks, saves and shows the active events not yet on that list, so the save must be
 * loaded before it runs.
 */
#include "game/rewards/events/GameEventManager.h"

#include "engine/core/Log.h"
#include "game/content/ContentManager.h"
#include "game/core/Common.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/save/PlayerManager.h"
#include "game/ui/UIController.h"

#include <algorithm>
#include <limits>

namespace game {
namespace {

// The round of the same event that starts where `ended` stops, once its end
// has come: the content runs a long event as back-to-back rounds under one id.
// A countdown ended well before its time (a debug end) ends the event.
const GameEvent* NextRound(const GameEvent& ended, int64_t now) {
    // The countdown ticks with frames; the wall clock may lag it a little.
    constexpr int64_t kDrift = 60;
    // With an end at 1000, a countdown that stops at 939 counts as ended early and gets no next
    // round, while one that stops at 940 or later looks for it.
    if (now + kDrift < ended.EndTimestamp) {
        return nullptr;
    }
    const ContentManager* content = GameManager::ContentManager.Get();
    if (content == nullptr) {
        GameManager::LogEmptySlot("ContentManager", "GetGameEvents");
        return nullptr;
    }
    const GameEvents* events = content->GetGameEvents(GameManager::MapId);
    if (events == nullptr) {
        return nullptr;
    }
    for (const GameEvent& e : events->Events) {
        // The start must equal the old end exactly; a gap of one second ends the event. Requiring
        // a positive length also keeps a zero-length round from being found as its own successor.
        if (e.Id == ended.Id && e.InitialTimestamp == ended.EndTimestamp &&
            e.EndTimestamp > e.InitialTimestamp) {
            // Points into the content's own list; OnTimeEnd copies the round at once.
            return &e;
        }
    }
    return nullptr;
}

int32_t SecondsLeft(const GameEvent& e, int64_t now) {
    // Far ends are held at the countdown's limit; the event ends with it.
    return static_cast<int32_t>(
        std::clamp<int64_t>(e.EndTimestamp - now, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

void GameEventManager::Awake() {
    GameManager::Register(GameManager::GameEventManager, this);
}

void GameEventManager::OnDestroy() {
    // The subscribed lambda holds a bare this, so it must not outlive the manager.
    _timeEnd.Reset();
}

void GameEventManager::Init() {
    if (_inited) {
        return;
    }
    // Set before the lookups, so a run without content or events for the map is not tried again.
    _inited = true;
    TimeManager* timers = GameManager::TimeManager.Get();
    if (timers != nullptr) {
        // Subscribed before the first countdown is added, so no end can be missed.
        _timeEnd = timers->OnTimeEnd.Subscribe([this](const std::string& id) { OnTimeEnd(id); });
    } else {
        GameManager::LogEmptySlot("TimeManager", "OnTimeEnd");
    }
    const GameEvents* events = nullptr;
    if (const ContentManager* content = GameManager::ContentManager.Get()) {
        events = content->GetGameEvents(GameManager::MapId);
    } else {
        GameManager::LogEmptySlot("ContentManager", "GetGameEvents");
    }
    if (events == nullptr) {
        return;
    }
    const int64_t now = Common::UTCNowTimestamp();
    for (const GameEvent& e : events->Events) {
        // The start counts and the end does not: an event from 1000 to 2000 is active at 1000 but
        // not at 2000. Back-to-back rounds of one id therefore do not overlap at their shared
        // second.
        if (e.InitialTimestamp > now || now >= e.EndTimestamp) {
            continue;
        }
        // The first listing wins. The id names the countdown and is the key of the lookups here,
        // so two active events cannot share it.
        if (IsGameEventActive(e.Id)) {
            engine::Log::Error("content error: game event \"{}\" is listed twice", e.Id);
            continue;
        }
        // Added even without a time manager; such an event is active but has no countdown to end
        // it.
        _activeGameEvents.push_back(e);
        if (timers != nullptr) {
            timers->AddTimeEvent(e.Id, SecondsLeft(e, now));
        }
    }
    engine::Log::Debug("game events: {} active of {}", _activeGameEvents.size(),
                       events->Events.size());
}

bool GameEventManager::IsGameEventActive(const std::string& id) const {
    return std::any_of(_activeGameEvents.begin(), _activeGameEvents.end(),
                       [&](const GameEvent& e) { return e.Id == id; });
}

std::vector<std::string> GameEventManager::ActiveGameEventIds() const {
    std::vector<std::string> ids;
    ids.reserve(_activeGameEvents.size());
    for (const GameEvent& e : _activeGameEvents) {
        ids.push_back(e.Id);
    }
    return ids;
}

// Returns copies, so the caller can mark the events as introduced while walking the result.
std::vector<GameEvent> GameEventManager::GetUninitialized() const {
    std::vector<GameEvent> out;
    for (const GameEvent& e : _activeGameEvents) {
        if (!IsGameEventInited(e.Id)) {
            out.push_back(e);
        }
    }
    return out;
}

void GameEventManager::AddGameEventToInited(const std::string& id) {
    // Keeps the list free of duplicates, also when the save holds an id twice.
    if (!IsGameEventInited(id)) {
        _initedGameEventsIds.push_back(id);
    }
}

bool GameEventManager::IsGameEventInited(const std::string& id) const {
    return std::find(_initedGameEventsIds.begin(), _initedGameEventsIds.end(), id) !=
           _initedGameEventsIds.end();
}

void GameEventManager::LoadData(const std::optional<GameEventsData>& data) {
    if (!data) {
        return;
    }
    // Merges into the list instead of replacing it, so ids already marked this run are kept.
    for (const std::string& id : data->initedGameEventsIds) {
        AddGameEventToInited(id);
    }
}

GameEventsData GameEventManager::ConvertToSaveData() const {
    GameEventsData data;
    data.initedGameEventsIds = _initedGameEventsIds;
    return data;
}

void GameEventManager::OnTimeEnd(const std::string& id) {
    auto it = std::find_if(_activeGameEvents.begin(), _activeGameEvents.end(),
                           [&](const GameEvent& e) { return e.Id == id; });
    // Ends of effect timers and other countdowns come through the same signal and are ignored
    // here.
    if (it == _activeGameEvents.end()) {
        return;
    }
    // Its next round carries on without an end: the icon, the hangar's event
    // objects and the event's challenge stay, and the countdown starts again.
    const int64_t now = Common::UTCNowTimestamp();
    if (const GameEvent* next = NextRound(*it, now)) {
        *it = *next;
        if (TimeManager* timers = GameManager::TimeManager.Get()) {
            // At least one second, so a round that is itself already over still gets a countdown.
            // If it ended at 2000 and now is 2005, 0 becomes 1, and the next end moves on to the
            // round after it.
            timers->AddTimeEvent(it->Id, std::max<int32_t>(1, SecondsLeft(*it, now)));
        } else {
            GameManager::LogEmptySlot("TimeManager", "AddTimeEvent");
        }
        return;
    }
    // Listeners still see the event as active while they hear of its end.
    const std::string finished = id;
    // The id is copied first because the signal's argument may not outlive what listeners do.
    OnFinishGameEvent(finished);
    // Searched again because a listener may have changed the list, which would leave the old
    // iterator dangling.
    it = std::find_if(_activeGameEvents.begin(), _activeGameEvents.end(),
                      [&](const GameEvent& e) { return e.Id == finished; });
    if (it != _activeGameEvents.end()) {
        _activeGameEvents.erase(it);
    }
}

void GameEventManager::IntroduceGameEvents(float delay) {
    GameEventManager* manager = GameManager::GameEventManager.Get();
    if (manager == nullptr) {
        GameManager::LogEmptySlot("GameEventManager", "IsAnyGameEventActive");
        return;
    }
    if (!manager->IsAnyGameEventActive()) {
        return;
    }
    UIController* ui = GameManager::UIController.Get();
    // Taken before the marking below, after which the same call would return nothing.
    const std::vector<GameEvent> fresh = manager->GetUninitialized();
    if (!fresh.empty()) {
        for (const GameEvent& e : fresh) {
            manager->AddGameEventToInited(e.Id);
        }
        if (PlayerManager* player = GameManager::PlayerManager.Get()) {
            // Saved before the window is shown, so a player who quits with it open is not
            // introduced again.
            player->SaveData();
        } else {
            GameManager::LogEmptySlot("PlayerManager", "SaveData");
        }
        if (ui != nullptr) {
            ui->ShowGameEventWindow(fresh, delay);
        } else {
            GameManager::LogEmptySlot("UIController", "ShowGameEventWindow");
        }
    }
    if (ui != nullptr) {
        // Reached also when no event is new, so the button comes back on later map starts. The
        // early return for an empty list is what allows front here.
        ui->ShowGameEventIcon(manager->ActiveGameEvents().front());
    } else {
        GameManager::LogEmptySlot("UIController", "ShowGameEventIcon");
    }
}

}  // namespace game
