/*
 * Checks the rules by which the player's state changes: resources, scores and stars, unlocking,
 * timed shop slots, sector upgrades and marks kept in the preferences. The tests share the
 * PlayerState fixture, which brings up a new game with its content and hands out the player as p.
 * They then drive p through its public calls and read the result back through its getters, through
 * events or through the preferences. Where time matters, the run's wall clock is moved by hand, so
 * no test has to wait.
 */
#include "tests/game/save/SaveTestWorld.h"

#include "game/core/Common.h"
#include "game/core/Helper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using savetest::GameRun;
using R = Config::Resources;

// gtest builds a new fixture object for each test, so each gets its own GameRun and the order of
// the tests does not matter to the player's state.
class PlayerState : public ::testing::Test {
protected:
    void SetUp() override {
        run.ContentArrives();
        // MapId is static and outlives the run, so it is set again for each test instead of
        // relying on what an earlier one left.
        GameManager::MapId = "orvo";
        p = run.player;
    }

    GameRun run;
    PlayerManager* p = nullptr;
};

TEST_F(PlayerState, EveryEnergyChangeCountsWhileThereIsNoShopOrEnergyService) {
    // Permanent and infinite energy live in the shop and energy services; without
    // them energy is spent and gained like any resource.
    int events = 0;
    // The lambda writes to events by reference; events is declared before s and so outlives the
    // subscription.
    engine::Subscription s = GameManager::EventManager->OnResourceChanged.Subscribe(
        [&](R, const std::string&, bool) { ++events; });
    p->AddResource(R::ENERGY, -5);
    p->AddResource(R::ENERGY, 7);
    // The game starts with 200: 200 - 5 + 7 = 202.
    EXPECT_EQ(p->GetResource(R::ENERGY), 202);
    EXPECT_EQ(events, 2);
    // No lower bound.
    p->AddResource(R::WOOD, -5);
    // Starting from 2, taking 5 leaves -3; the amount is not clamped at 0.
    EXPECT_EQ(p->GetResource(R::WOOD), -3);
}

TEST_F(PlayerState, ScoresKeepBestAndTotal) {
    // A score of 0 still makes a record, so the best score reads 0, while a location without a
    // record reads -1.
    p->AddScore("orvo", "sector_46", "lucys_trunk", 0);
    EXPECT_EQ(p->GetScore("orvo", "sector_46", "lucys_trunk"), 0);
    EXPECT_EQ(p->GetTotalScore("orvo", "sector_46", "lucys_trunk"), 0);
    p->AddScore("orvo", "sector_46", "lucys_trunk", 500);
    p->AddScore("orvo", "sector_46", "lucys_trunk", 300);
    EXPECT_EQ(p->GetScore("orvo", "lucys_trunk"), 500);
    EXPECT_EQ(p->GetTotalScore("orvo", "lucys_trunk"), 800);
    EXPECT_EQ(p->GetScore("orvo", "nowhere"), -1);

    int unlocked = 0;
    engine::Subscription s = GameManager::EventManager->OnSectorUnlocked.Subscribe(
        [&](const std::string&, const std::string&) { ++unlocked; });
    // A score in a sector opens that sector as a side effect, but without sending
    // OnSectorUnlocked.
    p->AddScore("orvo", "sector_31", "summer_fair", 120);
    EXPECT_TRUE(p->IsSectorUnlocked("orvo", "sector_31"));
    EXPECT_EQ(unlocked, 0);
}

TEST_F(PlayerState, UnlockLocationKeepsOneRecord) {
    p->UnlockLocation("orvo", "sector_46", "lucys_trunk");
    p->UnlockLocation("orvo", "sector_46", "lucys_trunk");
    EXPECT_EQ(p->GetSectorData("orvo", "sector_46")->locationData.size(), 1u);
    // Unlocking a location in a sector that is itself locked has no effect.
    p->UnlockLocation("orvo", "sector_16", "greenhouse");
    EXPECT_FALSE(p->IsLocationUnlocked("orvo", "sector_16", "greenhouse"));
    EXPECT_TRUE(p->LockSector("orvo", "sector_46"));
    // The second call finds nothing left to lock and says so with false.
    EXPECT_FALSE(p->LockSector("orvo", "sector_46"));
    EXPECT_EQ(p->GetLastUnlockedLocation("orvo"), "");
}

TEST_F(PlayerState, StarsCountThresholdsStrictlyBelowTheTotal) {
    struct Case {
        int32_t total;
        int32_t stars;
    };
    for (Case c : {Case{0, 0}, Case{100, 0}, Case{101, 1}, Case{200, 1}, Case{201, 2}, Case{300, 2},
                   Case{301, 3}}) {
        // Written straight into the record, because AddScore could only add to the total and not
        // set it.
        p->GetLocationData("orvo", "sector_46", "lucys_trunk")->totalScore = c.total;
        EXPECT_EQ(p->GetStars("orvo", "sector_46", "lucys_trunk"), c.stars) << c.total;
    }
    p->AddScore("orvo", "sector_31", "summer_fair", 250);
    p->AddScore("orvo", "sector_31", "story_1", 999);  // a cutscene earns no stars
    // The loop left lucys_trunk at 301, worth 3 stars; 250 in summer_fair is worth 2.
    EXPECT_EQ(p->GetAllStars("orvo"), 3 + 2);
}

TEST_F(PlayerState, RatingScheduleRequirementTwentyIntervalFifteen) {
    struct Step {
        int32_t stars;
        bool offered;
        int32_t next;
    };
    // The steps build on each other and must stay in this order. An offer at 20 moves the next one
    // to 20 + 15 = 35, so 34 is refused and 35 is offered and moves it to 50.
    for (Step s :
         {Step{10, false, 20}, Step{20, true, 35}, Step{34, false, 35}, Step{35, true, 50}}) {
        p->SetResource(R::STARS, s.stars, false, false);
        EXPECT_EQ(p->CheckIfCanShowRatingWindow(), s.offered) << s.stars;
        EXPECT_EQ(p->NextStarsRating(), s.next);
    }
    GameRun fresh;
    fresh.ContentArrives();
    fresh.player->SetResource(R::STARS, 40, false, false);
    EXPECT_FALSE(fresh.player->CheckIfCanShowRatingWindow());
    // A first check already past the requirement makes no offer, but schedules one from the
    // present count: 40 + 15 = 55.
    EXPECT_EQ(fresh.player->NextStarsRating(), 55);
}

TEST_F(PlayerState, ShopSlotsStartCoolingDownWhenFirstAsked) {
    EXPECT_EQ(p->GetMainCurrencyAdShopSlotVideoTime(), 900);
    run.game->JumpWallClock(100.5);
    // 900 - 100.5 = 799.5, given in whole seconds as 799.
    EXPECT_EQ(p->GetMainCurrencyAdShopSlotVideoTime(), 799);
    // The saved end text keeps whole seconds, so half a second is lost.
    EXPECT_EQ(p->GetWheelOfFortuneAdShopSlotVideoTime(), 119);
    EXPECT_EQ(p->GetRewardSpecialBookShopSlotVideoRestTime(), 299);
    // The reduced-cost period starts only when bought.
    EXPECT_LT(p->GetRewardVideoRestTime(), -1000000000LL);
    p->SetRewardVideoTime();
    EXPECT_EQ(p->GetRewardVideoRestTime(), 2399);
}

TEST_F(PlayerState, WatchedListAndSuperPlay) {
    EXPECT_EQ(p->GetSuperPlayData("orvo").locationId, "lucys_trunk");
    p->Inventory().AddToInventory("orvo", "sector_46", "lucys_trunk", "key");
    EXPECT_EQ(p->UnlockLocationRequirements(), "specialitem");
    // One special object is enough for the first location; the next two need none.
    EXPECT_EQ(p->GetSuperPlayData("orvo").locationId, "story_1");
    p->AddWatchedCutscene("story_1");
    p->AddWatchedCutscene("story_1");
    EXPECT_EQ(p->WatchedCutscenesList().size(), 1u);
    EXPECT_EQ(p->UnlockLocationRequirements(), "cutscene");
    // Having watched the cutscene counts as having played that location.
    EXPECT_TRUE(p->IsMiniGamePlayed("story_1"));
}

TEST_F(PlayerState, SectorUpgradeTimesComeFromTheNextRow) {
    p->StartUpgradeSector("orvo", "sector_46");
    // The pointer is kept across FinishUpgradeSector, so the last checks see the same record after
    // the change.
    const SectorData* s = p->GetSectorData("orvo", "sector_46");
    EXPECT_EQ(s->startUpgradeTime, Helper::NowDateTimeText());
    engine::CivilTime end;
    ASSERT_TRUE(Helper::TryParseDateTime(s->endUpgradeTime, Common::Clock(), end));
    EXPECT_EQ(Common::DateTimeToUTCTimestamp(end) - run.game->wallClock().NowUnixSeconds(), 600);
    p->FinishUpgradeSector("orvo", "sector_46");
    EXPECT_EQ(s->upgradeLevel, 1);
    EXPECT_TRUE(s->endUpgradeTime.empty());
}

TEST_F(PlayerState, PreferenceMarks) {
    EXPECT_FALSE(p->CheckIfCanShowSpecialBook());
    p->SetSpecialBookShowed();
    EXPECT_TRUE(p->CheckIfCanShowSpecialBook());
    EXPECT_TRUE(p->CheckIfCanShowEntranceChallengeWindow("ch_1"));
    p->DisableEntranceWindowForChallenge("ch_1");
    EXPECT_FALSE(p->CheckIfCanShowEntranceChallengeWindow("ch_1"));
    // The challenge id itself is the key. The default of -1 tells a stored 0 from a missing entry.
    EXPECT_EQ(run.prefs().GetInt("ch_1", -1), 0);
}

}  // namespace
}  // namespace game
