#include "game/save/SaveFile.h"
#include "tests/game/hidden_object/HoHarness.h"
#include "tests/game/map/MapHarness.h"
#include "tests/game/progression/achievements/AchievementsWorld.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace game {
namespace {

using namespace hotest;

// The game as its binary runs it: from a fresh start through the map's
// location list into the start location's opening dialog and its picture.
TEST(HoScriptTest, TheStartLocationLaunchedFromTheMapShowsItsPicture) {
    ResetStatics();
    testsupport::TempDir data;
    const testsupport::ScriptRun run =
        testsupport::PlayScript(data.path(), "ho_lucys_trunk.txt", {"ho_lucys_trunk.png"});
    EXPECT_EQ(run.exitCode, 0);
    testsupport::ExpectScreenshot(run.shots.at(0));
    ResetStatics();
}

// A location whose dialog video comes from the server: fetched at the launch,
// then the opening dialog over it, and the start screen after its lines.
TEST(HoScriptTest, TheHarboursOpeningDialogPlaysOverItsDownloadedVideo) {
    ResetStatics();
    testsupport::TempDir data;
    const std::filesystem::path gameDir = testsupport::ScriptDataDir(data.path());
    std::filesystem::create_directories(gameDir);
    maptest::PlaceSave(gameDir, "ho_every_location.json");
    const testsupport::ScriptRun run = testsupport::PlayScript(
        data.path(), "ho_harbour_dialog_video.txt", {"ho_harbour_dialog_video.png"});
    EXPECT_EQ(run.exitCode, 0);
    testsupport::ExpectScreenshot(run.shots.at(0));
    bool stored = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(gameDir)) {
        stored = stored || entry.path().filename() == "old_harbour_video.m4v";
    }
    EXPECT_TRUE(stored) << "the video was not kept";
    ResetStatics();
}

// The sample's rotation of search modes as the binary plays it with the debug
// tools, every location that brings a mode reached: one location launched
// from the map again and again, each play in the next mode, shows each panel,
// the testing mode's last.
TEST(HoScriptTest, OneLocationPlayedThroughTheRotationShowsEveryPanel) {
    ResetStatics();
    testsupport::TempDir data;
    const std::filesystem::path gameDir = testsupport::ScriptDataDir(data.path());
    std::filesystem::create_directories(gameDir);
    maptest::PlaceSave(gameDir, "ho_every_mode.json");
    const std::vector<std::string> shots = {
        "mode_mirror_b.png",        "mode_mirror_x.png",    "mode_disappearing.png",
        "mode_blinds.png",          "mode_differences.png", "mode_words.png",
        "mode_images.png",          "mode_shapes.png",      "mode_anagram.png",
        "mode_without_letters.png", "mode_prompt.png",      "mode_test.png"};
    const testsupport::ScriptRun run = testsupport::PlayScript(
        data.path(), "ho_mode_rotation.txt", shots, {"--debug-tools", "--seed", "5"});
    ASSERT_EQ(run.exitCode, 0);
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    // Every play mode is in the rotation once, and the twelve plays went round it.
    using T = HoType::Type;
    std::vector<int32_t> modes = GameManager::LoopedHoModes;
    std::sort(modes.begin(), modes.end());
    std::vector<int32_t> every;
    for (const T m :
         {T::WORDS, T::IMAGES, T::SHAPES, T::ANAGRAM, T::DISAPPEARING, T::MIRROR_X, T::MIRROR_B,
          T::PROMPT, T::DIFFERENCES, T::WORDS_WITHOUT_LETTERS, T::BLINDS, T::TEST}) {
        every.push_back(static_cast<int32_t>(m));
    }
    EXPECT_EQ(modes, every);
    EXPECT_EQ(GameManager::LoopedHoModes.back(), static_cast<int32_t>(T::TEST));
    EXPECT_EQ(GameManager::CurrentLoopedHoModeIndex, 0);
    ResetStatics();
}

// The first location played by its binary from the map with taps on whatever
// the panel lists; the save and the analytics log hold the results.
TEST(HoScriptTest, TheStartLocationIsPlayedToItsResultsByTapsOnWhatThePanelLists) {
    ResetStatics();
    testsupport::TempDir data;
    const testsupport::ScriptRun run =
        testsupport::PlayScript(data.path(), "ho_play_lucys_trunk.txt");
    ASSERT_EQ(run.exitCode, 0);
    const std::filesystem::path& folder = run.dataDir;

    SaveFile::ReadResult read = SaveFile::Read(folder / std::string(PlayerManager::SaveFileName));
    ASSERT_TRUE(read.Ok()) << read.message;
    const SaveData& saved = read.data;
    auto resource = [&](Config::Resources r) {
        for (const ResourceData& d : saved.resourceData) {
            if (d.type == static_cast<int32_t>(r)) {
                return d.value;
            }
        }
        return 0;
    };
    ASSERT_TRUE(saved.mapData.has_value());
    int32_t score = 0;
    for (const MapData& map : saved.mapData->mapDataList) {
        for (const SectorData& sector : map.sectorData) {
            for (const LocationData& l : sector.locationData) {
                score = l.locationId == "lucys_trunk" ? l.score : score;
            }
        }
    }
    // Six items, quickly found, beat the first star.
    EXPECT_GT(score, 1000);
    EXPECT_GT(resource(Config::Resources::STARS), 0);
    EXPECT_GT(resource(Config::Resources::MAIN_CURRENCY), Config::START_MAIN_CURRENCY);
    EXPECT_EQ(resource(Config::Resources::ENERGY), Config::START_ENERGY - 10);
    ASSERT_EQ(saved.inventoryData.size(), 1u);
    EXPECT_EQ(saved.inventoryData[0].items, (std::vector<std::string>{"old_letter"}));
    ASSERT_TRUE(saved.LootBoxElementData.has_value());
    ASSERT_EQ(saved.LootBoxElementData->HoMastery.size(), 1u);
    EXPECT_EQ(saved.LootBoxElementData->HoMastery[0].id, "lucys_trunk");
    EXPECT_EQ(saved.LootBoxElementData->HoMastery[0].level, 1);
    // Both of the location's dialogs were played through.
    ASSERT_TRUE(saved.dialogData.has_value());
    EXPECT_EQ(saved.dialogData->dialogs,
              (std::vector<std::string>{"dialog_lucy_intro", "dialog_lucy_outro"}));
    auto events = LoggedEvents(folder, "engine_analytics");
    EXPECT_EQ(std::count(events.begin(), events.end(), "location_played"), 1);
    // The first finished play is counted and completes the first achievement;
    // far from the last star it masters nothing.
    const std::vector<achievementstest::Posted> posted = achievementstest::PostedLines(folder);
    EXPECT_EQ(achievementstest::LastPostedStat(posted, "completed_hidden_objects"), 1);
    EXPECT_EQ(achievementstest::LastPostedStat(posted, "played_hidden_objects"), 1);
    EXPECT_EQ(achievementstest::LastPostedStat(posted, "mastered_hidden_objects"), 0);
    EXPECT_TRUE(achievementstest::PostedComplete(posted, "complete_hidden_object_i"));
    EXPECT_FALSE(achievementstest::PostedComplete(posted, "master_hidden_object_i"));
    ResetStatics();
}

}  // namespace
}  // namespace game
