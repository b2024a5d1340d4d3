/*
 * Boots the game from a saved map state, opens a puzzle there and renders its stages through a
 * software renderer, checking that each picture holds more than 100 sampled colours. The fixture
 * runs the game at the size given by the test parameter; its save step builds a renderer for one
 * picture and drops it again. The first test closes the puzzle by a direct finalize call, while
 * the second joins the jigsaw pieces one after another until the game reports a win. Location and
 * sector are passed through GameManager's statics, which have to be set before the map loads the
 * puzzle.
 */
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Png.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "game/content/ContentManager.h"
#include "game/content/records/SectorRecords.h"
#include "game/minigames/jigsaw/PuzzleGameController.h"
#include "game/minigames/puzzles/PuzzleSession.h"
#include "game/minigames/puzzles/PuzzlesController.h"
#include "tests/game/map/MapHarness.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

// A puzzle drawn for real at two screen sizes: the board with its countdown,
// the pause window and the summary (also written into $LANTERNHALL_SHOT_DIR
// when it is set, to look at them).
namespace game::puzzletest {
namespace {

using namespace maptest;

// The size applies twice, to the booted game and to the renderer that takes the picture, so the
// two agree.
struct Shot {
    const char* location;
    int width;
    int height;
};

class PuzzleScreenshotTest : public ::testing::TestWithParam<Shot> {
protected:
    void SetUp() override {
        ResetStatics();
        PlaceSave(data_.path(), "puzzle_swap.json");
        testsupport::TestGame::Options o;
        o.boot = true;
        o.contentUrl = LANTERNHALL_DEFAULT_CONTENT_URL;
        o.dataDir = data_.path();
        o.width = GetParam().width;
        o.height = GetParam().height;
        game_ = std::make_unique<testsupport::TestGame>(o);
        ASSERT_TRUE(RunToMap(*game_));
    }
    // The renderer was built on the game's engine, so it goes first; the statics are reset once
    // the game is gone.
    void TearDown() override {
        renderer_.reset();
        game_.reset();
        ResetStatics();
    }

    // Drawn only for the shot, and gone before the scene changes: the canvases
    // re-register with it and then with the game's own renderer again.
    void Save(const std::string& name) {
        std::string error;
        auto backend = engine::RenderBackend::Create("software", GetParam().width,
                                                     GetParam().height, "shots", &error);
        ASSERT_TRUE(backend) << error;
        renderer_ = std::make_unique<engine::Renderer>(game_->engine(), std::move(backend));
        for (engine::Canvas* canvas : engine::GameObject::FindObjectsOfType<engine::Canvas>()) {
            canvas->SetEnabled(false);
            canvas->SetEnabled(true);
        }
        game_->StepFrames(3);
        const auto image = testsupport::SaveScreenshot(*renderer_, data_.path(), name,
                                                       GetParam().width, GetParam().height);
        ASSERT_TRUE(image.has_value());
        renderer_.reset();
        std::set<uint32_t> colours;
        // Looks at every 97th pixel, four bytes each, and leaves out the fourth byte. At 1280
        // wide, 97 does not divide the row (1280 = 13 * 97 + 19), so the samples drift across the
        // columns from row to row instead of hitting the same ones.
        for (size_t i = 0; i + 3 < image->pixels.size(); i += 4 * 97) {
            colours.insert(static_cast<uint32_t>(image->pixels[i]) << 16 |
                           static_cast<uint32_t>(image->pixels[i + 1]) << 8 | image->pixels[i + 2]);
        }
        EXPECT_GT(colours.size(), 100u) << name << " looks blank";
    }

    testsupport::TempDir data_;
    std::unique_ptr<testsupport::TestGame> game_;
    std::unique_ptr<engine::Renderer> renderer_;
};

template <typename T>
T* Find() {
    return engine::GameObject::FindObjectOfType<T>(true);
}

TEST_P(PuzzleScreenshotTest, TheBoardThePauseWindowAndTheSummary) {
    const std::string id = GetParam().location;
    GameManager::LocationId = id;
    // The location must belong to a sector of the current map, because the result is dereferenced
    // at once.
    GameManager::SectorId =
        GameManager::ContentManager->GetSectorForLocation(GameManager::MapId, id)->id;
    Map()->LoadPuzzle(id);
    ASSERT_TRUE(Until(
        *game_,
        [] {
            auto* c = Find<Orvo::PuzzlesController>();
            return c != nullptr && !c->GetPuzzles().empty();
        },
        4000, "the board"));
    game_->StepSeconds(1.0);
    Save(id + "_play");
    Find<PuzzlePauseWindow>()->Show();
    Save(id + "_pause");
    Find<PuzzlePauseWindow>()->Hide();
    // Ends the puzzle without moving a piece, so the same steps serve the rotating puzzle and the
    // jigsaw.
    Find<Orvo::PuzzlesController>()->FinalizePuzzles();
    game_->StepSeconds(1.5);
    Save(id + "_summary");
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PuzzleScreenshotTest,
    ::testing::Values(Shot{"clock_rotate", 1280, 720}, Shot{"clock_rotate", 2560, 1440},
                      Shot{"mill_jigsaw", 1280, 720}, Shot{"mill_jigsaw", 2560, 1440}),
    [](const auto& info) {
        // The width is part of the name because each location appears twice and gtest needs unique
        // names: clock_rotate_1280 and clock_rotate_2560.
        return std::string(info.param.location) + "_" + std::to_string(info.param.width);
    });

using FreeJigsawScreenshotTest = PuzzleScreenshotTest;

// The free jigsaw with every piece joined: its pieces fade and the whole
// picture shows before the closing dialog.
TEST_P(FreeJigsawScreenshotTest, TheFinishedPicture) {
    const std::string id = GetParam().location;
    GameManager::LocationId = id;
    GameManager::SectorId =
        GameManager::ContentManager->GetSectorForLocation(GameManager::MapId, id)->id;
    Map()->LoadPuzzle(id);
    ASSERT_TRUE(Until(
        *game_,
        [] {
            auto* c = jigsaw::PuzzleGameController::Instance.Get();
            return c != nullptr && !c->containers.empty();
        },
        4000, "the board"));
    game_->StepSeconds(1.0);
    Save(id + "_play");
    auto* c = jigsaw::PuzzleGameController::Instance.Get();
    // A copy, so the loop keeps its order and length whatever matching does to the controller's
    // own list.
    const std::vector<engine::Ref<jigsaw::PuzzleContainer>> pieces = c->containers;
    jigsaw::PuzzleContainer* first = pieces.front().Get();
    for (size_t i = 1; i < pieces.size(); ++i) {
        jigsaw::PuzzleContainer* p = pieces[i].Get();
        // The first piece is the anchor: with pivots at (3, 1) and (1, 1) and the anchor at (5,
        // 0), this piece goes to (7, 0). The anchor's position is read anew each round, so later
        // pieces still fit if it has moved.
        const engine::Vec2 d = p->thisPuzzleDataSource.puzzlePivotOnPicture -
                               first->thisPuzzleDataSource.puzzlePivotOnPicture;
        const engine::Vec3 at = first->transform()->position();
        p->transform()->SetPosition({at.x + d.x, at.y + d.y, 0});
        jigsaw::PuzzleMatching::Match(*p);
        game_->StepFrames(2);
    }
    // No finalize call here: the win has to come from the joined pieces alone.
    ASSERT_TRUE(c->won());
    game_->StepSeconds(1.0);
    Save(id + "_picture");
}

INSTANTIATE_TEST_SUITE_P(Sizes, FreeJigsawScreenshotTest,
                         ::testing::Values(Shot{"old_jigsaw", 1280, 720},
                                           Shot{"old_jigsaw", 2560, 1440}),
                         [](const auto& info) {
                             return std::string(info.param.location) + "_" +
                                    std::to_string(info.param.width);
                         });

}  // namespace
}  // namespace game::puzzletest
