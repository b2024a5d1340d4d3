/*
 * Runs the whole app in process on scripted input, then judges the run by the files it leaves
 * behind. A test plays a script into a temporary directory, starts the app a second time with
 * --dump-save on the same data, and reads the challenge record, location score and energy from the
 * JSON it prints. The app keeps static state, so ResetStatics must stand between two runs;
 * otherwise the dump could show what the first run left in memory instead of what it saved.
 */
#include "app/App.h"
#include "app/AppOptions.h"
#include "game/core/Config.h"
#include "tests/game/map/MapHarness.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

// The main challenge as the binary plays it on the sample content, from a
// fresh start to its summary and back.
namespace game {
namespace {

using JsonDoc = nlohmann::json;

// Catches the dump by lending std::cout another buffer for the length of RunApp. The old buffer
// goes back before the exit code is checked, because `out` dies with this function and std::cout
// must not keep pointing into it.
JsonDoc DumpSave(const std::filesystem::path& dataDir) {
    app::AppOptions dump;
    EXPECT_EQ(app::ParseOptions({"--data-dir", dataDir.string(), "--dump-save"}, dump).status,
              app::ParseResult::Status::Run);
    std::ostringstream out;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    const int rc = app::RunApp(dump);
    std::cout.rdbuf(old);
    EXPECT_EQ(rc, 0);
    // With exceptions turned off, text that is not JSON gives a discarded value, which the
    // callers' is_object() check turns into a test failure.
    return JsonDoc::parse(out.str(), nullptr, false);
}

// The record of the running round of a challenge (the runs keep the real clock).
const JsonDoc* ChallengeRecord(const JsonDoc& save, const std::string& id) {
    for (const JsonDoc& r : save["challengeSaveData"]["Data"]) {
        // The saved id is the challenge's id, an underscore and a suffix that differs between
        // runs, hence the prefix match. The result points into `save`, which must outlive it.
        if (r.value("ChallengeId", "").starts_with(id + "_")) {
            return &r;
        }
    }
    return nullptr;
}

// -1 stands for a missing location or score, so a saved score of 0 can be told from no record.
int LocationScore(const JsonDoc& record, const std::string& id) {
    for (const JsonDoc& l : record["Locations"]) {
        if (l.value("Id", "") == id) {
            return l.value("Score", -1);
        }
    }
    return -1;
}

int Energy(const JsonDoc& save) {
    for (const JsonDoc& r : save["resourceData"]) {
        if (r.value("type", -1) == static_cast<int>(Config::Resources::ENERGY)) {
            return r.value("value", 0);
        }
    }
    return 0;
}

// The script up to the line that marks the loaded scene, then quits.
int RunFirstPart(const std::filesystem::path& dir) {
    std::ifstream in(std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "scripts" /
                     "challenge_play.txt");
    std::string script;
    for (std::string line; std::getline(in, line);) {
        // Screenshot steps are dropped because this run needs no pictures.
        if (line.rfind("screenshot", 0) == 0) {
            continue;
        }
        script += line + "\n";
        // The marker line itself is copied before the loop stops.
        if (line == "# the challenge scene is loaded") {
            break;
        }
    }
    script += "wait 1\nquit\n";
    const std::filesystem::path file = dir / "challenge_play_first_part.txt";
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // RunApp opens it.
    std::ofstream(file) << script;
    app::AppOptions options;
    const app::ParseResult parsed = app::ParseOptions(
        {"--headless", "--size", "1280x720", "--data-dir", testsupport::ScriptDataDir(dir).string(),
         "--script", file.string(), "--log-level", "warn"},
        options);
    EXPECT_EQ(parsed.status, app::ParseResult::Status::Run) << parsed.message;
    return app::RunApp(options);
}

TEST(ChallengeScriptTest, APlayFromTheChallengeListIsPaidSelectedAndSavedBeforeTheScene) {
    maptest::ResetStatics();
    testsupport::TempDir dir;
    ASSERT_EQ(RunFirstPart(dir.path()), 0);
    maptest::ResetStatics();
    const std::filesystem::path data = testsupport::ScriptDataDir(dir.path());
    const JsonDoc save = DumpSave(data);
    ASSERT_TRUE(save.is_object());
    const JsonDoc* record = ChallengeRecord(save, "lucy_autumn_challenge");
    ASSERT_NE(record, nullptr);
    // The round is recorded with score 0 and no claimed tier (-1) although nothing was finished:
    // the save was made on the way in.
    EXPECT_EQ(LocationScore(*record, "lucys_trunk"), 0);
    EXPECT_EQ((*record)["LastRewardIndex"], -1);
    EXPECT_EQ(Energy(save), Config::START_ENERGY - 10);
    // The entrance window's mark is in the preferences.
    std::ifstream prefs(data / "prefs.json");
    const JsonDoc keys = JsonDoc::parse(prefs, nullptr, false);
    ASSERT_TRUE(keys.is_object());
    EXPECT_TRUE(keys.contains((*record)["ChallengeId"].get<std::string>())) << keys.dump();
    maptest::ResetStatics();
}

TEST(ChallengeScriptTest, TheMagnetFinishesTheChallengePlayAndItsScoreIsSaved) {
    maptest::ResetStatics();
    testsupport::TempDir dir;
    const testsupport::ScriptRun run = testsupport::PlayScript(
        dir.path(), "challenge_play.txt",
        {"challenge_entrance.png", "challenge_window.png", "challenge_summary.png"});
    ASSERT_EQ(run.exitCode, 0);
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    maptest::ResetStatics();
    const JsonDoc save = DumpSave(run.dataDir);
    const JsonDoc* record = ChallengeRecord(save, "lucy_autumn_challenge");
    ASSERT_NE(record, nullptr);
    EXPECT_GT(LocationScore(*record, "lucys_trunk"), 0);
    maptest::ResetStatics();
}

}  // namespace
}  // namespace game
