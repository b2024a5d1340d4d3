/*
 * Checks the content tool's rules for quests, their descriptions and the quest window's pictures,
 * on a small map built in code instead of the real sources. The map passes as it stands; each
 * table row takes a fresh copy, plants one fault and expects exactly one message. The rows reach
 * quests by their position in the list, so the order in Map() is part of the tests.
 */
#include "tools/contentgen/QuestArt.h"
#include "tools/contentgen/QuestContent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// Builds a regular quest whose reward and skip price pass the checks. The default resource 19
// counts as none: the "coins" quest is refused once its resource is set to it.
Json Quest(const std::string& id, int type, const std::string& target, int value,
           int resource = 19) {
    return Json{
        {"Id", id},
        {"Type", type},
        {"Requirement", {{"Id", target}, {"Resource", resource}, {"Book", 2}, {"Value", value}}},
        {"DailyRequirement", {{"Resources", Json::array()}, {"Character", ""}}},
        {"Reward", {{"Resources", {2}}, {"ImageId", ""}, {"Book", 2}, {"Amount", 50}}},
        {"LockitId", "quest_" + id},
        {"IsDaily", false},
        {"SkipPrice", {{"Resource", 3}, {"Amount", 5}}}};
}

// A daily quest keeps its targets in DailyRequirement, so the ordinary target stays empty and its
// value 0, which a regular quest such as "play" may not have.
Json Daily() {
    Json q = Quest("daily", 3, "", 0);
    q["IsDaily"] = true;
    q["DailyRequirement"] = {
        {"Resources", {{{"Resource", 7}, {"Amount", 10}}, {{"Resource", 9}, {"Amount", 8}}}},
        {"Character", "lucy"}};
    return q;
}

// Holds one target for each kind of quest that needs one, plus "tower", a location that is not a
// hidden-object one, for the fault in "stars". Quest positions are 0 coins, 1 upgrade, 2 play, 3
// stars, 4 kite, 5 books and 6 daily.
Json Map() {
    return Json{{"sectors",
                 {{{"id", "sector_1"},
                   {"locations",
                    {{{"id", "trunk"}, {"isHO", true}}, {{"id", "tower"}, {"isHO", false}}}}}}},
                {"collections", {{{"id", "clocks"}}}},
                {"flyingObjects", {{"objects", {{{"id", "kite"}}}}}},
                {"mapDecorations", {{"Data", {{{"Id", "statue"}}}}}},
                {"quests",
                 {Quest("coins", 3, "", 200, 2), Quest("upgrade", 0, "sector_1", 1),
                  Quest("play", 7, "trunk", 2), Quest("stars", 6, "trunk", 3),
                  Quest("kite", 11, "kite", 1), Quest("books", 18, "", 2), Daily()}}};
}

std::vector<std::string> CheckQuestMap(const Json& map) {
    std::vector<std::string> problems;
    contentgen::QuestContent::CheckQuests(map, problems);
    return problems;
}

// Quests a player could never finish, or that would show a wrong count, are
// named one line each.
TEST(QuestContent, QuestsThatCannotBeFinishedAreListed) {
    struct Case {
        const char* what;
        std::function<void(Json&)> plant;
        const char* expected;
    };
    // A null expected text marks the row that must give no problem. It shows that the messages of
    // the other rows come from their faults and not from the map itself.
    const std::vector<Case> table = {
        {"no fault", [](Json&) {}, nullptr},
        {"a duplicate id", [](Json& q) { q.push_back(Quest("coins", 3, "", 5, 7)); },
         "quest \"coins\": the id is used twice"},
        {"a type without a class", [](Json& q) { q[0]["Type"] = 22; },
         "quest \"coins\": type 22 has no quest class"},
        {"no target value", [](Json& q) { q[2]["Requirement"]["Value"] = 0; },
         "quest \"play\": its target value must be 1 or more"},
        {"a count-to-one type with another value",
         [](Json& q) { q[1]["Requirement"]["Value"] = 3; },
         "quest \"upgrade\": type 0 counts to 1, its value must be 1 (it is 3)"},
        {"a sector the map lacks", [](Json& q) { q[1]["Requirement"]["Id"] = "sector_9"; },
         "quest \"upgrade\": its target \"sector_9\" is no sector"},
        {"stars of a story location", [](Json& q) { q[3]["Requirement"]["Id"] = "tower"; },
         "quest \"stars\": its target \"tower\" is no hidden-object location"},
        {"a flying object the map lacks", [](Json& q) { q[4]["Requirement"]["Id"] = "zeppelin"; },
         "quest \"kite\": its target \"zeppelin\" is no flying object"},
        {"a gain quest without its resource", [](Json& q) { q[0]["Requirement"]["Resource"] = 19; },
         "quest \"coins\": its target resource is no resource"},
        {"a reward of nothing", [](Json& q) { q[0]["Reward"]["Amount"] = 0; },
         "quest \"coins\": its reward pays nothing"},
        {"a reward of several resources without its picture",
         [](Json& q) {
             // ImageId is still empty here, which is allowed for one resource but not for two.
             q[0]["Reward"]["Resources"] = {2, 7};
         },
         "quest \"coins\": a reward of several resources needs its picture (ImageId)"},
        {"a skip price of nothing", [](Json& q) { q[0]["SkipPrice"]["Amount"] = 0; },
         "quest \"coins\": a skip price needs a resource and an amount of 1 or more"},
        {"a daily quest whose targets never move", [](Json& q) { q[6]["Type"] = 8; },
         "daily quest \"daily\": type 8 never moves its targets; it must be 3 (GET_RESOURCES)"},
        {"a daily target twice",
         [](Json& q) { q[6]["DailyRequirement"]["Resources"][1]["Resource"] = 7; },
         "daily quest \"daily\": resource 7 is a target twice"},
        {"a daily quest without its character",
         [](Json& q) { q[6]["DailyRequirement"]["Character"] = ""; },
         "daily quest \"daily\": it names no character"},
        {"no daily quest", [](Json& q) { q.erase(6); }, "the map has no daily quest"},
        {"too few regular quests",
         [](Json& q) {
             // The higher position goes first. Erasing 4 first would move the daily quest to 5 and
             // remove it instead of "books". Four of the six regular quests remain.
             q.erase(5);
             q.erase(4);
         },
         "the map has 4 regular quests; it needs at least 5"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        Json map = Map();
        c.plant(map["quests"]);
        const std::vector<std::string> problems = CheckQuestMap(map);
        if (c.expected == nullptr) {
            EXPECT_TRUE(problems.empty()) << problems.front();
        } else {
            // The whole list is compared, so a fault that also sets off a second message fails the
            // row.
            EXPECT_EQ(problems, std::vector<std::string>{c.expected});
        }
    }
}

TEST(QuestContent, DescriptionsNameTheirTargetsAndFillOnlyWhatTheQuestHas) {
    const Json map = Map();
    // The ids cover both the quests' descriptions and the names of their targets, since both need
    // a text in each language.
    const auto ids = contentgen::QuestContent::LockitIds(map);
    EXPECT_TRUE(ids.count("quest_coins") && ids.count("quest_daily"));
    EXPECT_TRUE(ids.count("sector_1") && ids.count("trunk") && ids.count("kite"));

    // Only three of the seven quests have a text here, and the check below still expects no
    // problem, so a missing description is not reported by CheckTexts.
    std::map<std::string, std::string> texts = {{"quest_coins", "Earn {1} coins"},
                                                {"quest_upgrade", "Upgrade {0} to {1}"},
                                                {"quest_daily", "Gather wood"}};
    std::vector<std::string> problems;
    contentgen::QuestContent::CheckTexts(map, "English", texts, problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    // {0} stands for the target's name. "coins" has an empty target, so there is nothing to put
    // in, while {1} stays allowed.
    texts["quest_coins"] = "Earn {1} {0}";
    texts["quest_daily"] = "Gather {1} wood";
    contentgen::QuestContent::CheckTexts(map, "English", texts, problems);
    // Messages follow the order of the quests in the map, so "coins" comes before "daily".
    EXPECT_EQ(problems,
              (std::vector<std::string>{
                  "lockit \"quest_coins\" (English): uses {0}, but quest \"coins\" has no target "
                  "name to fill in",
                  "lockit \"quest_daily\" (English): a daily quest's description fills nothing "
                  "in"}));
}

}  // namespace

// The quest window's pictures: every sprite it names, the reward picture of a
// quest paying several resources, and the daily quest's character portrait.
TEST(QuestArt, MissingPicturesOfTheQuestWindowAreListed) {
    // Entries have the form atlas/sprite, the same key that the lookup given to CheckArt builds. A
    // sprite with the right name in another atlas therefore counts as missing.
    std::set<std::string> drawn;
    for (const std::string& s : contentgen::QuestArt::QuestSprites()) {
        drawn.insert("QUEST/" + s);
    }
    for (const char* s :
         {"DAILY_QUEST/daily_quest_meadow", "MAP_HUD/icon_quests", "MAP_HUD/hud_count_badge",
          "MAP_HUD/hud_round_green", "DIALOG/lucy_smile", "COLLECTION/quest_reward_pack"}) {
        drawn.insert(s);
    }
    Json map = Map();
    // The "coins" quest now pays two resources, so its reward picture is required and can be
    // reported as missing.
    map["quests"][0]["Reward"]["Resources"] = {2, 7};
    map["quests"][0]["Reward"]["ImageId"] = "quest_reward_pack";
    auto problems = [&](const std::set<std::string>& sprites, const Json& m) {
        std::vector<std::string> out;
        contentgen::QuestArt::CheckArt(
            m,
            [&](const std::string& atlas, const std::string& sprite) {
                return sprites.count(atlas + "/" + sprite) > 0;
            },
            out);
        return out;
    };
    EXPECT_TRUE(problems(drawn, map).empty());

    struct Case {
        const char* name;
        const char* missing;
        std::function<void(Json&)> change;
        const char* expected;
    };
    // A row either removes one sprite or changes the map. The meadow is the only daily background
    // in the set, so removing it leaves none at all.
    const std::vector<Case> cases = {
        {"an icon", "QUEST/quest_wood", nullptr,
         "the quest window's sprite \"quest_wood\" is not in QUEST"},
        {"the backgrounds", "DAILY_QUEST/daily_quest_meadow", nullptr,
         "the daily quest slot has no background in DAILY_QUEST"},
        {"the button", "MAP_HUD/icon_quests", nullptr,
         "the quest button's sprite \"icon_quests\" is not in MAP_HUD"},
        {"the reward picture", "COLLECTION/quest_reward_pack", nullptr,
         "quest \"coins\": its reward picture \"quest_reward_pack\" is not in COLLECTION"},
        {"a character without a picture", nullptr,
         [](Json& m) { m["quests"][6]["DailyRequirement"]["Character"] = "zora"; },
         "daily quest \"daily\": the daily slot has no picture of character \"zora\""},
        {"a portrait", "DIALOG/lucy_smile", nullptr,
         "daily quest \"daily\": \"lucy_smile\" is not in DIALOG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copied for each row, so that a sprite erased for one case is back for the next.
        std::set<std::string> sprites = drawn;
        if (c.missing != nullptr) {
            sprites.erase(c.missing);
        }
        Json m = map;
        // A row given nullptr holds an empty function. That tests false here, and calling it would
        // throw.
        if (c.change) {
            c.change(m);
        }
        EXPECT_EQ(problems(sprites, m), std::vector<std::string>{c.expected});
    }
}
