/*
 * Takes a test from boot to map, into a story and back. BootStory starts the game and waits for
 * the map, LaunchStory creates a StoryLaunch that requests the story and loads its scene when the
 * download completes, and PlayToMap waits for the map again. A launch needs a started map, because
 * it uses the loader held by the map's UI.
 */
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/content/ContentManager.h"
#include "game/content/records/SectorRecords.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/story/CutsceneController.h"
#include "game/story/CutsceneCreator.h"
#include "game/story/CutsceneLoader.h"
#include "game/story/FallbackAction.h"
#include "game/ui/UIController.h"
#include "tests/game/map/MapHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace game::storytest {

using namespace maptest;

// Null while there is no UI controller.
inline Cutscene::CutsceneLoader* MapLoader() {
    UIController* ui = GameManager::UIController.Get();
    return ui != nullptr ? ui->cutsceneLoader.Get() : nullptr;
}

inline Cutscene::CutsceneController* StoryRoot() {
    return engine::GameObject::FindObjectOfType<Cutscene::CutsceneController>();
}

inline int ActiveScene() {
    return engine::Engine::Get().scenes().activeSceneIndex();
}

// Boots over `contentUrl` (the generated tree by default) to the started map.
inline std::unique_ptr<testsupport::TestGame> BootStory(
    const std::filesystem::path& dataDir, const std::string& saveFixture = {},
    const std::string& contentUrl = LANTERNHALL_DEFAULT_CONTENT_URL) {
    ResetStatics();
    // This static switch outlives a game, and a story may leave it off, so each boot turns it on
    // again.
    Cutscene::FallbackAction::Enabled = true;
    if (!saveFixture.empty()) {
        PlaceSave(dataDir, saveFixture);
    }
    auto game = Boot(contentUrl, dataDir);
    // A failure is recorded but doesn't stop the function, so the caller gets the game even if the
    // map was not reached.
    EXPECT_TRUE(RunToMap(*game));
    return game;
}

// What the map's launch does once the location is paid for: the ids are
// stored, the story loader downloads, and the finished bundle loads scene 4.
class StoryLaunch {
public:
    // Subscribes before it asks for the download, so that no result can be missed. The handlers
    // capture this, so the object must stay at its address while it is subscribed.
    explicit StoryLaunch(const std::string& locationId) : locationId_(locationId) {
        EventManager* events = GameManager::EventManager.Get();
        completed_ = events->OnAssetBundleDownloadCompleted.Subscribe(
            [this](const std::string&, int32_t sceneIndex) {
                // Ignores other scenes' bundles, and loading_ lets a launch load the scene only
                // once.
                if (sceneIndex == Config::CUTSCENE_SCENE_ID && !loading_) {
                    loading_ = true;
                    engine::Engine::Get().scenes().LoadSceneAsync(Config::CUTSCENE_SCENE_ID);
                }
            });
        failed_ =
            events->OnAssetBundleDownloadError.Subscribe([this](const std::string&) { ++errors_; });
        GameManager::LocationId = locationId;
        // Without a matching sector the previous SectorId stays.
        if (const Sector* sector =
                GameManager::ContentManager->GetSectorForLocation(GameManager::MapId, locationId)) {
            GameManager::SectorId = sector->id;
        }
        MapLoader()->LoadResources(locationId);
    }

    int errors() const { return errors_; }
    bool sceneAsked() const { return loading_; }

private:
    std::string locationId_;
    engine::Subscription completed_;
    engine::Subscription failed_;
    bool loading_ = false;
    int errors_ = 0;
};

// Launches a story and waits until its root runs in scene 4.
inline bool LaunchStory(testsupport::TestGame& game, const std::string& locationId,
                        std::unique_ptr<StoryLaunch>& launch) {
    // On a replay the new launch is built before the old one is released. An old launch that has
    // loaded its scene ignores the new download, as its loading_ is already true.
    launch = std::make_unique<StoryLaunch>(locationId);
    return Until(
        game, [] { return ActiveScene() == Config::CUTSCENE_SCENE_ID && StoryRoot() != nullptr; },
        4000, "the story scene of " + locationId);
}

// Steps until the story is over and the map has started again.
inline bool PlayToMap(testsupport::TestGame& game, int maxFrames = 3000) {
    return Until(
        game,
        [] {
            // The scene index alone isn't enough: the map object must exist and have finished its
            // start-up before a test can use it.
            return ActiveScene() == Config::MAP_SCENE_ID && Map() != nullptr && Map()->startedUp();
        },
        maxFrames, "the map after the story");
}

}  // namespace game::storytest
