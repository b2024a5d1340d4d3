#include "tests/game/map/MapHarness.h"
#include "tests/game/shop/ShopBoot.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace game {
namespace {

using namespace maptest;

// The binary as a player with 15 stars runs it: the announcement at the
// map's start, the shop opened from it, an unlocked row tapped; its product
// tag reaches the branded-goods service.
TEST(MonetizrScriptTest, TheAnnouncedItemsShopOpensItsProductPage) {
    ResetStatics();
    testsupport::TempDir data;
    std::filesystem::create_directories(testsupport::ScriptDataDir(data.path()));
    PlaceSave(testsupport::ScriptDataDir(data.path()), "branded_goods_reach.json");
    const testsupport::ScriptRun run =
        testsupport::PlayScript(data.path(), "branded_goods_popup.txt",
                                {"branded_goods_popup.png", "branded_goods_shop.png"});
    EXPECT_EQ(run.exitCode, 0);
    const std::filesystem::path& dataDir = run.dataDir;

    std::vector<std::string> tags;
    for (const shoptest::Logged& l : shoptest::AnalyticsLog(dataDir)) {
        if (l.service == "branded_goods" && l.event == "show_product") {
            tags.push_back(l.params.value("product_tag", ""));
        }
    }
    EXPECT_EQ(tags, (std::vector<std::string>{"lanternhall_mug"}));
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    ResetStatics();
}

}  // namespace
}  // namespace game
