#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "game/content/records/QuestRecords.h"
#include "game/progression/quests/DailyQuestData.h"
#include "game/save/records/ProgressionRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class GameQuest;
class GameQuestsFactory;

// The player's quests on the town map: up to three regular quests taken from
// the map's list in content order, each replaced when it is collected or
// skipped, and at most one daily quest per local day, drawn at random and
// expiring at 23:59:59 local time. Lives for the whole run; the save takes the
// regular quests' record, the preference store the daily state.
class QuestManager final : public engine::Component {
public:
    static constexpr int32_t MAX_REGULAR_QUESTS = 3;
    static constexpr int32_t MAX_DAILY_QUESTS = 1;
    static constexpr std::string_view DAILY_QUEST_PLAYER_PREFS_KEY =
        "daily_quest_player_prefs_key_new_1000";
    static constexpr std::string_view DAILY_QUEST_TIME_ID = "daily_quest_time_id";

    engine::Signal<GameQuest&> OnQuestProgressChanged;
    engine::Signal<GameQuest&> OnQuestCompleted;
    engine::Signal<GameQuest&> OnNewQuestAdded;
    // No further quest can follow; listeners look at the active quests themselves.
    engine::Signal<> OnLastQuestCompleted;

    // The save's record, none for a new game; and the daily state from the
    // preference store (a fresh one when absent or unreadable).
    void LoadFromSaveData(const NewQuestData* newQuestData);
    // Writes the daily state to the preference store too.
    const NewQuestData& ConvertToSaveData();

    // At each map start; only the first call of a run acts.
    void Initialize();
    bool IsInitialized() const { return isInitialized; }

    // The handlers of every active quest's two events.
    void Complete(GameQuest& gameQuest, bool skip);
    void OnProgressChanged(GameQuest& gameQuest);
    void OnTimeEnd(const std::string& id);

    // The map's regular quests without a finished or an active record.
    std::vector<Quest> GetAvailableQuests() const;
    void AddNewGameQuest();
    void AddNewDailyQuest();
    void InitializeDailyQuest();
    // Seconds from `startTime` to 23:59:59 of its day; the countdown runs only
    // when they are above 0.
    int32_t StartDailyTimer(const engine::CivilTime& startTime);
    void SaveDailyQuestData();

    // Kept once chosen: later calls do not change it.
    void SetDailyBackground(const std::string& background);
    bool HasDailyBackground() const { return !dailyQuestData.Background.empty(); }
    const std::string& GetDailyBackground() const { return dailyQuestData.Background; }

    bool IsAnyRegularQuestActive() const { return !activeRegularQuests.empty(); }
    bool IsAnyDailyQuestActive() const { return activeDailyQuest != nullptr; }
    const std::vector<std::shared_ptr<GameQuest>>& ActiveRegularQuests() const {
        return activeRegularQuests;
    }
    GameQuest* ActiveDailyQuest() const { return activeDailyQuest.get(); }
    int32_t MidnightSeconds() const { return midnightSeconds; }

    const NewQuestData& SaveQuestData() const { return saveQuestData; }
    const DailyQuestData& GetDailyQuestData() const { return dailyQuestData; }

protected:
    void Awake() override;

private:
    // An active quest and the manager's two subscriptions to it.
    struct Listening {
        GameQuest* quest = nullptr;
        engine::Subscription progress;
        engine::Subscription complete;
    };

    void Listen(GameQuest& quest);
    void StopListening(GameQuest& quest);
    // The factory's quest for the record; none (and a debug line) without a class.
    std::shared_ptr<GameQuest> Create(const Quest& quest) const;
    QuestProgressData* ActiveRecord(const std::string& questId);
    // The daily quest with that id on the current map, or a random one for an empty id.
    const Quest* DailyQuest(const std::vector<Quest>& daily, const std::string& questId) const;
    void StartDailyQuest(const Quest& quest);
    void Save() const;
    void ReportCompleted(const std::string& questId) const;

    bool isInitialized = false;
    NewQuestData saveQuestData;
    DailyQuestData dailyQuestData;
    GameQuestsFactory* factory = nullptr;
    std::vector<std::shared_ptr<GameQuest>> activeRegularQuests;
    std::shared_ptr<GameQuest> activeDailyQuest;
    int32_t midnightSeconds = 86399;
    std::vector<Listening> listening;
    engine::Subscription timeEnd;
};

}  // namespace game
