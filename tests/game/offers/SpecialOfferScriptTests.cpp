#include "tests/game/map/SectorHarness.h"
#include "tests/support/PlayScript.h"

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
    const testsupport::ScriptRun run = testsupport::PlayScript(
        data.path(), "special_offer.txt", {"special_offer_window.png", "special_offer_bought.png"});
    EXPECT_EQ(run.exitCode, 0);
    const std::filesystem::path& dataDir = run.dataDir;

    SaveData saved = ReadSave(dataDir);
    ASSERT_TRUE(saved.specialOffersData.has_value());
    const auto& completed = saved.specialOffersData->completeSpecialOffers;
    EXPECT_NE(std::find(completed.begin(), completed.end(), "lucy_welcome_bundle"),
              completed.end());
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    ResetStatics();
}

}  // namespace
}  // namespace game
