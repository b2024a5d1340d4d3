#include "game/save/DumpSave.h"
#include "tests/game/shop/ShopBoot.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace game {
namespace {

using namespace shoptest;

// The game as its binary runs it: a fresh game opens the main shop from the
// coin counter's plus, sees the coin packs and buys the small one by its price.
TEST(MainShopScriptTest, AFreshGameBuysTheSmallCoinPackFromTheCoinCounter) {
    startup_test::ResetStatics();
    testsupport::TempDir dir;
    const testsupport::ScriptRun run = testsupport::PlayScript(
        dir.path(), "main_shop_coins.txt", {"main_shop_coins.png", "main_shop_bought.png"});
    EXPECT_EQ(run.exitCode, 0);
    const std::filesystem::path& dataDir = run.dataDir;
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }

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
    EXPECT_EQ(coins, Config::START_MAIN_CURRENCY + 1000);
    EXPECT_EQ(CountLogged(dataDir, "engine_analytics", "purchase_completed"), 1);
}

// A catalogue whose first coin pack names a product the store has no price
// for: the shop says so on the pack's button, the text inside the button.
TEST(MainShopScriptTest, APackWithoutAStorePriceSaysSoInsideItsButton) {
    startup_test::ResetStatics();
    testsupport::TempDir dir;
    const std::string prefix = "file://";
    const std::filesystem::path served =
        std::string(LANTERNHALL_DEFAULT_CONTENT_URL).substr(prefix.size());
    const std::filesystem::path copy = dir.path() / "server";
    std::filesystem::copy(served, copy, std::filesystem::copy_options::recursive);
    const std::filesystem::path catalogue = copy / "lanternhall" / "Shop.json";
    std::ifstream in(catalogue, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // The file starts with a byte-order mark, as the content tool writes it.
    const bool bom = text.rfind("\xEF\xBB\xBF", 0) == 0;
    nlohmann::json shop = nlohmann::json::parse(bom ? text.substr(3) : text);
    for (auto& item : shop["items"]) {
        if (item["id"] == "coins_small") {
            for (const char* store : {"googlePlayPackageId", "appStorePackageId",
                                      "amazonStorePackageId", "steamStorePackageId"}) {
                item[store] = "coins_unpriced";
            }
        }
    }
    std::ofstream(catalogue, std::ios::binary) << (bom ? "\xEF\xBB\xBF" : "") << shop.dump(2);

    const testsupport::ScriptRun run =
        testsupport::PlayScript(dir.path(), "main_shop_unpriced.txt", {"main_shop_unpriced.png"},
                                {"--content-url", prefix + copy.string()});
    EXPECT_EQ(run.exitCode, 0);
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    startup_test::ResetStatics();
}

}  // namespace
}  // namespace game
