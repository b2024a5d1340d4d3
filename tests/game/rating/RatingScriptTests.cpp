#include "app/App.h"
#include "app/AppOptions.h"
#include "game/save/PlayerManager.h"
#include "game/save/SaveFile.h"
#include "tests/game/map/MapHarness.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

namespace game {
namespace {

using namespace maptest;

// The binary as a player runs it: the prompt due at the map's start, five
// stars confirmed; the saved game then never asks again.
TEST(RatingScriptTest, FiveStarsConfirmedAtMapStartEndThePromptsInTheSave) {
    ResetStatics();
    testsupport::TempDir data;
    std::filesystem::create_directories(testsupport::ScriptDataDir(data.path()));
    PlaceSave(testsupport::ScriptDataDir(data.path()), "rating_due.json");
    const testsupport::ScriptRun run =
        testsupport::PlayScript(data.path(), "rating_five_stars.txt", {"rating_window.png"});
    EXPECT_EQ(run.exitCode, 0);
    const std::filesystem::path& shot = run.shots.at(0);
    const std::filesystem::path& dataDir = run.dataDir;
    ResetStatics();

    app::AppOptions dump;
    ASSERT_EQ(app::ParseOptions({"--data-dir", dataDir.string(), "--dump-save"}, dump).status,
              app::ParseResult::Status::Run);
    std::ostringstream out;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    const int rc = app::RunApp(dump);
    std::cout.rdbuf(old);
    ASSERT_EQ(rc, 0);
    auto saved = nlohmann::json::parse(out.str(), nullptr, false);
    ASSERT_TRUE(saved.is_object()) << out.str();
    EXPECT_EQ(saved["playerInfo"]["nextStarsRating"], PlayerManager::NEVER_RATE);

    testsupport::ExpectScreenshot(shot);
    ResetStatics();
}

// A rating below the store threshold, or the prompt closed by its cross: the
// milestone the prompt moved is in the save, so the next start does not ask.
TEST(RatingScriptTest, ALowRatingOrTheCrossSavesTheNextMilestone) {
    const struct {
        const char* script;
        std::vector<std::string> shots;
    } cases[] = {
        {"rating_three_stars.txt", {"rating_three_stars.png"}},
        {"rating_closed.txt", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        ResetStatics();
        testsupport::TempDir data;
        std::filesystem::create_directories(testsupport::ScriptDataDir(data.path()));
        PlaceSave(testsupport::ScriptDataDir(data.path()), "rating_due.json");
        const testsupport::ScriptRun run = testsupport::PlayScript(data.path(), c.script, c.shots);
        EXPECT_EQ(run.exitCode, 0);
        for (const std::filesystem::path& shot : run.shots) {
            testsupport::ExpectScreenshot(shot);
        }
        ResetStatics();
        SaveFile::ReadResult r =
            SaveFile::Read(run.dataDir / std::string(PlayerManager::SaveFileName));
        ASSERT_TRUE(r.Ok()) << r.message;
        // The fixture's milestone, 20, moved on by the sample's interval of 10.
        EXPECT_EQ(r.data.playerInfo->nextStarsRating, 30);
    }
    ResetStatics();
}

}  // namespace
}  // namespace game
