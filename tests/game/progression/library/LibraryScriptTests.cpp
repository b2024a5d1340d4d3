/*
 * Prepares a save, lets a script play on it and then reads the results from the data folder: the
 * dumped save, the preferences and the analytics log. The fixture has to be in the script's data
 * folder before PlayScript starts, because the session begins from it. One test follows a purchase
 * through to its reward, the other checks that a sector was unlocked. Static state is reset before
 * and after each session.
 */
#include "game/save/DumpSave.h"
#include "tests/game/map/MapHarness.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

// The library as the binary plays it: a player buys, reads and is rewarded for
// Lucy's first story; unlocking Market Street opens the library.
namespace game {
namespace {

// Text that can't be parsed gives a discarded value instead of an exception, and a failed dump is
// reported with its error output.
nlohmann::json Dump(const std::filesystem::path& dataDir) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(DumpSave(dataDir.string(), out, err), 0) << err.str();
    return nlohmann::json::parse(out.str(), nullptr, false);
}

// Counts the log lines of one event for the app_analytics service. Lines that aren't JSON objects
// are skipped, and is_object has to be tested first because value() throws on other types. A
// missing log file gives 0.
int Reported(const std::filesystem::path& dataDir, const std::string& event) {
    int n = 0;
    std::ifstream in(dataDir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        n += j.is_object() && j.value("service", "") == "app_analytics" &&
                     j.value("event", "") == event
                 ? 1
                 : 0;
    }
    return n;
}

TEST(LibraryScriptTest, APlayerBuysReadsAndIsRewardedForLucysFirstStory) {
    startup_test::ResetStatics();
    testsupport::TempDir dir;
    // The folder is created by hand, since the save is placed in it before the script has run.
    std::filesystem::create_directories(testsupport::ScriptDataDir(dir.path()));
    maptest::PlaceSave(testsupport::ScriptDataDir(dir.path()), "library_open.json");
    const testsupport::ScriptRun run = testsupport::PlayScript(
        dir.path(), "library.txt", {"library_window.png", "library_book.png"});
    ASSERT_EQ(run.exitCode, 0);
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    const nlohmann::json dumped = Dump(run.dataDir);
    const nlohmann::json& library = dumped["librarySaveData"]["Data"];
    // Exact sizes here and below show that one part of one person's story was recorded and nothing
    // else. On failure the whole library record is printed.
    ASSERT_EQ(library.size(), 1u) << dumped["librarySaveData"].dump();
    EXPECT_EQ(library[0]["PersonId"], "lucy");
    ASSERT_EQ(library[0]["Data"].size(), 1u);
    EXPECT_EQ(library[0]["Data"][0]["ChapterId"], "c1");
    EXPECT_EQ(library[0]["Data"][0]["PartId"], "p1");
    EXPECT_EQ(library[0]["Data"][0]["IsBought"], true);
    EXPECT_EQ(library[0]["Data"][0]["IsRead"], true);
    const auto prefs =
        nlohmann::json::parse(startup_test::ReadAll(run.dataDir / "prefs.json"), nullptr, false);
    // The collected reward is kept in the preferences, not in the library record, so the file is
    // searched as text for its key.
    EXPECT_NE(prefs.dump().find("c1_p1_collect"), std::string::npos) << prefs.dump();
    // Exactly one of each event: 0 would mean that the step never happened, 2 that it was reported
    // twice.
    EXPECT_EQ(Reported(run.dataDir, "buy_library_story_part"), 1);
    EXPECT_EQ(Reported(run.dataDir, "read_library_story_part"), 1);
    EXPECT_EQ(Reported(run.dataDir, "collect_reward_for_reading"), 1);
    startup_test::ResetStatics();
}

TEST(LibraryScriptTest, UnlockingMarketStreetOpensTheLibrary) {
    startup_test::ResetStatics();
    testsupport::TempDir dir;
    std::filesystem::create_directories(testsupport::ScriptDataDir(dir.path()));
    maptest::PlaceSave(testsupport::ScriptDataDir(dir.path()), "library_unlock.json");
    const testsupport::ScriptRun run =
        testsupport::PlayScript(dir.path(), "library_unlock.txt", {"library_unlocked.png"});
    ASSERT_EQ(run.exitCode, 0);
    testsupport::ExpectScreenshot(run.shots.at(0));
    // The flag gathers over all sectors of all maps, so the position of the sector in the save
    // doesn't matter. A sector counts as unlocked when the save has an entry for it.
    bool unlocked = false;
    const nlohmann::json dumped = Dump(run.dataDir);
    for (const auto& map : dumped["mapData"]["mapDataList"]) {
        for (const auto& sector : map["sectorData"]) {
            unlocked |= sector["sectorId"] == "sector_9";
        }
    }
    EXPECT_TRUE(unlocked);
    startup_test::ResetStatics();
}

}  // namespace
}  // namespace game
