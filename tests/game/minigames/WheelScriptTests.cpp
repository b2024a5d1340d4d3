/*
 * Checks the tools wheel from outside, by playing scripted runs of the game and comparing the save
 * before and after. Each test puts a prepared save in the script's data directory, dumps it to
 * JSON, plays the script, checks exit code and screenshots, then dumps the run's directory. A
 * prize may land in the resources, the loot box items or the compass collection item, so all three
 * are compared and summed into one count of prizes. The analytics log then shows how the spins
 * were paid for. The first dump has to come before the script, since it is the baseline for every
 * difference.
 */
#include "game/save/DumpSave.h"
#include "tests/game/shop/ShopBoot.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <sstream>

namespace game {
namespace {

using namespace shoptest;
using R = Config::Resources;

// A failed dump is reported with its error text but does not stop here. Parsing is still tried,
// and text that is not JSON makes the parser throw, which also fails the test.
nlohmann::json Dump(const std::filesystem::path& dataDir) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(DumpSave(dataDir.string(), out, err), 0) << err.str();
    return nlohmann::json::parse(out.str());
}

// Keyed by the number of the resource type; if a type had two rows, the later one would win. The
// save must have "resourceData", because a const lookup of an absent key is not allowed.
std::map<int, int32_t> Resources(const nlohmann::json& save) {
    std::map<int, int32_t> out;
    for (const auto& row : save["resourceData"]) {
        out[row["type"].get<int>()] = row["value"].get<int32_t>();
    }
    return out;
}

// Adds up the counts of all loot box rows, whatever their kind. A save without the section gives
// 0, so a first book still shows as a difference of 1.
int32_t Books(const nlohmann::json& save) {
    int32_t n = 0;
    // The object test matters because value() throws on anything else, null included.
    if (save.contains("LootBoxElementData") && save["LootBoxElementData"].is_object()) {
        const auto& data = save["LootBoxElementData"];
        for (const auto& row : data.value("LootBoxItems", nlohmann::json::array())) {
            n += row.value("count", 0);
        }
    }
    return n;
}

// Gives the value of the first "compass" item found in any collection, and 0 when there is none.
int32_t Compasses(const nlohmann::json& save) {
    if (!save.contains("collectionData") || !save["collectionData"].is_object()) {
        return 0;
    }
    const auto& data = save["collectionData"];
    for (const auto& c : data.value("collections", nlohmann::json::array())) {
        for (const auto& item : c.value("collectionItem", nlohmann::json::array())) {
            if (item.value("id", std::string()) == "compass") {
                return item.value("value", 0);
            }
        }
    }
    return 0;
}

// The game as its binary runs it: the tools wheel bought for crystals in the
// main shop, thrown with a drag, its prize granted once, and left.
TEST(WheelScriptTest, TheToolsWheelIsBoughtThrownAndPaysOnePrize) {
    startup_test::ResetStatics();
    testsupport::TempDir dir;
    const std::filesystem::path dataDir = testsupport::ScriptDataDir(dir.path());
    std::filesystem::create_directories(dataDir);
    maptest::PlaceSave(dataDir, "video_packs.json");
    const nlohmann::json before = Dump(dataDir);
    const testsupport::ScriptRun run = testsupport::PlayScript(
        dir.path(), "wheel_spin.txt", {"wheel.png", "wheel_reveal.png"}, {"--seed", "3"});
    ASSERT_EQ(run.exitCode, 0);
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    const nlohmann::json after = Dump(run.dataDir);
    // Not const, because the lookups below use operator[], which adds a missing type as 0. A
    // resource that first appears after the run is thus measured from zero.
    std::map<int, int32_t> was = Resources(before);
    std::map<int, int32_t> now = Resources(after);
    EXPECT_EQ(now[static_cast<int>(R::SPECIAL_CURRENCY)],
              was[static_cast<int>(R::SPECIAL_CURRENCY)] - 20);
    // Exactly one of the tools wheel's prizes, once.
    const std::vector<std::pair<R, int32_t>> tools = {
        {R::HAMMER, 3}, {R::NAILS, 5}, {R::PAINT, 3}, {R::WIRES, 3}};
    int prizes = 0;
    // A gain must be nothing or exactly one prize: hammers going from 2 to 5 count as one, while 2
    // to 8 fails although it is two whole prizes.
    for (const auto& [r, amount] : tools) {
        const int32_t gain = now[static_cast<int>(r)] - was[static_cast<int>(r)];
        EXPECT_TRUE(gain == 0 || gain == amount) << static_cast<int>(r);
        prizes += gain == amount ? 1 : 0;
    }
    const int32_t books = Books(after) - Books(before);
    const int32_t compasses = Compasses(after) - Compasses(before);
    EXPECT_TRUE(books == 0 || books == 1);
    EXPECT_TRUE(compasses == 0 || compasses == 1);
    prizes += books + compasses;
    EXPECT_EQ(prizes, 1);
    int spends = 0;
    for (const Logged& l : AnalyticsLog(run.dataDir)) {
        // The comparison adds 1 or 0. The empty default keeps events without a "source" from
        // throwing.
        spends += l.event == "spend_special_currency" &&
                  l.params.value("source", std::string()) == "wof_tools";
    }
    EXPECT_GE(spends, 1);
}

// The same wheel, its second spin bought with a video; quitting during that
// spin is asked about and cancelled, so both prizes are paid.
TEST(WheelScriptTest, ASecondSpinForAVideoPaysASecondPrize) {
    startup_test::ResetStatics();
    testsupport::TempDir dir;
    const std::filesystem::path dataDir = testsupport::ScriptDataDir(dir.path());
    std::filesystem::create_directories(dataDir);
    maptest::PlaceSave(dataDir, "video_packs.json");
    const nlohmann::json before = Dump(dataDir);
    const testsupport::ScriptRun run = testsupport::PlayScript(
        dir.path(), "wheel_next_spin.txt", {"wheel_next_spin.png", "wheel_quit.png"},
        {"--seed", "5", "--ad-outcome", "rewarded"});
    ASSERT_EQ(run.exitCode, 0);
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    const nlohmann::json after = Dump(run.dataDir);
    std::map<int, int32_t> was = Resources(before);
    std::map<int, int32_t> now = Resources(after);
    EXPECT_EQ(now[static_cast<int>(R::SPECIAL_CURRENCY)],
              was[static_cast<int>(R::SPECIAL_CURRENCY)] - 20)
        << "the wheel's price once; the second spin cost a video";
    // Two of the tools wheel's prizes (the same one twice counts twice).
    const std::vector<std::pair<R, int32_t>> tools = {
        {R::HAMMER, 3}, {R::NAILS, 5}, {R::PAINT, 3}, {R::WIRES, 3}};
    int prizes = 0;
    // Here a prize may come twice, so the gain is divided by its amount: 6 hammers give 6 / 3 = 2
    // prizes, and 3 hammers with 5 nails give 1 + 1. The remainder check catches a partial grant,
    // such as 4 hammers, which the division would round down to one.
    for (const auto& [r, amount] : tools) {
        const int32_t gain = now[static_cast<int>(r)] - was[static_cast<int>(r)];
        EXPECT_EQ(gain % amount, 0) << static_cast<int>(r);
        prizes += gain / amount;
    }
    prizes += Books(after) - Books(before);
    prizes += Compasses(after) - Compasses(before);
    EXPECT_EQ(prizes, 2);
    int watched = 0;
    int completed = 0;
    for (const Logged& l : AnalyticsLog(run.dataDir)) {
        // The request for the video and its completion are counted apart, so both have to be
        // logged.
        watched += l.event == "watch_ad" &&
                   l.params.value("source", std::string()) == "tools_wheel_of_fortune_ad";
        completed += l.event == "rewarded_video_complete";
    }
    EXPECT_GE(watched, 1);
    EXPECT_GE(completed, 1);
}

}  // namespace
}  // namespace game
