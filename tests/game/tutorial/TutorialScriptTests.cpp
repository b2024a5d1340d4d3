/*
 * Plays scripted runs of the tour, each test in a new temporary folder, and checks what the run
 * leaves on disk. PlayScript returns the exit code, the shots and the data folder; the helpers
 * below then read that folder back: completed ids from prefs.json, step reports from
 * analytics.jsonl, sector records from the save. Later tests play longer stretches, up to the full
 * tour and a restart on the same folder. The exit code is checked before the files, since their
 * content means little after a failed run.
 */
#include "game/save/PlayerManager.h"
#include "game/save/SaveFile.h"
#include "game/tutorial/NewTutorialManager.h"
#include "tests/support/PlayScript.h"
#include "tests/support/StartupHarness.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The guided tour as the binary plays it, from a fresh start.
namespace game {
namespace {

using namespace startup_test;

// The completed ids the preference "Tutorial" of prefs.json holds.
std::vector<std::string> CompletedIds(const std::filesystem::path& dataDir) {
    // A missing or broken prefs.json ends as an empty list: parse is told not to throw and returns
    // a discarded value, which is not an object. The comparison in the test then fails with the
    // ids printed.
    std::ifstream in(dataDir / "prefs.json");
    const nlohmann::json prefs = nlohmann::json::parse(in, nullptr, false);
    if (!prefs.is_object() || !prefs.contains(std::string(NewTutorialManager::TutorialKey))) {
        return {};
    }
    // The key must be known to exist here, because operator[] on a const json object does not
    // insert a missing key and has no defined result for one.
    const nlohmann::json& value = prefs[std::string(NewTutorialManager::TutorialKey)];
    // The preference may be a string that holds JSON text or the JSON itself. Dumping the second
    // form back to text lets one parse handle both, so "{\"ids\":[\"step1\"]}" in quotes and the
    // bare object give the same list.
    const nlohmann::json record = nlohmann::json::parse(
        value.is_string() ? value.get<std::string>() : value.dump(), nullptr, false);
    return record.is_object() ? record.value("ids", std::vector<std::string>{})
                              : std::vector<std::string>{};
}

// The tutorial progress the gateway reported, in order.
std::vector<int> ReportedSteps(const std::filesystem::path& dataDir) {
    // Reads the log as one JSON object a line and keeps the file's order. Lines that do not parse
    // are skipped, and a missing file gives an empty list, so callers check for empty before they
    // use back().
    std::vector<int> out;
    std::ifstream in(dataDir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        // The same event logged under another service is not counted. An entry whose params lack a
        // step is listed as 0.
        if (j.is_object() && j.value("event", "") == "tutorial_step" &&
            j.value("service", "") == "game_analytics") {
            out.push_back(j["params"].value("step", 0));
        }
    }
    return out;
}

TEST(TutorialScriptTest, TheFirstFourStepsPlayFromAFreshStartBackToTheMap) {
    // Reset at both ends: a failed ASSERT leaves a test before its last line, so the next test
    // cannot rely on the closing reset of the one before.
    ResetStatics();
    testsupport::TempDir data;
    const testsupport::ScriptRun run = testsupport::PlayScript(
        data.path(), "tutorial_steps_1_4.txt", {"tutorial_step1.png", "tutorial_step2.png"});
    ASSERT_EQ(run.exitCode, 0);
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    EXPECT_EQ(CompletedIds(run.dataDir),
              (std::vector<std::string>{"step1", "step2", "step3", "step4"}));
    // The reports hold one entry more than the ids: -1 comes before step 1 and completes nothing.
    // The test of the whole tour counts it as the question that opens the tour.
    EXPECT_EQ(ReportedSteps(run.dataDir), (std::vector<int>{-1, 1, 2, 3, 4}));
    SaveFile::ReadResult save =
        SaveFile::Read(run.dataDir / std::string(PlayerManager::SaveFileName));
    ASSERT_TRUE(save.Ok()) << save.message;
    EXPECT_FALSE(save.data.playerInfo->isTutorialCompleted);
    ResetStatics();
}

// A sector of the save's map "orvo", or null.
const SectorData* SavedSector(const SaveData& save, const std::string& sectorId) {
    // The returned pointer leads into the save passed in, so that save must outlive it and its
    // lists must not change meanwhile. Null stands for a save without map data as well as for a
    // sector with no record.
    if (!save.mapData) {
        return nullptr;
    }
    for (const MapData& map : save.mapData->mapDataList) {
        for (const SectorData& sector : map.sectorData) {
            // The map id is part of the match, so a sector with the same id on another map is
            // passed over.
            if (map.mapId == "orvo" && sector.sectorId == sectorId) {
                return &sector;
            }
        }
    }
    return nullptr;
}

TEST(TutorialScriptTest, TheFirstEightStepsUpgradeTheFirstSectorAndOpenTheSecondScene) {
    ResetStatics();
    testsupport::TempDir data;
    const testsupport::ScriptRun run =
        testsupport::PlayScript(data.path(), "tutorial_steps_1_8.txt");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(CompletedIds(run.dataDir),
              (std::vector<std::string>{"step1", "step2", "step3", "step4", "step5", "step6",
                                        "step7", "step8"}));
    SaveFile::ReadResult save =
        SaveFile::Read(run.dataDir / std::string(PlayerManager::SaveFileName));
    ASSERT_TRUE(save.Ok()) << save.message;
    const SectorData* sector = SavedSector(save.data, "sector_46");
    // Fatal, because the lines below dereference the pointer; a sector without a record would
    // otherwise crash the run of tests.
    ASSERT_NE(sector, nullptr);
    EXPECT_EQ(sector->upgradeLevel, 1);
    EXPECT_TRUE(std::any_of(sector->locationData.begin(), sector->locationData.end(),
                            [](const LocationData& l) { return l.locationId == "greenhouse"; }));
    ResetStatics();
}

TEST(TutorialScriptTest, TheFirstFourteenStepsUnlockThePortAndRenovateItsFirstStepForFree) {
    ResetStatics();
    testsupport::TempDir data;
    const testsupport::ScriptRun run = testsupport::PlayScript(
        data.path(), "tutorial_steps_1_14.txt", {"tour_book_claim.png", "tutorial_step13.png"});
    ASSERT_EQ(run.exitCode, 0);
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    // The greenhouse's book came with the claim tour, after step 8.
    std::vector<std::string> ids;
    // The comparison below is ordered, so the extra id has to stand exactly between step8 and
    // step9. That makes 15 entries for 14 steps.
    for (int i = 1; i <= 14; ++i) {
        ids.push_back("step" + std::to_string(i));
        if (i == 8) {
            ids.emplace_back("specialbooktrigger");
        }
    }
    EXPECT_EQ(CompletedIds(run.dataDir), ids);
    SaveFile::ReadResult save =
        SaveFile::Read(run.dataDir / std::string(PlayerManager::SaveFileName));
    ASSERT_TRUE(save.Ok()) << save.message;
    ASSERT_TRUE(save.data.LootBoxElementData.has_value());
    // Adds up the counts over the items, since the claimed book may be of any kind; one in total
    // is enough.
    int books = 0;
    for (const LootBoxItem& item : save.data.LootBoxElementData->LootBoxItems) {
        books += item.count;
    }
    EXPECT_GE(books, 1);
    // Unlocked: the save holds its record.
    const SectorData* port = SavedSector(save.data, "sector_3");
    ASSERT_NE(port, nullptr);
    ASSERT_TRUE(port->buildingUpgrade.has_value());
    EXPECT_EQ(port->buildingUpgrade->buildingUpgradeLevel, 1);
    // The tour's ad is granted without one: nothing is reported as watched;
    // no feature tour is reported at all.
    std::ifstream in(run.dataDir / "analytics.jsonl");
    // The search is on the raw text of the line, so it covers event names and parameters alike. An
    // id such as "specialbooktrigger" would be caught by "trigger".
    for (std::string line; std::getline(in, line);) {
        EXPECT_EQ(line.find("watch_ad"), std::string::npos) << line;
        EXPECT_EQ(line.find("trigger"), std::string::npos) << line;
    }
    ResetStatics();
}

TEST(TutorialScriptTest, TheFirstFifteenStepsOpenTheRailwayTowerAndGuideItsPuzzleBackToTheMap) {
    ResetStatics();
    testsupport::TempDir data;
    const testsupport::ScriptRun run = testsupport::PlayScript(
        data.path(), "tutorial_steps_1_15.txt",
        {"tutorial_step15.png", "tutorial_step15_crowbar.png", "tutorial_step15_wood.png"});
    ASSERT_EQ(run.exitCode, 0);
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    std::vector<std::string> ids;
    for (int i = 1; i <= 15; ++i) {
        ids.push_back("step" + std::to_string(i));
        if (i == 8) {
            ids.emplace_back("specialbooktrigger");
        }
    }
    // Expected right after step15 and last in the list, which gives 17 ids for 15 steps.
    ids.emplace_back("step15AndHalf");
    EXPECT_EQ(CompletedIds(run.dataDir), ids);
    // Step 15 is reported; the guided puzzle's id is not.
    const std::vector<int> reported = ReportedSteps(run.dataDir);
    // Must be fatal: back() on an empty vector is undefined.
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), 15);
    SaveFile::ReadResult save =
        SaveFile::Read(run.dataDir / std::string(PlayerManager::SaveFileName));
    ASSERT_TRUE(save.Ok()) << save.message;
    ASSERT_TRUE(save.data.watchedCutscenes.has_value());
    const std::vector<std::string>& watched = save.data.watchedCutscenes->ids;
    // The watched cutscenes are searched for this id, so others may stand in the list beside it.
    EXPECT_NE(std::find(watched.begin(), watched.end(), "railway_tower_2"), watched.end());
    ResetStatics();
}

TEST(TutorialScriptTest, TheFirstTwentyOneStepsUnlockTheFairgroundAndCollectItsFirstRepair) {
    ResetStatics();
    testsupport::TempDir data;
    const testsupport::ScriptRun run =
        testsupport::PlayScript(data.path(), "tutorial_steps_1_21.txt",
                                {"tutorial_step16.png", "tutorial_step17.png",
                                 "tutorial_step20.png", "tutorial_step21.png"});
    ASSERT_EQ(run.exitCode, 0);
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    std::vector<std::string> ids;
    // Builds 23 ids for 21 steps: the claim tour's after step8, and step15AndHalf between step15
    // and step16.
    for (int i = 1; i <= 21; ++i) {
        ids.push_back("step" + std::to_string(i));
        if (i == 8) {
            ids.emplace_back("specialbooktrigger");
        }
        if (i == 15) {
            ids.emplace_back("step15AndHalf");
        }
    }
    EXPECT_EQ(CompletedIds(run.dataDir), ids);
    const std::vector<int> reported = ReportedSteps(run.dataDir);
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), 21);
    SaveFile::ReadResult save =
        SaveFile::Read(run.dataDir / std::string(PlayerManager::SaveFileName));
    ASSERT_TRUE(save.Ok()) << save.message;
    // Step 21 is not the end, so the flag in the save must still be off although the ids have
    // grown.
    EXPECT_FALSE(save.data.playerInfo->isTutorialCompleted);
    // Unlocked at its first level, and the location of the next step with it.
    const SectorData* fairground = SavedSector(save.data, "sector_31");
    ASSERT_NE(fairground, nullptr);
    EXPECT_EQ(fairground->upgradeLevel, 1);
    EXPECT_TRUE(std::any_of(fairground->locationData.begin(), fairground->locationData.end(),
                            [](const LocationData& l) { return l.locationId == "fair_swap"; }));
    ResetStatics();
}

// The ids and lines that tell a run was the whole tour; shared by its play and
// the restart after it.
void ExpectTheWholeTourDone(const std::filesystem::path& dataDir) {
    // Looks for each id separately instead of comparing lists, so order and further ids do not
    // matter. An ASSERT in here returns from this helper alone; the calling test carries on with
    // its own checks.
    const std::vector<std::string> ids = CompletedIds(dataDir);
    for (int i = 1; i <= 25; ++i) {
        EXPECT_NE(std::find(ids.begin(), ids.end(), "step" + std::to_string(i)), ids.end()) << i;
    }
    EXPECT_NE(std::find(ids.begin(), ids.end(), "step15AndHalf"), ids.end());
    SaveFile::ReadResult save = SaveFile::Read(dataDir / std::string(PlayerManager::SaveFileName));
    ASSERT_TRUE(save.Ok()) << save.message;
    EXPECT_TRUE(save.data.playerInfo->isTutorialCompleted);
    // The tour's free reduced-energy period.
    ASSERT_TRUE(save.data.playerInfo->rewardVideoTime.has_value());
    // Start and end are checked for being filled in, not for their values, which the test does not
    // fix.
    EXPECT_FALSE(save.data.playerInfo->rewardVideoTime->rewardVideoStartTime.empty());
    EXPECT_FALSE(save.data.playerInfo->rewardVideoTime->rewardVideoEndTime.empty());
}

// Counts lines, not occurrences: a line that has the text twice adds 1. A missing log gives 0.
int LinesNaming(const std::filesystem::path& dataDir, const std::string& text) {
    int n = 0;
    std::ifstream in(dataDir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        n += line.find(text) != std::string::npos ? 1 : 0;
    }
    return n;
}

TEST(TutorialScriptTest, TheWholeTourPlaysToItsEndAndARestartKeepsItDone) {
    ResetStatics();
    testsupport::TempDir data;
    const testsupport::ScriptRun run =
        testsupport::PlayScript(data.path(), "tutorial_full.txt", {"tutorial_full_end.png"});
    ASSERT_EQ(run.exitCode, 0);
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    ExpectTheWholeTourDone(run.dataDir);
    // Kept as the baseline for the restart. It has to be at least 1, or an equal count afterwards
    // would prove nothing about the log having been carried over.
    const int completed = LinesNaming(run.dataDir, "tutorial_completed");
    EXPECT_GE(completed, 1);
    const std::vector<int> played = ReportedSteps(run.dataDir);
    // One question is expected in the first run. The log is read again after the restart and must
    // still hold that single -1: 2 would mean the question was reported again, 0 that the earlier
    // lines were lost.
    const int questions = static_cast<int>(std::count(played.begin(), played.end(), -1));
    EXPECT_EQ(questions, 1);

    // Started again on the same folder: the save stays, nothing asks about
    // the tour and nothing of it is reported again.
    ResetStatics();
    const testsupport::ScriptRun again =
        testsupport::PlayScript(data.path(), "tutorial_full_restart.txt");
    ASSERT_EQ(again.exitCode, 0);
    // The same checks as after the first run, now showing that the second start has neither
    // dropped ids nor cleared the completed flag or the reduced-energy times.
    ExpectTheWholeTourDone(again.dataDir);
    EXPECT_EQ(LinesNaming(again.dataDir, "tutorial_completed"), completed);
    const std::vector<int> reported = ReportedSteps(again.dataDir);
    EXPECT_EQ(static_cast<int>(std::count(reported.begin(), reported.end(), -1)), questions);
    // Looks at the names directly in the data folder, without going into subfolders; an entry with
    // ".restart-" in its name fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(again.dataDir)) {
        EXPECT_EQ(entry.path().filename().string().find(".restart-"), std::string::npos)
            << entry.path();
    }
    ResetStatics();
}

}  // namespace
}  // namespace game
