/*
 * Checks the rules for effects and game events by starting from valid JSON, planting a fault and
 * comparing the problem lines that come back. The table tests call the checkers directly and
 * expect exactly one line per fault, so the builders must stay free of faults themselves. The last
 * two tests plant faults in a copy of the sample content and run the whole tool, which shows that
 * the checkers' findings reach its report and make it fail.
 */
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

// Start and end are strings of digits here, while a game event keeps its timestamps as numbers.
// Tests change single fields of this valid effect, so a new rule in the checker may need a new
// field here.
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
    // The plant function gets the whole array, not one effect, so that a row can also append a
    // second entry.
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
             // Type 1 makes the end value a duration in seconds. 3000000000 is above the signed
             // 32-bit maximum of 2147483647 but below the unsigned one of 4294967295, so this row
             // holds the limit to the signed range.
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
    // The unchanged effect must give no line, or the count of one per planted fault below would
    // mean nothing.
    EXPECT_TRUE(Check(Json::array({Effect("wood")})).empty());
    Json code = Effect("code");
    code["BeginType"] = 1;
    code["BeginTypeValue"] = "";
    EXPECT_TRUE(Check(Json::array({code})).empty());
    for (const Case& c : table) {
        // Built anew for each row so that no fault carries over to the next. Json::array is
        // spelled out because braces around a single value can be taken as a copy of it instead of
        // a list.
        Json effects = Json::array({Effect("wood")});
        c.plant(effects);
        const std::vector<std::string> problems = Check(effects);
        // Ends the test on a wrong count, which also keeps problems[0] from reading an empty
        // vector. A wrong text only fails its own row and the loop goes on.
        ASSERT_EQ(problems.size(), 1u) << c.what;
        EXPECT_EQ(problems[0], c.expected) << c.what;
    }
}

// Fills the link, the code and the effect whatever the destination, so a row can plant a fault by
// changing one field. EffectId must match the effect that CheckEvents supplies.
Json Screen(int destination) {
    return Json{{"WindowTitleId", "title"},
                {"TitleId", "head"},
                {"DescriptionId", "desc"},
                {"ImageName", "back"},
                {"EventImage", "picture"},
                {"Destination", destination},
                {"ShareLink", "https://example.invalid/share"},
                {"PromoCode", "CODE"},
                {"EffectId", "wood"}};
}

Json GameEvent(const char* id) {
    return Json{{"Id", id},
                {"InitialTimestamp", 1767225600},
                {"EndTimestamp", 1893456000},
                {"WindowData", Json::array({Screen(1), Screen(4)})}};
}

// Puts the events beside a lone effect "wood", because a screen's EffectId is looked up among the
// effects of the same map. Callers that only want the problem lines leave needs null.
std::vector<std::string> CheckEvents(const Json& events,
                                     contentgen::EventContent::GameEventNeeds* needs = nullptr) {
    std::vector<std::string> problems;
    const Json map{{"effects", Json::array({Effect("wood")})},
                   {"gameEvents", Json{{"Events", events}}}};
    auto found = contentgen::EventContent::CheckGameEvents(map, problems);
    if (needs != nullptr) {
        *needs = found;
    }
    return problems;
}

// Game events the game could not show or keep are named one line each.
TEST(EventContent, GameEventsTheGameCannotShowAreListed) {
    // For a fault in a screen, expected holds only the end of the line; the loop puts the common
    // beginning in front.
    struct Case {
        const char* what;
        std::function<void(Json&)> plant;
        const char* expected;
    };
    // Screens count from 0, so this is the second one, built with destination 4.
    const char* at = "game event \"summer_game_event\", screen 1: ";
    // The end row sets the end equal to the start, 1767225600, so an event of no length is refused
    // too. Destination 7 is the first value past the range. The share and promo rows leave the
    // destination at 4, so that one screen is expected to need a link, a code and a known effect.
    const std::vector<Case> table = {
        {"an id whose countdown would not last", [](Json& e) { e[0]["Id"] = "summer"; },
         "game event \"summer\": the id must contain \"game_event\""},
        {"a duplicate id", [](Json& e) { e.push_back(GameEvent("summer_game_event")); },
         "game event \"summer_game_event\": the id is used twice"},
        {"no screen", [](Json& e) { e[0]["WindowData"] = Json::array(); },
         "game event \"summer_game_event\": it has no screen"},
        {"an end before the start", [](Json& e) { e[0]["EndTimestamp"] = 1767225600; },
         "game event \"summer_game_event\": it must end after it begins"},
        {"an unknown destination", [](Json& e) { e[0]["WindowData"][1]["Destination"] = 7; },
         "Destination must be 0 to 6"},
        {"a share with no link", [](Json& e) { e[0]["WindowData"][1]["ShareLink"] = ""; },
         "a share screen needs a ShareLink"},
        {"a promo screen with no code", [](Json& e) { e[0]["WindowData"][1]["PromoCode"] = ""; },
         "a promo-code screen needs a PromoCode"},
        {"a promo screen's unknown effect",
         [](Json& e) { e[0]["WindowData"][1]["EffectId"] = "stone"; },
         "EffectId \"stone\" names no effect"},
    };
    contentgen::EventContent::GameEventNeeds needs;
    EXPECT_TRUE(CheckEvents(Json::array({GameEvent("summer_game_event")}), &needs).empty());
    // The event's id comes first, then the two pictures of each screen in order: 1 + 2 * 2 = 5
    // names. Repeats are kept, so a checker that dropped duplicates would fail here.
    EXPECT_EQ(needs.sprites, (std::vector<std::string>{"summer_game_event", "back", "picture",
                                                       "back", "picture"}));
    EXPECT_NE(std::find(needs.lockits.begin(), needs.lockits.end(), "head"), needs.lockits.end());
    for (const Case& c : table) {
        Json events = Json::array({GameEvent("summer_game_event")});
        c.plant(events);
        const std::vector<std::string> problems = CheckEvents(events);
        ASSERT_EQ(problems.size(), 1u) << c.what;
        // Copied into a string because at is a plain pointer, and two pointers cannot be joined
        // with +.
        const std::string expected = c.expected;
        const std::string got = problems[0];
        const bool whole = got == expected;
        const bool ofScreen = got == at + expected;
        EXPECT_TRUE(whole || ofScreen) << c.what << ": " << got;
    }
}

// The content tool's run refuses the sample's effects with a fault planted.
TEST(EventContent, TheContentToolRefusesABadEffect) {
    std::random_device rd;
    const fs::path dir = fs::temp_directory_path() / ("contentgen_effects_" + std::to_string(rd()));
    // The copy below creates only the last folder of its target path, so the parent has to exist
    // first.
    fs::create_directories(dir);
    fs::copy(LANTERNHALL_CONTENT_SOURCE_DIR, dir / "src", fs::copy_options::recursive);
    const fs::path file = dir / "src" / "orvo" / "effects.json";
    std::stringstream text;
    // The temporary file stream lives until the end of this statement, long enough to be read in
    // full. A file that cannot be opened leaves the text empty, and the parse then throws.
    text << std::ifstream(file).rdbuf();
    Json effects = Json::parse(text.str());
    // The expected line names effect_energy_code, so that effect must stay first in the sample's
    // effects.json.
    effects[0]["ResourceInterval"] = 0;
    std::ofstream(file, std::ios::trunc) << effects.dump(1);
    const auto report =
        contentgen::ContentGen::Run({dir / "src", dir / "server", dir / "assets", true});
    EXPECT_FALSE(report.ok);
    const std::string expected = "effect \"effect_energy_code\": ResourceInterval must be above 0";
    // Looks for the line among all problems instead of counting them, so other findings about the
    // sample do not matter.
    EXPECT_NE(std::find(report.problems.begin(), report.problems.end(), expected),
              report.problems.end());
    fs::remove_all(dir);
}

// The content tool refuses a game event whose countdown would not last and
// whose screen names a text no language has.
TEST(EventContent, TheContentToolRefusesAnEventItCouldNotShowOrKeep) {
    std::random_device rd;
    const fs::path dir = fs::temp_directory_path() / ("contentgen_events_" + std::to_string(rd()));
    fs::create_directories(dir);
    fs::copy(LANTERNHALL_CONTENT_SOURCE_DIR, dir / "src", fs::copy_options::recursive);
    const fs::path file = dir / "src" / "orvo" / "gameEvents.json";
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    Json events = Json::parse(text.str());
    events["Events"][0]["WindowData"][0]["TitleId"] = "event_summer_missing";
    // This second fault goes into the same event, so the run must report both and not stop at the
    // first. The new id is also the one the expected line quotes.
    events["Events"][0]["Id"] = "summer_fair";
    std::ofstream(file, std::ios::trunc) << events.dump(1);
    const auto report =
        contentgen::ContentGen::Run({dir / "src", dir / "server", dir / "assets", true});
    EXPECT_FALSE(report.ok);
    auto has = [&](const std::string& line) {
        return std::find(report.problems.begin(), report.problems.end(), line) !=
               report.problems.end();
    };
    EXPECT_TRUE(has("game event \"summer_fair\": the id must contain \"game_event\""));
    // Only the missing text's key is searched for, which leaves the wording around it free to
    // change.
    const bool namesText = std::any_of(
        report.problems.begin(), report.problems.end(),
        [](const std::string& p) { return p.find("event_summer_missing") != std::string::npos; });
    EXPECT_TRUE(namesText) << "its title has no text";
    fs::remove_all(dir);
}

}  // namespace
