// The saves of a start: the services that set themselves up while the game
// starts each ask for a save; the start writes the player once, after the
// map's first frame, and a pause, a quit or a purchase before then writes at once.

#include "engine/core/Engine.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtil.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/save/PlayerManager.h"
#include "game/save/StartUpSaves.h"
#include "tests/game/map/MapHarness.h"
#include "tests/game/save/SaveTestWorld.h"
#include "tests/support/StartupHarness.h"

#include <gtest/gtest.h>

#include <functional>

namespace game {
namespace {

using namespace startup_test;

class StartUpSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        maptest::PlaceSave(data.path(), "video_packs.json");
        // The first start of this player: the consent is given, then the map is reached.
        game = Boot(LANTERNHALL_DEFAULT_CONTENT_URL, data.path());
        ASSERT_TRUE(RunToMap(*game));
        game->StepSeconds(1.0);
        game.reset();
        ResetStatics();
    }
    void TearDown() override {
        game.reset();
        ResetStatics();
    }

    std::filesystem::path SavePath() const {
        return data.path() / std::string(PlayerManager::SaveFileName);
    }

    // The save on the disk is the state the player holds now.
    void ExpectSaveOnDiskIsCurrent() {
        engine::ReadResult onDisk = engine::FileUtil::ReadBytes(SavePath());
        ASSERT_TRUE(onDisk.ok) << onDisk.error;
        EXPECT_TRUE(onDisk.bytes == GameManager::PlayerManager->EncodeSave())
            << "the save on the disk is not what the player holds";
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

bool MapActive(testsupport::TestGame& game) {
    return game.engine().scenes().activeSceneIndex() == Config::MAP_SCENE_ID;
}

int32_t SavedCoins(const std::filesystem::path& save) {
    for (const ResourceData& r : savetest::ReadSave(save).resourceData) {
        if (r.type == static_cast<int32_t>(Config::Resources::MAIN_CURRENCY)) {
            return r.value;
        }
    }
    return 0;
}

TEST_F(StartUpSaveTest, AWarmStartWritesThePlayerOnceAfterTheMapsFirstFrame) {
    const engine::Bytes before = engine::FileUtil::ReadBytes(SavePath()).bytes;
    const std::filesystem::path settings = data.path() / "prefs.json";
    const engine::Bytes settingsBefore = engine::FileUtil::ReadBytes(settings).bytes;
    const engine::AtomicFile::SyncCounts start = engine::AtomicFile::Syncs();
    game = Boot(LANTERNHALL_DEFAULT_CONTENT_URL, data.path());
    ASSERT_TRUE(Until(
        *game, [&] { return MapActive(*game); }, 6000, "the map"));
    EXPECT_TRUE(StartUpSaves::Held(*GameManager::PlayerManager));
    EXPECT_TRUE(engine::FileUtil::ReadBytes(SavePath()).bytes == before)
        << "a save reached the disk before the map's first frame";

    game->Step();
    ASSERT_TRUE(GameManager::MapController && GameManager::MapController->startedUp());
    EXPECT_FALSE(StartUpSaves::Held(*GameManager::PlayerManager));
    const engine::AtomicFile::SyncCounts end = engine::AtomicFile::Syncs();
    // One durable write of the player (the file synced, then renamed and its
    // folder synced), and one of the settings file when the start changed it
    // (the day's quest notes the start's time).
    const uint64_t settingsWrites =
        engine::FileUtil::ReadBytes(settings).bytes == settingsBefore ? 0u : 1u;
    EXPECT_EQ(end.files - start.files, 1u + settingsWrites);
    EXPECT_EQ(end.folders - start.folders, 1u + settingsWrites);
    // What the start set up (today's promotion, the safe, the energy) is on the disk.
    EXPECT_FALSE(engine::FileUtil::ReadBytes(SavePath()).bytes == before);
    ExpectSaveOnDiskIsCurrent();

    // Saves after the start are written as they are asked for.
    GameManager::PlayerManager->AddResource(Config::Resources::MAIN_CURRENCY, 5);
    ExpectSaveOnDiskIsCurrent();
}

// A change made while the start holds the saves reaches the disk when the run
// is left before the map: by a pause, a quit, or a save that must be durable.
TEST_F(StartUpSaveTest, WhatTheStartChangedIsWrittenWhenTheRunEndsBeforeTheMap) {
    struct Case {
        const char* what;
        std::function<void(testsupport::TestGame&)> leave;
    };
    const Case cases[] = {
        {"a pause", [](testsupport::TestGame& g) { g.Pause(); }},
        {"a quit", [](testsupport::TestGame& g) { g.engine().Quit(); }},
        {"a durable save",
         [](testsupport::TestGame&) {
             EXPECT_TRUE(StartUpSaves::SaveNow(*GameManager::PlayerManager));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.reset();
        ResetStatics();
        game = Boot(LANTERNHALL_DEFAULT_CONTENT_URL, data.path());
        ASSERT_TRUE(Until(
            *game,
            [] {
                return GameManager::PlayerManager &&
                       StartUpSaves::Held(*GameManager::PlayerManager);
            },
            600, "the start-up"));
        PlayerManager& player = *GameManager::PlayerManager;
        const int32_t coins = SavedCoins(SavePath());
        player.AddResource(Config::Resources::MAIN_CURRENCY, 7);
        EXPECT_EQ(SavedCoins(SavePath()), coins) << "held";

        c.leave(*game);
        EXPECT_EQ(SavedCoins(SavePath()), coins + 7);
        ExpectSaveOnDiskIsCurrent();
    }
}

}  // namespace
}  // namespace game
