/*
 * Checks how the text of a challenge file becomes records and how a score becomes stars. Parse
 * reads the whole list, while ParseRunning keeps the challenges that run at a given time and
 * reports the next start. The full read serves as the measure for the running one: its result,
 * filtered by time, gives the ids expected. Both must refuse a faulty text with an error and leave
 * the caller's container untouched. No game is booted; one test reads a generated sample file from
 * disk.
 */
#include "game/progression/challenges/ChallengeManager.h"
#include "game/progression/challenges/ChallengeRecords.h"
#include "tests/support/StartupHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace game {
namespace {

using Json = nlohmann::ordered_json;

// Keeps the order of the file, so a comparison also shows which entries were dropped and that the
// others stayed in place.
std::vector<std::string> Ids(const ChallengeContainer& c) {
    std::vector<std::string> out;
    for (const Challenge& ch : c.Data) {
        out.push_back(ch.Id);
    }
    return out;
}

TEST(ChallengeFile, AbsentKeysKeepTheDefaultsAndListsInTheFileReplaceThemWhole) {
    // Keys are missing at several depths: inside a location, inside a reward group, from a
    // challenge that has only an id, and from an empty object.
    const std::string text = R"({"Data": [
        {"Id": "c1", "Locations": [{"Type": 0, "HoChallengeLocation": {"Id": "lucys_trunk"}},
                                   {"PointThresholds": [10, 20], "HoChallengeLocation": {"Types": [1, 2]}}],
         "RewardsGroup": [{"StarsValue": 4}, {"Rewards": []}]},
        {"Id": "c2"},
        {}
    ]})";
    ChallengeContainer c;
    std::string error;
    ASSERT_TRUE(ChallengeContainer::Parse(text, c, error)) << error;
    // The last one keeps the default id, which names no timer: it is left out.
    ASSERT_EQ(Ids(c), (std::vector<std::string>{"c1", "c2"}));
    const Challenge& first = c.Data[0];
    EXPECT_EQ(first.StartTimestamp, -1);
    EXPECT_EQ(first.EndTimestamp, -1);
    // A challenge without an EventId is a main one; the next test gives one an EventId and expects
    // the opposite.
    EXPECT_TRUE(first.IsMain());
    ASSERT_EQ(first.Locations.size(), 2u);
    const ChallengeLocation& a = first.Locations[0];
    EXPECT_TRUE(a.IsHO());
    EXPECT_EQ(a.GameCostValue, -1);
    EXPECT_EQ(a.GameCostResource, Config::Resources::ENERGY);
    EXPECT_EQ(a.PointThresholds, std::vector<int32_t>(5, -1));
    EXPECT_EQ(a.HoChallengeLocation.Types, std::vector<HoType::Type>{HoType::Type::NONE});
    EXPECT_EQ(a.HoChallengeLocation.Time, -1);
    EXPECT_TRUE(a.HoChallengeLocation.StarsVersion);
    const ChallengeLocation& b = first.Locations[1];
    EXPECT_EQ(b.Type, ChallengeLocation::LocationType::NONE);
    // The default list has five entries of -1. Merging by position would give 10, 20, -1, -1, -1;
    // the file's list replaces it, so only two are left.
    EXPECT_EQ(b.PointThresholds, (std::vector<int32_t>{10, 20}));
    EXPECT_EQ(b.HoChallengeLocation.Types,
              (std::vector<HoType::Type>{HoType::Type::IMAGES, HoType::Type::SHAPES}));
    ASSERT_EQ(first.RewardsGroup.size(), 2u);
    EXPECT_EQ(first.RewardsGroup[0].StarsValue, 4);
    // A missing Rewards key and an empty list differ: the first keeps the default of one blank
    // reward, the second gives none.
    ASSERT_EQ(first.RewardsGroup[0].Rewards.size(), 1u) << "one default reward";
    EXPECT_EQ(first.RewardsGroup[0].Rewards[0].BookType, LootBoxType::NONE);
    EXPECT_EQ(first.RewardsGroup[0].Rewards[0].HintType, HintManager::HintType::NONE);
    EXPECT_TRUE(first.RewardsGroup[1].Rewards.empty()) << "the file's empty list";
    EXPECT_TRUE(c.Data[1].Locations.empty());
}

TEST(ChallengeFile, TheByteOrderMarkIsDroppedOnlyWhenItIsThere) {
    const std::string body = R"({"Data": [{"Id": "c1", "EventId": "ev"}]})";
    // The same body is read without and with the three bytes of the UTF-8 mark. Cutting three
    // bytes off without looking would spoil the first text.
    for (const std::string& text : {body, "\xEF\xBB\xBF" + body}) {
        ChallengeContainer c;
        std::string error;
        ASSERT_TRUE(ChallengeContainer::Parse(text, c, error)) << error;
        EXPECT_EQ(Ids(c), std::vector<std::string>{"c1"});
        EXPECT_FALSE(c.Data[0].IsMain());
    }
}

TEST(ChallengeFile, ATextThatIsNoChallengeFileIsRefused) {
    // In turn: no text, a list cut short, a root that is not an object, a Data that is not a list,
    // and a byte order mark with nothing after it.
    for (const char* text : {"", "{\"Data\": [", "[]", "{\"Data\": {}}", "\xEF\xBB\xBF"}) {
        SCOPED_TRACE(text);
        ChallengeContainer c;
        // One record is put in beforehand, so a refused read that cleared or filled the container
        // would change the count.
        c.Data.push_back(Challenge{});
        std::string error;
        EXPECT_FALSE(ChallengeContainer::Parse(text, c, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(c.Data.size(), 1u) << "left as it was";
    }
    ChallengeContainer empty;
    std::string error;
    EXPECT_TRUE(ChallengeContainer::Parse("{}", empty, error)) << "no list: no challenges";
    EXPECT_TRUE(empty.Data.empty());
}

TEST(ChallengeFile, AnIdThatCannotNameATimerAndAPreferenceKeyIsLeftOut) {
    Json data = Json::array();
    // A space, a slash or an empty id is refused. EnergyRefill, Tutorial and the like are made of
    // allowed characters but are refused as names. The second ok_1 is a duplicate and the first
    // one stays, while ok.2 shows that a dot is allowed.
    for (const char* id :
         {"ok_1", "with space", "../up", "", "EnergyRefill", "InfinityChallenge",
          "SPECIAL_OFFER_FINISH_EVENT_ID", "Tutorial", "GDPRforOrvo", "ok_1", "ok.2"}) {
        data.push_back({{"Id", id}});
    }
    // An entry that is not an object is skipped without the file being refused.
    data.push_back(42);
    ChallengeContainer c;
    std::string error;
    // The nested braces build an object with the single key Data.
    ASSERT_TRUE(ChallengeContainer::Parse(Json({{"Data", data}}).dump(), c, error));
    EXPECT_EQ(Ids(c), (std::vector<std::string>{"ok_1", "ok.2"}));
}

TEST(ChallengeFile, NumbersOutsideAnEnumerationKeepTheDefault) {
    const std::string text = R"({"Data": [{"Id": "c", "Locations": [
        {"Type": 9, "GameCostResource": 40, "HoChallengeLocation": {"Types": [1, 99, -1]}}],
        "RewardsGroup": [{"Rewards": [{"BookType": 7, "HintType": -2,
                                       "Resources": [{"Type": 20, "Amount": 5}]}]}]}]})";
    ChallengeContainer c;
    std::string error;
    ASSERT_TRUE(ChallengeContainer::Parse(text, c, error)) << error;
    const ChallengeLocation& l = c.Data[0].Locations[0];
    EXPECT_EQ(l.Type, ChallengeLocation::LocationType::NONE);
    // Each field falls back to its own default: an unknown cost resource becomes ENERGY, while an
    // unknown reward resource further down becomes NONE.
    EXPECT_EQ(l.GameCostResource, Config::Resources::ENERGY);
    // Unknown types are replaced in place, not removed, so 1, 99, -1 stays a list of three.
    EXPECT_EQ(
        l.HoChallengeLocation.Types,
        (std::vector<HoType::Type>{HoType::Type::IMAGES, HoType::Type::NONE, HoType::Type::NONE}));
    const ChallengeReward& r = c.Data[0].RewardsGroup[0].Rewards[0];
    EXPECT_EQ(r.BookType, LootBoxType::NONE);
    EXPECT_EQ(r.HintType, HintManager::HintType::NONE);
    // The entry with the unknown type is kept together with its amount of 5.
    ASSERT_EQ(r.Resources.size(), 1u);
    EXPECT_EQ(r.Resources[0].Type, Config::Resources::NONE);
    EXPECT_EQ(r.Resources[0].Amount, 5);
}

// The ids ParseRunning reads at `now`, beside those of the full read that run then.
void ExpectRunningAsFullRead(const std::string& text, int64_t now, int64_t nextStart) {
    SCOPED_TRACE("now " + std::to_string(now));
    ChallengeContainer all;
    ChallengeContainer running;
    std::string error;
    ASSERT_TRUE(ChallengeContainer::Parse(text, all, error)) << error;
    int64_t next = 0;
    ASSERT_TRUE(ChallengeContainer::ParseRunning(text, now, running, next, error)) << error;
    std::vector<std::string> expected;
    for (const Challenge& c : all.Data) {
        // The start belongs to the running time and the end does not: a challenge from 100 to 200
        // runs at 100 but no longer at 200. One without times has -1 for both and so does not run
        // at the times tested.
        if (c.StartTimestamp <= now && now < c.EndTimestamp) {
            expected.push_back(c.Id);
        }
    }
    EXPECT_EQ(Ids(running), expected);
    EXPECT_EQ(next, nextStart);
}

// Only the challenges that run are read; the rest are told by their first
// level, or read whole when it does not tell (keys in another order, escapes,
// numbers that are not plain integers, repeated keys).
TEST(ChallengeFile, ARunningReadKeepsWhatTheFullReadRunsAndSaysWhenTheNextOneStarts) {
    const std::string text = R"({"Other": [1, {"a": null}], "Data": [
        {"Id": "past", "StartTimestamp": 0, "EndTimestamp": 100},
        {"Id": "now", "StartTimestamp": 100, "EndTimestamp": 200},
        {"Locations": [{"Type": 0}], "EndTimestamp": 300, "Id": "late_keys", "StartTimestamp": 150},
        {"Id": "esc\u0061ped", "StartTimestamp": 100, "EndTimestamp": 400},
        {"Id": "float", "StartTimestamp": 1.5e2, "EndTimestamp": 400},
        {"Id": "twice", "StartTimestamp": 900, "StartTimestamp": 100, "EndTimestamp": 400},
        {"Id": "spelt", "StartTimestamp": 900, "Start\u0054imestamp": 100, "EndTimestamp": 400},
        {"Id": "past", "StartTimestamp": 100, "EndTimestamp": 400},
        {"Id": "later", "StartTimestamp": 500, "EndTimestamp": 600},
        {"Id": "soon", "StartTimestamp": 250, "EndTimestamp": 600},
        7
    ]})";
    // Only the first challenge runs at 50, and the earliest start after that is 100.
    ExpectRunningAsFullRead(text, 50, 100);
    // late_keys starts exactly at 150 and already runs. The second past covers 150 too, but its id
    // is taken by the first one, so it stays out although the first is over by then. A running
    // read must therefore heed the ids of challenges it does not keep.
    ExpectRunningAsFullRead(text, 150, 250);
    // soon starts at this very moment, so it counts as running and no longer as the next start,
    // which is now 500.
    ExpectRunningAsFullRead(text, 250, 500);
    // The largest value means that nothing starts later. It also shows that the later of two equal
    // keys wins: had twice or spelt kept 900, that would be the next start.
    ExpectRunningAsFullRead(text, 700, std::numeric_limits<int64_t>::max());
}

// The published file of the sample content at dates of its rounds.
TEST(ChallengeFile, ARunningReadOfThePublishedFileKeepsWhatTheFullReadRuns) {
    const std::string text = startup_test::ReadAll(startup_test::GeneratedServerDir() /
                                                   "lanternhall" / "Challenge.json");
    ChallengeContainer all;
    std::string error;
    ASSERT_TRUE(ChallengeContainer::Parse(text, all, error)) << error;
    // Two pairs of these times are one second apart, so the reads are compared on both sides of a
    // step.
    for (int64_t now : {int64_t{0}, int64_t{1735689599}, int64_t{1735689600}, int64_t{1782896400},
                        int64_t{2082758399}, int64_t{2082758400}}) {
        // Worked out from the full read, with the same largest value when no later start is found.
        int64_t next = std::numeric_limits<int64_t>::max();
        for (const Challenge& c : all.Data) {
            if (c.StartTimestamp > now) {
                next = std::min(next, c.StartTimestamp);
            }
        }
        ExpectRunningAsFullRead(text, now, next);
    }
}

// The file is checked whole: a fault in a challenge that is not read still
// refuses it, as the full read does.
TEST(ChallengeFile, ARunningReadRefusesAFaultInAChallengeItDoesNotRead) {
    // This challenge runs at 5, the time used below, and has no fault. A refusal can therefore
    // come only from what stands beside or after it.
    const std::string good = R"({"Id": "now", "StartTimestamp": 0, "EndTimestamp": 10})";
    // The faults are a broken literal, an unknown escape, a trailing comma, a leading zero, a
    // missing comma and a raw control character in a string. The last text is well formed but
    // nests 300 lists, so it is refused for its depth.
    const std::vector<std::string> faults = {
        R"({"Id": "late", "StartTimestamp": 50, "EndTimestamp": 60, "Locations": [tru]})",
        R"({"Id": "late", "StartTimestamp": 50, "EndTimestamp": 60, "Character": "a\qb"})",
        R"({"Id": "late", "StartTimestamp": 50, "EndTimestamp": 60, "X": [1,]})",
        R"({"Id": "late", "StartTimestamp": 50, "EndTimestamp": 60, "X": 01})",
        R"({"Id": "late", "StartTimestamp": 50, "EndTimestamp": 60 "X": 1})",
        "{\"Id\": \"late\", \"StartTimestamp\": 50, \"EndTimestamp\": 60, \"X\": \"a\x01\"}",
        R"({"Id": "late", "StartTimestamp": 50, "EndTimestamp": 60, "X": )" +
            std::string(300, '[') + std::string(300, ']') + "}",
    };
    std::vector<std::string> texts;
    for (const std::string& fault : faults) {
        texts.push_back("{\"Data\": [" + good + ", " + fault + "]}");
    }
    // These two faults lie outside the list: text after the closing brace, and a later key whose
    // object lacks a colon. Reading must not stop at the end of Data.
    texts.push_back("{\"Data\": [" + good + "]} x");
    texts.push_back("{\"Data\": [" + good + "], \"More\": {\"a\" 1}}");
    for (const std::string& text : texts) {
        // Cut short because the deeply nested text has more than 600 characters.
        SCOPED_TRACE(text.substr(0, 120));
        ChallengeContainer c;
        c.Data.push_back(Challenge{});
        std::string error;
        int64_t next = 0;
        EXPECT_FALSE(ChallengeContainer::ParseRunning(text, 5, c, next, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(c.Data.size(), 1u) << "left as it was";
        EXPECT_FALSE(ChallengeContainer::Parse(text, c, error));
    }
}

TEST(ChallengeStars, AScoreEarnsOneStarPerThresholdItReaches) {
    const std::vector<int32_t> t = {100, 400, 900, 1200, 1500};
    struct Case {
        int32_t score;
        std::vector<int32_t> thresholds;
        int32_t stars;
    };
    // Reaching a threshold is enough: 99 earns nothing and 100 one star. The default thresholds of
    // -1 are all reached by a score of 0, which gives 5 stars, while an empty list gives none. In
    // the last case 500 passes 100 and stops at 900, so the 200 behind it adds nothing.
    const std::vector<Case> cases = {
        {0, t, 0},
        {99, t, 0},
        {100, t, 1},
        {399, t, 1},
        {800, t, 2},
        {900, t, 3},
        {1499, t, 4},
        {1500, t, 5},
        {99999, t, 5},
        {0, {-1, -1, -1, -1, -1}, 5},
        {50, {}, 0},
        {50, {10, 20}, 2},
        // Not ascending: the first threshold above the score decides.
        {500, {100, 900, 200}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChallengeManager::StarsOf(c.score, c.thresholds), c.stars) << c.score;
    }
}

}  // namespace
}  // namespace game
