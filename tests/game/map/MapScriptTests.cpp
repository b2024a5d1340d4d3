#include "engine/io/FileUtil.h"
#include "engine/io/Png.h"
#include "tests/game/map/SectorHarness.h"
#include "tests/support/PlayScript.h"

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace game {
namespace {

using namespace sectortest;

// The game as its binary runs it, headless and drawing, playing the map script.
TEST(MapScriptTest, TheStartSectorOpensWithItsNameAndTheMapIsDrawn) {
    ResetStatics();
    testsupport::TempDir data;
    const testsupport::ScriptRun run = testsupport::PlayScript(
        data.path(), "map_sector.txt", {"map_sector_panel.png", "map_sector.png"});
    EXPECT_EQ(run.exitCode, 0);
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    ResetStatics();
}

// The share of pixels that differ clearly between two screenshots.
double Changed(const std::filesystem::path& a, const std::filesystem::path& b) {
    const auto first = engine::Png::Decode(engine::FileUtil::ReadBytes(a).bytes);
    const auto second = engine::Png::Decode(engine::FileUtil::ReadBytes(b).bytes);
    if (!first || !second || first->pixels.size() != second->pixels.size()) {
        return 1.0;
    }
    size_t changed = 0;
    for (size_t i = 0; i + 3 < first->pixels.size(); i += 4) {
        int most = 0;
        for (size_t c = 0; c < 3; ++c) {
            most = std::max(most, std::abs(first->pixels[i + c] - second->pixels[i + c]));
        }
        changed += most > 40 ? 1 : 0;
    }
    return static_cast<double>(changed) / static_cast<double>(first->pixels.size() / 4);
}

// The desktop's input on the binary: zoomed all the way out by the wheel, the
// town cannot be dragged sideways; the D key opens the debug panel, whose
// coin field takes typed text.
TEST(MapScriptTest, TheWheelZoomsOutWhereADragMovesNothingAndTheDKeyOpensTheDebugPanel) {
    ResetStatics();
    testsupport::TempDir data;
    const testsupport::ScriptRun run = testsupport::PlayScript(
        data.path(), "map_wheel_debug.txt",
        {"wheel_out.png", "wheel_dragged.png", "debug_panel.png"}, {"--debug-tools"});
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.shots.size(), 3u);
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    // Clouds drift and the day moves on; a view dragged by 1000 pixels would
    // change most of the screen.
    EXPECT_LT(Changed(run.shots[0], run.shots[1]), 0.03);
    EXPECT_EQ(SavedResource(ReadSave(run.dataDir), R::MAIN_CURRENCY), 5000);
    ResetStatics();
}

}  // namespace
}  // namespace game
