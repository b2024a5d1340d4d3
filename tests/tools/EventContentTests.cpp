#include "tools/contentgen/ContentGen.h"
#include "tools/contentgen/EventContent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

Json Effect(const char* id) {
    return Json{{"Id", id},
                {"BeginType", 0},
                {"BeginTypeValue", "1767225600"},
                {"FinishType", 0},
                {"FinishTypeValue", "1893456000"},
                {"ResourceType", 7},
                {"ResourceAmount", 10},
                {"ResourceInterval", 3600}};
}

std::vector<std::string> Check(const Json& effects) {
    std::vector<std::string> problems;
    contentgen::EventContent::CheckEffects(Json{{"effects", effects}}, problems);
    return problems;
}

// Effects the game could not run are named one line each; a code effect's
// unread start value is never a fault.
TEST(EventContent, EffectsTheGameCannotRunAreListed) {
    struct Case {
        const char* what;
        std::function<void(Json&)> plant;
        const char* expected;
    };
    const std::vector<Case> table = {
        {"a duplicate id", [](Json& e) { e.push_back(Effect("wood")); },
         "effect \"wood\": the id is used twice"},
        {"a start with letters", [](Json& e) { e[0]["BeginTypeValue"] = "soon"; },
         "effect \"wood\": BeginTypeValue is not a decimal timestamp"},
        {"a start as a number", [](Json& e) { e[0]["BeginTypeValue"] = 1767225600; },
         "effect \"wood\": BeginTypeValue is not a decimal timestamp"},
        {"an end with a blank", [](Json& e) { e[0]["FinishTypeValue"] = "1893456000 "; },
         "effect \"wood\": FinishTypeValue is not a decimal timestamp"},
        {"a duration past 32 bits",
         [](Json& e) {
             e[0]["FinishType"] = 1;
             e[0]["FinishTypeValue"] = "3000000000";
         },
         "effect \"wood\": FinishTypeValue is not a decimal number of seconds"},
        {"an interval of 0", [](Json& e) { e[0]["ResourceInterval"] = 0; },
         "effect \"wood\": ResourceInterval must be above 0"},
        {"a negative interval", [](Json& e) { e[0]["ResourceInterval"] = -60; },
         "effect \"wood\": ResourceInterval must be above 0"},
        {"no id", [](Json& e) { e[0].erase("Id"); }, "an effect has no id"},
    };
    EXPECT_TRUE(Check(Json::array({Effect("wood")})).empty());
    Json code = Effect("code");
    code["BeginType"] = 1;
    code["BeginTypeValue"] = "";
    EXPECT_TRUE(Check(Json::array({code})).empty());
    for (const Case& c : table) {
        Json effects = Json::array({Effect("wood")});
        c.plant(effects);
        const std::vector<std::string> problems = Check(effects);
        ASSERT_EQ(problems.size(), 1u) << c.what;
        EXPECT_EQ(problems[0], c.expected) << c.what;
    }
}

// The content tool's run refuses the sample's effects with a fault planted.
TEST(EventContent, TheContentToolRefusesABadEffect) {
    std::random_device rd;
    const fs::path dir = fs::temp_directory_path() / ("contentgen_effects_" + std::to_string(rd()));
    fs::create_directories(dir);
    fs::copy(LANTERNHALL_CONTENT_SOURCE_DIR, dir / "src", fs::copy_options::recursive);
    const fs::path file = dir / "src" / "orvo" / "effects.json";
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    Json effects = Json::parse(text.str());
    effects[0]["ResourceInterval"] = 0;
    std::ofstream(file, std::ios::trunc) << effects.dump(1);
    const auto report =
        contentgen::ContentGen::Run({dir / "src", dir / "server", dir / "assets", true});
    EXPECT_FALSE(report.ok);
    const std::string expected = "effect \"effect_energy_code\": ResourceInterval must be above 0";
    EXPECT_NE(std::find(report.problems.begin(), report.problems.end(), expected),
              report.problems.end());
    fs::remove_all(dir);
}

}  // namespace
