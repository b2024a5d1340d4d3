/*
 * Tests the check on the social reward list through a full generator run. Each case copies the
 * real sources, replaces the facebookRewards list in the copied feature file, runs the generator
 * and looks through the reported problems.
 */
#include "tools/contentgen/ContentGen.h"

#include "engine/io/FileUtil.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;
using JsonDoc = nlohmann::json;

struct Case {
    const char* name;
    JsonDoc rewards;
    const char* expected;  // empty: the content is sound
};

// The connect windows' reward list, planted into a copy of the real sources.
TEST(SocialContent, TheRewardListFitsTheWindowsCellsWithPositiveAmounts) {
    // A row that fills no cell. The sound case holds two of them, so a negative amount on this
    // type must not be reported.
    const JsonDoc none = {{"type", 19}, {"value", -1}};
    const JsonDoc crystals = {{"type", 3}, {"value", 15}};
    const std::vector<Case> cases = {
        {"the sample's shape", JsonDoc::array({crystals, none, none}), ""},
        {"seven rewards", JsonDoc(std::vector<JsonDoc>(7, crystals)),
         "social rewards: 7 shown rewards for 6 cells"},
        {"a zero amount", JsonDoc::array({crystals, {{"type", 5}, {"value", 0}}}),
         "social reward of type 5: the amount 0 is not positive"},
        {"no such resource", JsonDoc::array({{{"type", 42}, {"value", 3}}}),
         "social reward: type 42 is not a resource"},
    };
    std::random_device rd;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The random device is asked again for each case, so each gets its own directory and no
        // planted list carries over.
        const fs::path dir = fs::temp_directory_path() / ("social_content_" + std::to_string(rd()));
        fs::create_directories(dir);
        fs::copy(LANTERNHALL_CONTENT_SOURCE_DIR, dir / "src", fs::copy_options::recursive);
        const fs::path file = dir / "src" / "orvo" / "additionalFeature.json";
        JsonDoc feature = JsonDoc::parse(engine::FileUtil::ReadBytes(file).Text());
        feature["facebookRewards"] = c.rewards;
        std::ofstream(file, std::ios::binary | std::ios::trunc) << feature.dump(1);
        auto report =
            contentgen::ContentGen::Run({dir / "src", dir / "server", dir / "assets", true});
        // The search has two meanings. With no expected text it looks for any problem mentioning
        // "social"; otherwise it looks for the expected fragment.
        const bool named =
            std::any_of(report.problems.begin(), report.problems.end(), [&](const std::string& p) {
                return std::string(c.expected).empty() ? p.find("social") != std::string::npos
                                                       : p.find(c.expected) != std::string::npos;
            });
        if (std::string(c.expected).empty()) {
            // Only social problems are ruled out here; the overall result is not checked for the
            // sound case.
            EXPECT_FALSE(named);
        } else {
            EXPECT_TRUE(named);
            EXPECT_FALSE(report.ok);
        }
        fs::remove_all(dir);
    }
}

}  // namespace
