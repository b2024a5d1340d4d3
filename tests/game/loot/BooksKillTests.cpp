/*
 * Runs the app in forked child processes over one save folder, kills the first as soon as the save
 * holds a drawn but unpaid book, then runs it twice more and compares the amounts. The parent
 * knows the children only through the save file and their exit status. The rewards copied at the
 * kill are the measure for both later runs, so a missing or a double payment shows as a wrong
 * amount.
 */
#include "app/App.h"
#include "app/AppOptions.h"
#include "engine/io/Prefs.h"
#include "game/content/records/LootBoxRecords.h"
#include "game/loader/GameLoader.h"
#include "tests/game/shop/ShopBoot.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace game {
namespace {

using namespace shoptest;
using R = Config::Resources;

// Never returns into the test: _exit ends the child without running the exit handlers it inherited
// from the test process. The fork also copied the parent's statics, so they are reset first.
// Options that do not parse end with status 9, which fails a check for 0.
[[noreturn]] void Child(const std::vector<std::string>& args) {
    startup_test::ResetStatics();
    app::AppOptions options;
    app::ParseResult parsed = app::ParseOptions(args, options);
    ::_exit(parsed.status == app::ParseResult::Status::Run ? app::RunApp(options) : 9);
}

// Gives 0 for a missing entry as well as for an empty one. The save must have its
// LootBoxElementData, which is read without a check.
int32_t NormalBooks(const SaveData& saved) {
    for (const LootBoxItem& item : saved.LootBoxElementData->LootBoxItems) {
        if (item.type == LootBoxType::NORMAL_BOX) {
            return item.count;
        }
    }
    return 0;
}

// The app killed right after a book opened: the next start pays the book's
// rewards, once, and the book stays spent.
TEST(BooksKill, ABookOpenedJustBeforeAKillIsPaidOnceAtTheNextStart) {
    testsupport::TempDir dir;
    const auto folder = dir.path() / "game";
    std::filesystem::create_directories(folder);
    maptest::PlaceSave(folder, "books.json");
    {
        // Consent was given in an earlier run.
        engine::Prefs prefs(folder / engine::Prefs::kFileName);
        prefs.SetInt(GameLoader::GDPRforOrvoKey, 0);
        ASSERT_TRUE(prefs.Save());
    }
    // Read before any run, so every later amount is compared with the same start.
    const SaveData start = SavedGame(folder);
    const std::string script =
        (std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "scripts" / "books_open_then_wait.txt")
            .string();

    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Child({"--headless", "--data-dir", folder.string(), "--script", script, "--log-level",
               "off"});
    }
    // Kill as soon as the opened book is in the save.
    std::optional<LootBoxPendingDraw> drawn;
    // Bounds the wait. If no book opens, the optional stays empty, the child is still killed and
    // waited for, and the test fails after that.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!drawn && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The child may be writing at this moment, so a read that fails is no error; the loop
        // tries again 20 milliseconds later.
        SaveFile::ReadResult r = SaveFile::Read(folder / std::string(PlayerManager::SaveFileName));
        if (r.Ok() && r.data.LootBoxElementData &&
            !r.data.LootBoxElementData->PendingDraw.empty()) {
            drawn = r.data.LootBoxElementData->PendingDraw.front();
        }
    }
    ::kill(pid, SIGKILL);
    // The child is waited for before any assert, so a failure leaves no process behind and nobody
    // writes the save while it is read.
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(drawn.has_value()) << "the book never opened";
    ASSERT_EQ(drawn->rewards.size(), 4u);
    const SaveData killed = SavedGame(folder);
    EXPECT_EQ(NormalBooks(killed), 2);

    // Two more runs: the first pays, the second finds nothing to pay.
    for (int run = 0; run < 2; ++run) {
        pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The time limit lets this run end by itself, so it is waited for and not killed.
            Child({"--headless", "--seconds", "12", "--data-dir", folder.string(), "--log-level",
                   "off"});
        }
        ::waitpid(pid, &status, 0);
        // An exit status has a meaning only for a process that ended by itself, hence the order of
        // the two tests.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        const SaveData after = SavedGame(folder);
        EXPECT_TRUE(after.LootBoxElementData->PendingDraw.empty()) << "run " << run;
        EXPECT_EQ(NormalBooks(after), 2) << "run " << run;
        for (const R r : {R::MAIN_CURRENCY, R::WOOD, R::BRICK, R::NAILS}) {
            int32_t gain = 0;
            for (const RewardLoot& reward : drawn->rewards) {
                // Rewards of the same resource add up, and one that was not drawn expects no
                // change. With, say, 50 wood at the start and a reward of 10, both runs must show
                // 60; a second payment would show 70.
                gain += reward.type == r ? reward.value : 0;
            }
            EXPECT_EQ(SavedAmount(after, r), SavedAmount(start, r) + gain)
                << "run " << run << ", resource " << static_cast<int>(r);
        }
    }
}

}  // namespace
}  // namespace game
