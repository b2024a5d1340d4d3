/*
 * Boots the whole game over a temporary data directory and checks how the tutorial ends: by a
 * skip, or by completed steps. Each test begins on a started map, after the consent, and acts
 * through taps at screen positions or direct calls to the tutorial manager and the interface.
 * Results are read from three sides: the tutorial's own state, the open windows and the analytics
 * lines written to the data directory. That directory outlives a single game, so a test can drop
 * the game, boot again and see what was kept.
 */
#include "engine/core/GameObject.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/loader/OrvoGDPRPopup.h"
#include "game/save/PlayerManager.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/windows/CompleteTutorialWindow.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowsCreator.h"
#include "tests/support/StartupHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace game {
namespace {

using namespace startup_test;

// A fresh game booted as the app does, through the consent, up to the map.
class TutorialInPlay : public ::testing::Test {
protected:
    void SetUp() override {
        // GameManager's members are static and would carry over from one test to the next in the
        // same process, so they are reset before the boot and again in TearDown.
        ResetStatics();
        game = Boot(LANTERNHALL_DEFAULT_CONTENT_URL, data.path());
        ASSERT_TRUE(Until(
            *game,
            [] {
                // The loader and its popup appear during the boot, so each pointer is tested
                // before it is followed; until then the condition is simply false.
                GameLoader* loader = Loader();
                return loader != nullptr && loader->orvoGDPRPopup &&
                       loader->orvoGDPRPopup->gameObject()->activeInHierarchy();
            },
            4000, "the consent popup"));
        Loader()->orvoGDPRPopup->Accept();
        ASSERT_TRUE(Until(
            *game,
            [] { return GameManager::MapController && GameManager::MapController->startedUp(); },
            4000, "the map's start-up"));
        // These raw pointers belong to this boot. After a restart inside a test, the managers have
        // to be read from GameManager again.
        tutorial = GameManager::NewTutorialManager.Get();
        windows = GameManager::WindowManager.Get();
        ASSERT_NE(tutorial, nullptr);
        ASSERT_NE(windows, nullptr);
    }
    void TearDown() override {
        // The game is destroyed before the statics are reset, so its teardown still finds them as
        // they were.
        game.reset();
        ResetStatics();
    }

    // A tap where a player's finger would land on the object.
    void TapOn(engine::GameObject* go) {
        // A fatal assertion in a helper leaves only the helper; the calling test goes on with the
        // failure recorded.
        ASSERT_NE(go, nullptr);
        engine::Canvas::ForceUpdateCanvases();
        auto* rt = dynamic_cast<engine::RectTransform*>(go->transform());
        engine::Canvas* canvas = go->GetComponentInParent<engine::Canvas>();
        ASSERT_TRUE(rt != nullptr && canvas != nullptr);
        // The object may sit in a nested canvas, so the conversion to screen coordinates is taken
        // from the root canvas.
        game->Tap(canvas->rootCanvas()->CanvasToScreen().Apply(rt->WorldCenter()));
    }
    void TapNamed(const std::string& name) {
        std::vector<engine::GameObject*> found = engine::ScriptRunner::FindTappable(name);
        // Exactly one match is required, since with two of the same name the tap could land on the
        // wrong one. On failure the message describes the screen.
        ASSERT_EQ(found.size(), 1u) << name << "; " << engine::ScriptRunner::DescribeScreen();
        TapOn(found[0]);
    }

    struct Report {
        std::string service;
        std::string event;
        nlohmann::json params;
    };
    std::vector<Report> Reports() const {
        std::vector<Report> out;
        // The log is opened afresh on each call, so a later call sees newer lines. If the file
        // does not exist, nothing is read and the list is empty.
        std::ifstream in(data.path() / "analytics.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            auto j = nlohmann::json::parse(line);
            out.push_back({j["service"], j["event"], j["params"]});
        }
        return out;
    }
    // "service event" of every report of these events, in order.
    std::vector<std::string> ReportsOf(std::initializer_list<std::string> events) const {
        std::vector<std::string> out;
        for (const Report& r : Reports()) {
            // The result keeps the order of the log, not that of the events asked for.
            for (const std::string& e : events) {
                if (r.event == e) {
                    std::string line = r.service;
                    line.append(" ").append(r.event);
                    if (r.params.contains("step")) {
                        // The step is written as JSON: a number 5 gives "tutorial_step 5", while a
                        // string would keep its quotes and fail the comparison.
                        line.append(" ").append(r.params["step"].dump());
                    }
                    out.push_back(std::move(line));
                }
            }
        }
        return out;
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
    NewTutorialManager* tutorial = nullptr;
    WindowManager* windows = nullptr;
};

// Compared as a whole list, so an extra, missing or reordered report fails the test. Only the
// tutorial_step entry carries a step, hence the single number.
const std::vector<std::string> kSkipReports = {
    // The engine reporter, then the gateway: tutorial progress 0 first, then
    // the event at both of its analytics services.
    "engine_analytics skip_tutorial",
    "game_analytics tutorial_step 0",
    "app_analytics skip_tutorial",
    "game_analytics skip_tutorial",
};

TEST_F(TutorialInPlay, NoOnTheSkipWindowEndsTheTutorialAndReportsTheSkip) {
    ASSERT_NE(windows->GetLastWindowName().find("SkipTutorialWindow"), std::string::npos);
    game->StepSeconds(2.6);
    // The map's first step is registered: both answers are offered.
    EXPECT_EQ(engine::ScriptRunner::FindTappable("YesButton").size(), 1u);
    TapNamed("NoButton");
    game->Step();

    // The daily gifts open after the skip, alone.
    EXPECT_EQ(windows->Windows().size(), 1u);
    EXPECT_TRUE(GameManager::UIController->IsWindowStacked(WindowType::DailyWindow));
    EXPECT_TRUE(tutorial->IsAllCompleted());
    EXPECT_EQ(ReportsOf({"skip_tutorial", "tutorial_step"}), kSkipReports);

    // A restart keeps the skipped tutorial: no skip window on the next map.
    game.reset();
    // The second game boots from the same directory, so what it knows of the skip was saved by the
    // first. No consent is given this time: the map has to come up without it.
    ResetStatics();
    game = Boot(LANTERNHALL_DEFAULT_CONTENT_URL, data.path());
    ASSERT_TRUE(Until(
        *game, [] { return GameManager::MapController && GameManager::MapController->startedUp(); },
        4000, "the map after a restart"));
    EXPECT_TRUE(GameManager::PlayerManager->IsTutorialCompleted());
    // Only the daily gifts a finished tutorial's map start brings.
    IWindow* daily = GameManager::UIController->windowsCreator->Get(WindowType::DailyWindow);
    // The loop also passes when no window is open; it only forbids windows other than the daily
    // gifts.
    for (IWindow* w : GameManager::WindowManager->Windows()) {
        EXPECT_EQ(w, daily);
    }
}

TEST_F(TutorialInPlay, TheCompleteTutorialPanelSkipsOnYesAndOnlyHidesOnNo) {
    UIController* ui = GameManager::UIController.Get();
    ASSERT_NE(ui, nullptr);
    CompleteTutorialWindow* panel = ui->completeTutorialWindow.Get();
    ASSERT_NE(panel, nullptr);
    // Over the skip window's question, as a step's skip control would open it.
    game->StepSeconds(2.6);
    ui->ShowCompleteTutorialWindow();
    game->Step();
    // The button is looked up by its path below the panel, because the skip window underneath has
    // a NoButton too and a search by name could find both.
    TapOn(panel->gameObject()->FindChild("Panel/NoButton"));
    game->Step();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(tutorial->IsAllCompleted());
    EXPECT_TRUE(ReportsOf({"skip_tutorial"}).empty());

    // The same panel is opened a second time, which also shows that hiding it with No leaves it
    // usable.
    ui->ShowCompleteTutorialWindow();
    game->Step();
    TapOn(panel->gameObject()->FindChild("Panel/YesButton"));
    game->Step();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(tutorial->IsAllCompleted());
    EXPECT_EQ(ReportsOf({"skip_tutorial", "tutorial_step"}), kSkipReports);
}

// Of the six ids only step1 and the first step5 give a report: the repeated step5 adds none, nor
// do the ids without a plain number, nor step25. The tutorial still counts as complete at the end,
// although steps such as step2 were never added.
TEST_F(TutorialInPlay, CompletedStepsReachTheGatewayAsNumberedSteps) {
    for (const char* id : {"step1", "step5", "step5", "step15AndHalf", "bookstrigger", "step25"}) {
        tutorial->AddCompletedStep(id);
    }
    game->Step();
    EXPECT_EQ(ReportsOf({"tutorial_step"}),
              (std::vector<std::string>{"game_analytics tutorial_step 1",
                                        "game_analytics tutorial_step 5"}));
    EXPECT_TRUE(tutorial->IsAllCompleted());
}

}  // namespace
}  // namespace game
