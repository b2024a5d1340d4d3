/*
 * Plays puzzle sessions from the booted map through to the return to it, and checks what they pay,
 * what they mark as played and how pause, countdown and replay behave. A typical test launches a
 * location, waits for the countdown, solves the board, claims on the summary and waits for the
 * map, while a subscription collects the ids of completed puzzles. Tests steer a session through
 * shared state: GameManager's statics, the loaded content records, the player's resources and the
 * static ad counter. Records and played marks that shape a launch are changed before it.
 */
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/content/ContentManager.h"
#include "game/content/records/SectorRecords.h"
#include "game/core/EventManager.h"
#include "game/map/changing/ChangingSlot.h"
#include "game/minigames/puzzles/DragPuzzlesController.h"
#include "game/minigames/puzzles/LoadPuzzleContent.h"
#include "game/minigames/puzzles/Puzzle.h"
#include "game/minigames/puzzles/PuzzleSession.h"
#include "game/minigames/puzzles/PuzzlesController.h"
#include "game/tools/DebugController.h"
#include "game/tools/DebugLoad.h"
#include "game/ui/UIController.h"
#include "game/ui/components/SliderDrag.h"
#include "tests/game/map/LaunchHarness.h"
#include "tests/game/map/MapHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::puzzletest {
namespace {

using namespace maptest;
using Cutscene::PuzzleController;
using Cutscene::PuzzlesSummary;
using Cutscene::PuzzlesTimer;
using launchtest::TapUi;
using R = Config::Resources;

int ActiveScene() {
    return engine::Engine::Get().scenes().activeSceneIndex();
}

// Gives null while no such component exists, which lets the waits poll for it before the scene is
// up.
template <typename T>
T* FindInSession() {
    return engine::GameObject::FindObjectOfType<T>(true);
}

// A missing object, an inactive one and one under an inactive parent all count as not shown, so a
// false result does not prove that the object exists.
bool Shown(const char* name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    return go != nullptr && go->activeInHierarchy();
}

// The game booted to its map from a save with the puzzles' sectors open; a
// puzzle is launched the way the paid slot launches it.
class PuzzleSessionTest : public ::testing::Test {
protected:
    // The subscription comes after the boot because it goes through the running game's event
    // manager. The ad counter is static and would otherwise carry replays from one test into the
    // next.
    void SetUp() override {
        game_ = BootToMap(data_.path(), "puzzle_swap.json");
        ASSERT_NE(Map(), nullptr);
        completed_ = GameManager::EventManager->OnPuzzleComplete.Subscribe(
            [this](const std::string& id) { completedIds_.push_back(id); });
        ChangingSlot::PuzzleAdsCounter.clear();
    }
    // The callback captures the fixture and hangs on the game's event manager, so it is released
    // before the game; the statics are reset last.
    void TearDown() override {
        completed_.Reset();
        game_.reset();
        ChangingSlot::PuzzleAdsCounter.clear();
        ResetStatics();
    }

    // Hands out the loaded records themselves, not a copy, so a test can change a puzzle's limits
    // or prices for its own run.
    MapDatabase& Content() { return *GameManager::ContentManager->maps.at(GameManager::MapId); }
    MiniGameLocation& Record(const std::string& id) {
        for (Sector& sector : Content().sectors) {
            for (Location& location : sector.locations) {
                if (location.id == id) {
                    return location.miniGameLocation;
                }
            }
        }
        // A reference has to be returned even for an unknown id, so the test is marked as failed
        // and the first location's record stands in.
        ADD_FAILURE() << "no location " << id;
        return Content().sectors.front().locations.front().miniGameLocation;
    }
    PlayerManager& Player() { return *GameManager::PlayerManager; }

    // Sets the location and its sector together, as a launch needs both. An id outside the current
    // map's sectors fails here, with the location already changed.
    void SetIds(const std::string& id) {
        GameManager::LocationId = id;
        const Sector* sector =
            GameManager::ContentManager->GetSectorForLocation(GameManager::MapId, id);
        ASSERT_NE(sector, nullptr);
        GameManager::SectorId = sector->id;
    }

    // Launches through the map and waits for the running session.
    void Launch(const std::string& id) {
        SetIds(id);
        Map()->LoadPuzzle(id);
        // Waits for the controller as well as the scene index, because the active index alone does
        // not show that the session's objects can be found.
        ASSERT_TRUE(Until(
            *game_,
            [] { return ActiveScene() == Config::PUZZLE_SCENE && FindInSession<PuzzleController>(); }, 4000,
            "the puzzle scene"));
        game_->StepFrames(3);
    }

    void PressBack() {
        game_->PressBack();
        game_->StepFrames(2);
    }

    // Skips the dialog by its confirm button, line by line.
    void ConfirmDialog() {
        // The button is looked up again for each line, and the loop ends as soon as the panel is
        // gone. Six taps are the limit, so a dialog that will not close fails the check below
        // instead of looping on. With no dialog at all this passes without a tap.
        for (int i = 0; i < 6 && Shown("DialogPanel"); ++i) {
            auto* confirm = engine::GameObject::Find("ConfirmButton");
            ASSERT_NE(confirm, nullptr);
            TapUi(*game_, confirm->GetComponent<engine::Button>());
            game_->StepSeconds(0.4);
        }
        ASSERT_FALSE(Shown("DialogPanel"));
    }

    // Waits for the board; the puzzle is then finished as its verify does.
    void Solve() {
        // The piece list must be filled before finalizing. The same wait serves a first board and
        // one that is played again.
        ASSERT_TRUE(Until(
            *game_,
            [] {
                auto* c = FindInSession<Orvo::PuzzlesController>();
                return c != nullptr && !c->GetPuzzles().empty();
            },
            600, "the pieces"));
        FindInSession<Orvo::PuzzlesController>()->FinalizePuzzles();
        ASSERT_TRUE(Until(
            *game_, [] { return Shown("Summary"); }, 300, "the summary"));
    }

    void ToMap() {
        ASSERT_TRUE(Until(
            *game_, [] { return ActiveScene() == Config::MAP_SCENE_ID && Map() != nullptr; }, 4000,
            "the map"));
    }

    testsupport::TempDir data_;
    std::unique_ptr<testsupport::TestGame> game_;
    engine::Subscription completed_;
    std::vector<std::string> completedIds_;
};

TEST_F(PuzzleSessionTest, TheLoaderWaitsForItsOwnBundleAndLoadsTheSceneOnce) {
    SetIds("fair_swap");
    LoadPuzzleContent* loader = LoadPuzzleContent::OfMap();
    ASSERT_NE(loader, nullptr);
    // Counts loads of the puzzle scene; any other scene that loads adds nothing.
    int scene5 = 0;
    auto loads = engine::Engine::Get().scenes().sceneLoaded.Subscribe(
        [&](int index, auto) { scene5 += index == Config::PUZZLE_SCENE ? 1 : 0; });
    // Another location's bundle (a story's, say) finishing does not start the puzzle.
    loader->puzzleId = "fair_swap";
    loader->DownloadResource("fair_swap");
    // The loader is waiting for fair_swap, so a finished night_watch must leave it listening.
    GameManager::EventManager->OnAssetBundleDownloadCompleted.Dispatch("night_watch",
                                                                       Config::CUTSCENE_SCENE_ID);
    game_->StepFrames(2);
    EXPECT_TRUE(loader->listening());
    // A failed try, then the map's retry: one listener, one scene load.
    GameManager::EventManager->OnAssetBundleDownloadError.Dispatch("fair_swap");
    loader->DownloadResource("fair_swap");
    ASSERT_TRUE(Until(
        *game_, [] { return ActiveScene() == Config::PUZZLE_SCENE; }, 4000, "the puzzle scene"));
    // The extra second gives a second, unwanted load time to show up in the count.
    game_->StepSeconds(1.0);
    EXPECT_EQ(scene5, 1);
}

TEST_F(PuzzleSessionTest, AFirstPlayShowsTheDialogPausesOnBackAndPaysTheRewardRowOnClaim) {
    // Read before the launch, so the exact +10 at the end also shows that launching through the
    // map charged no energy.
    const int energy = Player().GetResource(R::ENERGY);
    Launch("fair_swap");
    EXPECT_EQ(Starts("puzzle_music"), 1);
    ASSERT_TRUE(Shown("DialogPanel"));
    PressBack();
    EXPECT_FALSE(Shown("Pause")) << "Back does nothing over the dialog";
    ConfirmDialog();

    ASSERT_TRUE(Until(
        *game_, [] { return Shown("Timer"); }, 300, "the countdown"));
    auto* timer = FindInSession<PuzzlesTimer>();
    PressBack();
    EXPECT_TRUE(Shown("Pause"));
    // Two seconds of game time must leave this value as it is; after the second Back, one more
    // second must lower it.
    const float paused = timer->currentTime();
    game_->StepSeconds(2.0);
    EXPECT_FLOAT_EQ(timer->currentTime(), paused) << "the countdown stands while paused";
    PressBack();
    EXPECT_FALSE(Shown("Pause"));
    game_->StepSeconds(1.0);
    EXPECT_LT(timer->currentTime(), paused);

    // Even with the time run out, a first play pays the row's value.
    timer->SetCurrentTime(0.0f);
    // The countdown stands at zero here, yet the summary must still offer the full +10.
    Solve();
    PressBack();
    EXPECT_FALSE(Shown("Pause")) << "Back does nothing over the summary";
    auto* summary = FindInSession<PuzzlesSummary>();
    EXPECT_EQ(summary->reward.resource, R::ENERGY);
    EXPECT_EQ(engine::GameObject::Find("Summary")
                  ->transform()
                  ->Find("Frame/Reward/Value")
                  ->gameObject()
                  ->GetComponent<engine::Text>()
                  ->text(),
              "+10");
    summary->Claim();
    summary->Claim();  // pressed again while the icons fly: ignored
    // The energy is there as soon as the claim is made, without waiting for the icons, and only
    // once for the two calls.
    EXPECT_EQ(Player().GetResource(R::ENERGY), energy + 10);
    EXPECT_TRUE(Player().IsMiniGamePlayed("fair_swap"));
    // The completion event is not sent by the claim itself; it arrives on the way back to the map,
    // once.
    EXPECT_TRUE(completedIds_.empty());
    ToMap();
    EXPECT_EQ(completedIds_, std::vector<std::string>{"fair_swap"});
}

TEST_F(PuzzleSessionTest, QuitFromPausePaysNothingAndLeavesThePuzzleUnplayed) {
    const int energy = Player().GetResource(R::ENERGY);
    Launch("clock_rotate");
    ASSERT_TRUE(Until(
        *game_, [] { return Shown("Timer"); }, 300, "the countdown"));
    PressBack();
    ASSERT_TRUE(Shown("Pause"));
    FindInSession<PuzzlePauseWindow>()->Quit();
    EXPECT_TRUE(GameManager::OpenChangingWindowOnLastSector);
    ToMap();
    // Completion is reported for a quit as well, so a listener cannot take the event to mean
    // solved: the energy is unchanged and the puzzle stays unplayed.
    EXPECT_EQ(completedIds_, std::vector<std::string>{"clock_rotate"});
    EXPECT_EQ(Player().GetResource(R::ENERGY), energy);
    EXPECT_FALSE(Player().IsMiniGamePlayed("clock_rotate"));
}

TEST_F(PuzzleSessionTest, AReplayTakesTheVariantSkipsTheDialogAndPaysTheCountdownsScore) {
    // Marked before the launch, which is when the replay variant is chosen and the dialog left
    // out.
    Player().AddPlayedMiniGame("fair_swap");
    const int energy = Player().GetResource(R::ENERGY);
    Launch("fair_swap");
    EXPECT_EQ(engine::GameObject::Find("fair_swap_again"), nullptr) << "the root keeps its name";
    EXPECT_EQ(engine::GameObject::Find("DialogPanel"), nullptr);
    ASSERT_TRUE(Until(
        *game_, [] { return Shown("Timer"); }, 300, "the countdown"));
    auto* timer = FindInSession<PuzzlesTimer>();
    // fair_swap: 90 s in 4 steps up to 20 energy; 30 s left is the second step.
    timer->SetCurrentTime(30.0f);
    // A step lasts 90 / 4 = 22.5 s, so 30 s left falls in the second one and pays 20 * 2 / 4 = 10.
    // That leaves 7.5 s of room before the step would change while the board is being finished.
    Solve();
    FindInSession<PuzzlesSummary>()->Claim();
    EXPECT_EQ(Player().GetResource(R::ENERGY), energy + 10);
    ToMap();
}

TEST_F(PuzzleSessionTest, PlayAgainRerunsThePuzzleWithAFreshCountdown) {
    // No ad service here: the replay is free.
    Launch("clock_rotate");
    ASSERT_TRUE(Until(
        *game_, [] { return Shown("Timer"); }, 300, "the countdown"));
    auto* timer = FindInSession<PuzzlesTimer>();
    // A low value, so a countdown that merely ran on could not end up near its maximum after the
    // replay starts.
    timer->SetCurrentTime(10.0f);
    Solve();
    // The summary and the timer are fetched once and used again after the replay, which runs in
    // the same scene with the same objects.
    auto* summary = FindInSession<PuzzlesSummary>();
    summary->DebugAdUnavailable();
    ASSERT_TRUE(Until(
        *game_, [] { return Shown("Timer"); }, 300, "the countdown again"));
    EXPECT_FALSE(Shown("Summary"));
    EXPECT_NEAR(timer->currentTime(), timer->maxTime(), 1.0f);
    // Solving alone does not mark the puzzle as played; the first round was never claimed.
    EXPECT_FALSE(Player().IsMiniGamePlayed("clock_rotate"));
    Solve();
    summary->Claim();
    ToMap();
    EXPECT_EQ(completedIds_, std::vector<std::string>{"clock_rotate"});
}

TEST_F(PuzzleSessionTest, TheScoreFollowsTheStepsAndLabelsReadLowestFirst) {
    // The record is changed before the launch so that the session is built from these numbers: 60
    // s in 4 steps gives 15 s a step.
    MiniGameLocation& record = Record("clock_rotate");
    record.maxTime = 60;
    record.thresholds = 4;
    record.maxEnergy = 10;
    Launch("clock_rotate");
    ASSERT_TRUE(Until(
        *game_, [] { return Shown("Timer"); }, 300, "the countdown"));
    auto* timer = FindInSession<PuzzlesTimer>();
    std::vector<std::string> labels;
    for (int i = 0; i < 4; ++i) {
        labels.push_back(engine::GameObject::Find("Step" + std::to_string(i))
                             ->GetComponent<engine::Text>()
                             ->text());
    }
    // The shares of 10 are 2.5, 5, 7.5 and 10. Halves go to the even neighbour, so 2.5 reads 2
    // while 7.5 reads 8.
    EXPECT_EQ(labels, (std::vector<std::string>{"2", "5", "8", "10"}));
    // Steps count from zero at the bottom: 50 / 15 is 3.3, so step 3 and the full 10; 20 / 15 is
    // 1.3, so step 1 and 5; 5 / 15 is below one, so step 0 and 2.
    const struct {
        float left;
        int score;
        int step;
    } cases[] = {{50, 10, 3}, {20, 5, 1}, {5, 2, 0}};
    for (const auto& c : cases) {
        timer->SetCurrentTime(c.left);
        game_->StepFrames(1);
        EXPECT_EQ(timer->GetScore(), c.score) << c.left << " s left";
        EXPECT_EQ(timer->currentThreshold(), c.step) << c.left << " s left";
    }
    // Half a second is left and a whole one passes, so the countdown runs past its end and has to
    // stop at 00:00 rather than go below it.
    timer->SetCurrentTime(0.5f);
    game_->StepSeconds(1.0);
    EXPECT_FALSE(timer->active());
    EXPECT_EQ(engine::GameObject::Find("Time")->GetComponent<engine::Text>()->text(), "00:00");
    EXPECT_EQ(timer->GetScore(), 2) << "time out pays the bottom step on a replay";
}

TEST_F(PuzzleSessionTest, AdsCountDownTheReplayAndPremiumShortGreysTheButton) {
    AdditionalFeature& feature = Content().additionalFeature;
    feature.gameParameters.puzzleAds = 3;
    Launch("clock_rotate");
    Solve();
    auto* summary = FindInSession<PuzzlesSummary>();
    auto* label = engine::GameObject::Find("PlayAgainButton")
                      ->transform()
                      ->Find("Label")
                      ->gameObject()
                      ->GetComponent<engine::Text>();
    // Set by hand, as no ad service runs here to switch the summary to ads.
    summary->_adMode = true;
    EXPECT_EQ(label->text(), "Play again x3");
    summary->DebugAdGranted();
    // The label shows how many ads are still to watch and drops the number when one is left: x3,
    // x2, then plain.
    EXPECT_EQ(label->text(), "Play again x2");
    summary->DebugAdGranted();
    EXPECT_EQ(label->text(), "Play again");
    EXPECT_TRUE(Shown("Summary"));
    summary->DebugAdGranted();
    // The third grant reaches the limit of 3 and starts the replay; the count is kept per location
    // and still reads 3 afterwards.
    EXPECT_EQ(ChangingSlot::PuzzleAdsCounter["clock_rotate"], 3);
    ASSERT_TRUE(Until(
        *game_, [] { return Shown("Timer"); }, 300, "the replay"));

    // Premium currency: short of the price the button is grey and does nothing.
    for (MonetizationParams& p : feature.monetization.data) {
        if (p.ParamType == MonetizationParams::Type::PUZZLE) {
            p.UseAds = false;
            p.SpecialCurrencyCost = 50;
        }
    }
    Player().SetResource(R::SPECIAL_CURRENCY, 10);
    Solve();
    auto* button = engine::GameObject::Find("PlayAgainButton")->GetComponent<engine::Button>();
    EXPECT_FALSE(button->interactable());
    EXPECT_TRUE(Shown("Price"));
    // Called directly, past the grey button, so the method itself has to refuse: the summary stays
    // open and nothing is spent.
    summary->WatchAd();
    EXPECT_TRUE(Shown("Summary"));
    EXPECT_EQ(Player().GetResource(R::SPECIAL_CURRENCY), 10);
}

TEST_F(PuzzleSessionTest, FewerThanSixIconsNeverCountTheBarButStillClaim) {
    Launch("clock_rotate");
    Solve();
    auto* summary = FindInSession<PuzzlesSummary>();
    // With three icons left, the claim must still send its signal and lead back to the map, so
    // neither may depend on a sixth icon arriving.
    summary->_energyIcons.resize(3);
    int claims = 0;
    // Declared after the counter it captures by reference, so the subscription is released first
    // when the test ends.
    auto sub = summary->OnClaimInvokableObject->InvokableAction.Subscribe([&] { ++claims; });
    summary->Claim();
    game_->StepSeconds(0.2);
    EXPECT_EQ(claims, 0) << "the claim signal follows the last icon";
    ToMap();
    EXPECT_EQ(claims, 1);
}

TEST_F(PuzzleSessionTest, ASliderChangeAfterSeveralOpeningsSetsTheVolumeOnceAndPlaysComboOnce) {
    Launch("clock_rotate");
    ASSERT_TRUE(Until(
        *game_, [] { return Shown("Timer"); }, 300, "the countdown"));
    auto* pause = FindInSession<PuzzlePauseWindow>();
    // Opens and closes the window three times; a handler added on each opening would show up in
    // the counts after the fourth.
    for (int i = 0; i < 3; ++i) {
        pause->Show();
        game_->StepFrames(1);
        pause->Hide();
        game_->StepFrames(1);
    }
    pause->Show();
    // One handler per slider, however often the window opened.
    EXPECT_EQ(pause->soundFXSlider->onValueChanged.Count(), 1u);
    EXPECT_EQ(pause->musicSlider->onValueChanged.Count(), 1u);
    // Earlier starts of the sound are counted too, so the check below uses the difference.
    const int combos = Starts("combo");
    pause->soundFXSlider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(GameManager::AudioManager->GetVolume(AudioManager::SfxVolume), 0.25f);
    auto* drag = pause->soundFXSlider->gameObject()->GetComponent<SliderDrag>();
    ASSERT_NE(drag, nullptr);
    // Stands for the end of a drag. The volume change and this call together may start the sound
    // only once.
    drag->OnSliderFinish();
    game_->StepFrames(1);
    EXPECT_EQ(Starts("combo") - combos, 1);
}

TEST_F(PuzzleSessionTest, DebugLoadStartsThePuzzleTypedOnItsLabel) {
    engine::GameObject* go = engine::GameObject::Create("DebugLoad");
    auto* label = engine::GameObject::Create("Level")->AddComponent<engine::Text>();
    auto* debug = go->AddComponent<DebugLoad>();
    debug->levelId = engine::Ref<engine::Text>(label);
    label->SetText("fair_swap");
    // Debug mode is a static switch, so it is on just for the click and does not stay on for later
    // tests.
    DebugController::SetEnabled(true);
    debug->OnClickLoad();
    DebugController::SetEnabled(false);
    EXPECT_EQ(GameManager::LocationId, "fair_swap");
    // The sector was not typed anywhere: the load has to find it from the location.
    EXPECT_EQ(GameManager::SectorId, "sector_31");
    ASSERT_TRUE(Until(
        *game_, [] { return ActiveScene() == Config::PUZZLE_SCENE && FindInSession<PuzzleController>(); },
        4000, "the puzzle scene"));
}

// The garden jigsaw lies scattered and turned: each piece is picked up,
// tapped upright and let go on its place, as a player would; the touch
// service is on again for the summary's buttons.
TEST_F(PuzzleSessionTest, TheScatteredGardenJigsawIsTurnedUprightAndLaidInPlace) {
    const int energy = Player().GetResource(R::ENERGY);
    Launch("mill_jigsaw_free");
    auto* drag = FindInSession<Orvo::DragPuzzlesController>();
    ASSERT_NE(drag, nullptr);
    // Pieces may still be moving after they appear, so the test waits for the animation too before
    // it reads their places and rotation.
    ASSERT_TRUE(Until(
        *game_, [drag] { return !drag->GetPuzzles().empty() && drag->IsAnimationComplete(); }, 300,
        "the pieces"));
    int turned = 0;
    for (const engine::Ref<Orvo::Puzzle>& ref : drag->GetPuzzles()) {
        Orvo::Puzzle* p = ref.Get();
        ASSERT_NE(p, nullptr);
        // A piece that the mixer left in its place needs no move and is passed over.
        if (!drag->IsInDestination(*p)) {
            drag->AssemblyGroup(*p);
            // Taps until the piece stands upright, four times at most, and lets each turn finish
            // before the rotation is read again.
            for (int taps = 0; taps < 4 && drag->GetRotation(*p) != 0; ++taps) {
                drag->OnPuzzleTap(*p);
                ++turned;
                ASSERT_TRUE(Until(
                    *game_, [drag] { return drag->IsAnimationComplete(); }, 120, "the turn"));
            }
            // Let go 10 units off on both axes, with its depth kept, so the release itself has to
            // bring the piece home.
            const engine::Vec3 at = p->Destination();
            p->transform()->SetPosition({at.x + 10, at.y - 10, p->transform()->position().z});
            drag->OnPuzzleDeselect(*p);
        }
        // The next piece is picked up only when the last release is over.
        ASSERT_TRUE(Until(
            *game_, [drag] { return !drag->Releasing(); }, 120, "the release"));
    }
    EXPECT_GT(turned, 0) << "the mixer turns pieces";
    // Nothing calls finalize in this test, so the summary appears only if the laid pieces complete
    // the puzzle.
    ASSERT_TRUE(Until(
        *game_, [] { return Shown("Summary"); }, 300, "the summary"));
    EXPECT_TRUE(engine::Gestures::Get().enabled());
    FindInSession<PuzzlesSummary>()->Claim();
    EXPECT_EQ(Player().GetResource(R::ENERGY), energy + 12);
    ToMap();
}

}  // namespace
}  // namespace game::puzzletest
