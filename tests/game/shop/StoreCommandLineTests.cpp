#include "app/App.h"
#include "app/AppOptions.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Png.h"
#include "game/save/DumpSave.h"
#include "tests/game/shop/ShopBoot.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace game {
namespace {

using namespace shoptest;

// Accepted words are stored as typed, and a repeated deliver flag adds to the list in order
// instead of replacing it. A refused word ends the parse with Exit, code 2 and a message that
// mentions the store.
TEST(StoreCommandLine, StoreFlagsTakeTheirWordsAndABadOneExitsWithTwo) {
    app::AppOptions ok;
    app::ParseResult parsed =
        app::ParseOptions({"--store-outcome", "pending", "--store-deliver", "coins_small:t1",
                           "--store-deliver", "coins_big", "--store-receipts", "forged"},
                          ok);
    ASSERT_EQ(parsed.status, app::ParseResult::Status::Run) << parsed.message;
    EXPECT_EQ(ok.storeOutcome, "pending");
    EXPECT_EQ(ok.storeDeliveries, (std::vector<std::string>{"coins_small:t1", "coins_big"}));
    EXPECT_EQ(ok.storeReceipts, "forged");

    // The bad deliveries are a space in the id, nothing after the colon, a path in place of an id,
    // and a second colon. The last line puts its bad delivery second, so each repeat has to be
    // checked, not just the first.
    const std::vector<std::vector<std::string>> bad = {
        {"--store-outcome", "sometimes"},   {"--store-receipts", "fake"},
        {"--store-deliver", "coins small"}, {"--store-deliver", "coins_small:"},
        {"--store-deliver", "../x"},        {"--store-deliver", "a", "--store-deliver", "b:c:d"},
    };
    for (const auto& args : bad) {
        app::AppOptions o;
        app::ParseResult r = app::ParseOptions(args, o);
        EXPECT_EQ(r.status, app::ParseResult::Status::Exit) << args.back();
        EXPECT_EQ(r.exitCode, 2) << args.back();
        EXPECT_NE(r.message.find("store"), std::string::npos) << r.message;
    }
}

// The game's binary run twice on one data folder, the store holding the same
// purchase both times: its coins come once.
TEST(StoreCommandLine, AHeldPackDeliveredOnTwoRunsAddsItsCoinsOnce) {
    startup_test::ResetStatics();
    testsupport::TempDir dir;
    const auto dataDir = dir.path() / "game";
    std::string script = startup_test::ReadAll(std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) /
                                               "scripts" / "store_delivery.txt");
    const std::string shotLine = "screenshot store_delivery.png";
    const auto shot = dir.path() / "store_delivery.png";
    // Without this check a script that lost the line would pass npos to replace, which throws
    // instead of failing with a clear message.
    ASSERT_NE(script.find(shotLine), std::string::npos);
    // The script names a bare file; the full path puts the picture in the temporary folder, where
    // the test looks for it.
    script.replace(script.find(shotLine), shotLine.size(), "screenshot " + shot.string());
    const auto scriptFile = dir.path() / "store_delivery.txt";
    startup_test::WriteAll(scriptFile, script);

    // Both runs hand over the same pack under the same transaction, t1. The first plays the
    // script, the second just runs for four seconds.
    const std::vector<std::vector<std::string>> runs = {
        {"--headless", "--size", "1280x720", "--data-dir", dataDir.string(), "--script",
         scriptFile.string(), "--store-deliver", "coins_small:t1", "--log-level", "warn"},
        {"--headless", "--seconds", "4", "--data-dir", dataDir.string(), "--store-deliver",
         "coins_small:t1", "--log-level", "warn"},
    };
    for (const auto& args : runs) {
        app::AppOptions options;
        app::ParseResult parsed = app::ParseOptions(args, options);
        ASSERT_EQ(parsed.status, app::ParseResult::Status::Run) << parsed.message;
        EXPECT_EQ(app::RunApp(options), 0);
        startup_test::ResetStatics();
    }
    // Decoding shows that the picture is a whole PNG and not merely a file that exists.
    auto png = engine::FileUtil::ReadBytes(shot);
    ASSERT_TRUE(png.ok);
    EXPECT_TRUE(engine::Png::Decode(png.bytes).has_value());

    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(DumpSave(dataDir.string(), out, err), 0) << err.str();
    auto dumped = nlohmann::json::parse(out.str());
    int32_t coins = 0;
    for (const auto& row : dumped["resourceData"]) {
        if (row["type"] == static_cast<int>(Config::Resources::MAIN_CURRENCY)) {
            coins = row["value"].get<int32_t>();
        }
    }
    // One grant adds 1000; if the second run granted t1 again, the total would be 2000 above the
    // start.
    EXPECT_EQ(coins, Config::START_MAIN_CURRENCY + 1000);
    EXPECT_EQ(dumped["shopData"]["grantedTransactions"], nlohmann::json::array({"t1"}));
    // The log covers both runs, so 1 means that the repeated delivery was not reported as a new
    // purchase either.
    EXPECT_EQ(CountLogged(dataDir, "engine_analytics", "purchase_completed"), 1);
}

// The binary with a store that holds every purchase for an approval: each
// purchase says it waits and the next one starts all the same; at the next
// start the store delivers both and each pack comes once.
TEST(StoreCommandLine, APendingPurchaseEndsThePurchaseInProgressAndComesOnTheNextStart) {
    startup_test::ResetStatics();
    testsupport::TempDir dir;
    const testsupport::ScriptRun run =
        testsupport::PlayScript(dir.path(), "purchase_pending.txt", {"purchase_pending.png"},
                                {"--store-outcome", "pending"});
    EXPECT_EQ(run.exitCode, 0);
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    const std::filesystem::path& dataDir = run.dataDir;
    // The second attempt can only be logged if the first, still waiting for its approval, no
    // longer counts as in progress.
    EXPECT_EQ(CountLogged(dataDir, "engine_analytics", "attempt_to_purchase"), 2);
    // Waiting grants nothing, so the save still shows the starting coins.
    EXPECT_EQ(SavedAmount(SavedGame(dataDir), Config::Resources::MAIN_CURRENCY),
              Config::START_MAIN_CURRENCY);
    startup_test::ResetStatics();

    // No store flag is given here: the two packs must come from what the store kept in the data
    // folder.
    app::AppOptions options;
    ASSERT_EQ(app::ParseOptions({"--headless", "--seconds", "4", "--data-dir", dataDir.string(),
                                 "--log-level", "warn"},
                                options)
                  .status,
              app::ParseResult::Status::Run);
    EXPECT_EQ(app::RunApp(options), 0);
    startup_test::ResetStatics();
    const SaveData after = SavedGame(dataDir);
    // Two packs of 1000 each. The two recorded grants below show that they count as separate
    // transactions, although both come in one start.
    EXPECT_EQ(SavedAmount(after, Config::Resources::MAIN_CURRENCY),
              Config::START_MAIN_CURRENCY + 2000);
    EXPECT_EQ(SavedGrants(after).size(), 2u);
    EXPECT_EQ(CountLogged(dataDir, "engine_analytics", "purchase_completed"), 2);
}

}  // namespace
}  // namespace game
