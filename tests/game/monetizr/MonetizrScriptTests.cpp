#include "app/App.h"
#include "app/AppOptions.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Png.h"
#include "tests/game/map/MapHarness.h"
#include "tests/game/shop/ShopBoot.h"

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
    std::string script = ReadAll(std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "scripts" /
                                 "branded_goods_popup.txt");
    std::vector<std::filesystem::path> shots;
    for (const std::string name : {"branded_goods_popup.png", "branded_goods_shop.png"}) {
        const std::string relative = "screenshot " + name;
        ASSERT_NE(script.find(relative), std::string::npos) << name;
        shots.push_back(data.path() / name);
        script.replace(script.find(relative), relative.size(),
                       "screenshot " + shots.back().string());
    }
    const std::filesystem::path scriptFile = data.path() / "branded_goods_popup.txt";
    WriteAll(scriptFile, script);

    const std::filesystem::path dataDir = data.path() / "game";
    std::filesystem::create_directories(dataDir);
    PlaceSave(dataDir, "branded_goods_reach.json");
    app::AppOptions options;
    app::ParseResult parsed =
        app::ParseOptions({"--headless", "--size", "1280x720", "--data-dir", dataDir.string(),
                           "--script", scriptFile.string(), "--log-level", "warn"},
                          options);
    ASSERT_EQ(parsed.status, app::ParseResult::Status::Run) << parsed.message;
    EXPECT_EQ(app::RunApp(options), 0);

    std::vector<std::string> tags;
    for (const shoptest::Logged& l : shoptest::AnalyticsLog(dataDir)) {
        if (l.service == "branded_goods" && l.event == "show_product") {
            tags.push_back(l.params.value("product_tag", ""));
        }
    }
    EXPECT_EQ(tags, (std::vector<std::string>{"lanternhall_mug"}));
    for (const auto& shot : shots) {
        engine::ReadResult png = engine::FileUtil::ReadBytes(shot);
        ASSERT_TRUE(png.ok) << shot;
        auto image = engine::Png::Decode(png.bytes);
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->width, 1280);
    }
    ResetStatics();
}

}  // namespace
}  // namespace game
