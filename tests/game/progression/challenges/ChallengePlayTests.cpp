/*
 * Plays a hidden-object scene as a challenge, from its selection to its end, and checks what
 * success, a time-out, a replay and quitting leave behind. The order of calls matters: Boot starts
 * the server and the game, LoadChallengeScene selects the play and waits for the start screen, and
 * TapStartScreen begins it. The tests then read the live scene through Logic and Ui, and the save
 * and the analytics log from the data directory. GameManager's statics are shared by all of this,
 * so they are reset after each test.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/hidden_object/FailureWindow.h"
#include "game/hidden_object/HOWindowsCreator.h"
#include "game/hidden_object/HoTimer.h"
#include "game/hidden_object/PauseWindow.h"
#include "game/map/MapController.h"
#include "game/progression/challenges/ui/ChallengeSummaryWindow.h"
#include "game/shop/EnergyManager.h"
#include "tests/game/hidden_object/HoPlayHarness.h"
#include "tests/game/progression/challenges/ChallengeWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace challengetest;
using hoplay::Ui;
using hotest::Logic;

// A challenge play through the scene, from its selection on the map to its end.
class ChallengePlayTest : public ::testing::Test {
protected:
    // The game is destroyed before the statics are reset, so its own teardown can still reach
    // them.
    void TearDown() override {
        game.reset();
        startup_test::ResetStatics();
    }
    std::filesystem::path Data() const { return dir.path() / "data"; }

    // Serves one main challenge that started 10 before T0 and ends 90000 after it, so it is
    // already running at boot. The server has to exist first because the game is booted with its
    // address.
    void Boot(const Json& location) {
        server = std::make_unique<ChallengeServer>(
            dir.path(), File(Json::array({ChallengeJson("play_main", T0 - 10, T0 + 90000, "",
                                                        Json::array({location}))})));
        game = BootChallenges(Data(), server->Url(), T0, "launch_progress.json");
    }

    // What the challenge list's play does: select the play, save, and load the
    // location's scene from the map (which fixes the layout version).
    bool LoadChallengeScene() {
        // LoadHOScene is given nothing but the location's id, so the challenge must be selected
        // before the load for the scene to know that it is a challenge play.
        const ChallengeLocation location = FirstLocation(Type::MAIN);
        Challenges().EnableChallenge(location, Type::MAIN);
        GameManager::PlayerManager->SaveData();
        const std::string& id = location.HoChallengeLocation.Id;
        GameManager::LocationId = id;
        GameManager::SectorId =
            GameManager::ContentManager->GetSectorForLocation(GameManager::MapId, id)->id;
        GameManager::MapController->LoadHOScene(id);
        // The scene comes up over several steps. The null checks cover the time before its objects
        // exist, and the start screen must be active before a test can tap it.
        return startup_test::Until(
            *game,
            [] {
                return Logic() != nullptr && hoplay::StartScreen() != nullptr &&
                       hoplay::StartScreen()->gameObject()->activeInHierarchy();
            },
            4000, "the challenge scene");
    }

    // How many times the event was logged with that challenge parameter: by
    // the analytics service, and by the others (the gateway's own services).
    std::pair<int, int> Logged(const std::string& event, const std::string& challengeParam) const {
        std::pair<int, int> n{0, 0};
        for (const shoptest::Logged& l : shoptest::AnalyticsLog(Data())) {
            // An event without the parameter counts as an empty string here, so it cannot match
            // the non-empty values the tests ask for.
            if (l.event == event && l.params.value("challenge_id", "") == challengeParam) {
                (l.service == "engine_analytics" ? n.first : n.second) += 1;
            }
        }
        return n;
    }
    // The analytics service must have exactly one entry, so a double report fails. The other
    // services are counted together, which is why more than one entry is accepted there.
    void ExpectLoggedOnceByEach(const std::string& event, const std::string& param) const {
        const auto [analytics, others] = Logged(event, param);
        EXPECT_EQ(analytics, 1) << event;
        EXPECT_GE(others, 1) << event << ": the gateway reports it too";
    }

    // Members are destroyed in reverse order, so the directory outlives the server and the game
    // that work in it.
    testsupport::TempDir dir;
    std::unique_ptr<ChallengeServer> server;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(ChallengePlayTest, APlayFollowsTheChallengesRulesAndScoresForItAlone) {
    // Type 1 is IMAGES, the time limit is 90 and the version is fixed at 3. The checks below read
    // each of these back from the scene.
    Boot(HoLocation("lucys_trunk", Json::array({1}), 90, false, 3));
    ASSERT_TRUE(LoadChallengeScene());
    EXPECT_EQ(Logic()->CurrentHoType(), HoType::Type::IMAGES);
    EXPECT_EQ(GameManager::SceneVersion, 3) << "the challenge fixes its version";
    const HOLocation& ho = Logic()->CurrentLocation()->hoLocation;
    EXPECT_EQ(Logic()->itemCount, HOSceneLogic::GetItemCount(4, ho.itemCountMin, ho.itemCountMax))
        << "items of the challenge's level, version + 1";
    EXPECT_TRUE(Logic()->specialItemsList.empty()) << "no special object in a challenge";

    // Subscribed before the play starts, so a completion event at any point of it would be
    // counted.
    int played = 0;
    auto playedSub =
        GameManager::EventManager->OnHOPlayed.Subscribe([&](const std::string&) { ++played; });
    ASSERT_TRUE(hoplay::TapStartScreen(*game));
    HoTimer* timer = Logic()->_hoTimer.Get();
    EXPECT_EQ(timer->_canvasGroup->alpha, 1.0f) << "the countdown shows";
    // The tolerance leaves room for the time that has already run since the tap.
    EXPECT_NEAR(timer->GetRemainingTime(), 90.0f, 1.5f);
    ASSERT_TRUE(hoplay::FindAll(*game, 0.3));
    // The results are not there at once after the last find, so the game runs on until the summary
    // exists.
    ASSERT_TRUE(game->RunUntil([] { return Ui() && Ui()->LastChallengeSummary().has_value(); }, 600,
                               "the challenge's results"));

    const auto summary = *Ui()->LastChallengeSummary();
    const int32_t score = Logic()->score;
    EXPECT_GT(score, 0);
    EXPECT_EQ(summary.challengeType, 0);
    EXPECT_EQ(summary.currentScore, score);
    // The challenge had no score before this play, so the old total is 0 and the new total equals
    // the score just made.
    EXPECT_EQ(summary.oldScore, 0);
    EXPECT_EQ(summary.newScore, score);
    EXPECT_FALSE(Ui()->LastSummary().has_value()) << "no ordinary summary";
    EXPECT_EQ(played, 0) << "no completion events";
    EXPECT_EQ(GameManager::ComboMultiplier, 0);
    // Read back from the saved game rather than from memory, which shows that the result was
    // stored. The record found below points into this object.
    const SaveData saved = shoptest::SavedGame(Data());
    const ChallengeData* record = Record(saved.challengeSaveData.value(), "play_main");
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->Locations.size(), 1u);
    EXPECT_EQ(record->Locations[0].Score, score);
    EXPECT_EQ(hoplay::SavedLocation(saved, "lucys_trunk")->score, -1) << "its own best untouched";
    ExpectLoggedOnceByEach("challenge_location_played", "play_main_lucys_trunk");
    // The thresholds must be those the location was served with. A score of 950 reaches 100, 400
    // and 900, so the event would carry play_main_3. A score under 100 earns no star and stops the
    // test at the next line.
    const int32_t stars = ChallengeManager::StarsOf(score, {100, 400, 900, 1200, 1500});
    ASSERT_GT(stars, 0);
    ExpectLoggedOnceByEach("challenge_stars", "play_main_" + std::to_string(stars));

    // The challenge summary, then back to the map.
    game->StepFrames(3);
    ChallengeSummaryWindow* window = Ui()->windowsCreator->ChallengeSummaryWindow();
    ASSERT_TRUE(window->gameObject()->activeInHierarchy());
    window->BackToMap();
    ASSERT_TRUE(game->RunUntil(
        [] { return GameManager::MapController && GameManager::MapController->startedUp(); }, 2000,
        "the map"));
    EXPECT_EQ(Challenges().GetPlayChallengeData(), nullptr);
}

TEST_F(ChallengePlayTest, ATimeOutReportsTheFailureWhoseWindowLeadsBackToTheMap) {
    Boot(HoLocation("lucys_trunk", Json::array({0}), 3));
    ASSERT_TRUE(LoadChallengeScene());
    EXPECT_EQ(GameManager::SceneVersion, 0) << "no stars in the challenge yet";
    ASSERT_TRUE(hoplay::TapStartScreen(*game));
    // Five seconds outlast the limit of 3 and leave time for the failure to be reported and its
    // window to open.
    game->StepSeconds(5.0);
    EXPECT_EQ(Logic()->CurrentHoState(), HOSceneLogic::HOGameState::End);
    ASSERT_TRUE(Ui()->LastFailure().has_value());
    EXPECT_EQ(*Ui()->LastFailure(), 0) << "the main challenge's failure";
    ExpectLoggedOnceByEach("challenge_location_failed", "play_main_lucys_trunk");
    FailureWindow* failure = Ui()->FailureWindow();
    ASSERT_TRUE(failure->gameObject()->activeInHierarchy());
    // No cost is passed to HoLocation here and the button shows 10. The next test passes 7 and
    // sees 7.
    EXPECT_EQ(failure->_startGameEnergyValueText->text(), "10");
    EXPECT_EQ(Challenges().GetScore("play_main", "lucys_trunk"), 0) << "nothing scored";

    // The play is cleared and OpenChallengeWindow set within this call, so both are checked before
    // the map has loaded.
    failure->BackToMap();
    EXPECT_EQ(Challenges().GetPlayChallengeData(), nullptr);
    EXPECT_EQ(GameManager::OpenChallengeWindow, 2);
    EXPECT_TRUE(game->RunUntil(
        [] { return GameManager::MapController && GameManager::MapController->startedUp(); }, 2000,
        "the map"));
}

TEST_F(ChallengePlayTest, AFailedChallengePaysItsCostAndOffersExtraEnergyOnce) {
    // The time of -1 leaves the play without a countdown, so the test ends it by hand. The version
    // is fixed at 2 and a play costs 7.
    Boot(HoLocation("lucys_trunk", Json::array({0}), -1, false, 2,
                    Json::array({100, 400, 900, 1200, 1500}), 7));
    ASSERT_TRUE(LoadChallengeScene());
    FailureWindow* failure = Ui()->FailureWindow();
    ASSERT_NE(failure, nullptr);
    PlayerManager* player = GameManager::PlayerManager.Get();
    // 8 lies between the two prices: it pays the challenge's 7, so the play button shows, but it
    // is below the location's own 10, which brings the extra energy offer.
    player->SetResource(Config::Resources::ENERGY, 8);
    // A precondition of the offer: with the counter at zero, the later check would fail for
    // another reason.
    ASSERT_GT(GameManager::EnergyManager->GetExtraEnergyCounter(), 0);
    ASSERT_TRUE(hoplay::TapStartScreen(*game));
    // What a timed challenge's countdown does when it runs out.
    Logic()->OnTimeFinish();
    game->StepFrames(2);
    ASSERT_TRUE(failure->gameObject()->activeInHierarchy());
    EXPECT_TRUE(failure->_startGameButton->gameObject()->activeSelf());
    EXPECT_EQ(failure->_startGameEnergyValueText->text(), "7");
    EXPECT_FALSE(failure->_watchAdButton->gameObject()->activeSelf());
    // The offer comes with a delay: the flag is still unset after two frames and set once another
    // 0.6 seconds have passed.
    EXPECT_FALSE(failure->_showExtraEnergyWindowOneTime);
    game->StepSeconds(0.6);
    EXPECT_TRUE(failure->_showExtraEnergyWindowOneTime) << "8 is below the location's own 10";
    // The offer opens over the failure window; Back closes it first.
    game->PressBack();
    game->StepFrames(2);
    // Back only pops it; shown again, it makes no second offer.
    game->PressBack();
    game->StepFrames(2);
    EXPECT_FALSE(failure->gameObject()->activeInHierarchy());
    EXPECT_FALSE(GameManager::DisableBackButton) << "a popped failure window does not leave";
    Ui()->ShowFailureWindow(FailureWindow::MAIN);
    game->StepSeconds(0.6);
    // Pays the challenge's cost, 8 - 7 = 1, and loads the scene again. The failure pointer belongs
    // to the scene being left and is not used after this.
    failure->PlayAgain();
    EXPECT_EQ(player->GetResource(Config::Resources::ENERGY), 1);
    EXPECT_EQ(GameManager::SceneVersion, 2) << "the challenge's fixed version";
    // Right after PlayAgain, Logic may still be the old scene's, so the wait also asks for a
    // started builder and for the back button to be enabled again.
    ASSERT_TRUE(game->RunUntil(
        [] {
            return Logic() != nullptr && hotest::Builder() != nullptr &&
                   hotest::Builder()->started() && !GameManager::DisableBackButton;
        },
        1200, "scene 3 again"));
    ASSERT_NE(Challenges().GetPlayChallengeData(), nullptr) << "played as the same challenge";
    EXPECT_TRUE(Logic()->IsChallengePlay());

    // Quitting from the pause window ends the challenge play.
    GameManager::OpenChallengeWindow = 0;
    // OpenChallengeWindow was set to 0 just before, so the 2 found below can come only from
    // quitting.
    Ui()->ShowPauseWindow();
    Ui()->PauseWindow()->Quit();
    EXPECT_EQ(Challenges().GetPlayChallengeData(), nullptr);
    EXPECT_EQ(GameManager::OpenChallengeWindow, 2);
}

}  // namespace
}  // namespace game
