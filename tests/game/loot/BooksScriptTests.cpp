/*
 * Plays a script in a temporary data folder and compares the save dumped before it with the one
 * dumped after. The amounts may differ only by what the rows of the loot table allow, once the
 * price of the redraw is added back to the coins. The book counts, the screenshots and the logged
 * analytics events confirm that the steps took place.
 */
#include "game/content/records/LootBoxRecords.h"
#include "game/save/DumpSave.h"
#include "tests/game/shop/ShopBoot.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <sstream>

namespace game {
namespace {

using namespace shoptest;
using R = Config::Resources;

// Maps the number of a resource type to its amount. A type without a row is simply absent, so
// callers must take it as 0. The save must contain resourceData, because reading a const json by
// key has no fallback for a missing one.
std::map<int, int32_t> Amounts(const nlohmann::json& save) {
    std::map<int, int32_t> out;
    for (const auto& row : save["resourceData"]) {
        out[row["type"].get<int>()] = row["value"].get<int32_t>();
    }
    return out;
}

// The game as its binary runs it: a normal book opened from the map's books
// button, drawn again once, claimed, and the window closed.
TEST(BooksScriptTest, ANormalBookIsOpenedDrawnAgainAndClaimed) {
    startup_test::ResetStatics();
    testsupport::TempDir dir;
    // Derived from the same directory that PlayScript gets below, so the save placed here is the
    // one the script plays on.
    const std::filesystem::path folder = testsupport::ScriptDataDir(dir.path());
    std::filesystem::create_directories(folder);
    maptest::PlaceSave(folder, "books.json");
    std::ostringstream before;
    std::ostringstream ignored;
    // Dumped before the script runs, since the run changes this same save.
    ASSERT_EQ(DumpSave(folder.string(), before, ignored), 0);
    const std::map<int, int32_t> start = Amounts(nlohmann::json::parse(before.str()));

    const testsupport::ScriptRun run = testsupport::PlayScript(
        dir.path(), "books_window.txt",
        {"books_window.png", "books_opened.png", "books_reloaded.png", "books_claimed.png"});
    EXPECT_EQ(run.exitCode, 0);
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }

    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(DumpSave(folder.string(), out, err), 0) << err.str();
    const nlohmann::json dumped = nlohmann::json::parse(out.str());
    const nlohmann::json& books = dumped["LootBoxElementData"];
    std::map<int, int> counts;
    for (const auto& item : books["LootBoxItems"]) {
        counts[item["type"].get<int>()] = item["count"].get<int>();
    }
    EXPECT_EQ(counts[static_cast<int>(LootBoxType::NORMAL_BOX)], 2);
    EXPECT_EQ(counts[static_cast<int>(LootBoxType::SPECIAL_BOX)], 1);
    // The key itself must be gone from the dump, not merely hold an empty list.
    EXPECT_FALSE(books.contains("PendingDraw")) << "the rewards were claimed";

    // Each reward comes from its own row of the normal loot table; the coins
    // also paid the redraw.
    const std::filesystem::path content =
        std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / ".." / ".." / "content" / "orvo";
    std::ifstream lootFile(content / "lootBoxs.json");
    const nlohmann::json loot = nlohmann::json::parse(lootFile);
    std::ifstream featureFile(content / "additionalFeature.json");
    // Read from the content, so a new price there needs no change here.
    const int32_t price =
        nlohmann::json::parse(featureFile)["gameParameters"]["newBookRewardsCost"].get<int32_t>();
    const std::map<int, int32_t> end = Amounts(dumped);
    int paid = 0;
    for (const auto& row : loot) {
        if (row["type"] != 0) {
            continue;
        }
        const int resource = row["rewardType"];
        // A resource may be absent from either dump, and then counts as 0.
        int32_t gain = end.count(resource) ? end.at(resource) : 0;
        gain -= start.count(resource) ? start.at(resource) : 0;
        if (resource == static_cast<int>(R::MAIN_CURRENCY)) {
            // Undoes the payment to leave the reward alone. With, say, 1000 coins, a price of 50
            // and a reward of 120, the save ends at 1070: the difference is 70, and 70 + 50 gives
            // the 120 to compare with the row.
            gain += price;
        }
        if (resource == static_cast<int>(R::ENERGY)) {
            // Energy also refills on its own.
            EXPECT_GE(gain, 0);
            continue;
        }
        // No gain means that this row was not drawn. The upper bound is exclusive: a row from 10
        // to 20 may pay 10 to 19.
        if (gain != 0) {
            ++paid;
            EXPECT_GE(gain, row["min"].get<int32_t>()) << resource;
            EXPECT_LT(gain, row["max"].get<int32_t>()) << resource;
        }
    }
    // A book pays four rewards, each from its own row, and energy is not counted above. If energy
    // is among them, three are left.
    EXPECT_GE(paid, 3);
    // The redraw counts as a use of its own, so one opening and one redraw log two uses but a
    // single change.
    EXPECT_EQ(CountLogged(folder, "engine_analytics", "use_book"), 2);
    EXPECT_EQ(CountLogged(folder, "engine_analytics", "change_book_reward"), 1);
}

}  // namespace
}  // namespace game
