#include "app/App.h"
#include "app/AppOptions.h"
#include "engine/io/Prefs.h"
#include "game/loader/GameLoader.h"
#include "tests/game/shop/ShopBoot.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

namespace game {
namespace {

using namespace shoptest;
using R = Config::Resources;

// The game's app on the folder, the store holding one purchase for it; it
// never returns.
[[noreturn]] void Child(const std::filesystem::path& folder, const char* seconds) {
    startup_test::ResetStatics();
    app::AppOptions options;
    app::ParseResult parsed =
        app::ParseOptions({"--headless", "--seconds", seconds, "--data-dir", folder.string(),
                           "--store-deliver", "coins_small:kill_1", "--log-level", "off"},
                          options);
    ::_exit(parsed.status == app::ParseResult::Status::Run ? app::RunApp(options) : 9);
}

pid_t Start(const std::filesystem::path& folder, const char* seconds) {
    pid_t pid = ::fork();
    if (pid == 0) {
        Child(folder, seconds);
    }
    return pid;
}

// Invariant of every save: the pack's coins and its transaction come together.
void ExpectOnceOrNot(const std::filesystem::path& folder, int32_t base, const std::string& when,
                     int& granted) {
    SaveData saved = SavedGame(folder);
    const int32_t coins = SavedAmount(saved, R::MAIN_CURRENCY);
    const std::vector<std::string> grants = SavedGrants(saved);
    if (grants.empty()) {
        EXPECT_EQ(coins, base) << when;
    } else {
        EXPECT_EQ(grants, (std::vector<std::string>{"kill_1"})) << when;
        EXPECT_EQ(coins, base + 1000) << when;
        ++granted;
    }
}

// A held purchase whose grant is cut off by kills at random moments of the
// start-up, then a run left to finish: its coins come exactly once, and no save
// ever has the coins without the transaction or the other way round.
TEST(PurchaseKill, AHeldPurchaseKilledAtRandomMomentsIsGrantedExactlyOnce) {
    testsupport::TempDir dir;
    const auto templateFolder = dir.path() / "template";
    std::filesystem::create_directories(templateFolder);
    maptest::PlaceSave(templateFolder, "map_progress.json");
    {
        // Consent was given in an earlier run.
        engine::Prefs prefs(templateFolder / engine::Prefs::kFileName);
        prefs.SetInt(GameLoader::GDPRforOrvoKey, 0);
        ASSERT_TRUE(prefs.Save());
    }
    const int32_t base = SavedAmount(SavedGame(templateFolder), R::MAIN_CURRENCY);

    std::mt19937 rng(28);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int rounds = 0;
    int grantedAtFirstKill = 0;
    int granted = 0;
    for (; rounds < 20 && std::chrono::steady_clock::now() < deadline; ++rounds) {
        const auto folder = dir.path() / ("round_" + std::to_string(rounds));
        std::filesystem::copy(templateFolder, folder, std::filesystem::copy_options::recursive);
        // The grant comes about a second into a start; the kills fall around it.
        for (int kill = 0; kill < 2; ++kill) {
            pid_t pid = Start(folder, "30");
            ASSERT_GT(pid, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(300 + rng() % 1200));
            ::kill(pid, SIGKILL);
            int status = 0;
            ::waitpid(pid, &status, 0);
            int before = granted;
            ExpectOnceOrNot(folder, base, "round " + std::to_string(rounds), granted);
            if (kill == 0 && granted > before) {
                ++grantedAtFirstKill;
            }
        }
        pid_t pid = Start(folder, "6");
        ASSERT_GT(pid, 0);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        SaveData saved = SavedGame(folder);
        ASSERT_EQ(SavedAmount(saved, R::MAIN_CURRENCY), base + 1000) << "round " << rounds;
        ASSERT_EQ(SavedGrants(saved), (std::vector<std::string>{"kill_1"}));
        auto store = nlohmann::json::parse(
            startup_test::ReadAll(folder / std::string(engine::LocalStore::FILE_NAME)));
        EXPECT_TRUE(store["purchases"].empty()) << "the store was told";
        std::filesystem::remove_all(folder);
    }
    EXPECT_GE(rounds, 5);
    RecordProperty("rounds", rounds);
    RecordProperty("granted_before_the_first_kill", grantedAtFirstKill);
}

}  // namespace
}  // namespace game
