/*
 * Boots a game on a prepared save and a set clock, then taps the daily window, steps time and
 * checks what it shows and what reaches disk. Tests write a calendar into the save fixture, run to
 * the map, wait for the window, then scroll to a row before reading it. The game is reached
 * through shared statics, so the order is fixed: drop the old game, reset the statics, write the
 * save, build the next game. A second fixture boots the same way at two screen sizes to check
 * button positions and draw pictures.
 */
#include "engine/io/FileUtil.h"
#include "engine/io/Png.h"
#include "engine/io/Prefs.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingList.h"
#include "game/rewards/daily/DailyRewardManager.h"
#include "game/rewards/daily/DailyWindow.h"
#include "game/rewards/daily/NewDailyRewardSlot.h"
#include "game/save/PlayerManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowsCreator.h"
#include "tests/game/map/LaunchHarness.h"
#include "tests/game/shop/ShopBoot.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <string>

// The daily window on the map: its rows by the calendar's state, the claim
// and the days bought with ads, and how it looks.
namespace game {
namespace {

using namespace launchtest;
using R = Config::Resources;
using Json = nlohmann::json;

// The three moments separate elapsed time from calendar date. March 2 12:00 to March 3 10:00 is 22
// hours, under a day, yet crosses a date; March 3 10:00 to 23:30 is 13.5 hours on one date. Games
// start at the last one, so a claim at kMarch2 is from yesterday and one at kMarch3 is from today.
constexpr int64_t kMarch2 = 1772452800;      // 2026-03-02 12:00 UTC
constexpr int64_t kMarch3 = 1772532000;      // 2026-03-03 10:00 UTC
constexpr int64_t kMarch3Late = 1772580600;  // 2026-03-03 23:30 UTC

// Days count from zero here, so Calendar(3, ...) is what the case names call day 4. The claim time
// is in Unix seconds.
Json Calendar(int day, bool completed, int64_t claimed) {
    return {{"CurrentDay", day},
            {"Completed", completed},
            {"ClaimTimestamp", claimed},
            {"CurrentSet", "daily_standard"},
            {"CollectionRewards", Json::array()}};
}

// Swaps only dailyData in the fixture and keeps the rest, so coins and progress start the same in
// each test. It returns void because ASSERT_TRUE leaves by a plain return.
void WriteSave(const std::filesystem::path& dataDir, const Json& daily) {
    std::ifstream in(std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "save" / "daily.json");
    Json save = Json::parse(in);
    save["dailyData"] = daily;
    SaveData data;
    std::string error;
    // Going through the game's own JSON reader and encoder gives the file the format the boot
    // expects, and a calendar the reader rejects fails here with its error.
    ASSERT_TRUE(SaveFile::FromJsonText(save.dump(), data, error)) << error;
    ASSERT_TRUE(SaveFile::Write(dataDir / std::string(PlayerManager::SaveFileName),
                                dataDir / "TempSave.dat", SaveFile::Encode(data)));
}

// Null when the UI controller or its windows creator is absent, or when the window it hands back
// is of another type.
DailyWindow* Window() {
    UIController* ui = GameManager::UIController.Get();
    return ui != nullptr && ui->windowsCreator
               ? dynamic_cast<DailyWindow*>(ui->windowsCreator->Get(WindowType::DailyWindow))
               : nullptr;
}

// Dereferences the static directly, so call it only while a game is running.
DailyRewardManager& Daily() {
    return *GameManager::DailyRewardManager.Get();
}

class DailyWindowTest : public ::testing::Test {
protected:
    // The game goes first, while the statics it was using still stand; they are reset once nothing
    // runs on them.
    void TearDown() override {
        game.reset();
        ResetStatics();
    }
    // Starts on the calendar, with saved ad counters when given; the window
    // pops up by itself.
    void Start(const Json& daily, int64_t now, const std::string& counters = {},
               const std::filesystem::path& dir = {}) {
        // An empty dir means the fixture's own folder; a test that boots several times passes a
        // fresh one for each boot.
        const std::filesystem::path folder = dir.empty() ? data.path() : dir;
        ResetStatics();
        WriteSave(folder, daily);
        // Counters have to be on disk before the game is built below. With an empty string no
        // prefs file is written, so no day counts as bought.
        if (!counters.empty()) {
            engine::Prefs prefs(folder / std::string(engine::Prefs::kFileName));
            prefs.SetString("DAILY_ADS_DATA_PLAYER_PREFS", counters);
            prefs.Save();
        }
        testsupport::TestGame::Options o;
        o.boot = true;
        o.contentUrl = LANTERNHALL_DEFAULT_CONTENT_URL;
        o.dataDir = folder;
        // The constants are in seconds and the option takes milliseconds.
        o.startUnixMs = now * 1000;
        game = std::make_unique<testsupport::TestGame>(o);
        ASSERT_TRUE(RunToMap(*game));
        // Two seconds of game time let the window open. The check after it holds for claimed
        // calendars as well: the window pops up even with nothing left to collect today.
        game->StepSeconds(2.0);
        ASSERT_TRUE(GameManager::WindowManager->IsLastWindow(Window()));
    }
    // The row of a day, scrolled into view.
    NewDailyRewardSlot* Row(int day) {
        // Scrolling moves the list, so look the row up again after a later jump or state change
        // instead of keeping an old pointer. The two frames let the list place its slots before
        // GetSlot reads them.
        DailyWindowScrollView* list = Window()->_dailyWindowScrollView.Get();
        list->List()->JumpTo(day);
        game->StepFrames(2);
        return list->GetSlot(day);
    }
    // Finds the first button of that name that is active along with its parents; a hidden one is
    // passed over and gives null, so a non-null result also proves that the button is shown.
    engine::Button* ButtonNamed(const std::string& name) {
        for (engine::Button* b :
             Window()->gameObject()->GetComponentsInChildren<engine::Button>()) {
            if (b->gameObject()->name() == name && b->gameObject()->activeInHierarchy()) {
                return b;
            }
        }
        return nullptr;
    }

    // Members are destroyed in reverse order, so the game declared last goes before the folders it
    // was started on.
    testsupport::TempDir data;
    // Used by the test that boots once per case, so that one case's save and ad counters don't
    // leak into the next.
    std::unique_ptr<testsupport::TempDir> caseDir;
    std::unique_ptr<testsupport::TestGame> game;
};

// Rows by the calendar's state: collected behind, today's gift, and ahead a
// blue get-more button on the first unbought day, a grey one after it, none beyond.
TEST_F(DailyWindowTest, TheRowsFollowTheCurrentDayItsClaimAndTheBoughtDays) {
    // Days are zero-based. The enabled flag and the text are compared only for rows with getMore
    // set.
    struct RowCase {
        int day;
        const char* state;
        bool getMore;
        bool enabled;
        const char* text;
    };
    // An empty counters string means no bought days; scrollTo is the row the window should pick on
    // opening.
    struct Case {
        const char* name;
        bool claimed;
        const char* counters;
        int scrollTo;
        std::vector<RowCase> rows;
    };
    // With row 3 still open, row 4 shows its button but greyed. Claiming row 3 turns row 4 blue
    // and brings a grey button to row 5. Buying row 4 (the counters' "Day":4) shifts the pair once
    // more, to rows 5 and 6. The compared texts grow by three a row: x13, x16, x19.
    const Case cases[] = {
        {"day 4 open",
         false,
         "",
         4,
         {{0, "collected", false, false, ""},
          {2, "collected", false, false, ""},
          {3, "normal", false, false, ""},
          {4, "hidden", true, false, "x13"},
          {5, "hidden", false, false, "x16"},
          {8, "hidden", false, false, "x4"}}},
        {"day 4 claimed",
         true,
         "",
         4,
         {{3, "collected", false, false, ""},
          {4, "hidden", true, true, "x13"},
          {5, "hidden", true, false, "x16"},
          {6, "hidden", false, false, "x19"}}},
        {"day 4 claimed, day 5 bought",
         true,
         R"({"Data":[{"Day":4,"Ads":0,"Completed":true}]})",
         5,
         {{3, "collected", false, false, ""},
          {4, "collected", false, false, ""},
          {5, "hidden", true, true, "x16"},
          {6, "hidden", true, false, "x19"},
          {7, "hidden", false, false, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Start builds the new game before the assignment would release the old one, and resets
        // the statics first. Dropping the old game here keeps both steps from happening under a
        // live game, and frees its folder for replacement.
        game.reset();
        caseDir = std::make_unique<testsupport::TempDir>();
        // A claimed case is stamped on the start's own date, an open one on the date before.
        Start(Calendar(3, c.claimed, c.claimed ? kMarch3 : kMarch2), kMarch3Late, c.counters,
              caseDir->path());
        // Checked before the loop below, since Row scrolls the list and would hide where the
        // window had stopped by itself.
        EXPECT_EQ(Window()->NextAvailableDailySlot(), c.scrollTo);
        // The tab scrolled there by itself.
        DailyWindowScrollView* list = Window()->_dailyWindowScrollView.Get();
        EXPECT_NE(list->GetSlot(c.scrollTo), nullptr);
        for (const RowCase& r : c.rows) {
            SCOPED_TRACE(r.day);
            NewDailyRewardSlot* slot = Row(r.day);
            ASSERT_NE(slot, nullptr);
            EXPECT_EQ(slot->ShownState(), r.state);
            EXPECT_EQ(slot->GetMoreShown(), r.getMore);
            if (r.getMore) {
                EXPECT_EQ(slot->GetMoreEnabled(), r.enabled);
                EXPECT_EQ(slot->GetMoreText(), r.text);
                // Button names count from one: row 4 has GetMoreButton_5.
                EXPECT_NE(ButtonNamed("GetMoreButton_" + std::to_string(r.day + 1)), nullptr);
            }
        }
    }
}

TEST_F(DailyWindowTest, EverySeventhDayComesInTheSpecialBoxAndTheLastWithTheRibbon) {
    Start(Calendar(0, false, 0), kMarch3Late);
    for (int day = 0; day < DailyRewardManager::MaxDays; ++day) {
        SCOPED_TRACE(day);
        NewDailyRewardSlot* slot = Row(day);
        ASSERT_NE(slot, nullptr);
        // Rows 6, 13, 20 and 27 satisfy this, 27 being the 28th day, which also carries the
        // ribbon.
        EXPECT_EQ(slot->UsesSpecialBox(), (day + 1) % 7 == 0);
        EXPECT_EQ(slot->ShowsRibbon(), day == 27);
    }
    // Icons by what the day pays: a book, coins, a hint, the kite.
    EXPECT_EQ(Row(0)->IconSprite(), "normal_book");
    EXPECT_EQ(Row(1)->IconSprite(), "daily_coins");
    EXPECT_EQ(Row(2)->IconSprite(), "hint_2");
    EXPECT_EQ(Row(27)->IconSprite(), "kite_daily");
    // The same amount that the claim test below expects to be paid for row 3.
    EXPECT_EQ(Row(3)->ValueText(), "x160");
}

TEST_F(DailyWindowTest, TheClaimPaysAndSavesAtTheTapAndTheRowsFollowAfterTheAnimation) {
    Start(Calendar(3, false, kMarch2), kMarch3Late);
    // Taken before the tap, so the check holds whatever amount the fixture starts with.
    const int32_t coins = GameManager::PlayerManager->GetResource(R::MAIN_CURRENCY);
    NewDailyRewardSlot* today = Row(3);
    ASSERT_NE(today, nullptr);
    engine::Button* claim = ButtonNamed("ClaimButton");
    ASSERT_NE(claim, nullptr);
    TapUi(*game, claim);
    // One frame only: the save read next must already hold the claim and the coins, long before
    // the animation ends. A reward paid at the animation's end would fail here.
    game->StepFrames(1);
    // Claimed, paid and saved at once.
    const SaveData saved = ReadSave(data.path());
    ASSERT_TRUE(saved.dailyData.has_value());
    EXPECT_TRUE(saved.dailyData->Completed);
    // The stamp comes from the game's clock, which has moved on from kMarch3Late during boot and
    // stepping, hence a minute's range instead of an exact value.
    EXPECT_GE(saved.dailyData->ClaimTimestamp, kMarch3Late);
    EXPECT_LT(saved.dailyData->ClaimTimestamp, kMarch3Late + 60);
    EXPECT_EQ(shoptest::SavedAmount(saved, R::MAIN_CURRENCY), coins + 160);
    // The window holds the map's input and Back while the gift opens.
    EXPECT_TRUE(Window()->IsRebuilding());
    EXPECT_TRUE(GameManager::DisableBackButton);
    // Half a second past the animation gives the rows time to be rebuilt.
    game->StepSeconds(DailyRewardManager::ClaimAnimationSeconds + 0.5);
    EXPECT_FALSE(Window()->IsRebuilding());
    EXPECT_EQ(Row(3)->ShownState(), "collected");
    // Back again once the coins have flown to the top bar.
    game->StepSeconds(3.0);
    EXPECT_FALSE(GameManager::DisableBackButton);
    EXPECT_TRUE(Row(4)->GetMoreEnabled());
}

// A day of 4 ads: three ads count down at once, the fourth pays the day, and
// the calendar stays where it is.
TEST_F(DailyWindowTest, ADayBoughtWithFourAdsIsPaidOnceTheLastAdIsWatched) {
    // Row 0 is already claimed today, which makes row 1 the first that can be bought.
    Start(Calendar(0, true, kMarch3), kMarch3Late);
    const int32_t coins = GameManager::PlayerManager->GetResource(R::MAIN_CURRENCY);
    ASSERT_EQ(Row(1)->GetMoreText(), "x4");
    // The label goes from x4 to x3, x2 and then empty: with one ad left no number is shown. The
    // button is looked up afresh on each pass, as the row may have been rebuilt.
    for (const char* left : {"x3", "x2", ""}) {
        SCOPED_TRACE(left);
        engine::Button* more = ButtonNamed("GetMoreButton_2");
        ASSERT_NE(more, nullptr);
        TapUi(*game, more);
        game->StepSeconds(1.0);
        EXPECT_EQ(Row(1)->GetMoreText(), left);
        EXPECT_EQ(Row(1)->ShownState(), "hidden");
    }
    // Three ads watched have paid nothing; the whole 150 comes with the fourth.
    EXPECT_EQ(GameManager::PlayerManager->GetResource(R::MAIN_CURRENCY), coins);
    TapUi(*game, ButtonNamed("GetMoreButton_2"));
    game->StepSeconds(1.0);
    // Read from the save on disk, so this proves the reward was stored and not just added in
    // memory.
    EXPECT_EQ(shoptest::SavedAmount(ReadSave(data.path()), R::MAIN_CURRENCY), coins + 150);
    EXPECT_TRUE(Daily().GetDailyAdsData(1).Completed);
    game->StepSeconds(DailyRewardManager::ClaimAnimationSeconds);
    EXPECT_EQ(Row(1)->ShownState(), "collected");
    EXPECT_TRUE(Row(2)->GetMoreEnabled());
    EXPECT_EQ(Daily().GetCurrentDay(), 0);
    // One event per ad in both logs, not one per day bought.
    EXPECT_EQ(shoptest::CountLogged(data.path(), "engine_analytics", "watch_ad"), 4);
    EXPECT_EQ(shoptest::CountLogged(data.path(), "app_analytics", "rewarded_video_complete"), 4);
}

TEST_F(DailyWindowTest, WithoutAnAdTheNoAdWindowOpensAndNothingIsCounted) {
    Start(Calendar(0, true, kMarch3), kMarch3Late);
    // Calls the slot's no-ad path directly, with no tap and no ad shown.
    Row(1)->DebugUnavailable();
    game->StepSeconds(0.5);
    EXPECT_TRUE(GameManager::UIController->IsWindowStacked(WindowType::NoAdWindow));
    // Ads holds how many are left, so an untouched day still reads 4.
    EXPECT_EQ(Daily().GetDailyAdsData(1).Ads, 4);
}

TEST_F(DailyWindowTest, TheTabsSwitchTheListsAndTheButtonReopensTheCalendar) {
    Start(Calendar(3, false, kMarch2), kMarch3Late);
    // Kept across the close and reopen below: the last check compares the same pointer, so it also
    // requires the window object to be reused.
    DailyWindow* window = Window();
    EXPECT_EQ(window->CurrentTab(), DailyTab::Type::DAILY_REWARD);
    TapUi(*game, ButtonNamed("NewsTabButton"));
    game->StepSeconds(1.0);
    EXPECT_EQ(window->CurrentTab(), DailyTab::Type::NEWS);
    EXPECT_FALSE(window->_dailyWindowScrollView->gameObject()->activeSelf());
    EXPECT_TRUE(window->_newsWindowScrollView->gameObject()->activeSelf());
    TapUi(*game, ButtonNamed("DailyTabButton"));
    game->StepSeconds(1.0);
    EXPECT_EQ(window->CurrentTab(), DailyTab::Type::DAILY_REWARD);
    // The calendar's list still yields its rows after having been switched off and on.
    EXPECT_NE(Row(3), nullptr);

    // Closed with the top bar; the map's button opens it again on the calendar.
    GameManager::WindowManager->RemoveWindow();
    game->StepSeconds(0.5);
    EXPECT_FALSE(GameManager::WindowManager->IsLastWindow(window));
    engine::GameObject* button = engine::GameObject::Find("DailyButton");
    ASSERT_NE(button, nullptr);
    TapUi(*game, button->GetComponent<engine::Button>());
    game->StepSeconds(1.0);
    EXPECT_TRUE(GameManager::WindowManager->IsLastWindow(window));
}

// Screen size in pixels, used for the game and for the drawing surface alike.
struct Shot {
    int width;
    int height;
};

// The window drawn for real at two screen sizes (also written into
// $LANTERNHALL_SHOT_DIR when set), every shown button inside the screen.
class DailyWindowShotTest : public ::testing::TestWithParam<Shot> {
protected:
    void TearDown() override {
        game.reset();
        ResetStatics();
    }
    // Draws the running game through a software renderer made for this one picture and released on
    // return. It passes once an image has been produced; the pixels aren't compared with a
    // reference.
    void Save(const std::string& name) {
        std::string error;
        auto backend = engine::RenderBackend::Create("software", GetParam().width,
                                                     GetParam().height, "shots", &error);
        ASSERT_TRUE(backend) << error;
        auto renderer = std::make_unique<engine::Renderer>(game->engine(), std::move(backend));
        for (engine::Canvas* canvas : engine::GameObject::FindObjectsOfType<engine::Canvas>()) {
            // Switching a canvas off and on makes it go through enabling again now that the
            // renderer exists. The guard matters: without it, the second call would turn on
            // canvases that were meant to stay disabled.
            if (canvas->isActiveAndEnabled()) {
                canvas->SetEnabled(false);
                canvas->SetEnabled(true);
            }
        }
        game->StepFrames(3);
        const auto image = testsupport::SaveScreenshot(*renderer, data.path(), name,
                                                       GetParam().width, GetParam().height);
        ASSERT_TRUE(image.has_value());
    }
    void ExpectButtonsOnScreen(engine::GameObject* root) {
        // Brings the layout up to date first, so the corners measured are those of the current
        // state.
        engine::Canvas::ForceUpdateCanvases();
        for (engine::Button* b : root->GetComponentsInChildren<engine::Button>()) {
            if (!b->gameObject()->activeInHierarchy()) {
                continue;
            }
            auto* rt = engine::RectTransform::Of(b->transform());
            engine::Canvas* canvas = b->gameObject()->GetComponentInParent<engine::Canvas>();
            ASSERT_TRUE(rt != nullptr && canvas != nullptr);
            for (engine::Vec2 corner : rt->GetWorldCorners()) {
                // Corners are in world units; the root canvas's transform turns them into pixels,
                // the unit of the limits below.
                const engine::Vec2 p = canvas->rootCanvas()->CanvasToScreen().Apply(corner);
                // Half a pixel of slack absorbs rounding for buttons flush with an edge: at 1280
                // wide, x may run from -0.5 to 1280.5.
                EXPECT_GE(p.x, -0.5f) << b->gameObject()->name();
                EXPECT_GE(p.y, -0.5f) << b->gameObject()->name();
                EXPECT_LE(p.x, GetParam().width + 0.5f) << b->gameObject()->name();
                EXPECT_LE(p.y, GetParam().height + 0.5f) << b->gameObject()->name();
            }
        }
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_P(DailyWindowShotTest, TheCalendarOpenAndClaimed) {
    ResetStatics();
    // Row 5 claimed today, so the picture has collected rows as well as rows still ahead.
    WriteSave(data.path(), Calendar(5, true, kMarch3));
    testsupport::TestGame::Options o;
    o.boot = true;
    o.contentUrl = LANTERNHALL_DEFAULT_CONTENT_URL;
    o.dataDir = data.path();
    o.startUnixMs = kMarch3Late * 1000;
    // Must match the size Save gives its backend, or the layout and the picture would disagree.
    o.width = GetParam().width;
    o.height = GetParam().height;
    o.debugTools = true;
    game = std::make_unique<testsupport::TestGame>(o);
    ASSERT_TRUE(RunToMap(*game));
    game->StepSeconds(2.5);
    DailyWindow* window = Window();
    ASSERT_TRUE(GameManager::WindowManager->IsLastWindow(window));
    // Runs before the first picture, while the list is still where the window opened it.
    ExpectButtonsOnScreen(window->gameObject());
    Save("daily_window");
    // The special box of the seventh day, and the last day's ribbon.
    window->_dailyWindowScrollView->List()->JumpTo(27);
    game->StepFrames(2);
    Save("daily_window_end");
}

// Both are 16:9 and the second is exactly twice the first, so the pair tests scaling, not a change
// of shape.
INSTANTIATE_TEST_SUITE_P(Sizes, DailyWindowShotTest,
                         ::testing::Values(Shot{1280, 720}, Shot{2560, 1440}));

}  // namespace
}  // namespace game
