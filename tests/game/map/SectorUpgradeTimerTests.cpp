/*
 * Follows a sector upgrade from its start to its collection: the gem price of ending it early, the
 * time taken off by ads, and the countdown rebuilt after a reboot. The rest of an upgrade lives in
 * two places, the start and end times saved in the player's sector record and a running timer in
 * the TimeManager, so several tests check both after a change. Start shortens or lengthens the
 * content's level before the upgrade begins and hands back the bubble that owns the timer;
 * OpenSpeedUp then shows the window that sells or cuts the rest.
 */
#include "engine/platform/LocalRewardedAds.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"
#include "game/core/Helper.h"
#include "game/map/MapSector.h"
#include "tests/game/map/SectorHarness.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace sectortest;

class SectorUpgradeTimerTest : public ::testing::Test {
protected:
    void SetUp() override { game = BootToMap(data.path(), kProgress); }
    // The game is destroyed first, while the static managers it was reached through are still in
    // place; the statics are cleared after it for the next test.
    void TearDown() override {
        game.reset();
        ResetStatics();
    }

    // A running upgrade of the start sector whose level takes that long.
    UpgradeTooltip* Start(int32_t levelTime) {
        // Entry 1 of the ladder is the first level to reach, entry 0 being the level the sector
        // stands at. The time has to be changed before StartUpgrade, which fixes the end of the
        // upgrade from it. Starting on a whole second lets the tests compare counts of seconds
        // exactly.
        ContentSectorRecord("sector_46").upgrades.at(1).time = levelTime;
        AlignToSecond(*game);
        Upgrades()->StartUpgrade("orvo", "sector_46");
        return Tooltips()->GetUpgradeTooltip("sector_46");
    }
    SpeedUpUpgradeWindow* OpenSpeedUp() {
        GameManager::SectorId = "sector_46";
        GameManager::UIController->ShowSpeedUpUpgradeWindow("sector_46");
        game->StepFrames(2);
        return Windows()->SpeedUpUpgradeWindow();
    }
    // Reads the live countdown, kept by the TimeManager under the tooltip's guid.
    // GetRestUpgradeTime works from the saved end time instead, so the two can differ by a second.
    int32_t TimerSeconds(const UpgradeTooltip* tooltip) {
        return GameManager::TimeManager->GetSeconds(tooltip->RandomGuid());
    }

    // Declared before the game, so it is destroyed after it. The restart test boots a second and a
    // third game over this same directory, which is how they find the first one's save.
    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

// The premium price of the rest: one gem buys 800 s, halves to the even
// neighbour, never below one.
TEST_F(SectorUpgradeTimerTest, TheFinishNowPriceFollowsTheRestOfTheUpgrade) {
    struct Case {
        int32_t rest;
        const char* price;
    };
    // Worked through: 3600 / 800 = 4.5 goes down to 4 and 6000 / 800 = 7.5 goes up to 8, each to
    // its even neighbour; 1200 / 800 = 1.5 gives 2, while 1199 / 800 is just below 1.5 and gives
    // 1. A rest of 0 or less still costs one gem.
    for (const Case& c : {Case{3600, "4"}, Case{6000, "8"}, Case{1200, "2"}, Case{1199, "1"},
                          Case{0, "1"}, Case{-5, "1"}}) {
        SectorData* record = Player()->GetSectorData("orvo", "sector_46");
        AlignToSecond(*game);
        const int64_t now = Common::UTCNowTimestamp();
        // The times are written straight into the record and no upgrade is started, which lets a
        // case have a rest of zero or one already past.
        record->startUpgradeTime = Helper::ToDateTimeText(now - 60, Common::Clock());
        record->endUpgradeTime = Helper::ToDateTimeText(now + c.rest, Common::Clock());
        // The rest is not cut off at zero: an end five seconds ago reads as -5. Callers have to
        // expect negative values.
        EXPECT_EQ(Upgrades()->GetRestUpgradeTime("orvo", "sector_46"), c.rest) << c.rest;
        SpeedUpUpgradeWindow* window = OpenSpeedUp();
        EXPECT_EQ(window->speedUpPriceText->text(), c.price) << c.rest;
        EXPECT_EQ(window->timeText->text(), Helper::FormatTime(c.rest)) << c.rest;
        GameManager::WindowManager->RemoveWindow();
        game->StepFrames(1);
    }
}

TEST_F(SectorUpgradeTimerTest, TwoAdsOnAShortRestTurnTheTooltipToCollectAndCloseTheSpeedUp) {
    SetSpeedUpSeconds(900);
    UpgradeTooltip* tooltip = Start(1500);
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(tooltip->TotalTime(), 1500);
    EXPECT_EQ(TimerSeconds(tooltip), 1500);
    SpeedUpUpgradeWindow* window = OpenSpeedUp();
    EXPECT_EQ(window->MyUpgradeTooltip(), tooltip);
    EXPECT_EQ(window->prestigeValueText->text(), "+10");
    // The clock's arc starts at a sixth of the circle.
    EXPECT_NEAR(window->blueCircleImage->fillAmount(), 1.0f / 6.0f, 1e-3f);

    // The platform's local ad service stands ready with an ad that is shown and rewarded. The
    // setting holds for the second ad further down as well.
    engine::LocalRewardedAds& ads = game->platform()->ads();
    ads.SetAvailable(true);
    ads.SetOutcome(engine::LocalRewardedAds::Outcome::ShownAndRewarded);
    AlignToSecond(*game);
    TapUi(*game, window->watchAdButton.Get());
    game->StepFrames(3);
    // 900 s off the saved rest and off the running countdown.
    EXPECT_NEAR(Upgrades()->GetRestUpgradeTime("orvo", "sector_46"), 1500 - 900, 2);
    EXPECT_NEAR(TimerSeconds(tooltip), 1500 - 900, 1);
    game->StepSeconds(0.6);
    // The arc went to where the new rest puts it.
    EXPECT_NEAR(window->blueCircleImage->fillAmount(),
                SpeedUpUpgradeWindow::ClockFill(TimerSeconds(tooltip), 1500), 1e-3f);
    // With 600 of 1500 s left the arc has grown from its sixth to more than half of the circle.
    EXPECT_GT(window->blueCircleImage->fillAmount(), 0.5f);
    EXPECT_TRUE(Stacked(WindowType::SpeedUpUpgradeWindow));

    // The second ad takes off more than is left: 600 - 900 = -300. The saved rest goes below zero
    // at once, and the bound of -290 leaves room for the time that passes in the test.
    window->WatchAd();
    game->StepFrames(3);
    EXPECT_LT(Upgrades()->GetRestUpgradeTime("orvo", "sector_46"), -290);
    EXPECT_EQ(Player()->GetSectorData("orvo", "sector_46")->speedUpUpgradeCounter, 2);
    // The next tick ends the tooltip's countdown.
    game->StepSeconds(1.1);
    // The ad itself does not switch the tooltip over; the countdown's own tick finds the time used
    // up, shows the collect look and takes the window away.
    EXPECT_TRUE(tooltip->Finished());
    EXPECT_FALSE(Stacked(WindowType::SpeedUpUpgradeWindow));
    EXPECT_TRUE(tooltip->upgradeSectorFinishedObject->activeSelf());
    EXPECT_FALSE(tooltip->upgradeSectorInProgressObject->activeSelf());
    for (const char* service : {"engine_analytics", "app_analytics"}) {
        EXPECT_EQ(Count(Reports(data.path(), service), "watch_ad:speed_up_upgrade"), 2) << service;
    }
    // The ads are saved as a count, so a restart keeps them.
    SaveData saved = ReadSave(data.path());
    // -1 tells a sector missing from the save from one saved with no ads watched.
    int32_t counter = -1;
    for (const SectorData& s : saved.mapData->mapDataList.front().sectorData) {
        counter = s.sectorId == "sector_46" ? s.speedUpUpgradeCounter : counter;
    }
    EXPECT_EQ(counter, 2);
}

TEST_F(SectorUpgradeTimerTest, AnAdForOneSectorLeavesAnotherSectorsCountdownAlone) {
    UpgradeTooltip* lane = Start(600);
    Upgrades()->StartUpgrade("orvo", "sector_9");
    UpgradeTooltip* market = Tooltips()->GetUpgradeTooltip("sector_9");
    ASSERT_NE(lane, nullptr);
    ASSERT_NE(market, nullptr);
    // The ad below goes to the second tooltip of the list. A change that simply took the first one
    // would shorten the lane's countdown and fail here.
    ASSERT_EQ(Tooltips()->GetAllUpgradeTooltips().front(), lane);
    const int32_t laneBefore = TimerSeconds(lane);
    const int32_t marketBefore = TimerSeconds(market);
    Upgrades()->ModifyRestUpgradeTime("orvo", "sector_9");
    EXPECT_EQ(TimerSeconds(lane), laneBefore);
    // 60 s is what one ad takes off when SetSpeedUpSeconds has not been called. No frame runs
    // between the two readings, so the comparison can be exact.
    EXPECT_EQ(TimerSeconds(market), marketBefore - 60);
    EXPECT_EQ(Player()->GetSectorData("orvo", "sector_46")->speedUpUpgradeCounter, 0);
    EXPECT_EQ(Player()->GetSectorData("orvo", "sector_9")->speedUpUpgradeCounter, 1);
}

TEST_F(SectorUpgradeTimerTest, ThePremiumFinishPaysTheRestAndRaisesTheLevel) {
    Start(3600);
    SpeedUpUpgradeWindow* window = OpenSpeedUp();
    EXPECT_EQ(window->speedUpPriceText->text(), "4");
    // Set by hand so that the check below shows the paid finish clearing it.
    GameManager::ShortTimeOfPrestigeAnimation = true;
    TapUi(*game, window->speedUpButton.Get());
    game->StepSeconds(1.0);
    EXPECT_EQ(Have(R::SPECIAL_CURRENCY), 100 - 4);
    EXPECT_FALSE(GameManager::ShortTimeOfPrestigeAnimation);
    EXPECT_EQ(Upgrades()->GetCurrentUpgradeLevel("orvo", "sector_46"), 1);
    EXPECT_EQ(Have(R::PRESTIGE), 10);
    // A paid finish needs no collecting: the level and the prestige are there and the bubble is
    // gone, without a tap on it.
    EXPECT_EQ(Tooltips()->GetUpgradeTooltip("sector_46"), nullptr);
    EXPECT_FALSE(Stacked(WindowType::SpeedUpUpgradeWindow));
    // The finished upgrade has nothing left to buy.
    window->SpeedUpUpgrade();
    // The window is off the stack but its object still exists, so a late press can reach it and
    // must find no upgrade to pay for.
    EXPECT_EQ(Have(R::SPECIAL_CURRENCY), 100 - 4);

    // Short of gems: the shop, and the upgrade runs on.
    Player()->SetResource(R::SPECIAL_CURRENCY, 0);
    // The sector now stands at level 1, so entry 2 is the next to run. An hour again costs 4 gems,
    // and with none held all 4 are lacking.
    ContentSectorRecord("sector_46").upgrades.at(2).time = 3600;
    Upgrades()->StartUpgrade("orvo", "sector_46");
    window = OpenSpeedUp();
    LogCapture shop("ExternalShopWindow");
    window->SpeedUpUpgrade();
    ASSERT_EQ(shop.lines.size(), 1u);
    EXPECT_NE(shop.lines[0].find("tab 1, lacking 4"), std::string::npos) << shop.lines[0];
    EXPECT_TRUE(Upgrades()->IsUpgradeInProgress("orvo", "sector_46"));
}

TEST_F(SectorUpgradeTimerTest, ANoAdAnswerOpensTheNoAdWindowAndChangesNothing) {
    UpgradeTooltip* tooltip = Start(1500);
    SpeedUpUpgradeWindow* window = OpenSpeedUp();
    game->platform()->ads().SetAvailable(false);
    window->WatchAd();
    game->StepFrames(3);
    EXPECT_TRUE(Stacked(WindowType::NoAdWindow));
    // Just a few frames have passed since the start, less than one tick, so the countdown still
    // shows its full length.
    EXPECT_EQ(TimerSeconds(tooltip), 1500);
    EXPECT_EQ(Player()->GetSectorData("orvo", "sector_46")->speedUpUpgradeCounter, 0);
}

// The countdown lives in the tooltip; a restart rebuilds it from the saved times.
TEST_F(SectorUpgradeTimerTest, AnUpgradeRunsOnAcrossARestartAndIsCollectedThere) {
    // Taken before the start, in milliseconds; both reboots set their clock relative to it.
    const int64_t started = game->wallClock().NowUnixMs();
    Start(30);
    Player()->SaveData();

    // Back after 10 s: still running, from the saved start and end.
    game.reset();
    game = RebootAt(data.path(), started + 10'000);
    UpgradeTooltip* tooltip = Tooltips()->GetUpgradeTooltip("sector_46");
    ASSERT_NE(tooltip, nullptr);
    EXPECT_FALSE(tooltip->Finished());
    EXPECT_EQ(tooltip->TotalTime(), 30);
    EXPECT_GT(TimerSeconds(tooltip), 0);
    // After ten of the 30 s, and the time the boot itself takes, less than 20 s are left. The
    // check is a range because the boot's length is not fixed here.
    EXPECT_LT(TimerSeconds(tooltip), 20);
    EXPECT_TRUE(SectorObject("sector_46")->sectorUpgradeInProgressParticle->activeSelf());

    // Back after two minutes: the collect look at once.
    game.reset();
    game = RebootAt(data.path(), started + 120'000);
    tooltip = Tooltips()->GetUpgradeTooltip("sector_46");
    ASSERT_NE(tooltip, nullptr);
    EXPECT_TRUE(tooltip->Finished());
    // The tap does the collecting: level, prestige, the greenhouse and the sector's new picture
    // all follow from it.
    TapUi(*game, tooltip->myButton.Get());
    game->StepSeconds(3.0);
    EXPECT_EQ(Upgrades()->GetCurrentUpgradeLevel("orvo", "sector_46"), 1);
    EXPECT_EQ(Have(R::PRESTIGE), 10);
    EXPECT_TRUE(Player()->IsLocationUnlocked("orvo", "sector_46", "greenhouse"));
    EXPECT_EQ(Tooltips()->GetUpgradeTooltip("sector_46"), nullptr);
    EXPECT_EQ(SectorObject("sector_46")->SpriteRenderer()->sprite()->name, "sector_46_lvl1");
}

// The level ladder as the rules read it: entries found by their level field,
// rows without the empty ones, no next level at the top.
TEST_F(SectorUpgradeTimerTest, TheLevelQueriesReadTheLadderByLevel) {
    Sector& market = ContentSectorRecord("sector_9");
    // Turned round in place, index 0 now holds level 3. A lookup by index would return the wrong
    // entry for each of the four levels.
    std::reverse(market.upgrades.begin(), market.upgrades.end());
    SectorData* record = Player()->GetSectorData("orvo", "sector_9");
    struct Case {
        int32_t level;
        bool next;
        size_t costRows;
        int32_t nextPrestige;
    };
    for (const Case& c :
         {Case{0, true, 2, 10}, Case{1, true, 3, 20}, Case{2, true, 3, 30}, Case{3, false, 0, 0}}) {
        record->upgradeLevel = c.level;
        EXPECT_EQ(Upgrades()->HasNextUpgradeLevel("orvo", "sector_9"), c.next) << c.level;
        // This one is plain arithmetic and gives 4 at the top level 3, where no such entry exists.
        // HasNextUpgradeLevel is the call that tells whether the level can be reached.
        EXPECT_EQ(Upgrades()->GetNextUpgradeLevel("orvo", "sector_9"), c.level + 1);
        EXPECT_EQ(Upgrades()->GetNextUpgradeLevelResources("orvo", "sector_9").size(), c.costRows)
            << c.level;
        const auto rewards = Upgrades()->GetNextUpgradeLevelRewards("orvo", "sector_9");
        // At the top the rewards are empty, and front() on an empty vector is undefined, so the
        // empty case is read as 0.
        EXPECT_EQ(rewards.empty() ? 0 : rewards.front().value, c.nextPrestige) << c.level;
        ASSERT_NE(Upgrades()->GetCurrentUpgradeLevelData("orvo", "sector_9"), nullptr);
        EXPECT_EQ(Upgrades()->GetCurrentUpgradeLevelData("orvo", "sector_9")->level, c.level);
    }
    // Locked land has no level to reach, and nothing runs without an end time.
    EXPECT_FALSE(Upgrades()->HasNextUpgradeLevel("orvo", "sector_31"));
    EXPECT_EQ(Upgrades()->GetNextUpgradeLevelData("orvo", "sector_31"), nullptr);
    EXPECT_EQ(Upgrades()->GetRestUpgradeTime("orvo", "sector_9"), 0);
    EXPECT_FALSE(Upgrades()->IsUpgradeInProgress("orvo", "sector_9"));
}

}  // namespace
}  // namespace game
