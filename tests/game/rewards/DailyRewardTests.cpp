/*
 * Puts a save into a temporary folder, boots the game on it at a fixed time and compares the
 * calendar in memory with the preferences and the save on disk. Loading and the day advance happen
 * during the boot, so a wanted state has to be in the folder before Start. On a fresh game the
 * tutorial is not done and the calendar stays idle, which lets a test change content or flags and
 * then call Init itself. The managers live in statics, so the old game is released and the statics
 * are reset before the next one starts.
 */
#include "engine/io/IoSystem.h"
#include "engine/io/Prefs.h"
#include "game/content/ContentManager.h"
#include "game/content/MapDatabase.h"
#include "game/core/EventManager.h"
#include "game/flying/FlyingObjectManager.h"
#include "game/hint/HintManager.h"
#include "game/loot/LootBoxManager.h"
#include "game/progression/collections/CollectionManager.h"
#include "game/rewards/daily/DailyRewardManager.h"
#include "game/rewards/daily/DailyWindow.h"
#include "game/rewards/daily/NewDailyRewardSlot.h"
#include "game/save/PlayerGamePrefs.h"
#include "game/save/PlayerManager.h"
#include "game/shop/ShopManager.h"
#include "tests/game/map/MapHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

// The gift calendar through the real start-up, on the test clock: the day
// advance by UTC date, the sets it starts, the ad counters, what a day pays,
// and the daily window's rows.
namespace game {
namespace {

using namespace maptest;
using R = Config::Resources;
using Json = nlohmann::json;

constexpr int64_t kMarch2 = 1772452800;       // 2026-03-02 12:00 UTC
constexpr int64_t kMarch3 = 1772532000;       // 2026-03-03 10:00 UTC
constexpr int64_t kMarch3Late = 1772580600;   // 2026-03-03 23:30 UTC
constexpr int64_t kMarch4Early = 1772584200;  // 2026-03-04 00:30 UTC
constexpr int64_t kMarch20 = 1774008000;      // 2026-03-20 12:00 UTC

// A missing or malformed file makes the parser throw, so the test fails here and does not go on
// with an empty record.
Json Fixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "save" / name);
    return Json::parse(in);
}

// Sends the record through the game's own reader and encoder, so the boot loads it like any save.
// A failed ASSERT leaves just this helper: the test is marked as failed, but its caller carries
// on.
void WriteSave(const std::filesystem::path& dataDir, const Json& record) {
    SaveData data;
    std::string error;
    ASSERT_TRUE(SaveFile::FromJsonText(record.dump(), data, error)) << error;
    ASSERT_TRUE(SaveFile::Write(dataDir / std::string(PlayerManager::SaveFileName),
                                dataDir / "TempSave.dat", SaveFile::Encode(data)));
}

// Uses EXPECT because gtest's ASSERT needs a function that returns void. After a failed read the
// data is still returned, so a missing calendar shows up as an empty dailyData.
SaveData ReadSave(const std::filesystem::path& dataDir) {
    SaveFile::ReadResult r = SaveFile::Read(dataDir / std::string(PlayerManager::SaveFileName));
    EXPECT_TRUE(r.Ok()) << r.message;
    return r.data;
}

// Resets the statics before the new game is built, so nothing of an earlier game is found through
// GameManager. A caller that holds a running game has to release it first.
std::unique_ptr<testsupport::TestGame> Start(const std::filesystem::path& dataDir,
                                             int64_t nowSeconds) {
    ResetStatics();
    testsupport::TestGame::Options o;
    o.boot = true;
    o.contentUrl = LANTERNHALL_DEFAULT_CONTENT_URL;
    o.dataDir = dataDir;
    o.startUnixMs = nowSeconds * 1000;
    auto game = std::make_unique<testsupport::TestGame>(o);
    EXPECT_TRUE(RunToMap(*game));
    // Some time beyond reaching the map, because tests look right after this call for the daily
    // window that opens by itself.
    game->StepSeconds(1.5);
    return game;
}

// Usable only while a game is up, since the pointer is followed without a check.
DailyRewardManager& Daily() {
    return *GameManager::DailyRewardManager.Get();
}

// Keeps the order of the list, so comparing the result checks the order of the records as well as
// their counts.
std::vector<int32_t> Ads(const DailyAdsContainerData& c) {
    std::vector<int32_t> out;
    for (const DailyAdsData& a : c.Data) {
        out.push_back(a.Ads);
    }
    return out;
}

// Gives null when there is no UI, no creator or no window of this type, so it can be passed on to
// window checks even when the calendar is off.
DailyWindow* DailyRewardWindow() {
    UIController* ui = GameManager::UIController.Get();
    return ui != nullptr && ui->windowsCreator
               ? dynamic_cast<DailyWindow*>(ui->windowsCreator->Get(WindowType::DailyWindow))
               : nullptr;
}

class DailyRewardTest : public ::testing::Test {
protected:
    // The game goes first, while its folder and the statics it may still use are there; the
    // folders are removed later with the fixture.
    void TearDown() override {
        game.reset();
        ResetStatics();
    }
    // A calendar record in the daily fixture; the game starts at `now`.
    void StartWith(const Json& daily, int64_t now) {
        // The fixture file supplies the rest of the save and only the calendar record is replaced.
        // Null removes it, which gives a save without a calendar.
        Json save = Fixture("daily.json");
        if (daily.is_null()) {
            save.erase("dailyData");
        } else {
            save["dailyData"] = daily;
        }
        WriteSave(data.path(), save);
        game = Start(data.path(), now);
    }
    void Restart(int64_t now) {
        game.reset();
        game = Start(data.path(), now);
    }
    engine::Prefs& Prefs() { return game->io().prefs(); }

    testsupport::TempDir data;
    // A folder of its own for each case of a table.
    std::unique_ptr<testsupport::TempDir> caseDir;
    // Declared after both folders, so even without TearDown it would be destroyed before them.
    std::unique_ptr<testsupport::TestGame> game;
};

// Days count from 0 and the price starts over each week: day 6 costs 19 ads, day 7 costs 1 again,
// and day 27, the last, costs 19 because 27 % 7 is 6.
TEST(DailyRewardRules, TheAdsOfADayFollowItsPlaceInTheWeek) {
    const std::vector<int32_t> week = {1, 4, 7, 10, 13, 16, 19};
    for (int32_t d = 0; d < DailyRewardManager::MaxDays; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(DailyRewardManager::AdsForDay(d), week[static_cast<size_t>(d % 7)]);
    }
}

TEST_F(DailyRewardTest, ANewPlayersFirstCalendarIsTheNewPlayerSetAndClearsTheFlag) {
    // A fresh game: the tutorial is not done, so the map start leaves the calendar alone.
    game = Start(data.path(), kMarch3);
    // Makes sure the boot did not start the calendar already; otherwise the checks below would not
    // show what Init does.
    ASSERT_FALSE(Daily().Inited());
    EXPECT_FALSE(Daily().SaveData().has_value());
    ASSERT_TRUE(GameManager::PlayerManager->GetPlayerGamePrefs()->Data().UseNewPlayerDailySet);

    Daily().Init();
    ASSERT_TRUE(Daily().SaveData().has_value());
    const DailyData& record = *Daily().SaveData();
    EXPECT_EQ(record.CurrentSet, "daily_new_player");
    EXPECT_EQ(record.CurrentDay, 0);
    EXPECT_FALSE(record.Completed);
    EXPECT_EQ(record.ClaimTimestamp, 0);
    // Nothing has opened the window in this run yet, so it is still due.
    EXPECT_TRUE(Daily().ShowWindow());
    // Its collection days draw their items now, each from the map's collections.
    const CollectionManager& collections = *GameManager::CollectionManager.Get();
    std::vector<int32_t> collectionDays;
    for (const DailyCollectionData& c : record.CollectionRewards) {
        collectionDays.push_back(c.Day);
        EXPECT_FALSE(c.CollectionElementId.empty());
        // The two ids in a record must belong together: looking up the element has to lead back to
        // the collection saved beside it.
        EXPECT_EQ(
            collections.GetCollectionNameByElementId(GameManager::MapId, c.CollectionElementId),
            c.CollectionId);
    }
    EXPECT_EQ(collectionDays, (std::vector<int32_t>{3, 8, 13, 18, 23}));
    // The counters of days 1 to 27, stored in the preferences.
    std::vector<int32_t> expected;
    // Starts at 1 because the current day, 0, needs no ads. That leaves 27 counters for the 28
    // days.
    for (int32_t d = 1; d < DailyRewardManager::MaxDays; ++d) {
        expected.push_back(DailyRewardManager::AdsForDay(d));
    }
    EXPECT_EQ(Ads(Daily().AdsData()), expected);
    // Written out as numbers, because the list above comes from AdsForDay itself and would agree
    // with a mistake in it.
    EXPECT_EQ(std::vector<int32_t>(expected.begin(), expected.begin() + 7),
              (std::vector<int32_t>{4, 7, 10, 13, 16, 19, 1}));
    // Checks the stored text and not the object in memory, which pins the key names that a later
    // start has to read back.
    const Json stored = Json::parse(Prefs().GetString("DAILY_ADS_DATA_PLAYER_PREFS"));
    ASSERT_EQ(stored["Data"].size(), 27u);
    EXPECT_EQ(stored["Data"][0], (Json{{"Day", 1}, {"Ads", 4}, {"Completed", false}}));
    // The flag is cleared in the settings file itself.
    PlayerGamePrefs onDisk(data.path());
    // A second settings object reads the file again, so a flag cleared only in memory would not
    // pass.
    onDisk.Load();
    EXPECT_FALSE(onDisk.Data().UseNewPlayerDailySet);

    // The next save holds the calendar.
    GameManager::PlayerManager->SaveData();
    ASSERT_TRUE(ReadSave(data.path()).dailyData.has_value());
    EXPECT_EQ(ReadSave(data.path()).dailyData->CurrentSet, "daily_new_player");
}

// A claimed day 5 stays put 13.5 hours later on the same date, but becomes day 6 just after
// midnight. After 17 days it has still moved by one only, so time away skips no gifts. A day left
// open does not move, however long the player stays away.
TEST_F(DailyRewardTest, TheCalendarMovesOneDayAtTheFirstStartOnAnotherUtcDate) {
    struct Case {
        const char* name;
        bool completed;
        int64_t now;
        int32_t day;
        bool open;
        bool countersRebuilt;
    };
    for (const Case& c : {Case{"claimed, same date", true, kMarch3Late, 5, false, false},
                          Case{"claimed, next date", true, kMarch4Early, 6, true, true},
                          Case{"claimed, weeks later", true, kMarch20, 6, true, true},
                          Case{"open, weeks later", false, kMarch20, 5, true, false}}) {
        SCOPED_TRACE(c.name);
        game.reset();
        // A folder per case, because the save and the counters of the case before would otherwise
        // be loaded again.
        caseDir = std::make_unique<testsupport::TempDir>();
        const std::filesystem::path dir = caseDir->path();
        // Saved counters: the seventh day part bought.
        WriteSave(dir, [&] {
            Json save = Fixture("daily.json");
            save["dailyData"] = {{"CurrentDay", 5},
                                 {"Completed", c.completed},
                                 {"ClaimTimestamp", kMarch3},
                                 {"CurrentSet", "daily_standard"},
                                 {"CollectionRewards", Json::array()}};
            return save;
        }());
        {
            // The block ends this object before the game opens the same preferences file, and Save
            // has to come before that or the boot would find no counters.
            engine::Prefs prefs(dir / std::string(engine::Prefs::kFileName));
            // Three ads for day 6 cannot be mistaken for a new counter, which would hold 19.
            prefs.SetString("DAILY_ADS_DATA_PLAYER_PREFS",
                            R"({"Data":[{"Day":6,"Ads":3,"Completed":false}]})");
            prefs.Save();
        }
        game = Start(dir, c.now);
        ASSERT_TRUE(Daily().Inited());
        EXPECT_EQ(Daily().GetCurrentDay(), c.day);
        EXPECT_EQ(Daily().IsCurrentCompleted(), !c.open);
        // Moving to the next day leaves the claim time as it was; it still tells when the last
        // gift was taken.
        EXPECT_EQ(Daily().SaveData()->ClaimTimestamp, kMarch3);
        // The list as loaded or rebuilt comes first; the window's rows add
        // the counters they ask for after it.
        ASSERT_FALSE(Daily().AdsData().Data.empty());
        if (c.countersRebuilt) {
            // Rebuilt on day 6, the list runs from day 7 to day 27. That is 21 records, so index
            // 20 is the last day.
            EXPECT_EQ(Daily().AdsData().Data.front(), (DailyAdsData{7, 1, false}));
            EXPECT_EQ(Daily().AdsData().Data[20], (DailyAdsData{27, 19, false}));
        } else {
            // While the day does not move, ads already watched for a later day must not be lost.
            EXPECT_EQ(Daily().AdsData().Data.front(), (DailyAdsData{6, 3, false}));
        }
        // The window pops up by itself once in the run.
        EXPECT_TRUE(GameManager::WindowManager->IsLastWindow(DailyRewardWindow()));
        // The pop-up used up this run's showing, so the manager must not ask for another.
        EXPECT_FALSE(Daily().ShowWindow());
    }
}

TEST_F(DailyRewardTest, ASecondInitInTheSameRunChangesNothingEvenAfterMidnight) {
    StartWith({{"CurrentDay", 4},
               {"Completed", true},
               {"ClaimTimestamp", kMarch3},
               {"CurrentSet", "daily_standard"},
               {"CollectionRewards", Json::array()}},
              kMarch3Late);
    ASSERT_EQ(Daily().GetCurrentDay(), 4);
    // Moves the clock across midnight inside the run. A start at this time would advance a claimed
    // day, as the table test above shows, so day 4 below proves that a repeated Init does not.
    game->wallClock().SetNowUnixMs(kMarch4Early * 1000);
    Daily().Init();
    EXPECT_EQ(Daily().GetCurrentDay(), 4);
    EXPECT_TRUE(Daily().IsCurrentCompleted());
}

TEST_F(DailyRewardTest, AfterTheLastDayANewStandardSetStartsWithTheOldClaimTime) {
    {
        // The new player's set was given long ago.
        PlayerGamePrefs settings(data.path());
        settings.Load();
        // With the flag still set, the calendar that follows could be the new player's set again.
        // It is saved before StartWith because the settings are read during the boot.
        settings.Data().UseNewPlayerDailySet = false;
        ASSERT_TRUE(settings.Save());
    }
    StartWith({{"CurrentDay", 27},
               {"Completed", true},
               {"ClaimTimestamp", kMarch3},
               {"CurrentSet", "daily_new_player"},
               {"CollectionRewards", Json::array()}},
              kMarch20);
    const DailyData& record = *Daily().SaveData();
    EXPECT_EQ(record.CurrentSet, "daily_standard");
    EXPECT_EQ(record.CurrentDay, 0);
    EXPECT_FALSE(record.Completed);
    // The old claim time is carried over, while the new set begins open at day 0. Its gift can be
    // taken in this same run.
    EXPECT_EQ(record.ClaimTimestamp, kMarch3);
    // The counters are built anew for the new set, days 1 to 27, and none is left from the
    // finished one.
    EXPECT_EQ(Daily().AdsData().Data.size(), 27u);
    EXPECT_EQ(Daily().AdsData().Data.front().Day, 1);
}

TEST_F(DailyRewardTest, OnTheLastDayThereAreNoCountersUntilOneIsAskedFor) {
    StartWith({{"CurrentDay", 26},
               {"Completed", true},
               {"ClaimTimestamp", kMarch3},
               {"CurrentSet", "daily_standard"},
               {"CollectionRewards", Json::array()}},
              kMarch20);
    ASSERT_EQ(Daily().GetCurrentDay(), 27);
    // The claimed day 26 has moved to 27, the last. No later day remains that ads could open, so
    // the list comes out empty.
    EXPECT_TRUE(Daily().CreateDailyAdsData().Data.empty());
    // The last day's own record is made when asked for.
    EXPECT_EQ(Daily().GetDailyAdsData(27), (DailyAdsData{27, 19, false}));
    // Asking for a missing record also adds it to the list, so this getter changes state.
    EXPECT_EQ(Daily().AdsData().Data.back(), (DailyAdsData{27, 19, false}));
}

TEST_F(DailyRewardTest, ACountedAdMovesItsRecordToTheEndAndTheLastAdCompletesIt) {
    StartWith({{"CurrentDay", 0},
               {"Completed", true},
               {"ClaimTimestamp", kMarch3},
               {"CurrentSet", "daily_standard"},
               {"CollectionRewards", Json::array()}},
              kMarch3Late);
    ASSERT_EQ(Daily().AdsData().Data.front().Day, 1);
    // Day 1 costs 4 ads, so one leaves 3. The record is taken out and put back at the end, which
    // brings day 2 to the front: the list is not sorted by day, and a record has to be found by
    // its Day.
    DailyAdsData one = Daily().UpdateDailyAdsData(1);
    EXPECT_EQ(one, (DailyAdsData{1, 3, false}));
    EXPECT_EQ(Daily().AdsData().Data.back(), one);
    EXPECT_EQ(Daily().AdsData().Data.front().Day, 2);
    // The preferences already hold the new count, so an ad watched is not lost if the game ends
    // now.
    const Json stored = Json::parse(Prefs().GetString("DAILY_ADS_DATA_PLAYER_PREFS"));
    EXPECT_EQ(stored["Data"].back(), (Json{{"Day", 1}, {"Ads", 3}, {"Completed", false}}));
    // The eighth day needs 1 ad: it is bought at once.
    EXPECT_EQ(Daily().UpdateDailyAdsData(7), (DailyAdsData{7, 0, true}));
}

TEST_F(DailyRewardTest, ADayPaysOneKindByThePriority) {
    // Day 5 of the standard set pays a special book; its collection record wins.
    Json collected = {
        {"Day", 5}, {"CollectionId", "collection_clocks"}, {"CollectionElementId", "compass"}};
    // Day 6 pays coins and one collection item.
    Json drawn = {
        {"Day", 6}, {"CollectionId", "collection_clocks"}, {"CollectionElementId", "sundial"}};
    // The record holds drawn items for days 5 and 6 only. The other days paid below have none, so
    // for them the choice falls to the kinds that rank lower.
    StartWith({{"CurrentDay", 5},
               {"Completed", false},
               {"ClaimTimestamp", kMarch3},
               {"CurrentSet", "daily_standard"},
               {"CollectionRewards", Json::array({collected, drawn})}},
              kMarch3Late);
    LootBoxManager& books = *GameManager::LootBoxManager.Get();
    const int32_t special = books.GetCount(LootBoxType::SPECIAL_BOX);
    // PaymentKind tells what a day would pay without paying it, so the counts taken around it stay
    // valid.
    EXPECT_EQ(Daily().PaymentKind(5), DailyRewardManager::Paid::Collection);
    EXPECT_EQ(Daily().PaymentKind(10), DailyRewardManager::Paid::Books);
    ASSERT_TRUE(Daily().ClaimCurrentDay());
    // The claim succeeded but added no book: the drawn item takes the place of the day's other
    // gift and does not come on top of it.
    EXPECT_EQ(books.GetCount(LootBoxType::SPECIAL_BOX), special);
    EXPECT_FALSE(Daily().ClaimCurrentDay()) << "a day is claimed once";

    // The collection item goes to the collections, and only it.
    PlayerManager& player = *GameManager::PlayerManager.Get();
    CollectionManager& collections = *GameManager::CollectionManager.Get();
    const int32_t sundials = collections.GetItemCollect("sundial");
    const int32_t coinsBefore = player.GetResource(R::MAIN_CURRENCY);
    // PayDay pays the day it is given whatever the current day is and however often it is called.
    // That is why the test can go through several kinds after the one claim.
    EXPECT_EQ(Daily().PayDay(6), DailyRewardManager::Paid::Collection);
    EXPECT_EQ(collections.GetItemCollect("sundial"), sundials + 1);
    // The coins of day 6 are left out, because one kind is paid and the collection item ranks
    // first.
    EXPECT_EQ(player.GetResource(R::MAIN_CURRENCY), coinsBefore);

    // The other kinds, paid straight away.
    struct Case {
        int32_t day;
        DailyRewardManager::Paid kind;
    };
    const int32_t coins = player.GetResource(R::MAIN_CURRENCY);
    EXPECT_EQ(Daily().PayDay(3), DailyRewardManager::Paid::Resources);
    EXPECT_EQ(player.GetResource(R::MAIN_CURRENCY), coins + 160);
    const int32_t normal = books.GetCount(LootBoxType::NORMAL_BOX);
    EXPECT_EQ(Daily().PayDay(10), DailyRewardManager::Paid::Books);
    EXPECT_EQ(books.GetCount(LootBoxType::NORMAL_BOX), normal + 1);
    HintManager& hints = *GameManager::HintManager.Get();
    const int32_t magnets = hints.GetHintCount(HintManager::HintType::MAGNET);
    EXPECT_EQ(Daily().PayDay(2), DailyRewardManager::Paid::Hints);
    EXPECT_EQ(hints.GetHintCount(HintManager::HintType::MAGNET), magnets + 2);

    // The last day's kite: given, then, once owned, its alternative.
    FlyingObjectManager& flying = *GameManager::FlyingObjectManager.Get();
    ASSERT_FALSE(flying.IsFlyingObjectBought("kite_daily"));
    EXPECT_EQ(Daily().PayDay(27), DailyRewardManager::Paid::FlyingObject);
    EXPECT_TRUE(flying.IsFlyingObjectBought("kite_daily"));
    EXPECT_TRUE(flying.ReadyToDeploy("kite_daily"));
    // Read between the two payments: the first gave the kite, so just the second, which finds it
    // owned, may add gems.
    const int32_t gems = player.GetResource(R::SPECIAL_CURRENCY);
    EXPECT_EQ(Daily().PayDay(27), DailyRewardManager::Paid::AlternativeReward);
    EXPECT_EQ(player.GetResource(R::SPECIAL_CURRENCY), gems + 20);
}

// The kite is owned at once; its flight waits for the bundle. A bundle that fails leaves
// the kite in the hangar and gives back the path its placement held.
TEST_F(DailyRewardTest, AKiteWhoseBundleFailsWaitsInTheHangarAndFreesItsPath) {
    StartWith({{"CurrentDay", 26},
               {"Completed", false},
               {"ClaimTimestamp", kMarch3},
               {"CurrentSet", "daily_standard"},
               {"CollectionRewards", Json::array()}},
              kMarch3Late);
    FlyingObjectManager& flying = *GameManager::FlyingObjectManager.Get();
    // Kept so that the test can see this very path become free again, and not merely some path.
    const int32_t freePath = flying.GetAvailablePath();
    ASSERT_GE(freePath, 0);
    ASSERT_EQ(Daily().PayDay(27), DailyRewardManager::Paid::FlyingObject);
    EXPECT_NE(flying.GetAvailablePath(), freePath) << "the placement holds its path";
    // Sends the failure event by hand, so the test needs no bundle that really fails to load.
    GameManager::EventManager->Dispatch(EventManager::FLYING_OBJECTS_NOT_LOADED);
    EXPECT_EQ(flying.GetAvailablePath(), freePath);
    EXPECT_FALSE(flying.IsFlyingObjectPlacedOnMap("kite_daily"));
    EXPECT_TRUE(flying.ReadyToDeploy("kite_daily"));
    // A listener left behind would answer a later successful load and act on a placement that has
    // already been given up.
    EXPECT_FALSE(GameManager::EventManager->ListenerCount(EventManager::FLYING_OBJECTS_LOADED) > 0)
        << "nothing waits for the bundle any more";
}

TEST_F(DailyRewardTest, AnEnergyDayUnderPermanentEnergyPaysNothingYetIsClaimed) {
    Json save = Fixture("daily.json");
    // Day 4 of the standard set pays energy, which has no use while the energy never runs out.
    save["dailyData"] = {{"CurrentDay", 4},
                         {"Completed", false},
                         {"ClaimTimestamp", kMarch3},
                         {"CurrentSet", "daily_standard"},
                         {"CollectionRewards", Json::array()}};
    save["shopData"] = {{"pernamentEnergy", true}};
    WriteSave(data.path(), save);
    game = Start(data.path(), kMarch3Late);
    PlayerManager& player = *GameManager::PlayerManager.Get();
    const int32_t energy = player.GetResource(R::ENERGY);
    // The claim returns true although nothing is added. Were it refused, the day would stay open
    // and the calendar could never pass it.
    ASSERT_TRUE(Daily().ClaimCurrentDay());
    EXPECT_EQ(player.GetResource(R::ENERGY), energy);
    // The test does not save by hand, so the claim itself must have written the file.
    EXPECT_TRUE(ReadSave(data.path()).dailyData->Completed);
}

// Content the calendar cannot use never stops it.
TEST_F(DailyRewardTest, ContentThatBreaksTheRulesFallsBackOrTurnsTheCalendarOff) {
    struct Case {
        const char* name;
        // Changes the loaded content in memory, after the boot and before Init reads it.
        std::function<void(std::vector<DailyRewardData>&)> change;
        bool newPlayer;           // the flag as the calendar starts
        const char* savedSet;     // nullptr: a new calendar
        const char* expectedSet;  // nullptr: the calendar is off
    };
    // The returned function keeps the pointer and not a copy of the text, so the id has to outlive
    // it, as a string literal does.
    auto setType = [](const char* id, DailyRewardData::DailyType t) {
        return [id, t](std::vector<DailyRewardData>& sets) {
            for (DailyRewardData& s : sets) {
                if (s.Id == id) {
                    s.Type = t;
                }
            }
        };
    };
    // A set of 27 days is one short and counts as unusable, like one of type NONE. With the flag
    // off, a missing standard set turns the calendar off, but a saved set that no longer exists
    // leads to the new player's set.
    const Case cases[] = {
        {"no new-player set", setType("daily_new_player", DailyRewardData::DailyType::NONE), true,
         nullptr, "daily_standard"},
        {"a short new-player set",
         [](std::vector<DailyRewardData>& sets) { sets[0].Days.resize(27); }, true, nullptr,
         "daily_standard"},
        {"the standard set marked NONE",
         setType("daily_standard", DailyRewardData::DailyType::NONE), false, nullptr, nullptr},
        {"a saved set the content lost", [](std::vector<DailyRewardData>&) {}, false, "daily_gone",
         "daily_new_player"},
        {"no sets at all", [](std::vector<DailyRewardData>& sets) { sets.clear(); }, false,
         "daily_standard", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.reset();
        caseDir = std::make_unique<testsupport::TempDir>();
        // A fresh game: the calendar waits for the test's Init.
        game = Start(caseDir->path(), kMarch3);
        // A reference and not a copy, so the change reaches the list that Init uses. Each case
        // boots again, because the content stays altered for the rest of a run.
        std::vector<DailyRewardData>& sets =
            GameManager::ContentManager->maps.at("orvo")->dailyRewards.Data;
        c.change(sets);
        GameManager::PlayerManager->GetPlayerGamePrefs()->Data().UseNewPlayerDailySet = c.newPlayer;
        if (c.savedSet != nullptr) {
            DailyData saved;
            saved.CurrentDay = 2;
            saved.CurrentSet = c.savedSet;
            // Hands over the record as if a save had held it. It has to come before Init, which
            // decides whether the named set can still be used.
            Daily().LoadData(saved);
        }
        Daily().Init();
        if (c.expectedSet == nullptr) {
            EXPECT_FALSE(Daily().IsAvailable());
            EXPECT_FALSE(Daily().ShowWindow());
            EXPECT_EQ(Daily().GetCurrentSet(), nullptr);
            // Nothing to claim, and the button opens nothing.
            EXPECT_FALSE(Daily().ClaimCurrentDay());
            GameManager::UIController->ForceShowDailyReward();
            // Gives a window time to open; without these frames the check below could pass merely
            // because it came too early.
            game->StepSeconds(0.5);
            EXPECT_FALSE(GameManager::WindowManager->IsLastWindow(DailyRewardWindow()));
        } else {
            ASSERT_NE(Daily().GetCurrentSet(), nullptr);
            EXPECT_EQ(Daily().GetCurrentSet()->Id, c.expectedSet);
            EXPECT_TRUE(Daily().ShowWindow());
        }
    }
}

}  // namespace
}  // namespace game
