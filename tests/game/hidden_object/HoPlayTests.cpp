/*
 * Drives plays of one location with simulated taps and checks what each play leaves behind: score
 * fields, HUD state, analytics events and the save read back from disk. The fixture boots a game
 * into a temporary data folder, and its helpers find or miss items while the tests step game time
 * by hand, so an assertion depends on how much time was stepped before it. A play runs from the
 * start screen through the search and, if one is left, the special object to the summary, and most
 * figures are compared there. The game's managers are static, so a game has to be destroyed and
 * the statics reset before the next one boots.
 */
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/drops/SimpleDropController.h"
#include "game/hidden_object/FloatingText.h"
#include "game/hidden_object/HOMistakeScreen.h"
#include "game/hidden_object/HOScoring.h"
#include "game/hidden_object/HoTimer.h"
#include "game/hidden_object/ReelCombo.h"
#include "game/loot/LootBoxManager.h"
#include "game/tutorial/NewTutorialManager.h"
#include "tests/game/hidden_object/HoPlayHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

// One play through the real start-up: finds and misses, the special object,
// the results that are saved, the time-out, the reel's reward and the hint
// trail.
namespace game {
namespace {

using namespace hoplay;
using R = Config::Resources;

class HoPlayTest : public ::testing::Test {
protected:
    // The game is destroyed before the statics are reset, so that its own tear-down still finds
    // the managers in place.
    void TearDown() override {
        game.reset();
        ResetStatics();
    }
    // An ASSERT inside a helper returns from the helper only. The calling test carries on after a
    // failure here, with the failure recorded.
    void Play(const std::string& fixture, bool debugTools = false) {
        game = BootWith(data.path(), fixture, debugTools);
        ASSERT_TRUE(StartPlay(*game, "lucys_trunk"));
    }
    int32_t Resource(R r) const { return GameManager::PlayerManager->GetResource(r); }
    std::vector<std::string> Logged() const {
        return LoggedEvents(data.path(), "engine_analytics");
    }
    // Counts exact name matches. The log is read again at each call, so the result covers
    // everything written up to that moment, not just the last step.
    int Count(const std::string& event) const {
        auto events = Logged();
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
    bool MarkShown() const { return Logic()->wrongTapObject->activeSelf(); }
    // The empty point is looked up once and kept, so repeated misses hit the same spot. Each miss
    // also lets 0.1 s of game time pass, which timer checks have to allow for.
    void Miss() {
        if (!empty) {
            empty = EmptyPoint();
        }
        game->Tap(*empty);
        game->StepSeconds(0.1);
    }
    // Taps the next item the panel lists, as soon as one can be tapped.
    void Find() {
        // Waiting comes first because a listed item is not necessarily tappable at once. The wait
        // reports only whether one turned up, so the item itself is fetched again afterwards.
        ASSERT_TRUE(game->RunUntil([] { return TappableItem() != nullptr; }, 180, "a listed item"));
        HoItem* item = TappableItem();
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(TapItem(*game, item));
        game->StepSeconds(0.3);
    }

    // Declared before the game and therefore destroyed after it, so the folder outlives the game
    // that writes into it.
    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
    std::optional<engine::Vec2> empty;
};

// Both touches land on the same point, so only the time the finger stays down can explain the
// different outcome.
TEST_F(HoPlayTest, AFingerHeldLongerThanATapIsNoMissAndAQuickOneIs) {
    Play("launch_progress.json");
    const int32_t start = Logic()->precisionScore;
    const engine::Vec2 p = EmptyPoint();
    game->TouchDown(p);
    // The finger stays down for 0.15 s, which is already too long for a tap. The two frames after
    // the release give the game time to handle it before the scores are read.
    game->StepSeconds(0.15);
    game->TouchUp(p);
    game->StepFrames(2);
    EXPECT_EQ(Logic()->precisionScore, start);
    EXPECT_EQ(Logic()->mistakeCounter, 0);
    EXPECT_FALSE(MarkShown());

    game->Tap(p);
    EXPECT_EQ(Logic()->precisionScore, start - 10);
    EXPECT_EQ(Logic()->mistakeCounter, 1);
    EXPECT_TRUE(MarkShown());
    // A find's own tap is never a miss.
    Find();
    EXPECT_EQ(Logic()->precisionScore, start - 10);
    // The find takes the count from 1 back to 0 but gives no points back: precision stays 10 below
    // its start.
    EXPECT_EQ(Logic()->mistakeCounter, 0);
}

// Seven misses in all, ten points each. Three, a find and three more cost 60 but never make four
// in a row; the seventh is the fourth since the find and triggers the lock.
TEST_F(HoPlayTest, FourMissesInARowLockTheSceneForFiveSecondsAndAFindBetweenResetsTheCount) {
    Play("launch_progress.json");
    const int32_t start = Logic()->precisionScore;
    for (int i = 0; i < 3; ++i) {
        Miss();
    }
    Find();
    for (int i = 0; i < 3; ++i) {
        Miss();
    }
    EXPECT_FALSE(Ui()->IsMistakeScreenShowed());
    EXPECT_EQ(Logic()->precisionScore, start - 60);
    // The combo has to be running here, otherwise finding it inactive after the lock would prove
    // nothing.
    ASSERT_TRUE(Logic()->_reelCombo->IsActive());
    const float left = Logic()->_hoTimer->GetRemainingTime();

    Miss();
    EXPECT_TRUE(Ui()->IsMistakeScreenShowed());
    EXPECT_EQ(Logic()->precisionScore, start - 70);
    // The count starts over as the lock begins, so the misses that caused it are not carried into
    // the next run of four.
    EXPECT_EQ(Logic()->mistakeCounter, 0);
    EXPECT_FALSE(Logic()->_reelCombo->IsActive());
    // The lock takes its five seconds off the timer at once, and the other 0.1 s is what Miss()
    // steps after its tap. With 100 s left before, about 94.9 s remain.
    EXPECT_NEAR(Logic()->_hoTimer->GetRemainingTime(), left - 5.0f - 0.1f, 0.05f);
    EXPECT_FALSE(Logic()->SceneStarted());
    EXPECT_FALSE(Ui()->IsHUDVisible());

    // Taps on the locked scene count nothing.
    const size_t listed = Logic()->searchHOItemList.size();
    // Reusing the stored point relies on Miss() having filled it earlier in this test. One tap
    // would normally be a miss and the other a find, so both ways of counting are covered.
    game->Tap(*empty);
    game->Tap(ScreenPointOf(Logic()->searchHOItemList.front()));
    EXPECT_EQ(Logic()->precisionScore, start - 70);
    EXPECT_EQ(Logic()->searchHOItemList.size(), listed);

    // Half a second more than the lock lasts, so its end and the return of the HUD both fall
    // inside the step.
    game->StepSeconds(5.5);
    EXPECT_FALSE(Ui()->IsMistakeScreenShowed());
    EXPECT_TRUE(Logic()->SceneStarted());
    EXPECT_TRUE(Ui()->IsHUDVisible());
    // A successful find shows that the scene really takes taps again, beyond what its flags say.
    Find();
}

// Follows one complete play in order: search, score, special object, summary, save. The score is
// noted right after the search and compared with the summary and the save, so a change made in
// between would show.
TEST_F(HoPlayTest, TheLastItemLeadsToTheSpecialObjectAndTheResultsAreSavedOnce) {
    // The start location unlocked from the map: its best is stored as -1.
    game = BootWith(data.path(), "launch_progress.json");
    // The handlers capture these counters by reference, so the counters must outlive the
    // subscriptions. Locals are destroyed in reverse order, which is why they are declared first.
    int completed = 0;
    int played = 0;
    engine::Subscription c =
        GameManager::EventManager->OnHOComplete.Subscribe([&](const std::string&) { ++completed; });
    engine::Subscription p =
        GameManager::EventManager->OnHOPlayed.Subscribe([&](const std::string&) { ++played; });
    ASSERT_TRUE(StartPlay(*game, "lucys_trunk"));
    // Noted before the first find, so the difference taken at the end covers whatever the whole
    // play paid out.
    const int32_t coins = Resource(R::MAIN_CURRENCY);
    ASSERT_TRUE(FindAll(*game));

    // Scored once, at the end of the search.
    const int32_t score = Logic()->score;
    EXPECT_GT(score, 1000);
    EXPECT_EQ(score, Logic()->itemScore + Logic()->timeScore + Logic()->hintScore +
                         Logic()->precisionScore);
    EXPECT_FALSE(Logic()->ResultsShown());
    ASSERT_TRUE(CloseSpecialWindow(*game));
    EXPECT_EQ(Panel()->CurrentHoType(), HoType::Type::SPECIAL_ITEM);
    // The release that closed the window was no miss; the next one on the
    // picture is.
    EXPECT_FALSE(MarkShown());
    // This miss comes after the search was scored. The summary must still show the score noted
    // above, so a miss while looking for the special object costs nothing there.
    Miss();
    EXPECT_TRUE(MarkShown());
    HoItem* special = TappableItem();
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(special->Id(), "old_letter");
    ASSERT_TRUE(TapItem(*game, special));
    ASSERT_TRUE(RunToResults(*game));

    // The summary is optional and may be dereferenced only because RunToResults() has succeeded.
    const HOUIController::SummaryRequest& summary = *Ui()->LastSummary();
    EXPECT_TRUE(summary.isSpecialItem);
    EXPECT_EQ(summary.specialItemId, "old_letter");
    EXPECT_TRUE(summary.isScoreRecord) << "a best of -1 is beaten by any score";
    EXPECT_EQ(summary.scoreData.Score, score);
    EXPECT_EQ(summary.scoreData.OldScore, -1);
    EXPECT_EQ(summary.scoreData.OldTotalScore, 0);
    EXPECT_TRUE(summary.scoreData.AddedNormalBook);
    EXPECT_FALSE(summary.scoreData.AddedSpecialBook);
    EXPECT_EQ(summary.scoreData.WheelOfFortuneId,
              Logic()->CurrentLocation()->hoLocation.wheelsOfFortune[0]);
    EXPECT_EQ(summary.scoreData.MaxAvailableScore,
              HOScoring::MaxAvailableScore(Logic()->CurrentLocation()->hoLocation, 6));
    // Both events fire once for a play that sets a record; a replay below the best does not fire
    // the first of them.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(played, 1);
    EXPECT_EQ(GameManager::LocationsPlayedCounter, 1);
    EXPECT_EQ(Count("location_played"), 1);
    EXPECT_EQ(Count("ho_lucys_trunk_first"), 1) << "the location's first finished play";

    // Read back from the data folder, so these checks cover what was written and not merely what
    // the managers hold in memory.
    SaveData saved = ReadSaveOf(data.path());
    const LocationData* record = SavedLocation(saved, "lucys_trunk");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->score, score);
    // The total starts from 0 and not from the stored best of -1: a first score of 1500 gives a
    // total of 1500, not 1499.
    EXPECT_EQ(record->totalScore, score);
    const int32_t stars = GameManager::PlayerManager->GetStars("orvo", "sector_46", "lucys_trunk");
    EXPECT_GT(stars, 0);
    EXPECT_EQ(SavedResource(saved, R::STARS), stars);
    EXPECT_GT(SavedResource(saved, R::MAIN_CURRENCY), coins);
    ASSERT_EQ(saved.inventoryData.size(), 1u);
    EXPECT_EQ(saved.inventoryData[0].items, (std::vector<std::string>{"old_letter"}));
    ASSERT_TRUE(saved.LootBoxElementData.has_value());
    ASSERT_EQ(saved.LootBoxElementData->HoMastery.size(), 1u);
    EXPECT_EQ(saved.LootBoxElementData->HoMastery[0].level, 1);

    // Each reward as shown was granted; the main currency comes twice.
    std::map<R, int32_t> granted;
    // Adds the lines up by resource, since one resource can have several. Main currency lines of
    // 60 and 100, for example, must match a balance that grew by 160.
    for (const SceneReward& r : summary.rewardsData.rewards) {
        granted[r.resource] += r.value;
    }
    EXPECT_EQ(Resource(R::MAIN_CURRENCY) - coins, granted[R::MAIN_CURRENCY]);
    EXPECT_GE(summary.rewardsData.rewards.size(), 2u);
}

TEST_F(HoPlayTest, TheFirstTutorialPlayStaysBelowTheFirstStarAndHidesThePauseButton) {
    // A new game: the tutorial has not been run or skipped.
    game = BootWith(data.path(), "");
    ASSERT_FALSE(GameManager::NewTutorialManager->IsAllCompleted());
    ASSERT_TRUE(StartPlay(*game, "lucys_trunk"));
    EXPECT_FALSE(Ui()->IsPauseButtonShown());
    ASSERT_TRUE(FindAll(*game));
    ASSERT_TRUE(FindSpecialObject(*game));
    ASSERT_TRUE(RunToResults(*game));
    const HOUIController::SummaryRequest& summary = *Ui()->LastSummary();
    EXPECT_EQ(summary.scoreData.Score, 990) << "0.99 of the first star's 1000";
    // Item and time score alone exceed 990, so it is the tutorial's cap, and not a poor play, that
    // holds the total down.
    EXPECT_GT(summary.scoreData.ItemScore + summary.scoreData.TimeScore, 990);
    EXPECT_EQ(GameManager::PlayerManager->GetStars("orvo", "sector_46", "lucys_trunk"), 0);
    EXPECT_EQ(Resource(R::STARS), 0);
    EXPECT_FALSE(summary.scoreData.AddedNormalBook);
    // The tutorial's end brings the pause button back.
    GameManager::NewTutorialManager->SkipTutorial();
    EXPECT_TRUE(Ui()->IsPauseButtonShown());
}

// The stored best of 20000 is far above what this play earns. The best must stay as it was while
// the running total still grows.
TEST_F(HoPlayTest, AReplayBelowTheBestIsNoRecordAndBringsNoBook) {
    game = BootWith(data.path(), "ho_all_stars.json");
    int completed = 0;
    engine::Subscription c =
        GameManager::EventManager->OnHOComplete.Subscribe([&](const std::string&) { ++completed; });
    ASSERT_TRUE(StartPlay(*game, "lucys_trunk"));
    // Five stars: no special object is left to find.
    EXPECT_TRUE(Logic()->specialItemsList.empty());
    // The search leads straight to the results here. With an empty special list there is no window
    // to close and no second search.
    ASSERT_TRUE(FindAll(*game));
    ASSERT_TRUE(RunToResults(*game));
    const HOUIController::SummaryRequest& summary = *Ui()->LastSummary();
    EXPECT_FALSE(summary.isScoreRecord);
    EXPECT_FALSE(summary.isSpecialItem);
    EXPECT_FALSE(summary.scoreData.AddedNormalBook);
    EXPECT_EQ(summary.scoreData.OldScore, 20000);
    EXPECT_EQ(completed, 0);
    const SaveData saved = ReadSaveOf(data.path());
    const LocationData* record = SavedLocation(saved, "lucys_trunk");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->score, 20000);
    // The total takes in each finished play, record or not: a replay worth 1500 moves it from
    // 20000 to 21500 while the best stays at 20000.
    EXPECT_EQ(record->totalScore, 20000 + summary.scoreData.Score);
    EXPECT_EQ(GameManager::LootBoxManager->GetMasteryLevel("lucys_trunk"), 0);
}

TEST_F(HoPlayTest, RewardsAreMultipliedOnlyAfterAPlayThatReachedTheTopBonus) {
    // Each case names the save to boot, whether its item count allows a bonus of nine, and the
    // multiplier expected once the results are shown.
    struct Case {
        const char* fixture;
        bool reachesNine;
        int32_t multiplierAfter;
    };
    // Three stars ask for nine items, enough for a bonus of 9; the start location's six are not.
    for (const Case& c :
         {Case{"ho_three_stars.json", true, 4}, Case{"launch_progress.json", false, 0}}) {
        SCOPED_TRACE(c.fixture);
        game = BootWith(data.path(), c.fixture);
        // Set by hand after the boot and before the play. Reaching the top bonus raises it from 3
        // to 4; falling short drops it to 0.
        GameManager::ComboMultiplier = 3;
        ASSERT_TRUE(StartPlay(*game, "lucys_trunk"));
        ASSERT_TRUE(FindAll(*game, 0.3));
        // The flag is already decided when the search ends, before any special object or result.
        EXPECT_EQ(GameManager::IsComboMultiplierAssigned, c.reachesNine);
        if (!Logic()->specialItemsList.empty()) {
            ASSERT_TRUE(FindSpecialObject(*game));
        }
        ASSERT_TRUE(RunToResults(*game));
        EXPECT_EQ(GameManager::ComboMultiplier, c.multiplierAfter);
        const HOUIController::SummaryRequest& summary = *Ui()->LastSummary();
        // The expected reward is worked out again from the summary's own score, so the check holds
        // whatever the play happened to score. Without the multiplier the factor is 1.
        const float f =
            HOScoring::Fraction(summary.scoreData.Score, summary.scoreData.MaxAvailableScore);
        const int32_t m = c.reachesNine ? 4 : 1;
        ASSERT_GE(summary.rewardsData.rewards.size(), 2u);
        // The second line is read by position, so the size check above has to come first.
        const SceneReward& line = summary.rewardsData.rewards[1];
        EXPECT_EQ(line.resource, R::MAIN_CURRENCY);
        EXPECT_EQ(line.value, HOScoring::MainCurrencyLine(60, f) * m);
        for (const SceneReward& r : summary.rewardsData.rewards) {
            // With a factor of 4 each line must divide evenly: 40 passes, 42 would mean a reward
            // that was not multiplied. With a factor of 1 this holds for any value.
            EXPECT_EQ(r.value % m, 0) << static_cast<int>(r.resource);
        }
        // The second case boots a new game in the same test, so the first one is cleared away here
        // as TearDown would do it.
        game.reset();
        ResetStatics();
    }
}

TEST_F(HoPlayTest, ATimeOutEndsThePlayWithTheFailureAndItsReports) {
    Play("launch_progress.json");
    Find();
    // Outside challenges the hidden timer running out changes nothing.
    Logic()->_hoTimer->AddTime(-1000.0f);
    game->StepSeconds(0.2);
    EXPECT_EQ(Logic()->CurrentHoState(), HOSceneLogic::HOGameState::Play);
    EXPECT_FALSE(Ui()->LastFailure().has_value());

    // A timed challenge's timer ends the play so.
    Logic()->OnTimeFinish();
    // The handler is called directly, so the play ends within the call and the state can be
    // checked without stepping time.
    EXPECT_EQ(Logic()->CurrentHoState(), HOSceneLogic::HOGameState::End);
    EXPECT_FALSE(Logic()->SceneStarted());
    ASSERT_TRUE(Ui()->LastFailure().has_value());
    EXPECT_EQ(*Ui()->LastFailure(), HOSceneLogic::NO_CHALLENGE) << "no challenge data: NONE";
    EXPECT_EQ(Count("location_failed"), 1);
    EXPECT_EQ(Count("location_played"), 1);
    EXPECT_EQ(Count("ho_lucys_trunk_first"), 1) << "the location was never scored";
    EXPECT_EQ(GameManager::LocationsPlayedCounter, 1);
    // Without a challenge the failure window closes at once and the map loads;
    // nothing is scored or saved.
    EXPECT_TRUE(GameManager::DisableBackButton);
    // A present map controller is the sign that the map has loaded. By then the hidden-object
    // scene is gone, so its logic may no longer be used below.
    EXPECT_TRUE(game->RunUntil([] { return GameManager::MapController.Get() != nullptr; }, 1200,
                               "the map"));
    EXPECT_FALSE(GameManager::HOSceneLogic);
    const SaveData saved = ReadSaveOf(data.path());
    ASSERT_NE(SavedLocation(saved, "lucys_trunk"), nullptr);
    // Still -1, the value the location had before the play, so the failure left no score behind.
    EXPECT_EQ(SavedLocation(saved, "lucys_trunk")->score, -1);
}

// The same completion event is sent four times. The first and third must move the play on; the
// second and fourth must find no handler left that would open the start screen or count the play
// again.
TEST_F(HoPlayTest, EachDialogHandlerOfTheSceneRunsOnce) {
    // The testing mode waits for its dialogs even without a dialog manager.
    game = BootWith(data.path(), "launch_progress.json", true);
    ASSERT_TRUE(OpenLocation(*game, "lucys_trunk", {HoType::Type::TEST}));
    EXPECT_FALSE(StartScreen()->gameObject()->activeSelf()) << "the opening dialog first";
    GameManager::EventManager->Dispatch(EventManager::DIALOG_COMPLETED);
    ASSERT_TRUE(TapStartScreen(*game));
    GameManager::EventManager->Dispatch(EventManager::DIALOG_COMPLETED);
    game->StepFrames(2);
    EXPECT_FALSE(StartScreen()->gameObject()->activeSelf()) << "the start screen came back";

    // Every item taken the way a magnet hint takes them.
    std::vector<HoItem*> all = Logic()->searchHOItemList;
    for (HoItem* item : all) {
        Logic()->TakeItem(item);
    }
    game->StepSeconds(3.0);
    // The items are gone, yet the summary waits for the closing dialog. The next event brings it
    // up within the same call, with no frame stepped.
    EXPECT_FALSE(Ui()->LastSummary().has_value()) << "the closing dialog first";
    GameManager::EventManager->Dispatch(EventManager::DIALOG_COMPLETED);
    EXPECT_TRUE(Ui()->LastSummary().has_value());
    GameManager::EventManager->Dispatch(EventManager::DIALOG_COMPLETED);
    EXPECT_EQ(GameManager::LocationsPlayedCounter, 1);
    EXPECT_EQ(Count("location_played"), 1);
}

TEST_F(HoPlayTest, TheReelsRewardIsGrantedCountedOnTheItemAndFlownAway) {
    // Nine items: after the spinner starts at the second find, the fifth raise pays.
    Play("ho_three_stars.json");
    ReelCombo* reel = Logic()->_reelCombo.Get();
    std::vector<std::pair<R, int32_t>> paid;
    engine::Subscription watch =
        reel->OnReelRewardObtained.Subscribe([&](R r, int32_t v) { paid.emplace_back(r, v); });
    Find();
    Find();
    ASSERT_TRUE(reel->IsShown());
    engine::Button* spinner = nullptr;
    for (engine::Button* b : reel->gameObject()->GetComponentsInChildren<engine::Button>()) {
        // Keeps the current choice unless the name matches, so the pointer stays null when there
        // is no such button and the assertion below catches it.
        spinner = b->gameObject()->name() == "SpinnerButton" ? b : spinner;
    }
    ASSERT_NE(spinner, nullptr);
    game->Tap(CentreOf(spinner));
    std::map<R, int32_t> before;
    // Which resource the reel will pay is not known yet, so the balance of each candidate is noted
    // beforehand.
    for (R r : Logic()->_comboRewards) {
        before[r] = Resource(r);
    }
    // Stops at the first payment, so exactly one reward is expected afterwards. At most seven of
    // the nine items are taken, which leaves the play unfinished while the checks run.
    for (int i = 0; i < 5 && paid.empty(); ++i) {
        Find();
    }
    ASSERT_EQ(paid.size(), 1u);
    const auto [resource, value] = paid.front();
    EXPECT_EQ(value, 10);
    EXPECT_EQ(Resource(resource), before[resource] + value);
    // The reward is in the save as soon as it is paid, without waiting for the results.
    EXPECT_EQ(SavedResource(ReadSaveOf(data.path()), resource), Resource(resource));
    bool plus = false;
    for (FloatingText* text : engine::GameObject::FindObjectsOfType<FloatingText>()) {
        plus = plus || text->label->text() == "+10";
    }
    EXPECT_TRUE(plus);
    EXPECT_GT(Logic()->_simpleDropController->FlyingCount(), 0u);
}

// The trail and the marker have different lifetimes. After 0.8 s the marker stands on the item,
// after 1.6 s the trail is gone, and the marker stays until the item is taken.
TEST_F(HoPlayTest, AHintedItemGetsTheTrailAndTheMarkerUntilItIsTaken) {
    Play("launch_progress.json");
    Find();
    ASSERT_TRUE(Logic()->_reelCombo->IsActive());
    HoItem* item = TappableItem();
    ASSERT_NE(item, nullptr);
    item->Hint();
    EXPECT_FALSE(Logic()->_reelCombo->IsActive()) << "a hint stops the combo";
    EXPECT_TRUE(Logic()->hintTrailObject->activeSelf());
    game->StepSeconds(0.8);
    EXPECT_TRUE(Logic()->hintEndingObject->activeSelf());
    // Only x and y are compared, so the marker may lie at a different depth from the item.
    EXPECT_EQ(Logic()->hintEndingObject->transform()->position().xy(), item->ItemPosition().xy());
    game->StepSeconds(0.8);
    EXPECT_FALSE(Logic()->hintTrailObject->activeSelf());
    ASSERT_TRUE(TapItem(*game, item));
    EXPECT_FALSE(Logic()->hintEndingObject->activeSelf());

    const int32_t hints = Logic()->hintScore;
    Logic()->DecreaseHintScore();
    EXPECT_EQ(Logic()->hintScore, hints - 100);
    // A refill that is a quarter done draws a quarter of the circle on both particle systems: 0.25
    // of 360 degrees is 90.
    GameManager::EventManager->DispatchOnHintRefilled(0, 0.25f);
    EXPECT_FLOAT_EQ(Logic()->underHintParticleSystem1->arcDegrees, 90.0f);
    EXPECT_FLOAT_EQ(Logic()->underHintParticleSystem2->arcDegrees, 90.0f);
}

}  // namespace
}  // namespace game
