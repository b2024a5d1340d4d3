/*
 * Checks how achievement counters are recounted from a save at the first map start, how game
 * events raise them afterwards, and what reaches the platform service. Most tests boot a game with
 * a recording service installed, then compare the manager's counters with the recorded pushes and,
 * in places, with the lines the desktop service wrote to disk. Live counting and recounting give
 * different numbers on purpose: replays add up during a run, while the next run counts distinct
 * locations again. The last test drives a counter and an achievement alone, with no game.
 */
#include "engine/core/GameObject.h"
#include "game/core/EventManager.h"
#include "game/flying/FlyingObjectManager.h"
#include "game/map/MapController.h"
#include "game/progression/achievements/AchievementStats.h"
#include "game/save/PlayerManager.h"
#include "game/shop/EnergyManager.h"
#include "game/shop/StoreBehaviour.h"
#include "game/tutorial/NewTutorialManager.h"
#include "tests/game/progression/achievements/AchievementsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace game {
namespace {

using namespace achievementstest;

// Counts how often an id was pushed, so that a test can tell one push from a repeated one, which a
// plain search would hide.
int Pushes(const std::vector<std::string>& pushed, const std::string& id) {
    return static_cast<int>(std::count(pushed.begin(), pushed.end(), id));
}

class AchievementsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetStatics(); }
    void TearDown() override {
        // The game goes first, while the statics its shutdown may still use are intact; after that
        // they are cleared for the next test.
        run.game.reset();
        ResetStatics();
    }

    testsupport::TempDir data;
    Booted run;
};

// The saved game of the fixture, recounted when the map first opens: five
// scored hidden-object locations (one mastered; an unlocked one never played
// does not count), a puzzle and two stories in the played list beside an id the
// map no longer has, five sectors with four upgrade levels, one collection
// claimed twice, no flying object.
const std::vector<std::pair<std::string, int32_t>> kRecounted = {
    {"completed_collections", 2},   {"completed_hidden_objects", 5}, {"played_hidden_objects", 5},
    {"mastered_hidden_objects", 1}, {"played_puzzles", 1},           {"played_cutscenes", 2},
    {"unlocked_sectors", 5},        {"upgraded_sectors", 4},         {"acquired_flying_objects", 0},
};

TEST_F(AchievementsTest, TheFirstMapStartRecountsTheSaveCompletesAndPushesEverything) {
    run = BootWithRecorder(data.path(), true, "achievements_progress.json");
    ASSERT_NE(run.wrapper, nullptr);
    ASSERT_TRUE(Manager().IsAuthenticated());
    EXPECT_EQ(run.wrapper->signIns, 1);

    std::map<std::string, int32_t> all;
    std::vector<std::pair<std::string, int32_t>> raised;
    for (const auto& [id, value] : kRecounted) {
        EXPECT_EQ(StatValue(id), value) << id;
        all[id] = value;
        // A counter at 0 raises nothing during the recount.
        if (value != 0) {
            raised.emplace_back(id, value);
        }
    }
    // The comparison includes the order, so the rows of kRecounted have to stay in the order in
    // which the recount raises the counters. Eight of the nine rows are expected here.
    EXPECT_EQ(run.wrapper->stats, raised);
    ASSERT_EQ(run.wrapper->statLists.size(), 1u);
    // Unlike the single pushes, the full list also carries the counter that stands at 0.
    EXPECT_EQ(run.wrapper->statLists[0], all);

    const std::vector<std::string> complete = {
        "complete_hidden_object_i", "complete_hidden_object_ii", "master_hidden_object_i",
        "play_puzzles_i",           "play_cutscene_i",           "unlock_sector_i",
        "unlock_sector_ii",         "upgrade_sector_i",          "complete_collection_i",
        "complete_tutorial"};
    // Compared as a sequence: the list above is in push order, and the tutorial comes last. An
    // added or moved achievement changes this expectation.
    EXPECT_EQ(run.wrapper->achievements, complete);
    ASSERT_EQ(run.wrapper->achievementLists.size(), 1u);
    const std::map<std::string, bool>& listed = run.wrapper->achievementLists[0];
    EXPECT_EQ(listed.size(), 30u);
    for (const auto& [id, isComplete] : listed) {
        const bool expected = std::find(complete.begin(), complete.end(), id) != complete.end();
        EXPECT_EQ(isComplete, expected) << id;
    }
    // Just short of their totals.
    EXPECT_EQ(Manager().FindAchievement("complete_hidden_object_iii")->Progress(), 5);
    EXPECT_EQ(Manager().FindAchievement("complete_collection_ii")->Progress(), 2);
    EXPECT_EQ(Manager().FindAchievement("unlock_sector_ii")->Progress(), 5);
    EXPECT_FALSE(Manager().FindAchievement("complete_tutorial")->IsProgressive());
    EXPECT_EQ(Manager().FindAchievement("acquire_infinite_energy")->Progress(), 0);

    // The desktop service wrote the same.
    const std::vector<Posted> lines = PostedLines(data.path());
    // Read back from disk, so the manager is shown to feed the game's own service as well as the
    // recorder.
    for (const auto& [id, value] : kRecounted) {
        EXPECT_EQ(LastPostedStat(lines, id), value) << id;
    }
    for (const std::string& id : complete) {
        EXPECT_TRUE(PostedComplete(lines, id)) << id;
    }
    EXPECT_FALSE(PostedComplete(lines, "complete_hidden_object_iii"));
    EXPECT_FALSE(PostedComplete(lines, "acquire_flying_object_i"));
}

TEST_F(AchievementsTest, EventsCountOnUntilTheNextRunRecountsAndPushesAgain) {
    run = BootWithRecorder(data.path(), true, "achievements_progress.json");
    ASSERT_NE(run.wrapper, nullptr);
    RecordingWrapper& w = *run.wrapper;
    // Drops what the recount pushed at the start, so that the sequences compared below hold just
    // the changes made by this test.
    w.stats.clear();
    w.achievements.clear();

    // A replay of the mastered location, as the scene ends it: its score is
    // added, then the play is raised. Each replay counts it mastered once more.
    PlayerManager& player = *GameManager::PlayerManager;
    EventManager& events = *GameManager::EventManager;
    for (int i = 0; i < 2; ++i) {
        // The score has to be in the save before the play is raised, because mastery is judged
        // from it. Two rounds take the played counter from 5 to 7 and the mastered one from 1 to
        // 3.
        player.AddScore("orvo", "sector_46", "lucys_trunk", 3000);
        events.OnHOPlayed.Dispatch(std::string("lucys_trunk"));
    }
    EXPECT_EQ(StatValue("mastered_hidden_objects"), 3);
    EXPECT_EQ(StatValue("played_hidden_objects"), 7);
    // A replay short of the last star threshold counts as played only.
    player.AddScore("orvo", "sector_46", "greenhouse", 500);
    events.OnHOPlayed.Dispatch(std::string("greenhouse"));
    EXPECT_EQ(StatValue("mastered_hidden_objects"), 3);
    EXPECT_EQ(StatValue("played_hidden_objects"), 8);
    // Replays add nothing here, since the location was already completed; this counter does not
    // appear in the pushes below either.
    EXPECT_EQ(StatValue("completed_hidden_objects"), 5);
    // One play raises the played counter first and then, if mastered, the mastered one. Two
    // mastered replays and one plain replay therefore give 2 + 2 + 1 = 5 pushes.
    EXPECT_EQ(w.stats,
              (std::vector<std::pair<std::string, int32_t>>{{"played_hidden_objects", 6},
                                                            {"mastered_hidden_objects", 2},
                                                            {"played_hidden_objects", 7},
                                                            {"mastered_hidden_objects", 3},
                                                            {"played_hidden_objects", 8}}));

    // Permanent energy bought twice completes its achievement once.
    EnergyManager& energy = *GameManager::EnergyManager;
    energy.ApplyEnergyEffect(StoreBehaviour::PERNAMENT_ENERGY, false);
    energy.ApplyEnergyEffect(StoreBehaviour::PERNAMENT_ENERGY, false);
    EXPECT_EQ(Pushes(w.achievements, "acquire_infinite_energy"), 1);
    EXPECT_TRUE(Done("acquire_infinite_energy"));

    // A flying object bought in the hangar.
    GameManager::FlyingObjectManager->BuyFlyingObject("kite_red");
    EXPECT_EQ(StatValue("acquired_flying_objects"), 1);
    EXPECT_EQ(Pushes(w.achievements, "acquire_flying_object_i"), 1);
    // Written before the game is destroyed, because the next run knows the energy and the flying
    // object only through this file.
    ASSERT_TRUE(player.SaveData());

    // The next run counts distinct locations again, and pushes what is
    // complete once more, the energy and the flying object from the save.
    run.game.reset();
    // No fixture is named, so the boot uses the save written above in the same directory.
    run = BootWithRecorder(data.path(), true);
    ASSERT_NE(run.wrapper, nullptr);
    // The replays are gone from the counts: mastered falls from 3 back to 1, and played from 8
    // back to 5.
    EXPECT_EQ(StatValue("mastered_hidden_objects"), 1);
    EXPECT_EQ(StatValue("played_hidden_objects"), 5);
    EXPECT_EQ(StatValue("acquired_flying_objects"), 1);
    for (const char* id : {"complete_hidden_object_ii", "master_hidden_object_i",
                           "acquire_infinite_energy", "acquire_flying_object_i"}) {
        EXPECT_EQ(Pushes(run.wrapper->achievements, id), 1) << id;
    }
}

TEST_F(AchievementsTest, AFreshGameHasItsFirstSectorAndCompletesTheTutorialOnceWhenItEnds) {
    run = BootWithRecorder(data.path(), true);
    ASSERT_NE(run.wrapper, nullptr);
    RecordingWrapper& w = *run.wrapper;
    // The first location is unlocked but not played yet: nothing counts it.
    for (const auto& [id, value] : kRecounted) {
        EXPECT_EQ(StatValue(id), id == "unlocked_sectors" ? 1 : 0) << id;
    }
    // Counters that stay at 0 push nothing, so the first sector is the single change reported.
    EXPECT_EQ(w.stats, (std::vector<std::pair<std::string, int32_t>>{{"unlocked_sectors", 1}}));
    EXPECT_EQ(w.achievements, std::vector<std::string>{"unlock_sector_i"});
    EXPECT_FALSE(Done("complete_tutorial"));

    NewTutorialManager& tutorial = *GameManager::NewTutorialManager;
    tutorial.SkipTutorial();
    run.game->StepFrames(3);
    EXPECT_TRUE(Done("complete_tutorial"));
    EXPECT_EQ(Pushes(w.achievements, "complete_tutorial"), 1);
    // Raises the completion a second time by hand; the achievement is already complete and must
    // not be pushed again.
    tutorial.OnTutorialCompleted();
    EXPECT_EQ(Pushes(w.achievements, "complete_tutorial"), 1);

    const std::vector<Posted> lines = PostedLines(data.path());
    EXPECT_EQ(LastPostedStat(lines, "unlocked_sectors"), 1);
    EXPECT_TRUE(PostedComplete(lines, "unlock_sector_i"));
    EXPECT_TRUE(PostedComplete(lines, "complete_tutorial"));
}

TEST_F(AchievementsTest, TheMapOpenedAgainAuthenticatesNoMore) {
    run = BootWithRecorder(data.path(), true, "achievements_progress.json");
    ASSERT_NE(run.wrapper, nullptr);
    RecordingWrapper& w = *run.wrapper;
    const size_t stats = w.stats.size();
    const size_t achievements = w.achievements.size();
    // Kept only to be compared, as the scene load may destroy the object behind it. Right after
    // LoadScene the old map may still be in the slot, already started up, and would end the wait
    // too early.
    MapController* first = GameManager::MapController.Get();

    run.game->LoadScene(Config::MAP_SCENE_ID);
    ASSERT_TRUE(Until(
        *run.game,
        [first] {
            MapController* map = GameManager::MapController.Get();
            return map != nullptr && map != first && map->startedUp();
        },
        4000, "the map's second start"));
    run.game->StepFrames(3);
    EXPECT_EQ(w.signIns, 1);
    // Equal sizes mean that the second map start neither recounted with pushes nor sent completed
    // achievements again.
    EXPECT_EQ(w.stats.size(), stats);
    EXPECT_EQ(w.achievements.size(), achievements);
    EXPECT_EQ(w.statLists.size(), 1u);
    EXPECT_EQ(w.achievementLists.size(), 1u);
    EXPECT_EQ(StatValue("completed_hidden_objects"), 5);
}

TEST_F(AchievementsTest, AServiceNotReadyAtTheStartGetsEverythingWhenItSignsIn) {
    run = BootWithRecorder(data.path(), false, "achievements_progress.json");
    ASSERT_NE(run.wrapper, nullptr);
    RecordingWrapper& w = *run.wrapper;
    EXPECT_EQ(w.signIns, 1);
    // Changes are sent as they happen; the full lists wait for the sign-in.
    EXPECT_EQ(w.stats.size(), 8u);
    EXPECT_TRUE(w.statLists.empty());
    EXPECT_TRUE(w.achievementLists.empty());
    ASSERT_TRUE(w.OnSignedIn());

    // Plays the platform's late answer. The callback the manager installed then sends both full
    // lists once, including the counter at 0 that was never pushed alone.
    w.FinishSignIn();
    ASSERT_EQ(w.statLists.size(), 1u);
    for (const auto& [id, value] : kRecounted) {
        EXPECT_EQ(w.statLists[0].at(id), value) << id;
    }
    ASSERT_EQ(w.achievementLists.size(), 1u);
    EXPECT_EQ(w.achievementLists[0].size(), 30u);
    EXPECT_TRUE(w.achievementLists[0].at("complete_hidden_object_ii"));
    EXPECT_FALSE(w.achievementLists[0].at("complete_hidden_object_iii"));

    // The manager gone, the service no longer calls it.
    engine::Destroy(GameManager::AchievementsManager.Get());
    run.game->StepFrames(2);
    EXPECT_FALSE(GameManager::AchievementsManager);
    EXPECT_FALSE(w.OnSignedIn());
}

// Counters and achievements on their own, without a game around them.
TEST(AchievementModelTest, EveryWriteRaisesAndAnAchievementCompletesOnceAtItsTotal) {
    // Declared before the achievement that keeps its address, so it is destroyed after it.
    // Constructing it also sets the static Instance.
    UnlockedSectorsStat stat;
    EXPECT_EQ(UnlockedSectorsStat::Instance, &stat);
    int raised = 0;
    engine::Subscription s = stat.OnStatChanged.Subscribe([&](AchievementStat&) { ++raised; });
    stat.SetProgress(0);
    stat.SetProgress(0);
    EXPECT_EQ(raised, 2) << "the same value still raises";

    AchievementIdentifier id;
    id.SteamId = "unlock_sector_ii";
    Achievement achievement(id, &stat, 2);
    EXPECT_EQ(achievement.Id(), "") << "the platform id, which the game leaves empty";
    int completed = 0;
    engine::Subscription c = achievement.OnComplete.Subscribe([&](Achievement&) { ++completed; });
    achievement.Initialize();
    EXPECT_EQ(completed, 0);
    stat.SetProgress(1);
    EXPECT_EQ(achievement.Progress(), 1);
    EXPECT_FALSE(achievement.IsComplete());
    // The counter passes the total of 2 by one. The achievement completes and reports 2, not 3,
    // and the later step to 4 does not complete it again.
    stat.SetProgress(3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(achievement.Progress(), 2);
    EXPECT_TRUE(achievement.IsComplete());
    EXPECT_TRUE(achievement.IsProgressive());
    stat.SetProgress(4);
    EXPECT_EQ(completed, 1);
    {
        UnlockedSectorsStat later;
        EXPECT_EQ(UnlockedSectorsStat::Instance, &later) << "the latest made wins";
    }
    // The pointer is cleared when the latest counter dies; it does not fall back to the first one,
    // although that is still alive.
    EXPECT_EQ(UnlockedSectorsStat::Instance, nullptr);
}

}  // namespace
}  // namespace game
