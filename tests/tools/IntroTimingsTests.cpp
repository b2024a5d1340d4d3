/*
 * Checks the intro's timed texts at two levels: how one mm:ss text is read and written, and which
 * faults in a timings file the content tool reports. For the second, each Fault damages a fresh
 * temporary copy of the real sources, the whole tool runs on that copy, and its problems are
 * searched for the expected words. The sources themselves stay untouched.
 */
#include "tools/contentgen/ContentGen.h"
#include "tools/contentgen/IntroTimings.h"

#include "engine/io/FileUtil.h"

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
using contentgen::IntroTimings;

TEST(IntroTimingsContent, TimesAreReadOnlyInTheFormTheGamesClockWrites) {
    // A refused text gives -1, because 0 is already the valid reading of "00:00". The form is
    // strict: "00:60" fails as seconds end at 59, and "010:00" fails for its extra digit.
    const std::vector<std::pair<std::string, int>> cases = {
        {"00:00", 0},   {"00:09", 9}, {"01:05", 65}, {"09:59", 599}, {"10:00", 600},
        {"0:01", -1},   {"00:1", -1}, {"00:60", -1}, {"010:00", -1}, {" 00:01", -1},
        {"00:01 ", -1}, {"", -1},     {"aa:bb", -1}, {"1", -1},
    };
    for (const auto& [text, seconds] : cases) {
        EXPECT_EQ(IntroTimings::ParseTime(text), seconds) << '"' << text << '"';
    }
    for (int t : {0, 9, 65, 599, 600, 3599}) {
        EXPECT_EQ(IntroTimings::ParseTime(IntroTimings::FormatTime(t)), t);
    }
}

struct Fault {
    const char* name;
    std::function<void(const fs::path& timings)> plant;
    const char* expected;
};

// The file is read in full before the output stream empties it. That stream is a temporary, closed
// at the end of its statement, so the tool later finds the complete text on disk.
void Edit(const fs::path& file, const std::function<void(Json&)>& change) {
    Json j = Json::parse(engine::FileUtil::ReadBytes(file).Text());
    change(j);
    std::ofstream(file, std::ios::binary) << j.dump(1);
}

class IntroTimingsFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(IntroTimingsFaults, AreListed) {
    std::random_device rd;
    const fs::path dir = fs::temp_directory_path() / ("intro_timings_" + std::to_string(rd()));
    fs::create_directories(dir);
    fs::copy(LANTERNHALL_CONTENT_SOURCE_DIR, dir / "src", fs::copy_options::recursive);
    GetParam().plant(dir / "src" / "timings");
    auto report = contentgen::ContentGen::Run({dir / "src", dir / "server", dir / "assets", true});
    EXPECT_FALSE(report.ok);
    std::string all;
    for (const auto& p : report.problems) {
        all += "  " + p + "\n";
    }
    // A substring match lets other problems stand beside the expected one. As an EXPECT it does
    // not end the test, so the folder is still removed after a failure.
    EXPECT_NE(all.find(GetParam().expected), std::string::npos) << all;
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    RealSources, IntroTimingsFaults,
    ::testing::Values(
        Fault{"no_english", [](const fs::path& t) { fs::remove(t / "EnglishTimings.json"); },
              "timings/EnglishTimings.json is missing"},
        Fault{"unknown_language",
              [](const fs::path& t) {
                  fs::copy(t / "GermanTimings.json", t / "KlingonTimings.json");
              },
              "KlingonTimings.json: no lockit language is named \"Klingon\""},
        Fault{"bad_time",
              [](const fs::path& t) {
                  Edit(t / "GermanTimings.json",
                       [](Json& j) { j["Timings"][1]["Begin"] = "0:01"; });
              },
              "GermanTimings.json entry 1: times \"0:01\" to \"00:02\" are not in the form mm:ss"},
        Fault{"after_the_clip",
              [](const fs::path& t) {
                  // "00:09" is well formed, so it passes the format check and fails only against
                  // the clip: 9 s is more than 3 s.
                  Edit(t / "EnglishTimings.json",
                       [](Json& j) { j["Timings"][2]["End"] = "00:09"; });
              },
              "EnglishTimings.json entry 2: ends at 00:09, after the intro's 3 s"},
        Fault{"empty_text",
              [](const fs::path& t) {
                  Edit(t / "EnglishTimings.json", [](Json& j) { j["Timings"][0]["Text"] = ""; });
              },
              "EnglishTimings.json entry 0: no text"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
