/*
 * Pins down values that other code and data rely on as plain numbers or text: the resource numbers
 * and names, the addresses built from one base setting, and the colour tags around log lines. The
 * base setting and the log sinks are shared by the whole process, so the tests that touch them put
 * them back.
 */
#include "game/core/Config.h"
#include "game/core/LogUtil.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

TEST(ConfigTest, ResourceNumbersAreFixed) {
    EXPECT_EQ(static_cast<int>(Config::Resources::STARS), 0);
    EXPECT_EQ(static_cast<int>(Config::Resources::SPECIAL_CURRENCY), 3);
    EXPECT_EQ(static_cast<int>(Config::Resources::WOOD), 7);
    EXPECT_EQ(static_cast<int>(Config::Resources::GLASS), 16);
    EXPECT_EQ(static_cast<int>(Config::Resources::ENERGY_REWARD_VIDEO), 18);
    EXPECT_EQ(static_cast<int>(Config::Resources::NONE), 19);
    // Takes each number to its name and back, which also shows that no two resources share a name.
    // Building materials are the closed range 7 to 16, so WOOD and GLASS are its two ends and 17
    // is already outside.
    for (int i = 0; i < Config::RESOURCES_COUNT; ++i) {
        auto r = static_cast<Config::Resources>(i);
        Config::Resources back{};
        ASSERT_TRUE(Config::TryParseResource(Config::ResourceName(r), back));
        EXPECT_EQ(back, r);
        EXPECT_EQ(Config::IsBuildingMaterial(r), i >= 7 && i <= 16) << i;
    }
    Config::Resources out{};
    EXPECT_FALSE(Config::TryParseResource("GOLD", out));
}

TEST(ConfigTest, ServerAddressesFollowTheBaseSetting) {
    // A copy is kept because the setting is about to change. Searching backwards from position 0
    // can only match at the start, so a result of 0 means that the address begins with the file
    // scheme.
    const std::string saved = Config::ContentBaseUrl();
    EXPECT_EQ(Config::ContentBaseUrl().rfind("file://", 0), 0u);

    // The trailing slash is dropped when the base is stored. The paths add their own leading
    // slash, so keeping it would give a double slash in each address below.
    Config::SetContentBaseUrl("http://127.0.0.1:8080/");
    EXPECT_EQ(Config::ContentBaseUrl(), "http://127.0.0.1:8080");
    EXPECT_EQ(Config::ASSET_BUNDLE_PATH(), "http://127.0.0.1:8080/lanternhall/Platforms");
    EXPECT_EQ(Config::CUTSCENE_VIDEO_PATH(), "http://127.0.0.1:8080/lanternhall/Cutscene");
    EXPECT_EQ(Config::DIALOG_VIDEO_URL(), "http://127.0.0.1:8080/lanternhall/DialogVideo");
    EXPECT_EQ(Config::HELP_URL(), "http://127.0.0.1:8080/lanternhall/help/index.html");
    EXPECT_EQ(Config::APP_UPDATE_REQUIRED_URL(),
              "http://127.0.0.1:8080/lanternhall/AppUpdateRequired.json");
    EXPECT_EQ(Config::QUENFOLD_CONFIG_URL(),
              "http://127.0.0.1:8080/lanternhall/QuenfoldConfig.json");

    // The setting outlives this test, so it is restored for the tests that run after it in the
    // same process.
    Config::SetContentBaseUrl(saved);
    EXPECT_EQ(Config::ASSET_BUNDLE_PATH(), saved + "/lanternhall/Platforms");
}

TEST(LogUtilTest, FormatsColouredLines) {
    EXPECT_EQ(LogUtil::FormatMessage(engine::Color::Black(), "hi"), "<color=#000000>hi</color>");
    // 235/255 becomes EB and 4/255 becomes 04; the alpha of 0.2 leaves no trace in the tag. In the
    // truncation case below, 0.5 * 255 is 127.5 and gives 7F, and 0.999 * 255 is about 254.7 and
    // gives FE.
    EXPECT_EQ(LogUtil::FormatMessage({1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 0.2f}, "w"),
              "<color=#FFEB04>w</color>");
    // Components are truncated, not rounded.
    EXPECT_EQ(LogUtil::FormatMessage({0.5f, 0.999f, 0.0f}, "x"), "<color=#7FFE00>x</color>");

    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    int sink = engine::Log::AddSink(
        [&](engine::LogLevel level, std::string_view text) { lines.emplace_back(level, text); });
    LogUtil::Warn("careful");
    LogUtil::Error("broken");
    // The sink writes into the local vector, so it is taken out before the assertion that may
    // leave the test early.
    engine::Log::RemoveSink(sink);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, engine::LogLevel::Warn);
    EXPECT_EQ(lines[0].second, "<color=#FFEB04>careful</color>");
    EXPECT_EQ(lines[1].first, engine::LogLevel::Error);
    EXPECT_EQ(lines[1].second, "<color=#FF0000>broken</color>");
}

}  // namespace
}  // namespace game
