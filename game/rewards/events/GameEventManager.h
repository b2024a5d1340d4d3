#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "game/content/records/GameEventRecords.h"
#include "game/save/records/RewardRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

// The dated campaigns of the current map. Which events run is decided once a
// run, at the first map start; each runs on a countdown named by its id, and
// the events only shrink from then on. The player is introduced to an event
// once; the introduced ids are saved for good.
class GameEventManager final : public engine::Component {
public:
    engine::Signal<const std::string&> OnFinishGameEvent;

    // Once a run: every event of the map whose dates hold now is active, in
    // content order. Later calls do nothing.
    void Init();
    bool inited() const { return _inited; }

    bool IsAnyGameEventActive() const { return !_activeGameEvents.empty(); }
    bool IsGameEventActive(const std::string& id) const;
    const std::vector<GameEvent>& ActiveGameEvents() const { return _activeGameEvents; }
    std::vector<std::string> ActiveGameEventIds() const;
    // The active events not introduced yet, in active order.
    std::vector<GameEvent> GetUninitialized() const;
    void AddGameEventToInited(const std::string& id);
    bool IsGameEventInited(const std::string& id) const;
    const std::vector<std::string>& InitedGameEventsIds() const { return _initedGameEventsIds; }

    // The saved ids, from the save load; nothing in a new game.
    void LoadData(const std::optional<GameEventsData>& data);
    GameEventsData ConvertToSaveData() const;

    // The introduction shared by the map start and the tutorial's ends: the
    // events not introduced yet are marked, saved and shown (after `delay`
    // seconds), and the map button shows the first active event.
    static void IntroduceGameEvents(float delay);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnTimeEnd(const std::string& id);

    bool _inited = false;
    std::vector<GameEvent> _activeGameEvents;
    std::vector<std::string> _initedGameEventsIds;
    engine::Subscription _timeEnd;
};

}  // namespace game
