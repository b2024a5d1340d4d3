/*
 * Gives the prestige tests a game booted to the map on a data directory of its own, with shortcuts
 * to the prestige panel and the level-up window. Tests add prestige through the fixture and then
 * look at the panel, the window stack and the player.
 */
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/map/prestige/AllLevelsWindow.h"
#include "game/map/prestige/AllLocationsScrollView.h"
#include "game/map/prestige/LevelUpWindow.h"
#include "game/map/prestige/NewLocationInfoWindow.h"
#include "game/map/prestige/PrestigeSlotAll.h"
#include "game/ui/PrestigePanel.h"
#include "game/ui/TopBarElements.h"
#include "game/ui/TopPanelController.h"
#include "tests/game/map/SectorHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace game::prestigetest {

using namespace sectortest;

inline PrestigePanel* Panel() {
    return GameManager::UIController->TopPanelController()->GetPrestigePanel();
}
inline LevelUpWindow* LevelUp() {
    return Windows()->LevelUpWindow();
}
inline int StackCount() {
    return static_cast<int>(GameManager::WindowManager->Count());
}

// The map with the tutorial done at a player level, no prestige yet.
class PrestigeTest : public ::testing::Test {
protected:
    void SetUp() override { game = BootToMap(data.path(), kProgress); }
    void TearDown() override {
        game.reset();
        ResetStatics();
    }

    // Prestige as an upgrade's reward brings it: the panel waits, then animates.
    void GainPrestige(int32_t amount, int32_t playerLevel) {
        // Set before the gain, because the levels to be paid are those between the player's level
        // and the one the prestige reaches.
        Player()->SetPlayerLevel(playerLevel);
        Player()->AddResource(R::PRESTIGE, amount, {}, true, false);
        game->StepSeconds(6.0);
    }

    // Declared first, so the directory outlives the game.
    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

}  // namespace game::prestigetest
