/*
 * Plays a location up to its results, then checks what the summary shows, saves and leads to. The
 * fixture's helpers build on one another: PlayToSummary gets to the window, Reopen shows the same
 * request again with another old total, and RunToEnd or Skip finishes the sequence before Read
 * collects what is on screen. Reopen hands over the old total only, so a test that wants another
 * new total has to save it first. The pause tests share the fixture but open their window in
 * mid-play.
 */
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/content/records/WheelOfFortuneRecords.h"
#include "game/core/TimeManager.h"
#include "game/hidden_object/FailureWindow.h"
#include "game/hidden_object/HOSceneExit.h"
#include "game/hidden_object/HoTimer.h"
#include "game/hidden_object/PauseWindow.h"
#include "game/hidden_object/StarAnimationData.h"
#include "game/hidden_object/StarSlot.h"
#include "game/hidden_object/SummaryRewardSlot.h"
#include "game/hidden_object/SummaryWindow.h"
#include "game/loot/ClaimBookPopup.h"
#include "game/loot/LootBoxManager.h"
#include "game/minigames/wheel/GameLoader.h"
#include "game/shop/EnergyManager.h"
#include "game/upgrade/UpgradeManager.h"
#include "tests/game/hidden_object/HoPlayHarness.h"
#include "tests/game/minigames/LeaveWheel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// After the search: the summary's sequence and its skip, the wheel's extra
// points, the badge, the replay and the return, the pause and failure windows.
namespace game {
namespace {

using namespace hoplay;

// The index names the star being filled, and the fill is the share of that star's own span: 2750
// lies 750 points into the 1500 between 2000 and 3500, so star 2 stands at 0.5. The first span
// starts at 0, and a total beyond the last threshold stays on index 4 with a full star.
TEST(StarAnimationDataTest, TheStarBeingFilledFollowsThePlayersStarCount) {
    const std::vector<int32_t> stars = {1000, 2000, 3500, 5000, 7000};
    struct Case {
        int32_t total;
        int32_t index;
        float fill;
    };
    const std::vector<Case> cases = {
        {0, 0, 0.0f},
        {500, 0, 0.5f},
        // At a threshold the star is full but not yet earned.
        {1000, 0, 1.0f},
        {1001, 1, 0.001f},
        {2750, 2, 0.5f},
        {7000, 4, 1.0f},
        {9000, 4, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        const StarAnimationData d = StarAnimationData::From(c.total, stars);
        EXPECT_EQ(d.Index, c.index);
        EXPECT_NEAR(d.FillAmount, c.fill, 1e-3f);
    }
}

// There is no SetUp: each test needs its own save fixture or location, so booting is left to
// PlayToSummary or to the test body.
class HoSummaryTest : public ::testing::Test {
protected:
    // The time scale is global, so a test that stops while paused would hand a scale of 0 to the
    // next one. The game is destroyed before the statics are reset.
    void TearDown() override {
        engine::Time::SetTimeScale(1.0);
        game.reset();
        ResetStatics();
    }

    // The start location played to its summary from a finished tutorial.
    void PlayToSummary(const std::string& fixture = "launch_progress.json") {
        // The steps build on each other: boot, start, find the listed objects, then the special
        // one, then wait for the results. A failed ASSERT returns from this helper only.
        game = BootWith(data.path(), fixture);
        ASSERT_TRUE(StartPlay(*game, "lucys_trunk"));
        ASSERT_TRUE(FindAll(*game));
        ASSERT_TRUE(FindSpecialObject(*game));
        ASSERT_TRUE(RunToResults(*game));
        ASSERT_NE(Window(), nullptr);
        ASSERT_TRUE(Window()->gameObject()->activeInHierarchy());
    }

    static SummaryWindow* Window() { return Ui()->SummaryWindow(); }

    // The location is fixed to the start one, while map and sector are whatever GameManager holds
    // now, so the figure is of no use to a test that plays another location.
    static int32_t SavedTotal() {
        return GameManager::PlayerManager->GetTotalScore(GameManager::MapId, GameManager::SectorId,
                                                         "lucys_trunk");
    }

    // The saved total set to `total`.
    static void SetTotal(int32_t total) {
        // AddScore takes a difference, not a total, so lowering the total passes a negative
        // number: going from 3497 back to 3200 adds -297.
        GameManager::PlayerManager->AddScore(GameManager::MapId, GameManager::SectorId,
                                             "lucys_trunk", total - SavedTotal());
        ASSERT_EQ(SavedTotal(), total);
    }

    // The summary opened afresh for a play whose total before was `oldTotal`.
    void Reopen(int32_t oldTotal, bool book = false) {
        // Taken as a copy, so the fields can be changed and the rest of the last play's data, such
        // as its score and rewards, is shown again as it was.
        HOUIController::SummaryRequest r = *Ui()->LastSummary();
        r.scoreData.OldTotalScore = oldTotal;
        r.scoreData.AddedNormalBook = book;
        r.scoreData.AddedSpecialBook = false;
        // The earlier showing is cleared from the window manager and hidden before the new one
        // opens, so the window starts from a closed state.
        GameManager::WindowManager->ForceClear();
        Window()->Hide();
        Ui()->ShowSummaryWindow(r.scoreData, r.rewardsData, r.specialItemId, false, false);
    }

    // Claims the book a play earned, as a player would, unless told not to,
    // and leaves the wheel of fortune the claim opens.
    bool RunToEnd(bool claimBook = true) {
        // Remembers that the popup now showing has been claimed. The condition runs again and
        // again while the popup may still be closing, and without this flag Claim would be called
        // on each pass; it falls back to false once the popup is hidden, ready for another book.
        bool claiming = false;
        return game->RunUntil(
            [&] {
                ClaimBookPopup* popup = Window()->claimBookPopup.Get();
                if (claimBook && popup != nullptr) {
                    if (popup->IsShown() && !claiming) {
                        popup->Claim();
                    }
                    claiming = popup->IsShown();
                }
                // Runs on every pass, even with claimBook false, so a test that claims with its
                // own tap still gets past the wheel that follows.
                wheeltest::LeaveWheel();
                return Window()->SequenceEnded();
            },
            1500, "the summary's end");
    }

    // Ends the sequence as a player does, with a tap near the corner of the screen. The wait
    // before it lets the summary subscribe to taps, which is asserted because a tap sent too early
    // would skip nothing; the wait after it lets the final state settle.
    void Skip() {
        game->StepSeconds(0.3);
        ASSERT_TRUE(Window()->TapToSkipSubscribed());
        game->Tap({20.0f, 20.0f});
        game->StepSeconds(0.3);
    }

    // Holds copies of the shown values, so that two showings of the same window can be compared
    // after the first one is gone.
    struct Final {
        std::string score;
        std::vector<float> fills;
        std::vector<std::string> percents;
        std::vector<std::string> rewards;
    };
    static Final Read() {
        Final f;
        f.score = Window()->scoreText->text();
        for (StarSlot* s : Window()->ShownStars()) {
            // Rounded to two decimals so that tests can compare whole vectors for equality: a fill
            // a hair off 0.8 still equals the literal 0.8f.
            f.fills.push_back(std::round(s->FillAmount() * 100.0f) / 100.0f);
            f.percents.push_back(s->PercentText());
        }
        for (SummaryRewardSlot* r : Window()->ShownRewards()) {
            f.rewards.push_back(r->ValueText());
        }
        return f;
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

// The played run includes the book the play earned, the skipped one leaves it out; the score,
// stars and rewards must not depend on that.
TEST_F(HoSummaryTest, TheSequenceAndItsSkipEndWithTheSameScoreStarsAndRewards) {
    PlayToSummary();
    const int32_t score = Ui()->LastSummary()->scoreData.Score;
    ASSERT_TRUE(RunToEnd());
    const Final played = Read();
    EXPECT_EQ(played.score, std::to_string(score));
    EXPECT_FALSE(played.rewards.empty());
    EXPECT_FALSE(Window()->TapToSkipSubscribed()) << "no skip after the end";

    // The same old total gives the stars the same way to travel, so any difference in the end
    // state comes from the skip.
    Reopen(Ui()->LastSummary()->scoreData.OldTotalScore);
    Skip();
    ASSERT_TRUE(Window()->SequenceEnded());
    const Final skipped = Read();
    EXPECT_EQ(skipped.score, played.score);
    EXPECT_EQ(skipped.fills, played.fills);
    EXPECT_EQ(skipped.percents, played.percents);
    EXPECT_EQ(skipped.rewards, played.rewards);
}

// "Tap to skip" shows while the sequence runs and goes with its end: after a
// book, and without one, played through or skipped.
TEST_F(HoSummaryTest, TapToSkipGoesWhenTheSequenceEnds) {
    // The first pass covers a sequence with a book, which the assertion on AddedNormalBook makes
    // sure of. The loop then reopens without one and ends it both ways.
    PlayToSummary();
    ASSERT_TRUE(Ui()->LastSummary()->scoreData.AddedNormalBook);
    ASSERT_TRUE(RunToEnd());
    EXPECT_FALSE(Window()->tapToSkipText->gameObject()->activeSelf()) << "after the book";
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "played through");
        Reopen(SavedTotal() - 100);
        if (skip) {
            Skip();
        } else {
            // The text has to be seen on screen in mid-sequence first; otherwise its absence at
            // the end would prove nothing.
            game->StepSeconds(0.3);
            EXPECT_TRUE(Window()->tapToSkipText->gameObject()->activeInHierarchy());
            ASSERT_TRUE(RunToEnd(false));
        }
        ASSERT_TRUE(Window()->SequenceEnded());
        EXPECT_FALSE(Window()->tapToSkipText->gameObject()->activeSelf());
    }
}

// Whatever the old total, the stars must come to rest where the new total puts them, with the glow
// on the star being filled.
TEST_F(HoSummaryTest, TheStarsMoveFromTheOldTotalToTheNewOne) {
    PlayToSummary();
    ASSERT_TRUE(RunToEnd());
    SetTotal(3200);
    struct Case {
        const char* what;
        int32_t oldTotal;
        int32_t newTotal;
        std::vector<float> fills;
        int glowing;
        std::string percent;
    };
    // 3200 is 1200 points into the 1500 between 2000 and 3500, hence two full stars and a third at
    // 0.8. 7500 is past the last threshold, so all five are full and the glow stays on index 4.
    const std::vector<Case> cases = {
        {"no star gained", 3000, 3200, {1, 1, 0.8f, 0, 0}, 2, "80%"},
        {"two stars gained", 500, 3200, {1, 1, 0.8f, 0, 0}, 2, "80%"},
        {"the last threshold passed", 6000, 7500, {1, 1, 1, 1, 1}, 4, "100%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Saved before the reopening, because the summary is told the old total alone and has to
        // find the new one in the player's data.
        SetTotal(c.newTotal);
        Reopen(c.oldTotal);
        ASSERT_TRUE(RunToEnd());
        const Final f = Read();
        EXPECT_EQ(f.fills, c.fills);
        const std::vector<StarSlot*> stars = Window()->ShownStars();
        ASSERT_EQ(stars.size(), 5u);
        // Exactly one star may glow, so the other four are checked for having no glow as well.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(stars[static_cast<size_t>(i)]->HasGlow(), i == c.glowing) << i;
        }
        EXPECT_EQ(f.percents[static_cast<size_t>(c.glowing)], c.percent);
    }
}

// A prize may not carry the player over a star threshold. One that fits is added whole, as 100 is
// at 3200, and with 7500 points there is no further star, so nothing is added.
TEST_F(HoSummaryTest, WheelPointsStopShortOfTheNextStarAndAddNothingAtTheTop) {
    PlayToSummary();
    ASSERT_TRUE(RunToEnd());
    struct Case {
        int32_t total;
        int32_t prize;
        int32_t added;
    };
    // 300 short of the 3500 threshold: 500 points become 297.
    for (const Case& c : {Case{3200, 500, 297}, Case{3200, 100, 100}, Case{7500, 500, 0}}) {
        SCOPED_TRACE(c.total);
        // Needed in every round: the round before has added its prize, leaving 3497 after the
        // first.
        SetTotal(c.total);
        Reopen(c.total - 100);
        // The prize is sent straight through the event, after the reopening, so the summary on
        // screen receives it without a wheel being spun.
        WheelOfFortuneReward prize;
        prize.Type = WheelOfFortuneEnums::Type::POINT;
        prize.Amount = c.prize;
        GameManager::EventManager->OnWheelOfFortuneReward.Dispatch(prize);
        // The wheel's scene does not exist: the summary passes over it.
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(SavedTotal(), c.total + c.added);
    }
}

// The badge reads the multiplier plus one, capped at five: 2 gives x3, 3 gives x4, and 5 would
// give x6 but stays at x5. A multiplier of 1 shows no badge.
TEST_F(HoSummaryTest, TheComboBadgeShowsOneMoreThanTheMultiplierUpToFive) {
    PlayToSummary();
    ASSERT_TRUE(RunToEnd());
    struct Case {
        int32_t multiplier;
        const char* badge;
    };
    for (const Case& c : {Case{1, ""}, Case{2, "x3"}, Case{3, "x4"}, Case{5, "x5"}}) {
        SCOPED_TRACE(c.multiplier);
        // Set before the reopening, so that the new showing is built with it.
        GameManager::ComboMultiplier = c.multiplier;
        Reopen(SavedTotal() - 100);
        Skip();
        ASSERT_TRUE(Window()->SequenceEnded());
        const bool shown = Window()->comboMultiplier->activeSelf();
        EXPECT_EQ(shown, std::string(c.badge) != "");
        if (shown) {
            EXPECT_EQ(Window()->comboMultiplierText->text(), c.badge);
        }
    }
}

// Covers both ways to the popup: in the course of the sequence, which then halts until the claim,
// and after a skip, where the sequence counts as ended although the book is still waiting.
TEST_F(HoSummaryTest, ABookWaitsForItsClaimAndASkipStillShowsIt) {
    PlayToSummary();
    ASSERT_TRUE(RunToEnd());
    Reopen(500, true);
    ClaimBookPopup* popup = Window()->claimBookPopup.Get();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(game->RunUntil([&] { return popup->IsShown(); }, 900, "the book popup"));
    // A pause well beyond the popup's appearance, to show that the sequence does not run on by
    // itself.
    game->StepSeconds(3.0);
    EXPECT_FALSE(Window()->SequenceEnded()) << "the summary waits for the claim";
    engine::Transform* claim = popup->transform()->Find("Panel/ClaimBookButton");
    game->Tap(CentreOf(claim));
    // Told not to claim, since the tap above has done so; what remains is leaving the wheel and
    // reaching the end.
    ASSERT_TRUE(RunToEnd(false));
    EXPECT_FALSE(popup->IsShown());
    EXPECT_TRUE(Window()->showExtraEnergyWindow);
    // Skipped early, the book comes after the skip and no extra-energy offer follows.
    Reopen(500, true);
    Skip();
    EXPECT_TRUE(Window()->SequenceEnded());
    EXPECT_FALSE(Window()->showExtraEnergyWindow);
    EXPECT_TRUE(popup->IsShown());
    game->Tap(CentreOf(claim));
    game->StepSeconds(1.0);
    EXPECT_FALSE(popup->IsShown());
}

// Unlike the tests that reopen the window with a book set by hand, this one earns it in a real
// play, so the box count, the picture and the wheel all come from the game's own data.
TEST_F(HoSummaryTest, APlayThatRaisesTheStarsShowsItsBookInTheSummary) {
    game = BootWith(data.path(), "launch_progress.json");
    ASSERT_TRUE(StartPlay(*game, "greenhouse"));
    ASSERT_TRUE(FindAll(*game));
    ASSERT_TRUE(FindSpecialObject(*game));
    ASSERT_TRUE(RunToResults(*game));
    ASSERT_TRUE(Ui()->LastSummary()->scoreData.AddedNormalBook);
    EXPECT_EQ(GameManager::LootBoxManager->GetCount(LootBoxType::NORMAL_BOX), 1);
    ClaimBookPopup* popup = Window()->claimBookPopup.Get();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(game->RunUntil([&] { return popup->IsShown(); }, 900, "the book popup"));
    EXPECT_EQ(popup->bookImage->sprite(),
              GameManager::AssetManager->GetSprite(ResourceLoader::LoaderType::OTHER,
                                                   ClaimBookPopup::NORMAL_BOOK));
    game->Tap(CentreOf(popup->transform()->Find("Panel/ClaimBookButton")));
    // The claim opens the location's wheel over the scene; the summary waits
    // for it and goes on to its end once the player leaves it.
    WOF::GameLoader* wheel = GameManager::WheelOfFortuneGameLoader.Get();
    // RunToEnd cannot be used yet, because it would leave the wheel before it could be looked at.
    ASSERT_TRUE(game->RunUntil([wheel] { return wheel->IsReady(); }, 600, "the wheel"));
    ASSERT_TRUE(wheel->Wheel().has_value());
    EXPECT_EQ(wheel->Wheel()->Id, Ui()->LastSummary()->scoreData.WheelOfFortuneId);
    EXPECT_EQ(wheel->AdWatchId(), "ho_wheel_of_fortune_ad");
    game->StepSeconds(2.0);
    EXPECT_FALSE(Window()->SequenceEnded());
    // Leaves the wheel on the way, which is why it must be unloaded afterwards.
    ASSERT_TRUE(RunToEnd(false));
    EXPECT_FALSE(wheel->IsLoaded());
}

TEST_F(HoSummaryTest, PlayAgainPaysAndReloadsTheSceneWithoutADownload) {
    PlayToSummary();
    ASSERT_TRUE(RunToEnd());
    // Read after the first play was paid for, so the 10 missing later is the replay's cost alone.
    const int32_t energy = GameManager::PlayerManager->GetResource(Config::Resources::ENERGY);
    const int32_t stars = GameManager::PlayerManager->GetStars(
        GameManager::MapId, GameManager::SectorId, "lucys_trunk");
    EXPECT_EQ(Window()->playAgainEnergyText->text(), "10");
    int downloads = 0;
    // Subscribed before the press, so that a download started by the press itself would be counted
    // too.
    engine::Subscription sub = GameManager::EventManager->OnAssetBundleDownload.Subscribe(
        [&](const std::string&, float) { ++downloads; });
    // Kept only to tell the old scene from the new: without the comparison the wait below could
    // end at once on the scene being left.
    HOSceneLogic* before = Logic();
    Window()->PlayAgain();
    EXPECT_TRUE(GameManager::DisableBackButton);
    // A second press costs nothing more.
    Window()->PlayAgain();
    EXPECT_EQ(GameManager::PlayerManager->GetResource(Config::Resources::ENERGY), energy - 10);
    EXPECT_EQ(SavedResource(ReadSaveOf(data.path()), Config::Resources::ENERGY), energy - 10);
    // The scene version follows the stars but stops at 4, so a location with all five stars is
    // replayed in version 4.
    EXPECT_EQ(GameManager::SceneVersion, std::min(stars, 4));
    ASSERT_TRUE(game->RunUntil(
        [&] {
            return Logic() != nullptr && Logic() != before && Builder() != nullptr &&
                   Builder()->started();
        },
        1200, "scene 3 again"));
    EXPECT_EQ(downloads, 0);
    EXPECT_NE(GameManager::AssetManager->GetSpriteAtlas("lucys_trunk"), nullptr);
    EXPECT_FALSE(GameManager::DisableBackButton) << "the new play clears it";
}

// The art and the layers are checked to be there first, so that finding neither after GotoChanging
// shows that leaving dropped them.
TEST_F(HoSummaryTest, BackToTheMapDropsTheLocationsArtAndTheListReopens) {
    PlayToSummary();
    Skip();
    ASSERT_NE(GameManager::AssetManager->GetSpriteAtlas("lucys_trunk"), nullptr);
    ASSERT_NE(
        GameManager::ContentManager->GetAllLayersByScene("lucys_trunk", GameManager::SceneVersion),
        nullptr);
    Window()->GotoChanging();
    EXPECT_TRUE(GameManager::OpenChangingWindowOnLastSector);
    EXPECT_EQ(GameManager::AssetManager->GetSpriteAtlas("lucys_trunk"), nullptr);
    EXPECT_EQ(
        GameManager::ContentManager->GetAllLayersByScene("lucys_trunk", GameManager::SceneVersion),
        nullptr);
    // Two waits in a row, since the list can open only when the map has started up.
    ASSERT_TRUE(game->RunUntil(
        [] { return maptest::Map() != nullptr && maptest::Map()->startedUp(); }, 1500, "the map"));
    EXPECT_TRUE(game->RunUntil(
        [] {
            return GameManager::WindowManager->GetLastWindowName().find("Changing") !=
                   std::string::npos;
        },
        600, "the location list"));
}

TEST_F(HoSummaryTest, ThePlayButtonFollowsTheReducedPeriodAndInfiniteEnergy) {
    PlayToSummary("reduced_energy_period.json");
    SummaryWindow* w = Window();
    // Looks the sprite up afresh at each call, because the button changes its picture during the
    // test.
    auto image = [w] {
        return w->startGameButton->gameObject()->GetComponent<engine::Image>()->sprite();
    };
    const AssetManager* assets = GameManager::AssetManager.Get();
    EXPECT_EQ(image(), assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS, "blue_button"));
    EXPECT_EQ(w->playAgainEnergyText->text(), "1");
    EXPECT_FALSE(w->watchAdButton->gameObject()->activeSelf());
    // The period's countdown ends: green, the normal cost, the ad offered.
    ASSERT_TRUE(GameManager::TimeManager->Exist(SummaryWindow::REWARD_VIDEO_TIME));
    game->JumpWallClock(700.0);
    GameManager::TimeManager->RemoveTimeEvent(SummaryWindow::REWARD_VIDEO_TIME, true);
    EXPECT_EQ(image(), assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS, "green_button"));
    EXPECT_EQ(w->playAgainEnergyText->text(), "10");
    EXPECT_TRUE(w->watchAdButton->gameObject()->activeSelf());
    // Infinite energy hides the ad, and a replay with too little energy pays nothing.
    GameManager::EnergyManager->ApplyInfinityEnergy(600);
    EXPECT_FALSE(w->watchAdButton->gameObject()->activeSelf());
    GameManager::PlayerManager->SetResource(Config::Resources::ENERGY, 3);
    w->PlayAgain();
    // The flag shows that the replay was accepted although 3 is below the cost of 10.
    EXPECT_TRUE(GameManager::DisableBackButton);
    EXPECT_EQ(GameManager::PlayerManager->GetResource(Config::Resources::ENERGY), 3);
}

// The counterpart to the replay under infinite energy: 4 is below the cost of 10, so the press is
// refused. The Back button staying enabled shows that no replay has begun.
TEST_F(HoSummaryTest, TooLittleEnergyForAReplayPaysNothing) {
    PlayToSummary();
    Skip();
    GameManager::PlayerManager->SetResource(Config::Resources::ENERGY, 4);
    Window()->PlayAgain();
    EXPECT_FALSE(GameManager::DisableBackButton);
    EXPECT_EQ(GameManager::PlayerManager->GetResource(Config::Resources::ENERGY), 4);
}

TEST_F(HoSummaryTest, TheMapCounterCountsReadyLockedSectorsAndReadyUpgrades) {
    PlayToSummary();
    Skip();
    PlayerManager* player = GameManager::PlayerManager.Get();
    // No stars: only the two locked sectors that ask for none are ready.
    player->SetResource(Config::Resources::STARS, 0);
    // Every resource the next upgrade asks for is emptied, so that the start sector cannot add to
    // the count.
    for (const SectorUpgradeResource& row :
         GameManager::UpgradeManager->GetNextUpgradeLevelResources(GameManager::MapId,
                                                                   "sector_46")) {
        player->SetResource(row.type, 0);
    }
    EXPECT_EQ(Window()->GetMapNotificationsCounter(), 2);
    EXPECT_FALSE(Window()->CheckIfSectorCanBeUpgraded(GameManager::MapId, "sector_46"));
    // The start sector's next level becomes affordable.
    for (const SectorUpgradeResource& row :
         GameManager::UpgradeManager->GetNextUpgradeLevelResources(GameManager::MapId,
                                                                   "sector_46")) {
        // Set to exactly the required amount, which must be enough. The two locked sectors plus
        // this upgrade make 3.
        player->SetResource(row.type, row.value);
    }
    EXPECT_TRUE(Window()->CheckIfSectorCanBeUpgraded(GameManager::MapId, "sector_46"));
    EXPECT_EQ(Window()->GetMapNotificationsCounter(), 3);
    // The two button objects are alternatives: one is shown with the counter, the other without,
    // and each check looks at both.
    Window()->SetNotification();
    EXPECT_FALSE(Window()->defaultBackToMapButtonObject->activeSelf());
    EXPECT_TRUE(Window()->notificationBackToMapButtonObject->activeSelf());
    EXPECT_EQ(Window()->counterText->text(), "3");
    Window()->RemoveNotificationForTutorial();
    EXPECT_TRUE(Window()->defaultBackToMapButtonObject->activeSelf());
    EXPECT_FALSE(Window()->notificationBackToMapButtonObject->activeSelf());
}

// Adds nothing to the fixture; it only gives the pause tests a suite name of their own.
class HoPauseTest : public HoSummaryTest {};

TEST_F(HoPauseTest, BackOpensThePauseWhichFreezesThePlayAndBackPopsIt) {
    game = BootWith(data.path(), "launch_progress.json");
    ASSERT_TRUE(StartPlay(*game, "lucys_trunk"));
    game->StepSeconds(1.0);
    game->PressBack();
    game->StepFrames(2);
    PauseWindow* pause = Ui()->PauseWindow();
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(pause->gameObject()->activeInHierarchy());
    EXPECT_EQ(engine::Time::timeScale(), 0.0);
    // The timer is compared across two stepped seconds, as a time scale of 0 alone would not show
    // that the search clock obeys it.
    const float left = Logic()->_hoTimer->GetRemainingTime();
    game->StepSeconds(2.0);
    EXPECT_FLOAT_EQ(Logic()->_hoTimer->GetRemainingTime(), left);
    game->PressBack();
    game->StepFrames(2);
    EXPECT_FALSE(pause->gameObject()->activeInHierarchy());
    EXPECT_FALSE(GameManager::WindowManager->HasWindows());
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    // The summary on top takes no Back.
    ASSERT_TRUE(FindAll(*game));
    ASSERT_TRUE(FindSpecialObject(*game));
    ASSERT_TRUE(RunToResults(*game));
    game->PressBack();
    game->StepFrames(2);
    EXPECT_TRUE(GameManager::WindowManager->IsLastWindow(Window()));
}

TEST_F(HoPauseTest, QuitReturnsToTheMapWithTheEnergySpentAndTheArtDropped) {
    game = BootWith(data.path(), "launch_progress.json");
    ASSERT_TRUE(StartPlay(*game, "lucys_trunk"));
    // Given a value other than 0 so that the reset by Quit can be seen.
    GameManager::ComboMultiplier = 3;
    // Read after the play was paid for: the same figure on the map means that quitting neither
    // refunds the energy nor charges it again.
    const int32_t energy = GameManager::PlayerManager->GetResource(Config::Resources::ENERGY);
    Ui()->ShowPauseWindow();
    Ui()->PauseWindow()->Quit();
    // Checked right after Quit, because the scale is global and a 0 left behind would follow the
    // player to the map.
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_EQ(GameManager::ComboMultiplier, 0);
    EXPECT_EQ(GameManager::AssetManager->GetSpriteAtlas("lucys_trunk"), nullptr);
    ASSERT_TRUE(game->RunUntil(
        [] { return maptest::Map() != nullptr && maptest::Map()->startedUp(); }, 1500, "the map"));
    EXPECT_EQ(GameManager::PlayerManager->GetResource(Config::Resources::ENERGY), energy);
}

}  // namespace
}  // namespace game
