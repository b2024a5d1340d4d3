/*
 * Plays a challenge from the list into its scene, then opens the summary window there with chosen
 * scores and checks its stars and its exits. A local server supplies a challenge file with one
 * running main challenge, and the game is stepped by hand, so each check falls at a known point of
 * the animation. The scores are handed straight to the window instead of being earned in play. The
 * window belongs to the scene's own UI, so PlayFromTheList must succeed before Summary() is used,
 * and the map's challenge window can be looked at only once ToTheMap has returned true.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/hidden_object/HOWindowsCreator.h"
#include "game/map/MapController.h"
#include "game/progression/challenges/ui/ChallengeScrollView.h"
#include "game/progression/challenges/ui/ChallengeSlot.h"
#include "game/progression/challenges/ui/ChallengeSummaryStarView.h"
#include "game/progression/challenges/ui/ChallengeSummaryWindow.h"
#include "game/progression/challenges/ui/ChallengeWindow.h"
#include "game/shop/ui/EnergyWindow.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowsCreator.h"
#include "tests/game/hidden_object/HoPlayHarness.h"
#include "tests/game/progression/challenges/ChallengeWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace challengetest;
using hoplay::Ui;
using hotest::Logic;

class ChallengeSummaryTest : public ::testing::Test {
protected:
    // The game goes first, while the statics its objects reach each other through still stand;
    // only then are those cleared for the next test.
    void TearDown() override {
        game.reset();
        startup_test::ResetStatics();
    }
    std::filesystem::path Data() const { return dir.path() / "data"; }

    void Boot() {
        // The challenge began 10 seconds before T0 and ends 90000 seconds after it, so it is
        // running from the first frame and outlasts the test.
        server = std::make_unique<ChallengeServer>(
            dir.path(), File(Json::array({ChallengeJson("sum_main", T0 - 10, T0 + 90000)})));
        game = BootChallenges(Data(), server->Url(), T0, "launch_progress.json");
    }
    // The challenge list's play of its only location, as the player taps it.
    bool PlayFromTheList() {
        GameManager::UIController->ShowChallengeWindow(0);
        // Gives the window time to open and fill its list; the slot is read right after.
        game->StepSeconds(0.4);
        auto* window = dynamic_cast<ChallengeWindow*>(
            GameManager::UIController->windowsCreator->Get(WindowType::ChallengeWindow));
        ChallengeSlot* slot = window->_scrollView->GetSlot(0);
        // A missing slot is reported as false, so the caller's ASSERT stops the test instead of a
        // null pointer ending the whole run.
        if (slot == nullptr) {
            return false;
        }
        TapUi(*game, slot->_playButton.Get());
        return startup_test::Until(
            *game,
            [] {
                // Scene logic alone is not enough: the start screen must also be active before the
                // tests put the summary over it.
                return Logic() != nullptr && hoplay::StartScreen() != nullptr &&
                       hoplay::StartScreen()->gameObject()->activeInHierarchy();
            },
            4000, "the challenge scene");
    }
    static ChallengeSummaryWindow* Summary() {
        return Ui()->windowsCreator->ChallengeSummaryWindow();
    }
    // Reads the fills as they stand at the moment of the call, so a copy taken before the
    // animation can be compared with one taken after it.
    static std::vector<float> Fills() {
        std::vector<float> out;
        for (const auto& star : Summary()->_stars) {
            out.push_back(star->FillAmount());
        }
        return out;
    }
    static std::vector<bool> Panels() {
        std::vector<bool> out;
        for (const auto& star : Summary()->_stars) {
            out.push_back(star->PercentPanelShown());
        }
        return out;
    }
    bool ToTheMap() {
        // The controller exists before it has finished starting, so both are asked for.
        return game->RunUntil(
            [] { return GameManager::MapController && GameManager::MapController->startedUp(); },
            2000, "the map");
    }
    static ChallengeWindow* MapChallengeWindow() {
        return dynamic_cast<ChallengeWindow*>(
            GameManager::UIController->windowsCreator->Get(WindowType::ChallengeWindow));
    }

    // Members are destroyed in reverse order: the game, then the server it downloads from, then
    // the directory both were given.
    testsupport::TempDir dir;
    std::unique_ptr<ChallengeServer> server;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(ChallengeSummaryTest, TheStarsShowTheOldSumAndMoveOnlyTheStarsThePlayFilled) {
    Boot();
    // Set before the play so that the summary window can pick up these looks; they are checked at
    // the end, after the cases.
    Challenges().challengeGraphics = {
        {"sum_main", {0.1f, 0.2f, 0.3f, 1.0f}, [](engine::Transform* parent) {
             return engine::GameObject::Create("OwnParticle", parent);
         }}};
    ASSERT_TRUE(PlayFromTheList());
    struct Case {
        const char* name;
        // The window receives the old sum, this play's points and their total; `before` follows
        // from the first, `after` from the last.
        int32_t oldScore;
        int32_t play;
        std::vector<float> before;
        std::vector<float> after;
        std::vector<bool> panels;
        std::string percent;  // of the star whose panel shows at the end
    };
    // The first star fills at 100 points, the second at 400 and the third at 900. An old sum of
    // 250 therefore gives 1 and (250 - 100) / 300 = 0.5. Adding 200 makes 450: the second is full
    // and the third holds 50 / 500 = 0.1. Adding 50 makes 300: the second stands at 200 / 300,
    // shown as 66% because the percentage is cut, not rounded. In the last case the total of 1250
    // goes beyond 900, yet the movement ends with the third star, whose panel stays at 100%.
    const std::vector<Case> cases = {
        {"250 + 200: the second fills, then the third starts",
         250,
         200,
         {1, 0.5f, 0, 0, 0},
         {1, 1, 0.1f, 0, 0},
         {false, false, true, false, false},
         "10%"},
        {"250 + 50: only the second moves",
         250,
         50,
         {1, 0.5f, 0, 0, 0},
         {1, 2.0f / 3.0f, 0, 0, 0},
         {false, true, false, false, false},
         "66%"},
        {"1500: all full, nothing moves",
         1500,
         0,
         {1, 1, 1, 1, 1},
         {1, 1, 1, 1, 1},
         {false, false, false, false, false},
         ""},
        {"250 + 1000: the fourth keeps its empty look",
         250,
         1000,
         {1, 0.5f, 0, 0, 0},
         {1, 1, 1, 0, 0},
         {false, false, true, false, false},
         "100%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ui()->ShowChallengeSummaryWindow(0, c.play, c.oldScore, c.oldScore + c.play);
        // Read before a frame has passed: the counter starts from zero, whatever the previous case
        // left in the text.
        EXPECT_EQ(Summary()->_scoreValueText->text(), "0");
        game->StepFrames(2);
        ASSERT_TRUE(Summary()->gameObject()->activeInHierarchy());
        EXPECT_TRUE(Summary()->_subCanvas->activeSelf());
        const std::vector<float> before = Fills();
        for (size_t i = 0; i < c.before.size(); ++i) {
            EXPECT_NEAR(before[i], c.before[i], 1e-4f) << i;
        }
        // After 1.1 more seconds the counter has reached this play's points, not the total. The
        // stars get a further 2.4 seconds, after which the animation must report its end.
        game->StepSeconds(1.1);
        EXPECT_EQ(Summary()->_scoreValueText->text(), std::to_string(c.play));
        game->StepSeconds(2.4);
        EXPECT_TRUE(Summary()->AnimationEnded());
        const std::vector<float> after = Fills();
        for (size_t i = 0; i < c.after.size(); ++i) {
            EXPECT_NEAR(after[i], c.after[i], 1e-4f) << i;
        }
        // At most one panel is left showing, on the star that moved last; with nothing to move
        // there is none.
        EXPECT_EQ(Panels(), c.panels);
        for (size_t i = 0; i < c.panels.size(); ++i) {
            if (c.panels[i]) {
                EXPECT_EQ(Summary()->_stars[i]->_percentText->text(), c.percent);
            }
        }
        EXPECT_EQ(Summary()->_playAgainPriceText->text(), "10");
        EXPECT_FALSE(Summary()->_watchAdButton->gameObject()->activeSelf());
        // Takes the window off the stack so that the next case opens it anew.
        GameManager::WindowManager->RemoveWindow();
        game->StepFrames(1);
    }
    // The challenge's own looks.
    EXPECT_EQ(Summary()->_scoreValueText->color(), (engine::Color{0.1f, 0.2f, 0.3f, 1.0f}));
    EXPECT_EQ(Summary()->_stars[0]->_percentText->color(), (engine::Color{0.1f, 0.2f, 0.3f, 1.0f}));
    EXPECT_EQ(Summary()->_starParticle->name(), "OwnParticle");
}

TEST_F(ChallengeSummaryTest, ItsWaysOnReplayForEnergyOrGoBackWithOrWithoutTheChallenge) {
    Boot();
    ASSERT_TRUE(PlayFromTheList());
    const int32_t score = 300;
    // A won play's results.
    Challenges().AddScore("sum_main", "lucys_trunk", score);
    Ui()->ShowChallengeSummaryWindow(0, score, 0, score);
    game->StepFrames(2);

    // Without energy, and neither infinite nor permanent energy: the energy window.
    GameManager::PlayerManager->SetResource(Config::Resources::ENERGY, 0);
    // A replay costs 10 energy. With 0 the press must neither take anything nor begin a scene
    // change, which is why the back button has to stay enabled.
    Summary()->PlayAgain();
    game->StepFrames(2);
    EXPECT_EQ(GameManager::PlayerManager->GetResource(Config::Resources::ENERGY), 0);
    EXPECT_FALSE(GameManager::WindowManager->IsLastWindow(Summary())) << "the energy window";
    EXPECT_FALSE(GameManager::DisableBackButton);
    GameManager::WindowManager->RemoveWindow();
    game->StepFrames(2);

    // With energy: paid, the same challenge again, no download.
    GameManager::PlayerManager->SetResource(Config::Resources::ENERGY, 25);
    // 25 - 10 = 15, paid within the call itself, before a frame is stepped.
    Summary()->PlayAgain();
    EXPECT_EQ(GameManager::PlayerManager->GetResource(Config::Resources::ENERGY), 15);
    // 300 points lie past the first star's 100 and short of the second's 400, which makes one
    // star.
    EXPECT_EQ(GameManager::SceneVersion, 1) << "the challenge's stars, 1";
    // The finished round had scene logic and a builder too, so their presence proves little by
    // itself; the wait also asks that the builder has started and the back button works again.
    ASSERT_TRUE(game->RunUntil(
        [] {
            return Logic() != nullptr && hotest::Builder() != nullptr &&
                   hotest::Builder()->started() && !GameManager::DisableBackButton;
        },
        1200, "scene 3 again"));
    ASSERT_NE(Challenges().GetPlayChallengeData(), nullptr);

    // Its close goes back and reopens the challenge window.
    Ui()->ShowChallengeSummaryWindow(0, 0, score, score);
    game->StepFrames(2);
    Summary()->Close();
    // 0 asks the map to reopen the window of the main challenge. The map resets the value to 2,
    // meaning no window, once it has done so, and that is checked below.
    EXPECT_EQ(GameManager::OpenChallengeWindow, 0);
    EXPECT_EQ(Challenges().GetPlayChallengeData(), nullptr);
    ASSERT_TRUE(ToTheMap());
    game->StepSeconds(1.5);
    ASSERT_TRUE(MapChallengeWindow()->gameObject()->activeInHierarchy());
    EXPECT_EQ(ChallengeWindow::ChallengeType, ChallengeManager::ChallengeType::MAIN);
    EXPECT_EQ(GameManager::OpenChallengeWindow, 2);

    // Back to the map by its button: the map alone.
    ASSERT_TRUE(PlayFromTheList());
    Ui()->ShowChallengeSummaryWindow(0, 0, score, score);
    game->StepFrames(2);
    engine::Button* back = nullptr;
    // The button is found by its object's name among the window's children; it stays null when
    // there is none, and the assertion below guards the press.
    for (engine::Button* b : Summary()->gameObject()->GetComponentsInChildren<engine::Button>()) {
        if (b->gameObject()->name() == "BackToMapButton") {
            back = b;
        }
    }
    ASSERT_NE(back, nullptr);
    back->Press();
    // Still 2, unlike after Close(), so the map comes up without a challenge window.
    EXPECT_EQ(GameManager::OpenChallengeWindow, 2);
    ASSERT_TRUE(ToTheMap());
    game->StepSeconds(1.5);
    EXPECT_FALSE(MapChallengeWindow()->gameObject()->activeInHierarchy());
    EXPECT_FALSE(GameManager::WindowManager->HasWindows());
}

}  // namespace
}  // namespace game
