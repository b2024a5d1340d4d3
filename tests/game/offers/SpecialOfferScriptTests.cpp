#include "app/App.h"
#include "app/AppOptions.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Png.h"
#include "tests/game/map/SectorHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace game {
namespace {

using namespace sectortest;

// The binary as a player runs it: the offer icon, the two-page window, the
// purchase of the offer that sells once; the save then holds it as completed.
TEST(SpecialOfferScriptTest, TheOfferBoughtFromItsWindowIsCompletedInTheSave) {
    ResetStatics();
    testsupport::TempDir data;
    std::string script = ReadAll(std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "scripts" /
                                 "special_offer.txt");
    std::vector<std::filesystem::path> shots;
    for (const std::string name : {"special_offer_window.png", "special_offer_bought.png"}) {
        const std::string relative = "screenshot " + name;
        ASSERT_NE(script.find(relative), std::string::npos) << name;
        shots.push_back(data.path() / name);
        script.replace(script.find(relative), relative.size(),
                       "screenshot " + shots.back().string());
    }
    const std::filesystem::path scriptFile = data.path() / "special_offer.txt";
    WriteAll(scriptFile, script);

    const std::filesystem::path dataDir = data.path() / "game";
    app::AppOptions options;
    app::ParseResult parsed =
        app::ParseOptions({"--headless", "--size", "1280x720", "--data-dir", dataDir.string(),
                           "--script", scriptFile.string(), "--log-level", "warn"},
                          options);
    ASSERT_EQ(parsed.status, app::ParseResult::Status::Run) << parsed.message;
    EXPECT_EQ(app::RunApp(options), 0);

    SaveData saved = ReadSave(dataDir);
    ASSERT_TRUE(saved.specialOffersData.has_value());
    const auto& completed = saved.specialOffersData->completeSpecialOffers;
    EXPECT_NE(std::find(completed.begin(), completed.end(), "lucy_welcome_bundle"),
              completed.end());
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
