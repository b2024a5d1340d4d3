/*
 * Drives the debug panel's story launcher on the booted map. An id is set in its input field and
 * its button is tapped; the game's statics, captured log and active scene are then read back.
 * SetUp has to open the panel first, because the tap goes through the launcher's real button. One
 * test follows a valid id into the story scene, and the other checks that refused ids leave
 * location, scene and energy as they were.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/content/records/SectorRecords.h"
#include "game/map/MapController.h"
#include "game/save/PlayerManager.h"
#include "game/story/CutsceneController.h"
#include "game/tools/CutsceneDubug.h"
#include "game/tools/DebugLogger.h"
#include "tests/game/loader/IntroHarness.h"
#include "tests/game/story/debug/DebugHarness.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace startup_test;

// The map with the debug panel open and a location id typed into the
// story launcher.
class StoryLauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = debugtest::BootToMapWithTools(data.path(), LANTERNHALL_DEFAULT_CONTENT_URL);
        // The panel is still closed here, so this search passes true while the controller's does
        // not. Only after the toggle and one step is the launcher expected to be active.
        launcher = engine::GameObject::FindObjectOfType<CutsceneDubug>(true);
        ASSERT_NE(launcher, nullptr);
        auto* controller = engine::GameObject::FindObjectOfType<DebugController>();
        ASSERT_NE(controller, nullptr);
        controller->TogglePanel();
        game->Step();
        ASSERT_TRUE(launcher->gameObject()->activeInHierarchy());
    }
    void TearDown() override {
        game.reset();
        ResetStatics();
        // The switch is static and outlives the game, so it is turned off by hand for the tests
        // that follow.
        DebugController::SetEnabled(false);
    }

    void Launch(const std::string& id) {
        launcher->gameObject()
            ->FindChild("CutsceneId")
            ->GetComponent<engine::InputField>()
            ->SetText(id);
        introtest::TapOn(*game, launcher->lounchButton->gameObject());
    }
    static int Scene() { return engine::Engine::Get().scenes().activeSceneIndex(); }
    static int32_t Energy() {
        return GameManager::PlayerManager->GetResource(Config::Resources::ENERGY);
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
    CutsceneDubug* launcher = nullptr;
};

TEST_F(StoryLauncherTest, StartsAStoryLocationByItsIdWithoutPaying) {
    // Emptied first, so the sector check below can pass only if the launch itself fills it in.
    GameManager::SectorId.clear();
    const int32_t energy = Energy();
    Launch("lamplighter");
    EXPECT_EQ(GameManager::LocationId, "lamplighter");
    // As from its sector's list: the story finds its music and the list reopens after.
    EXPECT_EQ(GameManager::SectorId, CutsceneDubug::FindStorySector("lamplighter")->id);
    // Waits for the scene index and a live controller together, so energy is compared only once
    // the story scene is really there.
    ASSERT_TRUE(Until(
        *game,
        [] {
            return Scene() == Config::CUTSCENE_SCENE_ID &&
                   engine::GameObject::FindObjectOfType<Cutscene::CutsceneController>() != nullptr;
        },
        4000, "the story scene"));
    EXPECT_EQ(Energy(), energy);
}

TEST_F(StoryLauncherTest, RefusesAnIdThatIsNoStoryLocationOfTheMapWithAMessage) {
    const std::string location = GameManager::LocationId;
    const int32_t energy = Energy();
    // Unknown, a hidden-object location, and nothing typed.
    for (const std::string id : {"nowhere", "lucys_trunk", ""}) {
        SCOPED_TRACE(id);
        // A new capture for each id keeps an earlier round's message from satisfying this one's
        // check.
        debugtest::LogCapture log;
        Launch(id);
        game->StepSeconds(0.5);
        // For the empty id the expected text begins with two quotes in a row.
        const std::string message = "\"" + id + "\" is no story location of the map \"orvo\"";
        EXPECT_TRUE(log.HasAny(message));
        auto* logger = engine::GameObject::FindObjectOfType<DebugLogger>();
        ASSERT_NE(logger, nullptr);
        EXPECT_NE(logger->_debugText->text().find(message), std::string::npos);
        EXPECT_EQ(GameManager::LocationId, location);
        EXPECT_TRUE(GameManager::MapController->locationToDownload.empty());
        EXPECT_EQ(Scene(), Config::MAP_SCENE_ID);
        EXPECT_EQ(Energy(), energy);
    }
}

}  // namespace
}  // namespace game
