/*
 * Boots the game to the map and checks how the sector actions panel follows the state it is given
 * and the windows already open. The first test puts one panel through a table of states, then lets
 * it work out the state of a content sector from its ids. The second asks for the upgrade window
 * with and without another window up. Both work through GameManager's statics, so each ends by
 * destroying the game and then resetting them.
 */
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/map/SectorActionsPanel.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "tests/game/map/MapHarness.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace maptest;

// Reads the object's own flag, not that of its parents, so the answer does not depend on whether
// the panel itself is on screen.
bool ShownOnPanel(const engine::Component* c) {
    return c->gameObject()->activeSelf();
}

TEST(SectorActionsPanelTest, TheLayoutFollowsTheUpgradeState) {
    // Declared before the game so that the folder outlives it, even when a failed ASSERT leaves
    // the test early.
    testsupport::TempDir data;
    auto game = BootToMap(data.path(), "map_progress.json");
    SectorActionsPanel* panel = GameManager::UIController->sectorActionsPanel.Get();
    ASSERT_NE(panel, nullptr);
    struct Row {
        const char* what;
        SectorActionsPanel::ViewState state;
        float height;
        bool speedUp, upgrade, prestige, play;
        const char* message;  // shown message, or null for none
    };
    // Only the first row has time left on a running upgrade, and it alone gets the taller 240
    // layout, the speed-up button and the prestige. At 0 or -5 the upgrade counts as over, though
    // its prestige of 10 is still in the state.
    const Row rows[] = {
        {"running, time left", {true, true, 120, true, 10}, 240, true, false, true, true, nullptr},
        {"running, time just up",
         {true, true, 0, true, 10},
         190,
         false,
         false,
         false,
         true,
         nullptr},
        {"finished, nothing to play",
         {true, true, -5, false, 10},
         190,
         false,
         false,
         false,
         false,
         "Collect the finished renovation!"},
        {"decoration only",
         {false, false, 0, false, 0},
         190,
         false,
         false,
         false,
         false,
         "This sector has no places to explore yet."},
        {"next level ready", {true, false, 0, true, 0}, 190, false, true, false, true, nullptr},
        {"next level, nothing to play",
         {true, false, 0, false, 0},
         190,
         false,
         true,
         false,
         false,
         nullptr},
    };
    for (const Row& r : rows) {
        // The same panel takes every row, so each call must also undo the one before: the message
        // of the fourth row has to be gone in the fifth.
        panel->ApplyView(r.state);
        EXPECT_EQ(panel->contentImageRectTransform->sizeDelta().y, r.height) << r.what;
        EXPECT_EQ(ShownOnPanel(panel->speedUpButton.Get()), r.speedUp) << r.what;
        EXPECT_EQ(ShownOnPanel(panel->upgradeButton.Get()), r.upgrade) << r.what;
        EXPECT_EQ(panel->prestigePanel->activeSelf(), r.prestige) << r.what;
        EXPECT_EQ(ShownOnPanel(panel->playButton.Get()), r.play) << r.what;
        EXPECT_EQ(ShownOnPanel(panel->noSectorGraphicText.Get()), r.message != nullptr) << r.what;
        if (r.message != nullptr) {
            EXPECT_EQ(panel->noSectorGraphicText->text(), r.message) << r.what;
        }
        if (r.prestige) {
            EXPECT_EQ(panel->prestigeValue->text(), "+10") << r.what;
            EXPECT_FALSE(ShownOnPanel(panel->premiumTitleText.Get())) << r.what;
        }
    }
    // The decoration-only sector from the content: nothing to play, nothing to build.
    panel->UpdateView("orvo", "sector_20");
    EXPECT_FALSE(ShownOnPanel(panel->playButton.Get()));
    EXPECT_EQ(panel->noSectorGraphicText->text(), "This sector has no places to explore yet.");
    game.reset();
    ResetStatics();
}

TEST(SectorActionsPanelTest, UpgradeIsIgnoredWhileAWindowIsUp) {
    testsupport::TempDir data;
    auto game = BootToMap(data.path(), "map_progress.json");
    SectorActionsPanel* panel = GameManager::UIController->sectorActionsPanel.Get();
    GameManager::SectorId = "sector_9";
    GameManager::UIController->ShowSettingsWindow();
    // The sector is already chosen here, so the open settings window is all that differs from the
    // second call, which succeeds.
    panel->ShowUpgradeWindow();
    EXPECT_FALSE(GameManager::UIController->IsWindowStacked(WindowType::SectorUpgradeWindow));
    GameManager::WindowManager->RemoveWindow();
    panel->ShowUpgradeWindow();
    EXPECT_TRUE(GameManager::UIController->IsWindowStacked(WindowType::SectorUpgradeWindow));
    game.reset();
    ResetStatics();
}

}  // namespace
}  // namespace game
