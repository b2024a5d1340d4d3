/*
 * Boots the complete game from a fresh temporary data directory, once with the debug-tools option
 * on and once with it off, and checks which tools exist during loading and later on the map. Both
 * tests wait for the loader, inspect it, pass the consent popup through ReachTheMap and then
 * inspect the map. Game state lives in statics that outlast a TestGame, so they are reset before
 * each boot and again after each game is destroyed.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/loader/FocusPause.h"
#include "game/loader/OrvoGDPRPopup.h"
#include "game/tools/DebugController.h"
#include "game/tools/DebugLoad.h"
#include "game/tools/DebugLogger.h"
#include "tests/support/StartupHarness.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace startup_test;

// The game booted as the app does, with or without its debug-tools switch.
std::unique_ptr<testsupport::TestGame> BootWithTools(const std::filesystem::path& data,
                                                     bool debugTools) {
    // Must come before the new game is built, or ids and managers left by an earlier test in the
    // same process would carry over into this boot.
    ResetStatics();
    testsupport::TestGame::Options o;
    o.boot = true;
    o.contentUrl = LANTERNHALL_DEFAULT_CONTENT_URL;
    o.dataDir = data;
    o.debugTools = debugTools;
    return std::make_unique<testsupport::TestGame>(o);
}

// The fatal assertions return from this helper only. After a failure here the calling test still
// runs on, with the failure recorded.
void ReachTheMap(testsupport::TestGame& game) {
    ASSERT_TRUE(Until(
        game,
        [] {
            // The loader is fetched anew on each poll because it may not exist yet, and a popup
            // that exists but is hidden does not count.
            GameLoader* loader = Loader();
            return loader != nullptr && loader->orvoGDPRPopup &&
                   loader->orvoGDPRPopup->gameObject()->activeInHierarchy();
        },
        4000, "the consent popup"));
    Loader()->orvoGDPRPopup->Accept();
    ASSERT_TRUE(Until(
        game, [] { return GameManager::MapController && GameManager::MapController->startedUp(); },
        4000, "the map's start-up"));
}

TEST(DebugToolsInPlay, TheLoaderLogsPausesAndTheMapCarriesTheToolsWhenSwitchedOn) {
    testsupport::TempDir data;
    auto game = BootWithTools(data.path(), true);
    ASSERT_TRUE(Until(
        *game, [] { return Loader() != nullptr; }, 600, "the loader"));
    // Pausing and resuming back to back gives an absence of 0 s. The step after the resume comes
    // before the text is read.
    auto* focusPause = engine::GameObject::FindObjectOfType<FocusPause>();
    ASSERT_NE(focusPause, nullptr);
    game->Step();
    game->Pause();
    game->Resume();
    game->Step();
    ASSERT_TRUE(focusPause->debugText);
    EXPECT_NE(focusPause->debugText->text().find("pause: true"), std::string::npos);
    EXPECT_NE(focusPause->debugText->text().find("away 0 s"), std::string::npos);

    ReachTheMap(*game);
    // The pause log belongs to the loading phase and must be gone once the map is up.
    EXPECT_EQ(engine::GameObject::FindObjectOfType<FocusPause>(true), nullptr);
    auto* controller = engine::GameObject::FindObjectOfType<DebugController>();
    ASSERT_NE(controller, nullptr);
    // The panel has not been opened yet, so the lookup passes true to reach a component on an
    // inactive object.
    auto* load = engine::GameObject::FindObjectOfType<DebugLoad>(true);
    ASSERT_NE(load, nullptr);
    // The load sits on the resource panel and shows with it.
    EXPECT_TRUE(load->transform()->IsChildOf(controller->debugResourcePanel->transform()));
    // This id is already in the field, and the click below uses it without anything being typed.
    EXPECT_EQ(load->levelId->text(), "mill_jigsaw");
    controller->TogglePanel();
    game->Step();
    // The typed puzzle is loaded with the ids of its own sector and location.
    load->loadBuddon->onClick();
    EXPECT_EQ(GameManager::LocationId, "mill_jigsaw");
    EXPECT_EQ(GameManager::SectorId, "sector_16");
    auto* logger = engine::GameObject::FindObjectOfType<DebugLogger>();
    ASSERT_NE(logger, nullptr);
    logger->Log("seen");
    EXPECT_EQ(logger->_debugText->text(), "seen\n");
    // The game is destroyed before its statics are reset. The directory is declared before the
    // game, so it also outlives it on an early return.
    game.reset();
    ResetStatics();
}

TEST(DebugToolsInPlay, APlayersGameHasNone) {
    testsupport::TempDir data;
    auto game = BootWithTools(data.path(), false);
    ASSERT_TRUE(Until(
        *game, [] { return Loader() != nullptr; }, 600, "the loader"));
    game->Step();
    EXPECT_EQ(engine::GameObject::FindObjectOfType<FocusPause>(true), nullptr);
    ReachTheMap(*game);
    EXPECT_EQ(engine::GameObject::FindObjectOfType<DebugController>(true), nullptr);
    EXPECT_EQ(engine::GameObject::FindObjectOfType<DebugLoad>(true), nullptr);
    EXPECT_EQ(engine::GameObject::FindObjectOfType<DebugLogger>(true), nullptr);
    game.reset();
    ResetStatics();
}

}  // namespace
}  // namespace game
