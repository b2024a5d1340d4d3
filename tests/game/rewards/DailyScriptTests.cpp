#include "app/App.h"
#include "app/AppOptions.h"
#include "engine/core/Clock.h"
#include "engine/io/Prefs.h"
#include "game/loader/GameLoader.h"
#include "game/save/DumpSave.h"
#include "tests/game/shop/ShopBoot.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

// The gift calendar as the game's binary plays it: a first claim after the
// tutorial is skipped, the next day on a later date, and a claim that
// survives the app being killed right after it.
namespace game {
namespace {

using namespace shoptest;
using R = Config::Resources;

constexpr int64_t kDay = 24 * 60 * 60;

nlohmann::json Dumped(const std::filesystem::path& folder) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(DumpSave(folder.string(), out, err), 0) << err.str();
    return nlohmann::json::parse(out.str());
}

void RewriteClaimTime(const std::filesystem::path& folder, int64_t claimed) {
    SaveData saved = SavedGame(folder);
    ASSERT_TRUE(saved.dailyData.has_value());
    saved.dailyData->ClaimTimestamp = claimed;
    ASSERT_TRUE(SaveFile::Write(folder / std::string(PlayerManager::SaveFileName),
                                folder / "TempSave.dat", SaveFile::Encode(saved)));
}

TEST(DailyScriptTest, AFreshGameClaimsItsFirstGiftAndALaterDateOpensTheNextDay) {
    startup_test::ResetStatics();
    testsupport::TempDir dir;
    const testsupport::ScriptRun first = testsupport::PlayScript(
        dir.path(), "daily_first_claim.txt", {"daily_window.png", "daily_claimed.png"});
    ASSERT_EQ(first.exitCode, 0);
    for (const std::filesystem::path& shot : first.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    const std::filesystem::path folder = first.dataDir;
    const nlohmann::json saved = Dumped(folder);
    const nlohmann::json& daily = saved["dailyData"];
    EXPECT_EQ(daily["CurrentSet"], "daily_new_player");
    EXPECT_EQ(daily["CurrentDay"], 0);
    EXPECT_EQ(daily["Completed"], true);
    EXPECT_GT(daily["ClaimTimestamp"].get<int64_t>(), 0);
    // The new player's first day pays 100 coins over the starting 2500.
    EXPECT_EQ(SavedAmount(SavedGame(folder), R::MAIN_CURRENCY), 2600);

    // Two days later (the claim moved back): the second day, open. The run gets
    // a folder of its own, so the other sizes start from this save too.
    RewriteClaimTime(folder, daily["ClaimTimestamp"].get<int64_t>() - 2 * kDay);
    testsupport::TempDir later;
    std::filesystem::copy(folder, testsupport::ScriptDataDir(later.path()),
                          std::filesystem::copy_options::recursive);
    startup_test::ResetStatics();
    const testsupport::ScriptRun next =
        testsupport::PlayScript(later.path(), "daily_next_day.txt", {"daily_next_day.png"});
    ASSERT_EQ(next.exitCode, 0);
    testsupport::ExpectScreenshot(next.shots.at(0));
    const nlohmann::json nextDay = Dumped(next.dataDir)["dailyData"];
    EXPECT_EQ(nextDay["CurrentDay"], 1);
    EXPECT_EQ(nextDay["Completed"], true);
}

[[noreturn]] void Child(const std::vector<std::string>& args) {
    startup_test::ResetStatics();
    app::AppOptions options;
    app::ParseResult parsed = app::ParseOptions(args, options);
    ::_exit(parsed.status == app::ParseResult::Status::Run ? app::RunApp(options) : 9);
}

// The app killed right after the tap: the save holds the claim and its reward.
TEST(DailyKill, AClaimJustBeforeAKillIsSavedWithItsReward) {
    testsupport::TempDir dir;
    const auto folder = dir.path() / "game";
    std::filesystem::create_directories(folder);
    {
        std::ifstream in(std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "save" / "daily.json");
        nlohmann::json save = nlohmann::json::parse(in);
        // Claimed two days ago: today is the next day, open.
        engine::SystemWallClock clock;
        save["dailyData"]["CurrentDay"] = 2;
        save["dailyData"]["Completed"] = true;
        save["dailyData"]["ClaimTimestamp"] = clock.NowUnixSeconds() - 2 * kDay;
        SaveData data;
        std::string error;
        ASSERT_TRUE(SaveFile::FromJsonText(save.dump(), data, error)) << error;
        ASSERT_TRUE(SaveFile::Write(folder / std::string(PlayerManager::SaveFileName),
                                    folder / "TempSave.dat", SaveFile::Encode(data)));
        engine::Prefs prefs(folder / engine::Prefs::kFileName);
        prefs.SetInt(GameLoader::GDPRforOrvoKey, 0);
        ASSERT_TRUE(prefs.Save());
    }
    const int32_t coins = SavedAmount(SavedGame(folder), R::MAIN_CURRENCY);
    const std::string script =
        (std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "scripts" / "daily_claim_then_wait.txt")
            .string();
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Child({"--headless", "--data-dir", folder.string(), "--script", script, "--log-level",
               "warn"});
    }
    // Kill as soon as the claim is in the save.
    bool claimed = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!claimed && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        SaveFile::ReadResult r = SaveFile::Read(folder / std::string(PlayerManager::SaveFileName));
        claimed = r.Ok() && r.data.dailyData && r.data.dailyData->CurrentDay == 3 &&
                  r.data.dailyData->Completed;
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(claimed) << "the day was never claimed";
    // The standard set's fourth day pays 160 coins.
    EXPECT_EQ(SavedAmount(SavedGame(folder), R::MAIN_CURRENCY), coins + 160);
}

}  // namespace
}  // namespace game
