/*
 * Loads the sample content through the real managers and checks that the tree is complete enough
 * to play. The fixture puts the event, content and bundle services on one object and collects
 * bundle errors and completions from the typed events into vectors. The test then moves from
 * resource definitions to the full content load and on to one bundle download, each stage building
 * on the one before. Slow stages are waited for by running the game until a predicate holds.
 */
#include "engine/core/GameObject.h"
#include "engine/io/Http.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/Config.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The sample content the build generates, loaded the way the game loads it.
namespace game {
namespace {

class GeneratedContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::ResetRunState();
        // The base URL and the data folder are set before the components exist, so nothing they do
        // on creation can work with values left by an earlier test.
        Config::SetContentBaseUrl(LANTERNHALL_DEFAULT_CONTENT_URL);
        AssetBundleManager::SetDataFolder(game.dataDir());
        auto* go = engine::GameObject::Create("services");
        events = go->AddComponent<EventManager>();
        content = go->AddComponent<ContentManager>();
        go->AddComponent<AssetManager>();
        bundles = go->AddComponent<AssetBundleManager>();
        // The handles go into subs and live as long as the fixture, as do the vectors that the
        // lambdas reach through this.
        subs.push_back(events->OnAssetBundleDownloadError.Subscribe(
            [this](const std::string& id) { errors.push_back(id); }));
        subs.push_back(events->OnAssetBundleDownloadCompleted.Subscribe(
            [this](const std::string& id, int32_t) { completed.push_back(id); }));
    }
    void TearDown() override { GameManager::ResetRunState(); }

    // Runs the game until pred holds or the limit given to RunUntil is used up. Before each check
    // the HTTP client waits for activity, so real transfers get time to move on while frames are
    // being run. It needs bundles to be set, so it can only be used after SetUp.
    bool Until(const std::function<bool()>& pred) {
        return game.RunUntil(
            [&] {
                bundles->GetHttp()->WaitForActivity(2);
                return pred();
            },
            3000, "generated content");
    }

    testsupport::TestGame game;
    EventManager* events = nullptr;
    ContentManager* content = nullptr;
    AssetBundleManager* bundles = nullptr;
    std::vector<engine::Subscription> subs;
    std::vector<std::string> errors;
    std::vector<std::string> completed;
};

TEST_F(GeneratedContentTest, TheWholeTreeLoadsAndHoldsWhatTheGameNames) {
    content->Init();
    // NONE is the end marker and no resource. With NONE at 19 the loop covers 0 to 18.
    for (int r = 0; r < static_cast<int>(Config::Resources::NONE); ++r) {
        EXPECT_NE(content->GetResource(static_cast<Config::Resources>(r)), nullptr)
            << "resource definition " << r;
    }
    content->LoadContent();
    // An error ends the wait too, so a failed download is reported at once with its id and does
    // not use up the whole limit.
    ASSERT_TRUE(Until([&] { return content->contentLoaded || !errors.empty(); }));
    ASSERT_TRUE(errors.empty()) << errors.front();

    const std::string map(Config::START_MAP_ID_ORVO);
    ASSERT_NE(content->GetMap(map), nullptr);
    ASSERT_NE(content->GetLocation(map, "sector_46", "lucys_trunk"), nullptr);
    const auto* sectors = content->GetSectors(map);
    ASSERT_NE(sectors, nullptr);
    ASSERT_GE(sectors->size(), 8u);
    for (const Sector& sector : *sectors) {
        int stars = 0;
        for (const auto& req : sector.requirements) {
            stars += req.resource == Config::Resources::STARS ? 1 : 0;
        }
        EXPECT_EQ(stars, 1) << sector.id << " needs exactly one STARS requirement";
        for (const Location& location : sector.locations) {
            // Compares addresses, not values: the lookup must hand back the very element of the
            // sector list. A location id that stood in two sectors would fail for one of them.
            EXPECT_EQ(content->GetSectorForLocation(map, location.id), &sector) << location.id;
        }
    }

    const Location* start = content->GetLocation(map, "sector_46", "lucys_trunk");
    int versions = start->hoLocation.GetVersionCount();
    ASSERT_GE(versions, 1);
    bundles->Get("lucys_trunk", versions, Config::GAME_SCENE_ID);
    ASSERT_TRUE(Until([&] { return !completed.empty() || !errors.empty(); }));
    ASSERT_TRUE(errors.empty()) << errors.front();
    // Layout versions count from 0, so a count of 3 means that layouts 0, 1 and 2 must each have
    // layers after the download.
    for (int v = 0; v < versions; ++v) {
        const auto* layers = content->GetAllLayersByScene("lucys_trunk", v);
        ASSERT_NE(layers, nullptr) << "layout version " << v;
        EXPECT_FALSE(layers->empty());
    }
}

}  // namespace
}  // namespace game
