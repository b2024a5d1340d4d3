/*
 * Plays the attic jigsaw twice in a booted game and checks that only the first play pays. The
 * fixture boots to the map, and its helpers follow one session in order: Launch loads the puzzle
 * scene, TalkThrough clears a dialog, Solve joins the pieces and waits for the summary, and ToMap
 * waits for the return. Each helper relies on the state the one before it left. Progress is read
 * from the live controller, popup and active scene, with waits that give up after a limit.
 */
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/content/records/SectorRecords.h"
#include "game/core/EventManager.h"
#include "game/minigames/jigsaw/MinigameSummaryPopup.h"
#include "game/minigames/jigsaw/PuzzleGameController.h"
#include "game/story/dialog/DialogManager.h"
#include "game/story/dialog/DialogWindow.h"
#include "tests/game/map/MapHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::jigsaw {
namespace {

using namespace maptest;
using R = Config::Resources;

int ActiveScene() {
    return engine::Engine::Get().scenes().activeSceneIndex();
}

// The game on its map from a save with the mill's sector open; the attic
// jigsaw is launched as its row in the list launches it.
class FreeJigsawSessionTest : public ::testing::Test {
protected:
    // The ids of reported puzzle ends are collected from the start, so the test can show that none
    // arrives.
    void SetUp() override {
        game_ = BootToMap(data_.path(), "puzzle_drag.json");
        ASSERT_NE(Map(), nullptr);
        completed_ = GameManager::EventManager->OnPuzzleComplete.Subscribe(
            [this](const std::string& id) { completedIds_.push_back(id); });
    }
    // The subscription goes first because its callback holds this fixture; the statics are reset
    // once the game is gone.
    void TearDown() override {
        completed_.Reset();
        game_.reset();
        ResetStatics();
    }
    PlayerManager& Player() { return *GameManager::PlayerManager; }

    // Location and sector are set before the load, as the list's row would leave them. A failed
    // ASSERT leaves only this helper, so the test body would carry on after it.
    void Launch() {
        GameManager::LocationId = "old_jigsaw";
        const Sector* sector =
            GameManager::ContentManager->GetSectorForLocation(GameManager::MapId, "old_jigsaw");
        ASSERT_NE(sector, nullptr);
        GameManager::SectorId = sector->id;
        Map()->LoadPuzzle("old_jigsaw");
        // The active scene alone is not enough: Solve needs the pieces, so the wait also asks for
        // a controller with a filled container list.
        ASSERT_TRUE(Until(
            *game_,
            [] {
                PuzzleGameController* c = PuzzleGameController::Instance.Get();
                return ActiveScene() == Config::PUZZLE_SCENE && c != nullptr &&
                       !c->containers.empty();
            },
            4000, "the jigsaw"));
        game_->StepFrames(3);
    }
    // Lines of the dialog shown now, advanced as taps advance them.
    void TalkThrough() {
        // At most eight lines are advanced, so a dialog that never closes fails below instead of
        // hanging. With no dialog showing, nothing happens and the check passes, which lets a
        // second play call this too.
        for (int i = 0; i < 8 && Talking(); ++i) {
            GameManager::DialogManager->NextDialog();
            game_->StepFrames(2);
        }
        ASSERT_FALSE(Talking());
    }
    static bool Talking() {
        PuzzleGameController* c = PuzzleGameController::Instance.Get();
        return c != nullptr && c->dialogWindow &&
               c->dialogWindow->gameObject()->activeInHierarchy();
    }
    // Every piece laid where it fits against the first; each snaps on its drop.
    void Solve() {
        PuzzleGameController* c = PuzzleGameController::Instance.Get();
        // A copy, because a joined piece leaves the controller's list; walking the live list would
        // skip pieces.
        const std::vector<engine::Ref<PuzzleContainer>> pieces = c->containers;
        ASSERT_GE(pieces.size(), 2u);
        PuzzleContainer* first = pieces.front().Get();
        for (size_t i = 1; i < pieces.size(); ++i) {
            PuzzleContainer* p = pieces[i].Get();
            // The distance between two pivots in the picture is also the distance between the
            // pieces when they fit.
            const engine::Vec2 d = p->thisPuzzleDataSource.puzzlePivotOnPicture -
                                   first->thisPuzzleDataSource.puzzlePivotOnPicture;
            const engine::Vec3 at = first->transform()->position();
            // Dropped about 22 units off (20 across, 10 down), so the match has to do the
            // snapping.
            p->transform()->SetPosition({at.x + d.x + 20, at.y + d.y - 10, 0});
            EXPECT_TRUE(PuzzleMatching::Match(*p)) << i;
            game_->StepFrames(2);
        }
        ASSERT_TRUE(c->won());
        // The closing dialog, on a first play only, then the summary.
        ASSERT_TRUE(Until(
            *game_, [] { return Talking() || Shown(); }, 400, "the closing dialog"));
        TalkThrough();
        ASSERT_TRUE(Until(
            *game_, [] { return Shown(); }, 200, "the summary"));
    }
    // Finding the popup is not enough; it must also be active in the hierarchy.
    static bool Shown() { return Popup() != nullptr && Popup()->gameObject()->activeInHierarchy(); }
    static MinigameSummaryPopup* Popup() {
        return engine::GameObject::FindObjectOfType<MinigameSummaryPopup>(true);
    }
    // Needs an existing popup, so call it after Solve has seen the summary.
    std::string ButtonTitle() const {
        return Popup()->buttonTitleText ? Popup()->buttonTitleText->text() : "";
    }
    void ToMap() {
        ASSERT_TRUE(Until(
            *game_, [] { return ActiveScene() == Config::MAP_SCENE_ID && Map() != nullptr; }, 4000,
            "the map"));
    }

    // Declared before the game so that it is destroyed after it, and the directory outlives its
    // user.
    testsupport::TempDir data_;
    std::unique_ptr<testsupport::TestGame> game_;
    engine::Subscription completed_;
    std::vector<std::string> completedIds_;
};

TEST_F(FreeJigsawSessionTest, AFirstPlayPaysOnceAndASecondPlaySaysOkAndPaysNothing) {
    const int energy = Player().GetResource(R::ENERGY);
    Launch();
    ASSERT_TRUE(Talking()) << "the opening dialog";
    TalkThrough();
    Solve();
    EXPECT_EQ(ButtonTitle(), "Claim");
    Popup()->Claim();
    Popup()->Claim();  // a second press starts nothing more
    // Read after both presses: from 50 energy, one payment gives 60 and a second would give 70.
    EXPECT_EQ(Player().GetResource(R::ENERGY), energy + 10);
    EXPECT_TRUE(Player().IsMiniGamePlayed("old_jigsaw"));
    ToMap();
    EXPECT_TRUE(completedIds_.empty()) << "the free jigsaw does not report a puzzle's end";

    // No opening dialog is asserted this time; TalkThrough accepts either case.
    Launch();
    TalkThrough();
    Solve();
    EXPECT_EQ(ButtonTitle(), "OK");
    Popup()->Claim();
    ToMap();
    // Still measured from the energy before the first play, so the total over both plays is one
    // reward.
    EXPECT_EQ(Player().GetResource(R::ENERGY), energy + 10);
    EXPECT_TRUE(PuzzleMatching::matchingLists.empty()) << "the stores end with their scene";
}

}  // namespace
}  // namespace game::jigsaw
