/*
 * Keeps the map's active quests: it restores them from saved data, looks for a successor when one
 * ends and tells listeners about progress, additions and completions. LoadFromSaveData must come
 * before Initialize, which builds the quest objects once. From then on the quests drive the work
 * through their signals: OnProgressChanged copies progress into the stored records, and Complete
 * retires a quest, seeks the next and saves. Regular quests are recorded in saveQuestData, handed
 * out by ConvertToSaveData, while the daily quest is recorded in dailyQuestData, written to the
 * preference store.
 */
#include "game/progression/quests/QuestManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Prefs.h"
#include "game/content/ContentManager.h"
#include "game/core/Common.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/progression/quests/GameQuest.h"
#include "game/progression/quests/GameQuestsFactory.h"
#include "game/save/PlayerManager.h"
#include "game/save/SaveJson.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OrvoManager.h"

#include <algorithm>

namespace game {
namespace {

engine::Prefs* CurrentPrefs() {
    engine::IoSystem* io = engine::IoSystem::Current();
    return io != nullptr ? &io->prefs() : nullptr;
}

const ContentManager* Content(std::string_view call) {
    const ContentManager* content = GameManager::ContentManager.Get();
    if (content == nullptr) {
        GameManager::LogEmptySlot("ContentManager", call);
    }
    return content;
}

std::vector<Quest> RegularQuests() {
    const ContentManager* content = Content("GetRegularQuests");
    return content != nullptr ? content->GetRegularQuests(GameManager::MapId)
                              : std::vector<Quest>{};
}

std::vector<Quest> DailyQuests() {
    const ContentManager* content = Content("GetDailyQuests");
    return content != nullptr ? content->GetDailyQuests(GameManager::MapId) : std::vector<Quest>{};
}

bool SameDay(const engine::CivilTime& a, const engine::CivilTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

std::vector<int32_t> Zeros(const Quest& quest) {
    return std::vector<int32_t>(quest.DailyRequirement.Resources.size(), 0);
}

}  // namespace

void QuestManager::Awake() {
    GameManager::Register(GameManager::QuestManager, this);
    factory = gameObject()->GetComponent<GameQuestsFactory>();
    if (factory == nullptr) {
        factory = gameObject()->AddComponent<GameQuestsFactory>();
    }
}

// Both states are reset first, so nothing of an earlier load stays behind; a null argument gives
// an empty quest history.
void QuestManager::LoadFromSaveData(const NewQuestData* newQuestData) {
    saveQuestData = newQuestData != nullptr ? *newQuestData : NewQuestData{};
    dailyQuestData = DailyQuestData{};
    const engine::Prefs* prefs = CurrentPrefs();
    if (prefs == nullptr || !prefs->HasKey(DAILY_QUEST_PLAYER_PREFS_KEY)) {
        return;
    }
    // Unreadable text starts the day's state afresh, without a message.
    const SaveJson::Json j =
        SaveJson::Json::parse(prefs->GetString(DAILY_QUEST_PLAYER_PREFS_KEY), nullptr, false);
    if (j.is_object()) {
        SaveJson::FromJson(j, dailyQuestData);
    }
}

// The daily state is not part of the returned data, so it is written to the preference store in
// the same call. The reference is to the live member and follows later changes.
const NewQuestData& QuestManager::ConvertToSaveData() {
    SaveDailyQuestData();
    return saveQuestData;
}

void QuestManager::SaveDailyQuestData() {
    engine::Prefs* prefs = CurrentPrefs();
    if (prefs == nullptr) {
        engine::Log::Debug("quests: no preference store, the daily state is not written");
        return;
    }
    prefs->SetString(DAILY_QUEST_PLAYER_PREFS_KEY,
                     SaveJson::Dump(SaveJson::ToJson(dailyQuestData)));
    prefs->Save();
}

std::shared_ptr<GameQuest> QuestManager::Create(const Quest& quest) const {
    std::shared_ptr<GameQuest> made = factory != nullptr ? factory->GetQuest(quest) : nullptr;
    if (made == nullptr) {
        engine::Log::Debug("quests: \"{}\" has a type without a quest class; passed over",
                           quest.Id);
    }
    return made;
}

// The quest pointer is only the key StopListening searches by; the entry does not keep the quest
// alive. Listen comes before the first progress write, because that write reaches the stored
// records only through these handlers.
void QuestManager::Listen(GameQuest& quest) {
    Listening l;
    l.quest = &quest;
    l.progress = quest.OnProgressChanged.Subscribe([this](GameQuest& q) { OnProgressChanged(q); });
    l.complete = quest.OnComplete.Subscribe([this](GameQuest& q, bool skip) { Complete(q, skip); });
    listening.push_back(std::move(l));
}

void QuestManager::StopListening(GameQuest& quest) {
    std::erase_if(listening, [&](const Listening& l) { return l.quest == &quest; });
}

// The pointer leads into the Active vector, so adding or erasing a record can make it invalid;
// look the record up again after either.
QuestProgressData* QuestManager::ActiveRecord(const std::string& questId) {
    for (QuestProgressData& record : saveQuestData.Active) {
        if (record.MapId == GameManager::MapId && record.QuestId == questId) {
            return &record;
        }
    }
    return nullptr;
}

// Matches on map and quest together: the same id recorded under another map does not hold a quest
// back here.
std::vector<Quest> QuestManager::GetAvailableQuests() const {
    std::vector<Quest> out;
    for (Quest& quest : RegularQuests()) {
        const auto named = [&](const auto& record) {
            return record.MapId == GameManager::MapId && record.QuestId == quest.Id;
        };
        if (std::none_of(saveQuestData.Completed.begin(), saveQuestData.Completed.end(), named) &&
            std::none_of(saveQuestData.Active.begin(), saveQuestData.Active.end(), named)) {
            out.push_back(std::move(quest));
        }
    }
    return out;
}

void QuestManager::Initialize() {
    if (isInitialized) {
        return;
    }
    isInitialized = true;
    const std::vector<Quest> regular = RegularQuests();
    if (regular.empty()) {
        // Without regular quests the map has no daily quest either.
        return;
    }
    std::vector<Quest> taken;
    // Stops a quest saved twice from being started twice.
    const auto isTaken = [&](const std::string& id) {
        return std::any_of(taken.begin(), taken.end(), [&](const Quest& q) { return q.Id == id; });
    };
    // The saved active quests in their saved order; those the content lost are passed over.
    for (const QuestProgressData& record : saveQuestData.Active) {
        if (record.MapId != GameManager::MapId || isTaken(record.QuestId)) {
            continue;
        }
        auto it = std::find_if(regular.begin(), regular.end(),
                               [&](const Quest& q) { return q.Id == record.QuestId; });
        if (it != regular.end()) {
            taken.push_back(*it);
        }
    }
    // Topped up from the available ones in content order.
    for (const Quest& quest : GetAvailableQuests()) {
        // The limit applies to topping up alone: if the save already holds more than
        // MAX_REGULAR_QUESTS, they are kept and none is added. Were the limit 3, two saved quests
        // would leave room for one.
        if (static_cast<int32_t>(taken.size()) >= MAX_REGULAR_QUESTS) {
            break;
        }
        if (quest.Type != Quest::QuestType::NONE) {
            taken.push_back(quest);
        }
    }
    for (const Quest& quest : taken) {
        std::shared_ptr<GameQuest> gameQuest = Create(quest);
        if (gameQuest == nullptr) {
            continue;
        }
        // A newly chosen quest needs its record before SetProgress below, which reads the record
        // without a null test and stores the value back into it.
        if (ActiveRecord(quest.Id) == nullptr) {
            saveQuestData.Active.push_back({GameManager::MapId, quest.Id, 0, {}});
        }
        Listen(*gameQuest);
        // Writes the value back into the record through OnProgressChanged.
        gameQuest->SetProgress(ActiveRecord(quest.Id)->Progress);
        gameQuest->Initialize();
        activeRegularQuests.push_back(std::move(gameQuest));
    }
    InitializeDailyQuest();
}

// The result points into `daily`, which must outlive it, and `daily` must not be empty when
// `questId` is, since an element is then always returned. A draw does not leave out the quest just
// finished, so it can come up again.
const Quest* QuestManager::DailyQuest(const std::vector<Quest>& daily,
                                      const std::string& questId) const {
    if (questId.empty()) {
        // One candidate needs no draw, which leaves the run's random sequence
        // to the features that follow at the map's start.
        const int n = static_cast<int>(daily.size());
        const int i = n > 1 ? engine::Random::Global().Range(0, n) : 0;
        return &daily[static_cast<size_t>(i)];
    }
    auto it =
        std::find_if(daily.begin(), daily.end(), [&](const Quest& q) { return q.Id == questId; });
    return it != daily.end() ? &*it : nullptr;
}

// Tells a new day from a resumed one by calendar date, not by elapsed time: a state dated 23:50
// and opened at 00:10 gets a fresh draw and a Counter of 0.
void QuestManager::InitializeDailyQuest() {
    const std::vector<Quest> daily = DailyQuests();
    if (daily.empty()) {
        return;
    }
    const engine::CivilTime now = Common::LocalNow();
    const Quest* quest = nullptr;
    int32_t seconds = 0;
    if (dailyQuestData.Date.empty() ||
        !SameDay(Helper::ParseDateTime(dailyQuestData.Date, Common::Clock()), now)) {
        // A new day: a fresh draw; yesterday's unfinished quest is dropped.
        quest = DailyQuest(daily, {});
        dailyQuestData.Date = Helper::ToDateTimeText(now);
        dailyQuestData.QuestId = quest->Id;
        dailyQuestData.Progresses = Zeros(*quest);
        dailyQuestData.Counter = 0;
        seconds = StartDailyTimer(now);
    } else {
        if (dailyQuestData.QuestId.empty() || dailyQuestData.Counter >= MAX_DAILY_QUESTS) {
            return;
        }
        quest = DailyQuest(daily, dailyQuestData.QuestId);
        dailyQuestData.Date = Helper::ToDateTimeText(now);
        seconds = StartDailyTimer(now);
        if (quest == nullptr) {
            engine::Log::Debug("quests: the daily quest \"{}\" is no longer in the content",
                               dailyQuestData.QuestId);
            return;
        }
    }
    if (seconds <= 0) {
        return;
    }
    StartDailyQuest(*quest);
}

// The quest is assigned to activeDailyQuest before it can raise a signal, since Complete
// recognises the daily quest by that pointer. SetProgresses also does the saving: its signal
// reaches OnProgressChanged, which writes the id, date and progress to the preference store.
void QuestManager::StartDailyQuest(const Quest& quest) {
    activeDailyQuest = Create(quest);
    if (activeDailyQuest == nullptr) {
        return;
    }
    Listen(*activeDailyQuest);
    activeDailyQuest->SetProgresses(dailyQuestData.Progresses);
    activeDailyQuest->Initialize();
}

// Counts the seconds left in the local day: 22:30:15 is 81015 seconds, which is taken off
// midnightSeconds. The number is returned even without a time manager, so the quest still starts,
// just with no expiry.
int32_t QuestManager::StartDailyTimer(const engine::CivilTime& startTime) {
    const int32_t seconds =
        midnightSeconds - (startTime.hour * 3600 + startTime.minute * 60 + startTime.second);
    if (seconds <= 0) {
        return seconds;
    }
    TimeManager* timers = GameManager::TimeManager.Get();
    if (timers == nullptr) {
        GameManager::LogEmptySlot("TimeManager", "AddTimeEvent");
        return seconds;
    }
    // Replacement daily quests come through here too, so the subscription is made only once; a
    // second one would handle the same expiry twice.
    if (!timeEnd.Active()) {
        timeEnd = timers->OnTimeEnd.Subscribe([this](const std::string& id) { OnTimeEnd(id); });
    }
    timers->AddTimeEvent(std::string(DAILY_QUEST_TIME_ID), seconds);
    return seconds;
}

void QuestManager::OnTimeEnd(const std::string& id) {
    if (id == DAILY_QUEST_TIME_ID && activeDailyQuest != nullptr) {
        // Expiry finishes the quest as a skip: no reward, no report.
        std::shared_ptr<GameQuest> keep = activeDailyQuest;
        Complete(*keep, true);
    }
}

void QuestManager::OnProgressChanged(GameQuest& gameQuest) {
    if (gameQuest.IsDaily()) {
        dailyQuestData.Progresses = gameQuest.Progresses();
        SaveDailyQuestData();
    } else if (QuestProgressData* record = ActiveRecord(gameQuest.Id())) {
        // The capped value is stored: 14 counted against a target of 10 goes into the record as
        // 10. It stays in memory until the next save, whereas daily progress is written out at
        // each change.
        record->Progress = gameQuest.Progress();
    }
    OnQuestProgressChanged(gameQuest);
}

// Ends a quest that was collected, skipped or expired. The quest must still be active, so a second
// report of the same end does nothing and cannot raise Counter or fill Completed twice.
void QuestManager::Complete(GameQuest& gameQuest, bool skip) {
    const bool isDaily = &gameQuest == activeDailyQuest.get();
    auto regular = std::find_if(activeRegularQuests.begin(), activeRegularQuests.end(),
                                [&](const auto& q) { return q.get() == &gameQuest; });
    if (!isDaily && regular == activeRegularQuests.end()) {
        return;
    }
    // Listeners after the manager still hear this quest.
    std::shared_ptr<GameQuest> keep = gameQuest.shared_from_this();
    // The manager stops listening before the progress is zeroed below; otherwise that reset would
    // come back through OnProgressChanged and be saved and passed on as real progress.
    StopListening(gameQuest);
    gameQuest.Clear();
    if (isDaily) {
        dailyQuestData.QuestId.clear();
        // Skipped and expired quests count towards MAX_DAILY_QUESTS like collected ones.
        dailyQuestData.Counter += 1;
        if (TimeManager* timers = GameManager::TimeManager.Get()) {
            timers->RemoveTimeEvent(std::string(DAILY_QUEST_TIME_ID), false);
        }
        std::vector<int32_t> zeros(gameQuest.Progresses().size(), 0);
        gameQuest.SetProgresses(zeros);
        dailyQuestData.Progresses = zeros;
        OnQuestCompleted(gameQuest);
        // Cleared before a successor is sought: if none is started, the null pointer tells
        // AddNewGameQuest that no daily quest is left.
        activeDailyQuest.reset();
        AddNewDailyQuest();
    } else {
        activeRegularQuests.erase(regular);
        std::erase_if(saveQuestData.Active, [&](const QuestProgressData& r) {
            return r.MapId == GameManager::MapId && r.QuestId == gameQuest.Id();
        });
        // Must be in Completed before AddNewGameQuest asks for available quests; with its Active
        // record gone, the quest would otherwise be offered again.
        saveQuestData.Completed.push_back({GameManager::MapId, gameQuest.Id(), {}});
        OnQuestCompleted(gameQuest);
        AddNewGameQuest();
    }
    Save();
    if (!skip) {
        ReportCompleted(gameQuest.Id());
    }
}

// The first available quest that Create can build takes the free place, and its record is added
// before Initialize so that progress set there has somewhere to go. OnLastQuestCompleted is raised
// only if none could be started and no daily quest is active.
void QuestManager::AddNewGameQuest() {
    for (const Quest& quest : GetAvailableQuests()) {
        std::shared_ptr<GameQuest> gameQuest = Create(quest);
        if (gameQuest == nullptr) {
            continue;
        }
        saveQuestData.Active.push_back({GameManager::MapId, quest.Id, 0, {}});
        Listen(*gameQuest);
        gameQuest->Initialize();
        activeRegularQuests.push_back(gameQuest);
        OnNewQuestAdded(*gameQuest);
        return;
    }
    if (activeDailyQuest == nullptr) {
        OnLastQuestCompleted();
    }
}

void QuestManager::AddNewDailyQuest() {
    const std::vector<Quest> daily = DailyQuests();
    if (dailyQuestData.Counter < MAX_DAILY_QUESTS && !daily.empty()) {
        const Quest* quest = DailyQuest(daily, {});
        dailyQuestData.QuestId = quest->Id;
        dailyQuestData.Progresses = Zeros(*quest);
        StartDailyQuest(*quest);
        StartDailyTimer(Common::LocalNow());
        if (activeDailyQuest != nullptr) {
            OnNewQuestAdded(*activeDailyQuest);
        }
    }
    // Counter was already raised by Complete: were the limit 3, finishing the third quest would
    // bring it to 3, draw no new one and leave the signal to depend on the available regular
    // quests.
    if (dailyQuestData.Counter >= MAX_DAILY_QUESTS && GetAvailableQuests().empty()) {
        OnLastQuestCompleted();
    }
}

void QuestManager::SetDailyBackground(const std::string& background) {
    // The first sprite wins; later calls do not change it, and neither does a new day's draw.
    if (dailyQuestData.Background.empty()) {
        dailyQuestData.Background = background;
    }
    SaveDailyQuestData();
}

void QuestManager::Save() const {
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        player->SaveData();
    } else {
        GameManager::LogEmptySlot("PlayerManager", "SaveData");
    }
}

// The two services are independent: a missing one is logged and the other still gets the report.
void QuestManager::ReportCompleted(const std::string& questId) const {
    if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
        analytics->ReportQuestCompleted(questId);
    } else {
        GameManager::LogEmptySlot("AnalyticsManager", "ReportQuestCompleted");
    }
    if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
        orvo->ReportQuestCompleted(questId);
    } else {
        GameManager::LogEmptySlot("OrvoManager", "ReportQuestCompleted");
    }
}

}  // namespace game
