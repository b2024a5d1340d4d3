#include "tests/game/map/SectorHarness.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

namespace game {
namespace {

using namespace sectortest;

// The layout sweep replays a script at two more sizes; this long run is about
// the economy, and its screens are checked by their own scripts.
class NoSweep {
public:
    NoSweep() {
        if (const char* was = std::getenv("LANTERNHALL_SCRIPT_SWEEP")) {
            old_ = was;
        }
        setenv("LANTERNHALL_SCRIPT_SWEEP", "0", 1);
    }
    ~NoSweep() {
        if (old_) {
            setenv("LANTERNHALL_SCRIPT_SWEEP", old_->c_str(), 1);
        } else {
            unsetenv("LANTERNHALL_SCRIPT_SWEEP");
        }
    }

private:
    std::optional<std::string> old_;
};

// The frames the app ran, from its "frames: N" line.
long long FramesRun(const std::string& out) {
    const size_t at = out.rfind("frames: ");
    return at == std::string::npos ? -1 : std::atoll(out.c_str() + at + 8);
}

// A fresh game that skips the tour opens every district of the sample town and
// raises each that has one to its first level, with what plays, waits and the
// levels they bring pay: no gem is spent and nothing is bought.
TEST(TownPlayThroughTest, AFreshGameOpensAndRenovatesEveryDistrictWithWhatPlayEarns) {
    ResetStatics();
    testsupport::TempDir data;
    NoSweep noSweep;
    testing::internal::CaptureStdout();
    const testsupport::ScriptRun run =
        testsupport::PlayScript(data.path(), "town_play_through.txt", {}, {"--seed", "5"});
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(run.exitCode, 0);
    const long long frames = FramesRun(out);
    ASSERT_GT(frames, 0);
    std::printf("town play-through: %lld min %lld s of game time (%lld frames)\n", frames / 60 / 60,
                frames / 60 % 60, frames);

    // Every district of the sample town as its content lists them, and those
    // with a first level to reach.
    std::set<std::string> all;
    std::set<std::string> renovatable;
    std::ifstream in(std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / ".." / ".." / "content" /
                     "orvo" / "sectors.json");
    for (const auto& sector : nlohmann::json::parse(in, nullptr, false)) {
        all.insert(sector.value("id", ""));
        if (sector["upgrades"].size() > 1) {
            renovatable.insert(sector.value("id", ""));
        }
    }
    EXPECT_EQ(all.size(), 9u);
    EXPECT_EQ(renovatable.size(), 8u);

    SaveData saved = ReadSave(run.dataDir);
    std::set<std::string> unlocked;
    std::set<std::string> raised;
    for (const SectorData& s : saved.mapData->mapDataList.front().sectorData) {
        unlocked.insert(s.sectorId);
        if (s.upgradeLevel >= 1) {
            raised.insert(s.sectorId);
        }
    }
    EXPECT_EQ(unlocked, all);
    EXPECT_EQ(raised, renovatable);
    // A new game's gems are all still there, and more.
    EXPECT_GE(SavedResource(saved, R::SPECIAL_CURRENCY), 60);
    ASSERT_TRUE(saved.shopData.has_value());
    EXPECT_TRUE(saved.shopData->grantedTransactions.empty());
    ResetStatics();
}

}  // namespace
}  // namespace game
