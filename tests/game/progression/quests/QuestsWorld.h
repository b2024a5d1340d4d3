#pragma once

#include "engine/io/Prefs.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/progression/quests/GameQuest.h"
#include "game/progression/quests/GameQuestsFactory.h"
#include "game/progression/quests/QuestManager.h"
#include "game/save/PlayerManager.h"
#include "game/save/SaveFile.h"
#include "game/save/SaveJson.h"
#include "tests/game/shop/ShopBoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game::queststest {

using R = Config::Resources;
using QT = Quest::QuestType;

// 2026-01-01 10:00:00 UTC; the test clock's local time is UTC.
constexpr int64_t kTen = 1767261600;
constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86400;

// The sample map's regular quests in content order, and its daily quest.
inline const std::vector<std::string> kRegular = {
    "get_coins",   "upgrade_town_hall", "unlock_port", "collect_wood",
    "reach_stars", "play_trunk",        "open_books"};
constexpr const char* kDaily = "daily_town";

inline QuestManager& Quests() {
    return *GameManager::QuestManager;
}
inline PlayerManager& Player() {
    return *GameManager::PlayerManager;
}

inline std::vector<std::string> ActiveIds() {
    std::vector<std::string> ids;
    for (const auto& q : Quests().ActiveRegularQuests()) {
        ids.push_back(q->Id());
    }
    return ids;
}

inline GameQuest* Active(const std::string& id) {
    for (const auto& q : Quests().ActiveRegularQuests()) {
        if (q->Id() == id) {
            return q.get();
        }
    }
    return nullptr;
}

inline std::vector<std::string> RecordIds(const std::vector<QuestProgressData>& records) {
    std::vector<std::string> ids;
    for (const QuestProgressData& r : records) {
        ids.push_back(r.QuestId);
    }
    return ids;
}

inline SaveData Saved(const std::filesystem::path& data) {
    return shoptest::SavedGame(data);
}

// The daily state as the preference file on disk holds it.
inline DailyQuestData SavedDaily(const std::filesystem::path& data) {
    engine::Prefs prefs(data / engine::Prefs::kFileName);
    DailyQuestData out;
    EXPECT_TRUE(prefs.HasKey(QuestManager::DAILY_QUEST_PLAYER_PREFS_KEY));
    const auto j = SaveJson::Json::parse(
        prefs.GetString(QuestManager::DAILY_QUEST_PLAYER_PREFS_KEY), nullptr, false);
    SaveJson::FromJson(j, out);
    return out;
}

// The calendar day of a written date ("dd.MM.yyyy").
inline std::string DayOf(const std::string& written) {
    return written.substr(0, 10);
}

// The save of the map fixture (tutorial done, "sector_46" at level 2) with the
// quest record replaced.
inline void PlaceQuests(const std::filesystem::path& data, const NewQuestData& record,
                        std::optional<QuestData> old = std::nullopt) {
    std::filesystem::create_directories(data);
    const auto path = data / std::string(PlayerManager::SaveFileName);
    if (!std::filesystem::exists(path)) {
        maptest::PlaceSave(data, "map_progress.json");
    }
    SaveData saved = Saved(data);
    saved.newQuestData = record;
    saved.questData = std::move(old);
    ASSERT_TRUE(SaveFile::Write(path, data / "TempSave.dat", SaveFile::Encode(saved)));
}

// The game as the app starts it, up to the map, the clock at `now` (UTC seconds).
inline std::unique_ptr<testsupport::TestGame> BootAt(const std::filesystem::path& data,
                                                     int64_t now = kTen) {
    shoptest::BootOptions o;
    o.startUnixMs = now * 1000;
    return shoptest::BootShop(data, o);
}

// A record of the given type on the current map, made through the manager's
// factory as the manager makes its quests.
inline Quest Record(QT type, const std::string& id = {}, int32_t value = 1, R resource = R::NONE) {
    Quest q;
    q.Id = "test_quest";
    q.Type = type;
    q.Requirement.Id = id;
    q.Requirement.Value = value;
    q.Requirement.Resource = resource;
    q.Reward.Resources = {R::MAIN_CURRENCY};
    q.Reward.Amount = 10;
    q.LockitId = "quest_get_coins";
    return q;
}

inline std::shared_ptr<GameQuest> Make(const Quest& record) {
    auto* factory = Quests().gameObject()->GetComponent<GameQuestsFactory>();
    EXPECT_NE(factory, nullptr);
    return factory != nullptr ? factory->GetQuest(record) : nullptr;
}

// Counts a manager event.
struct Heard {
    std::vector<std::string> completed;
    std::vector<std::string> added;
    int last = 0;
    engine::Subscription a, b, c;

    Heard() {
        a = Quests().OnQuestCompleted.Subscribe(
            [this](GameQuest& q) { completed.push_back(q.Id()); });
        b = Quests().OnNewQuestAdded.Subscribe([this](GameQuest& q) { added.push_back(q.Id()); });
        c = Quests().OnLastQuestCompleted.Subscribe([this] { ++last; });
    }
};

}  // namespace game::queststest
