/*
 * Checks the branded-goods list in the built asset, and the content tool's reports on faults in
 * its sources and in related files. Each MonetizrFault names one JSON file and an edit to it; the
 * test applies the edit to a temporary copy of the sources, runs the tool there and expects a
 * problem containing the given words. The edits reach beyond monetizr.json, to a lockit and to the
 * game parameters.
 */
#include "tools/contentgen/ContentGen.h"

#include "engine/io/FileUtil.h"
#include "engine/io/IoSystem.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// A failed read gives an empty string. The callers pass the text straight to Json::parse, which
// throws on empty input, so a missing file still fails the test.
std::string ReadMonetizrText(const fs::path& path) {
    auto r = engine::FileUtil::ReadBytes(path);
    return r ? r.Text() : std::string();
}

// The branded-goods asset of this build lists the sample items by id and stars only.
TEST(MonetizrContent, TheBuiltInAssetListsTheSampleItems) {
    Json asset =
        Json::parse(ReadMonetizrText(engine::IoSystem::DefaultAssetDir() / "Monetizr" / "Monetizr.json"));
    ASSERT_TRUE(asset["monetizrList"].is_array());
    // An ASSERT, so that the rows are not walked when the list has the wrong length.
    ASSERT_EQ(asset["monetizrList"].size(), 3u);
    std::vector<int> stars;
    for (const Json& row : asset["monetizrList"]) {
        EXPECT_EQ(row.size(), 2u) << row.dump();
        stars.push_back(row["stars"].get<int>());
    }
    // Two within the sample map's stars, though not a new game's, and one beyond them.
    EXPECT_EQ(stars, (std::vector<int>{10, 15, 50}));
}

// The file is relative to the root of the copied sources. The edit sees only parsed JSON, while
// the test does the reading and writing.
struct MonetizrFault {
    const char* name;
    const char* file;
    std::function<void(Json&)> plant;
    const char* expected;
};

class MonetizrContentFaults : public ::testing::TestWithParam<MonetizrFault> {};

// Faults planted in a copy of the real sources are each named by the tool.
TEST_P(MonetizrContentFaults, AreListed) {
    const MonetizrFault& fault = GetParam();
    std::random_device rd;
    const fs::path dir =
        fs::temp_directory_path() / ("monetizr_" + std::string(fault.name) + std::to_string(rd()));
    fs::create_directories(dir);
    fs::copy(LANTERNHALL_CONTENT_SOURCE_DIR, dir / "src", fs::copy_options::recursive);
    const fs::path file = dir / "src" / fault.file;
    Json j = Json::parse(ReadMonetizrText(file));
    fault.plant(j);
    // The temporary stream is flushed and closed at the end of this statement, before the tool
    // opens the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << j.dump(1);
    auto report = contentgen::ContentGen::Run({dir / "src", dir / "server", dir / "assets", true});
    EXPECT_FALSE(report.ok);
    std::string all;
    for (const auto& p : report.problems) {
        all += "  " + p + "\n";
    }
    // Each problem is searched on its own, so the expected words must all stand in one message.
    // The joined list is only for the failure output.
    EXPECT_TRUE(std::any_of(
        report.problems.begin(), report.problems.end(),
        [&](const std::string& p) { return p.find(fault.expected) != std::string::npos; }))
        << all;
    fs::remove_all(dir);
}

// The last argument turns each fault's name into its test's name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    RealSources, MonetizrContentFaults,
    ::testing::Values(
        MonetizrFault{"colliding_id", "monetizr.json",
              [](Json& m) { m["monetizrList"][1]["id"] = "GDPRforOrvo"; },
              "collides with the game's own setting \"GDPRforOrvo\""},
        MonetizrFault{"path_id", "monetizr.json", [](Json& m) { m["monetizrList"][0]["id"] = "../prefs"; },
              "\"../prefs\" is not a content id"},
        MonetizrFault{"twice", "monetizr.json",
              [](Json& m) { m["monetizrList"][1]["id"] = m["monetizrList"][0]["id"]; },
              "is listed twice"},
        MonetizrFault{"negative_stars", "monetizr.json",
              [](Json& m) { m["monetizrList"][2]["stars"] = -1; }, "stars must be a whole number"},
        MonetizrFault{"untitled", "lockits/German.json",
              [](Json& l) { l["texts"].erase("lanternhall_teapot"); },
              "lockit \"lanternhall_teapot\" is missing in German"},
        MonetizrFault{"form_file", "orvo/additionalFeature.json",
              [](Json& a) { a["gameParameters"]["ratingFormUrl"] = "file:///etc/passwd"; },
              "the feedback form must be an http or https page"},
        MonetizrFault{"threshold_out_of_reach", "orvo/additionalFeature.json",
              [](Json& a) { a["gameParameters"]["ratingFormStars"] = 15; },
              "game parameter ratingFormStars 15"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
