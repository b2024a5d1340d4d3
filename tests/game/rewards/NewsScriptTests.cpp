/*
 * Checks the news and video features end to end, from two sides. One test plays a script in a
 * temporary folder and then judges the run only by what it left there: screenshots, save, prefs
 * and analytics log. The other boots a game inside the test process for each screen size, opens
 * the news tab, maps the button corners to the screen and saves a picture. The in-process game
 * depends on global state, so statics are reset before it is built and again after it is
 * destroyed.
 */
#include "engine/core/GameObject.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Png.h"
#include "engine/io/Prefs.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/rewards/daily/DailyWindow.h"
#include "game/rewards/news/DailyNewsManager.h"
#include "game/rewards/news/NewsSlots.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowsCreator.h"
#include "tests/game/map/LaunchHarness.h"
#include "tests/game/shop/ShopBoot.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The news and the videos as the game's binary plays them, and the news tab
// drawn with the sample's pictures.
namespace game {
namespace {

using namespace shoptest;
using R = Config::Resources;

// Returns the first match, or nullptr when there is none, so callers assert before reading params.
// The pointer refers into the caller's vector: keep that vector in a variable, since a temporary
// would be gone by the time the result is used.
const Logged* FindLogged(const std::vector<Logged>& log, const std::string& service,
                         const std::string& event) {
    for (const Logged& l : log) {
        if (l.service == service && l.event == event) {
            return &l;
        }
    }
    return nullptr;
}

TEST(NewsScriptTest, AFreshGameCollectsANewsItemAndWatchesTheFirstVideo) {
    startup_test::ResetStatics();
    testsupport::TempDir dir;
    const testsupport::ScriptRun run = testsupport::PlayScript(dir.path(), "news_and_video.txt",
                                                               {"news_tab.png", "video_tab.png"});
    // Stops here on failure, because everything below reads files that the run should have left.
    ASSERT_EQ(run.exitCode, 0);
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    // Both balances are compared with the starting constants plus one reward, so a reward paid
    // twice would fail as surely as one not paid.
    const SaveData saved = SavedGame(run.dataDir);
    // The news item's 5 crystals, the video's 50 coins.
    EXPECT_EQ(SavedAmount(saved, R::SPECIAL_CURRENCY), Config::START_SPECIAL_CURRENCY + 5);
    EXPECT_EQ(SavedAmount(saved, R::MAIN_CURRENCY), Config::START_MAIN_CURRENCY + 50);
    ASSERT_TRUE(saved.videoSaveData.has_value());
    EXPECT_EQ(saved.videoSaveData->Data, std::vector<std::string>{"video_town_story"});
    engine::Prefs prefs(run.dataDir / std::string(engine::Prefs::kFileName));
    EXPECT_TRUE(prefs.HasKey("news_lantern_night_collect"));
    // Collecting marks one item by its own name, so the other item must still have no key.
    EXPECT_FALSE(prefs.HasKey("news_harbour_fair_collect"));
    const std::vector<Logged> log = AnalyticsLog(run.dataDir);
    const Logged* collect = FindLogged(log, "engine_analytics", "collect_news");
    ASSERT_NE(collect, nullptr);
    EXPECT_EQ(collect->params.value("news_id", ""), "news_lantern_night");
    const Logged* watched = FindLogged(log, "engine_analytics", "video_watched");
    ASSERT_NE(watched, nullptr);
    EXPECT_EQ(watched->params.value("video_id", ""), "video_town_story");
}

// One size feeds the window, the button limits, the render backend and the saved picture, so these
// cannot disagree.
struct Shot {
    int width;
    int height;
};

class NewsShotTest : public ::testing::TestWithParam<Shot> {
protected:
    // Runs even when an ASSERT has ended the test early, so the next size never meets a live game
    // or its statics.
    void TearDown() override {
        game.reset();
        startup_test::ResetStatics();
    }
    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

// The news tab with the sample's three pictures loaded, every shown button
// inside the screen.
TEST_P(NewsShotTest, TheNewsTabWithItsPictures) {
    startup_test::ResetStatics();
    // The save has to be in the folder before the game that boots from it is built.
    maptest::PlaceSave(data.path(), "map_progress.json");
    testsupport::TestGame::Options o;
    o.boot = true;
    o.contentUrl = LANTERNHALL_DEFAULT_CONTENT_URL;
    o.dataDir = data.path();
    o.width = GetParam().width;
    o.height = GetParam().height;
    game = std::make_unique<testsupport::TestGame>(o);
    ASSERT_TRUE(startup_test::RunToMap(*game));
    game->StepSeconds(2.5);
    UIController* ui = GameManager::UIController.Get();
    auto* window = dynamic_cast<DailyWindow*>(ui->windowsCreator->Get(WindowType::DailyWindow));
    ASSERT_NE(window, nullptr);
    // The window may already be on top after start-up; it is forced open only when it is not.
    if (!GameManager::WindowManager->IsLastWindow(window)) {
        ui->ForceShowDailyReward();
        game->StepSeconds(0.5);
    }
    window->SwitchTab(DailyTab::Type::NEWS);
    game->StepSeconds(2.0);
    ASSERT_EQ(window->_newsWindowScrollView->Count(), 3);
    for (int i = 0; i < 2; ++i) {
        engine::RectTransform* row = window->_newsWindowScrollView->GetRowView(i);
        ASSERT_NE(row, nullptr) << i;
        NewsSlot* slot = row->gameObject()->GetComponent<NewsSlot>();
        EXPECT_TRUE(slot->_newsImage->gameObject()->activeSelf()) << i;
    }
    // No frame is stepped before the corners are read, so pending canvas work is finished here.
    engine::Canvas::ForceUpdateCanvases();
    // The third row waits below the list's view, clipped by it.
    const engine::RectTransform* hiddenRow = window->_newsWindowScrollView->GetRowView(2);
    for (engine::Button* b : window->gameObject()->GetComponentsInChildren<engine::Button>()) {
        if (!b->gameObject()->activeInHierarchy() ||
            (hiddenRow != nullptr && b->transform()->IsChildOf(hiddenRow))) {
            continue;
        }
        auto* rt = engine::RectTransform::Of(b->transform());
        engine::Canvas* canvas = b->gameObject()->GetComponentInParent<engine::Canvas>();
        ASSERT_TRUE(rt != nullptr && canvas != nullptr);
        for (engine::Vec2 corner : rt->GetWorldCorners()) {
            // Corners go through the root canvas, also for a button under a nested one. Half a
            // unit of rounding is allowed: at 1280x720, x may run from -0.5 to 1280.5.
            const engine::Vec2 p = canvas->rootCanvas()->CanvasToScreen().Apply(corner);
            EXPECT_GE(p.x, -0.5f) << b->gameObject()->name();
            EXPECT_GE(p.y, -0.5f) << b->gameObject()->name();
            EXPECT_LE(p.x, GetParam().width + 0.5f) << b->gameObject()->name();
            EXPECT_LE(p.y, GetParam().height + 0.5f) << b->gameObject()->name();
        }
    }
    std::string error;
    auto backend = engine::RenderBackend::Create("software", GetParam().width, GetParam().height,
                                                 "shots", &error);
    ASSERT_TRUE(backend) << error;
    auto renderer = std::make_unique<engine::Renderer>(game->engine(), std::move(backend));
    // These canvases were enabled before this renderer existed, so each is switched off and on
    // again with it in place. Canvases that are not active are left alone, which keeps hidden ones
    // out of the picture.
    for (engine::Canvas* canvas : engine::GameObject::FindObjectsOfType<engine::Canvas>()) {
        if (canvas->isActiveAndEnabled()) {
            canvas->SetEnabled(false);
            canvas->SetEnabled(true);
        }
    }
    game->StepFrames(3);
    testsupport::SaveScreenshot(*renderer, data.path(), "news_tab", GetParam().width,
                                GetParam().height);
}

// The size becomes the end of the test's name, such as 1280x720, so a failure shows which screen
// it came from. Names must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sizes, NewsShotTest, ::testing::Values(Shot{1280, 720}, Shot{2560, 1440}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace game
