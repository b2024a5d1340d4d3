/*
 * Runs the content generator as a whole and checks both what it refuses and what it writes. Small
 * handmade sources, and copies of the real sources with one planted fault each, must end in a
 * report that carries the expected message. The tests of the generated tree share one full run,
 * written before the first of them and only read afterwards, so their order does not matter. Where
 * published data differs from its source by design, as in rounds cut from a long event, the
 * rewritten fields are erased from copies of both sides and the rest must be equal.
 */
#include "tools/contentgen/ContentGen.h"
#include "tools/contentgen/JsonFields.h"

#include "engine/io/AssetBundle.h"
#include "engine/io/FileUtil.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/video/FfmpegVideoDecoder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The random number keeps runs from meeting in one folder; the tag only tells a person which test
// a leftover belongs to. The caller removes the folder, so a test that leaves by an exception
// leaves it behind.
fs::path TempDir(const std::string& tag) {
    std::random_device rd;
    auto dir = fs::temp_directory_path() / ("contentgen_" + tag + "_" + std::to_string(rd()));
    fs::create_directories(dir);
    return dir;
}

// The folders are made first because an output stream creates none. Binary mode keeps line ends as
// given, and the temporary stream closes at the end of its statement, so the file is complete when
// this returns.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// An unreadable file comes back as empty text, just like an empty file. The callers notice it by
// the check that follows: empty text has no byte order mark, and parsing it as JSON throws.
std::string ReadText(const fs::path& path) {
    auto r = engine::FileUtil::ReadBytes(path);
    return r ? r.Text() : std::string();
}

// The three bytes are the UTF-8 byte order mark.
bool StartsWithBom(const std::string& text) {
    return text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0;
}

// Cuts three bytes without looking at them, so a caller that cares about the mark checks
// StartsWithBom first. Text shorter than three bytes makes substr throw.
Json ParseAfterBom(const std::string& text) {
    return Json::parse(text.substr(3));
}

// A part of one message is enough, and further problems in the report do not matter. That lets a
// planted fault have side effects without breaking its test.
bool HasProblemContaining(const contentgen::ContentGen::Report& report, const std::string& part) {
    return std::any_of(report.problems.begin(), report.problems.end(),
                       [&](const std::string& p) { return p.find(part) != std::string::npos; });
}

// Gives one indented line for each problem, to be printed when an expectation fails; a report
// without problems gives an empty text.
std::string Describe(const contentgen::ContentGen::Report& report) {
    std::string all;
    for (const auto& p : report.problems) {
        all += "  " + p + "\n";
    }
    return all;
}

// The record readers never wrap: a timestamp past int reads as the fallback
// through Int and as itself through Int64; rows of the wrong shape read empty.
TEST(ContentGenFields, ReadWhatIsThereAndFallBackOtherwise) {
    using namespace contentgen;
    // 4102444800 is above 2147483647, the largest 32-bit int, so Int must give its fallback where
    // Int64 gives the number. "wrong" holds a digit as text, to show that no reader converts
    // between the two kinds.
    const nlohmann::ordered_json row = {
        {"n", 7}, {"end", 4102444800LL}, {"s", "x"}, {"l", {1, 2}}, {"wrong", "7"}};
    EXPECT_EQ(Int(row, "n", -1), 7);
    EXPECT_EQ(Int(row, "end", -1), -1);
    EXPECT_EQ(Int64(row, "end", -1), 4102444800LL);
    EXPECT_EQ(Int(row, "wrong", -1), -1);
    EXPECT_EQ(Text(row, "s"), "x");
    EXPECT_EQ(Text(row, "n", "none"), "none");
    EXPECT_EQ(List(row, "l").size(), 2u);
    EXPECT_TRUE(List(row, "s").empty());
    const nlohmann::ordered_json notARow = nlohmann::ordered_json::array({1});
    // An array has no keys. Field answers null instead of throwing, and Int then gives the
    // caller's fallback, here 3.
    EXPECT_TRUE(Field(notARow, "n").is_null());
    EXPECT_EQ(Int(notARow, "n", 3), 3);
}

TEST(ContentGenValidation, SmallSourceSetWithoutStarsRowFailsWithAList) {
    auto dir = TempDir("broken");
    WriteText(dir / "src/orvo/map.json", R"({"id": "orvo"})");
    // sector_46 has no STARS row, sector_3 has two; both must be named.
    WriteText(dir / "src/orvo/sectors.json", R"([
      {"id": "sector_46", "requirements": [{"resource": 1, "value": 10, "sectorId": ""}],
       "locations": [], "upgrades": [{"imageId": "sector_46_lvl0", "level": 0, "time": -1}]},
      {"id": "sector_3", "requirements": [{"resource": 0, "value": 1, "sectorId": ""},
                                          {"resource": 0, "value": 2, "sectorId": ""}],
       "locations": [], "upgrades": [{"imageId": "sector_3_lvl0", "level": 0, "time": -1}]}
    ])");
    // The last option is false, as in the full run of GeneratedTree, which does write both
    // folders. Their absence below is therefore due to the failure and not to the options.
    contentgen::ContentGen::Options options{dir / "src", dir / "server", dir / "assets", false};
    auto report = contentgen::ContentGen::Run(options);

    EXPECT_FALSE(report.ok);
    // STARS is resource 0. The one requirement of sector_46 is for resource 1, which makes 0 rows;
    // sector_3 lists resource 0 twice, which makes 2. Exactly one is wanted, so too few and too
    // many both fail, and the first bad sector must not hide the second.
    EXPECT_TRUE(HasProblemContaining(report, "sector \"sector_46\": has 0 STARS requirements"))
        << Describe(report);
    EXPECT_TRUE(HasProblemContaining(report, "sector \"sector_3\": has 2 STARS requirements"))
        << Describe(report);
    // A failed run writes nothing the game could pick up.
    EXPECT_FALSE(fs::exists(dir / "server"));
    EXPECT_FALSE(fs::exists(dir / "assets"));
    fs::remove_all(dir);
}

TEST(ContentGenValidation, MalformedSourceNamesTheFile) {
    auto dir = TempDir("malformed");
    WriteText(dir / "src/orvo/map.json", R"({"id": "orvo"})");
    // The text breaks off inside the first object, so the parser meets the end too early. The
    // error has to come back as a problem in the report; an exception out of Run would fail the
    // test before the file name is checked.
    WriteText(dir / "src/orvo/quests.json", R"([{"Id": "q1",)");
    auto report = contentgen::ContentGen::Run({dir / "src", dir / "server", dir / "assets", true});
    EXPECT_FALSE(report.ok);
    EXPECT_TRUE(HasProblemContaining(report, "quests.json")) << Describe(report);
    fs::remove_all(dir);
}

// Faults planted in a copy of the real sources, each caught with its own line.
struct Fault {
    // Serves as the tag of the temporary folder and as the end of the test's name. gtest wants
    // such names to be unique and made of letters, digits and underscores.
    const char* name;
    // Relative to the source folder.
    const char* file;
    // Gets the parsed file and changes it in place; the test then writes it back.
    std::function<void(Json&)> plant;
    // A part of the message, often with numbers that come from the real sources.
    const char* expected;
};

class ContentGenFaults : public ::testing::TestWithParam<Fault> {};

// Each fault gets a full copy of the sources, so faults cannot mix and the real files stay
// untouched.
TEST_P(ContentGenFaults, AreListed) {
    const Fault& fault = GetParam();
    auto dir = TempDir(fault.name);
    fs::copy(LANTERNHALL_CONTENT_SOURCE_DIR, dir / "src", fs::copy_options::recursive);
    auto file = dir / "src" / fault.file;
    // This Json type sorts object keys, so the file is written back with its keys in alphabetical
    // order. Arrays keep their order, which matters to the faults that pick a row by its index.
    Json j = Json::parse(ReadText(file));
    fault.plant(j);
    WriteText(file, j.dump(1));
    auto report = contentgen::ContentGen::Run({dir / "src", dir / "server", dir / "assets", true});
    EXPECT_FALSE(report.ok);
    EXPECT_TRUE(HasProblemContaining(report, fault.expected)) << Describe(report);
    // Still reached when an expectation above has failed, since EXPECT does not end the test.
    fs::remove_all(dir);
}

// Returns a reference into the list, so that a fault can chain from a sector to its location to a
// field and write there. An unknown id throws, which fails the test at once instead of leaving the
// sources without the fault.
Json& FindById(Json& list, const std::string& id) {
    for (auto& e : list) {
        if (e["id"] == id) {
            return e;
        }
    }
    throw std::runtime_error("no " + id);
}

// The same search for the sound list, whose entries are told apart by "name".
Json& FindByName(Json& list, const std::string& name) {
    for (auto& e : list) {
        if (e["name"] == name) {
            return e;
        }
    }
    throw std::runtime_error("no " + name);
}

// Each row plants one fault in one file and names a part of the message it must cause. Many
// messages quote totals from the real sources, such as 14 items or 35 stars, so a change to the
// content can mean a change to the texts here. The function at the end turns each row's name into
// the name of its test.
INSTANTIATE_TEST_SUITE_P(
    RealSources, ContentGenFaults,
    ::testing::Values(
        Fault{"too_many_items", "orvo/sectors.json",
              [](Json& s) {
                  // Only the demand is raised; the 14 items of version 0 stay as they are.
                  FindById(FindById(s, "sector_46")["locations"],
                           "greenhouse")["hoLocation"]["itemCountMax"] = 40;
              },
              "location \"greenhouse\": version 0 has 14 items, needs 40"},
        // A best play draws five rewards: the main currency twice (its main row
        // and its line), then three more resources, each once. The
        // greenhouse lists just three more; one of them gone, or listed
        // twice, leaves four.
        Fault{"short_reward_table", "orvo/sectors.json",
              [](Json& s) {
                  Json& rewards = FindById(FindById(s, "sector_46")["locations"],
                                           "greenhouse")["hoLocation"]["rewards"];
                  // Both rows take the same number, so the table has one different resource fewer:
                  // the main currency twice and two others make 4.
                  rewards[3]["resource"] = 19;
                  rewards[4]["resource"] = 19;
              },
              "location \"greenhouse\": its reward table fills 4 of the 5 rewards of a best "
              "play"},
        Fault{"reward_resource_twice", "orvo/sectors.json",
              [](Json& s) {
                  Json& rewards = FindById(FindById(s, "sector_46")["locations"],
                                           "greenhouse")["hoLocation"]["rewards"];
                  rewards[3]["resource"] = 7;
                  rewards[4]["resource"] = 7;
              },
              "location \"greenhouse\": its reward table fills 4 of the 5 rewards of a best "
              "play"},
        Fault{"missing_picture", "orvo/sectors.json",
              [](Json& s) { FindById(s, "sector_9")["upgrades"][2]["imageId"] = "nowhere"; },
              "sector \"sector_9\": level 2 picture \"nowhere\" is not in atlas \"map_2\""},
        Fault{"missing_lockit", "lockits/German.json",
              [](Json& l) { l["texts"].erase("greenhouse"); },
              "lockit \"greenhouse\" is missing in German"},
        Fault{"wheel_angles", "orvo/wheelsOfFortune.json",
              [](Json& w) { w[0]["Rewards"][0]["Angle"] = 10; },
              "sector angles add up to 290, not 360"},
        Fault{"wheel_wide_sector", "orvo/wheelsOfFortune.json",
              [](Json& w) {
                  // 100 is a multiple of 20 but lies above 90, so this row tests the upper limit
                  // alone.
                  w[0]["Rewards"][0]["Angle"] = 100;
                  w[0]["Rewards"][1]["Angle"] = 20;
              },
              "wheel \"wof_lucys_trunk_v0\": sector \"MAIN_CURRENCY\" is 100 degrees; it needs a "
              "multiple of 20 up to 90"},
        Fault{"wheel_odd_sector", "orvo/wheelsOfFortune.json",
              [](Json& w) {
                  // 70 is under the limit of 90 but is no multiple of 20. The two angles add up to
                  // 120, as 100 and 20 do in the row before, so the wheel's total is the same in
                  // both rows.
                  w[0]["Rewards"][0]["Angle"] = 70;
                  w[0]["Rewards"][1]["Angle"] = 50;
              },
              "sector \"MAIN_CURRENCY\" is 70 degrees; it needs a multiple of 20 up to 90"},
        Fault{"wheel_unknown_resource", "orvo/wheelsOfFortune.json",
              [](Json& w) { w[0]["Rewards"][0]["Id"] = "GOLD"; },
              "wheel \"wof_lucys_trunk_v0\": resource \"GOLD\" does not exist"},
        Fault{"wheel_unknown_item", "orvo/wheelsOfFortune.json",
              [](Json& w) { w[0]["Rewards"][2]["Id"] = "spyglass"; },
              "wheel \"wof_lucys_trunk_v0\": collection item \"spyglass\" does not exist"},
        Fault{"wheel_unknown_book", "orvo/wheelsOfFortune.json",
              [](Json& w) { w[0]["Rewards"][1]["Id"] = "normal_box"; },
              "wheel \"wof_lucys_trunk_v0\": book \"normal_box\" is no book kind"},
        Fault{"wheel_missing_icon", "orvo/wheelsOfFortune.json",
              [](Json& w) { w[0]["Rewards"][0]["Image"] = "icon_nothing"; },
              "wheel \"wof_lucys_trunk_v0\": icon \"icon_nothing\" is not in WHEEL_OF_FORTUNE"},
        Fault{"wheel_unpriced_next_spin", "orvo/additionalFeature.json",
              [](Json& a) {
                  for (Json& row : a["monetization"]["data"]) {
                      // Only rows that match both keys change, so the fault stays with the price
                      // named in the message. The -1 lies below the lowest price allowed, which is
                      // 1.
                      if (row["Platform"] == 0 && row["ParamType"] == 5) {
                          row["SpecialCurrencyCost"] = -1;
                      }
                  }
              },
              "monetization WOF_NEXT_GAME: the premium wheel's next spin needs a price of 1 or "
              "more"},
        Fault{
            "missing_portrait", "orvo/dialogs.json", [](Json& d) { d[0]["persons"][0] = "nobody"; },
            "dialog \"dialog_lucy_intro\": portrait \"nobody_normal\" is not in atlas \"DIALOG\""},
        Fault{"missing_named_sound", "sounds.json",
              [](Json& s) { FindByName(s["sounds"], "wrong_tap")["name"] = "wrong_tap_2"; },
              "sound \"wrong_tap\" is missing"},
        Fault{"map_music_effect", "sounds.json",
              [](Json& s) { FindByName(s["sounds"], "map_music_2")["type"] = 1; },
              "map music \"map_music_2\" is not a music track"},
        Fault{"short_map_rotation", "sounds.json",
              [](Json& s) { s["mapMusic"].erase(s["mapMusic"].begin()); },
              "map music: 2 track(s), at least 3 needed"},
        Fault{"rotation_pieces", "art/art.json",
              [](Json& a) { a["puzzles"]["clock_rotate"]["pieces"] = 7; },
              "puzzle \"clock_rotate\": 7 pieces do not divide 360"},
        Fault{"puzzle_without_time", "orvo/sectors.json",
              [](Json& s) {
                  Json& m = FindById(FindById(s, "sector_7")["locations"],
                                     "clock_rotate")["miniGameLocation"];
                  // The message names the thresholds; the time goes to 0 with them, so the case
                  // covers a puzzle that has neither.
                  m["maxTime"] = 0;
                  m["thresholds"] = 0;
              },
              "puzzle \"clock_rotate\": thresholds must be 1 or more"},
        Fault{"puzzle_without_reward", "orvo/sectors.json",
              [](Json& s) {
                  // All rows are changed, because one that still paid something could satisfy the
                  // check. They stay in the table, so the validator has to look at what a row pays
                  // and not just at whether the table is empty.
                  for (Json& r : FindById(FindById(s, "sector_7")["locations"],
                                          "clock_rotate")["miniGameLocation"]["rewards"]) {
                      r["resource"] = 19;
                  }
              },
              "puzzle \"clock_rotate\": has no reward row"},
        Fault{"collection_of_four", "orvo/collections.json",
              [](Json& c) { FindById(c, "collection_sea")["items"].erase(0); },
              "collection \"collection_sea\": has 4 items, needs 5"},
        Fault{"collection_item_twice", "orvo/collections.json",
              [](Json& c) { FindById(c, "collection_sea")["items"][0]["id"] = "pocket_watch"; },
              "collection item \"pocket_watch\" is in more than one place"},
        Fault{"no_promotion_rows", "orvo/additionalFeature.json",
              [](Json& a) { a["promotionForCollectionData"] = Json::array(); },
              "the collection promotion table has no rows"},
        Fault{"free_promotion", "orvo/additionalFeature.json",
              [](Json& a) { a["promotionForCollectionData"][1]["discount"] = 1.0; },
              "collection promotion row 1: needs a time above 0 and a discount between 0 and 1"},
        Fault{"untitled_collection", "lockits/German.json",
              [](Json& l) { l["texts"].erase("collection_sea"); },
              "lockit \"collection_sea\" is missing in German"},
        Fault{"unpriced_sector_coins", "resources.json",
              [](Json& r) { FindById(r["resources"], "sector_currency")["price"] = 0; },
              "resource SECTOR_CURRENCY has no price"},
        Fault{"challenge_on_a_story", "remote/Challenge.json",
              [](Json& c) {
                  // This id does exist in the map, but as a cutscene location. The fault is
                  // therefore the kind of the location and not an unknown name.
                  c["Data"][1]["Locations"][0]["HoChallengeLocation"]["Id"] = "railway_tower_2";
              },
              "challenge \"lucy_autumn_challenge\": \"railway_tower_2\" is no hidden-object "
              "location of the map"},
        Fault{"challenge_thresholds_down", "remote/Challenge.json",
              [](Json& c) { c["Data"][1]["Locations"][1]["PointThresholds"][2] = 10; },
              "the thresholds of \"greenhouse\" are not ascending"},
        Fault{"challenge_unknown_sprite", "remote/Challenge.json",
              [](Json& c) { c["Data"][2]["TrophyImageId"] = "cup"; },
              "TrophyImageId \"cup\" is not in the CHALLENGE sprites"},
        Fault{"challenge_unknown_flying_object", "remote/Challenge.json",
              [](Json& c) {
                  // The bad name sits in the third reward group, so a check that stopped at the
                  // first group would miss it.
                  c["Data"][2]["RewardsGroup"][2]["Rewards"][0]["FlyingObjectId"] = "ufo";
              },
              "names the unknown flying object \"ufo\""},
        Fault{"challenge_unknown_reward_icon", "remote/Challenge.json",
              [](Json& c) {
                  // Index 1 is the second resource of a single reward, so looking at the first
                  // icon of each reward would not be enough.
                  c["Data"][1]["RewardsGroup"][0]["Rewards"][0]["Resources"][1]["IconName"] =
                      "no_such_icon";
              },
              "shows \"no_such_icon\", which is not in the DAILY_REWARD sprites"},
        Fault{"challenge_character_without_texts", "remote/Challenge.json",
              [](Json& c) { c["Data"][2]["Character"] = "Nobody"; },
              "lockit \"Nobody_challenge_title\" is missing"},
        Fault{"challenge_no_event_running", "remote/Challenge.json",
              [](Json& c) { c["Data"][2]["EndTimestamp"] = 1800000000; },
              "needs a main and an event challenge running"},
        Fault{"challenge_timer_id", "remote/Challenge.json",
              [](Json& c) { c["Data"][0]["Id"] = "InfinityChallenge"; },
              "its id cannot name a timer"},
        Fault{"news_without_english", "remote/News/News.json",
              [](Json& n) { n["News"][0]["Messages"].erase(0); },
              "item \"news_lantern_night\": needs an English message (Language 10)"},
        Fault{"news_reward_of_nothing", "remote/News/News.json",
              [](Json& n) { n["News"][1]["Rewards"][0]["Resource"] = 19; },
              "item \"news_harbour_fair\": a reward needs a known Resource and a Value above 0"},
        Fault{"news_picture_outside", "remote/News/News.json",
              [](Json& n) { n["News"][2]["ImageName"] = "../clock"; },
              "its ImageName is not a plain file name"},
        Fault{"video_named_like_a_setting", "orvo/additionalFeature.json",
              [](Json& f) { f["inGameVideoData"][0]["id"] = "Tutorial"; },
              "video \"Tutorial\": its id is one of the game's own settings"},
        Fault{"short_normal_loot", "orvo/lootBoxs.json", [](Json& l) { l.erase(l.begin()); },
              "loot table: 4 rows of NORMAL_BOX cannot fill a book of 4 rewards (at least 5)"},
        Fault{"loot_row_without_amounts", "orvo/lootBoxs.json",
              [](Json& l) { FindById(l, "special_3")["max"] = 1; },
              "loot row \"special_3\": amounts 3 to 1 do not pay from 1 up"},
        Fault{"library_opener", "remote/Library.json",
              [](Json& c) { c["UnlockRequirements"]["SectorId"] = "sector_404"; },
              "names no sector of the map"},
        Fault{"library_person_id", "remote/Library.json",
              [](Json& c) { c["Persons"][1]["Id"] = "../henry"; }, "is not a usable name"},
        Fault{"library_missing_text", "remote/Library.json",
              [](Json& c) { c["Persons"][0]["Chapters"][1]["Parts"][0]["Id"] = "p9"; },
              "has no German text"},
        Fault{"library_nothing_to_buy", "remote/Library.json",
              [](Json& c) {
                  // One part within a new player's reach would satisfy the rule, so the same value
                  // goes into each part of each chapter of each person.
                  for (Json& person : c["Persons"]) {
                      for (Json& chapter : person["Chapters"]) {
                          for (Json& part : chapter["Parts"]) {
                              part["UnlockValue"] = 1;
                          }
                      }
                  }
              },
              "no part a new player can buy"},
        // The tour's first upgrade, which a new player builds and watches count down.
        Fault{"tour_upgrade_building", "orvo/sectors.json",
              [](Json& s) { FindById(s, "sector_46")["isBuildingUpgrade"] = true; },
              "\"sector_46\" must be a plain upgrade sector"},
        Fault{"tour_upgrade_too_long", "orvo/sectors.json",
              [](Json& s) { FindById(s, "sector_46")["upgrades"][1]["time"] = 31; },
              "level 1 of \"sector_46\" lasts 31 s, not 0 to 30"},
        Fault{"tour_upgrade_unpaid", "orvo/sectors.json",
              [](Json& s) { FindById(s, "sector_46")["upgrades"][1]["resources"][0]["value"] = 3; },
              "costs 3 of resource 7; a new game holds 2"},
        Fault{"tour_upgrade_locked", "orvo/sectors.json",
              [](Json& s) {
                  // One more than the 10 prestige that the first upgrade pays, so the scene just
                  // fails to open.
                  FindById(FindById(s, "sector_46")["locations"],
                           "greenhouse")["hoLocation"]["unlockRequirements"][0]["value"] = 11;
              },
              "the tour's first upgrade pays 10 prestige; \"greenhouse\" needs 11"},
        Fault{"tour_upgrade_opens_two", "orvo/sectors.json",
              [](Json& s) {
                  // Exactly the 10 prestige that the upgrade pays. A requirement is met when the
                  // total equals it, so this location would open together with the greenhouse.
                  FindById(
                      FindById(s, "sector_46")["locations"],
                      "railway_tower_1")["cutsceneLocation"]["unlockRequirements"][0]["value"] = 10;
              },
              "which also opens \"railway_tower_1\""},
        // The tour's railway tower, which the port's first building step opens.
        Fault{"tour_tower_late", "orvo/sectors.json",
              [](Json& s) {
                  // The tower has to open by the port's first building step, so its requirement
                  // must be above the 10 held before and at most the 25 held after. 35 is still
                  // out of reach after the step.
                  FindById(
                      FindById(s, "sector_46")["locations"],
                      "railway_tower_2")["cutsceneLocation"]["unlockRequirements"][0]["value"] = 35;
              },
              "\"railway_tower_2\" needs 35 prestige; the tour holds 10 before the port's first "
              "building step and 25 after it"},
        Fault{"tour_tower_opens_two", "orvo/sectors.json",
              [](Json& s) {
                  // 25 is just reached by the step that opens the tower, so two places would open
                  // at once.
                  FindById(FindById(s, "sector_46")["locations"],
                           "henrys_house")["hoLocation"]["unlockRequirements"][0]["value"] = 25;
              },
              "\"henrys_house\" needs 25 prestige and opens with \"railway_tower_2\""},
        // The tour's port, which the port button flies to and the tour's plays pay.
        Fault{"tour_port_plain", "orvo/sectors.json",
              [](Json& s) { FindById(s, "sector_3")["isBuildingUpgrade"] = false; },
              "the tour's port: \"sector_3\" must be a building sector"},
        // The town's economy: stars the scenes hold, coins a replay pays, and
        // the tour's sector coins by its step 17.
        Fault{"stars_out_of_reach", "orvo/sectors.json",
              [](Json& s) { FindById(s, "sector_50")["requirements"][0]["value"] = 36; },
              "sector \"sector_50\": needs 36 stars; the map's scenes hold 35"},
        Fault{"no_replayable_coins", "orvo/sectors.json",
              [](Json& s) {
                  // The check asks for any scene that pays sector coins, so the coins have to go
                  // from the hidden-object scenes of all sectors and not from one scene only.
                  for (Json& sector : s) {
                      for (Json& loc : sector["locations"]) {
                          if (!loc.value("isHO", false)) {
                              // Other kinds of location must be left alone. A lookup through a
                              // non-const reference adds a missing key, so going on would give
                              // them an empty hoLocation and plant a second fault.
                              continue;
                          }
                          for (Json& r : loc["hoLocation"]["rewards"]) {
                              if (r["resource"] == 1) {
                                  // Resource and amount both change, so the row counts as sector
                                  // coins by neither its number nor its value.
                                  r["resource"] = 19;
                                  r["value"] = -1;
                              }
                          }
                      }
                  }
              },
              "sectors ask sector coins, but no hidden-object scene pays any"},
        Fault{"tour_coins_short", "orvo/sectors.json",
              [](Json& s) {
                  // The table changed is levelUpRewards and not rewards, because the message
                  // counts what the tour earns from levels.
                  Json& rows = FindById(FindById(s, "sector_46")["locations"],
                                        "railway_tower_2")["cutsceneLocation"]["levelUpRewards"];
                  for (Json& r : rows) {
                      if (r["resource"] == 1) {
                          // With 70 here the tour's levels add up to 110, which is 10 short of the
                          // 120 that sector_31 asks.
                          r["value"] = 70;
                      }
                  }
              },
              "the tour's \"sector_31\" asks 120 sector coins; the tour has earned 110 from "
              "levels by its step 17"},
        Fault{"tour_nails_short", "orvo/sectors.json",
              [](Json& s) {
                  Json& rows = FindById(FindById(s, "sector_46")["locations"],
                                        "greenhouse")["hoLocation"]["levelUpRewards"];
                  for (Json& r : rows) {
                      if (r["resource"] == 11) {
                          // With 1 paid here the tour holds 3 of resource 11 by step 20, one short
                          // of the 4 that the first level needs.
                          r["value"] = 1;
                      }
                  }
              },
              "\"sector_31\": its first level needs 4 of resource 11; the tour holds 3 by its "
              "step 20"},
        Fault{"tour_level_long", "orvo/sectors.json",
              [](Json& s) { FindById(s, "sector_31")["upgrades"][1]["time"] = 46; },
              "its first level lasts 46 s; the tour shows it whole, at most 45 s"},
        Fault{"tour_level_opens_elsewhere", "orvo/sectors.json",
              [](Json& s) {
                  // At 80 this place is no longer the one opened last. The message then names
                  // old_harbour, which lies in sector_3 and so breaks the rule.
                  FindById(FindById(s, "sector_31")["locations"],
                           "fair_swap")["miniGameLocation"]["unlockRequirements"][0]["value"] = 80;
              },
              "must open a place of \"sector_31\" last; it opens \"sector_3/old_harbour\""},
        Fault{"tour_port_stars", "orvo/sectors.json",
              [](Json& s) {
                  // Index 1 is the threshold of the second star. At 7000 the scene cannot earn it,
                  // which leaves 1 star where the port needs 2.
                  FindById(FindById(s, "sector_46")["locations"],
                           "greenhouse")["hoLocation"]["stars"][1] = 7000;
              },
              "\"sector_3\" needs 2 stars; \"greenhouse\" can earn at most 1"},
        Fault{"tour_port_unpaid", "orvo/sectors.json",
              [](Json& s) { FindById(s, "sector_3")["requirements"][1]["value"] = 4; },
              "\"sector_3\" needs 4 of resource 1; a new game holds 3"}),
    [](const auto& info) { return std::string(info.param.name); });

// One full run shared by the checks of the generated tree.
class GeneratedTree : public ::testing::Test {
protected:
    // gtest calls this once before the first test of the fixture, while the fixture object is made
    // anew for each test. The results are therefore static. They are held by pointer so that they
    // are built and freed here and below, not during static setup and exit.
    static void SetUpTestSuite() {
        root_ = new fs::path(TempDir("tree"));
        // Needs root_ to be set already, since both output folders lie under it.
        report_ = new contentgen::ContentGen::Report(contentgen::ContentGen::Run(
            {LANTERNHALL_CONTENT_SOURCE_DIR, *root_ / "server", *root_ / "assets", false}));
    }
    static void TearDownTestSuite() {
        // The folder has to go before root_ is deleted, because its path is read from there.
        fs::remove_all(*root_);
        delete root_;
        delete report_;
    }
    // The folder of the version files; the bundles lie in its Android subfolder.
    static fs::path Platforms() { return *root_ / "server/lanternhall/Platforms"; }

    static fs::path* root_;
    static contentgen::ContentGen::Report* report_;
};
fs::path* GeneratedTree::root_ = nullptr;
contentgen::ContentGen::Report* GeneratedTree::report_ = nullptr;

TEST_F(GeneratedTree, RunsCleanly) {
    // Run reports failure by its result, so the other tests of the fixture still start after a
    // failed run. This is the one that prints the problems behind their failures.
    EXPECT_TRUE(report_->ok) << Describe(*report_);
}

TEST_F(GeneratedTree, VersionFilesStartWithTheMarkAndListEveryBundle) {
    std::string list = ReadText(Platforms() / "AssetBundleAndroidVersion.json");
    std::string content = ReadText(Platforms() / "ContentData.json");
    // Fatal, because ParseAfterBom would otherwise cut three bytes of real text and fail with a
    // misleading parse error.
    ASSERT_TRUE(StartsWithBom(list));
    ASSERT_TRUE(StartsWithBom(content));
    Json versions = ParseAfterBom(list);
    EXPECT_GT(ParseAfterBom(content)["version"].get<int64_t>(), 0);
    int maxUpgrades = versions["maxUpgrades"];
    EXPECT_GE(maxUpgrades, 3);
    std::set<std::string> listed;
    for (const auto& v : versions["versions"]) {
        std::string name = v["assetBundleName"];
        listed.insert(name);
        EXPECT_GT(v["assetBundleVersion"].get<int>(), 0) << name;
        // The list and the folder must agree: each listed name needs its bundle file on disk.
        EXPECT_TRUE(fs::is_regular_file(Platforms() / "Android" / (name + ".bundle"))) << name;
    }
    // maxUpgrades is the number of map bundles, counted from 0: with 3, the names map_0, map_1 and
    // map_2 must be listed.
    for (int i = 0; i < maxUpgrades; ++i) {
        EXPECT_TRUE(listed.count("map_" + std::to_string(i))) << i;
    }
    // The loop over the list cannot notice a bundle that is missing from it, so these names are
    // given here by hand.
    for (const char* name : {"flyingobjects", "lucys_trunk", "greenhouse", "henrys_house",
                             "railway_tower_2", "summer_fair", "library_lucy"}) {
        EXPECT_TRUE(listed.count(name)) << name;
    }
    EXPECT_TRUE(fs::is_regular_file(Platforms() / "Android" / "content.bundle"));
}

TEST_F(GeneratedTree, ContentBundleHoldsTheDatabaseOfTheMap) {
    auto bundle = engine::AssetBundle::Open(Platforms() / "Android" / "content.bundle");
    ASSERT_TRUE(bundle);
    auto text = bundle->LoadText("Map_0.json");
    ASSERT_TRUE(text);
    // The ordered type keeps the keys as they stand in the file. The plain Json type would sort
    // them, and the check of the storage order would then say nothing about the file.
    auto map = nlohmann::ordered_json::parse(*text);
    EXPECT_EQ(map["id"], "orvo");
    std::vector<std::string> keys;
    for (const auto& [k, v] : map.items()) {
        keys.push_back(k);
    }
    // The storage order of the fields.
    std::vector<std::string> expected = {"id",           "additionalFeature", "sectors",
                                         "collections",  "dialogs",           "quests",
                                         "lootBoxs",     "wheelsOfFortune",   "effects",
                                         "shop",         "flyingObjects",     "gameEvents",
                                         "dailyRewards", "mapDecorations"};
    EXPECT_EQ(keys, expected);
    // The built-in copy is the same database.
    EXPECT_EQ(nlohmann::ordered_json::parse(ReadText(*root_ / "assets/Maps/Map_0_Orvo.json")), map);
}

TEST_F(GeneratedTree, SceneBundlesHoldLayoutsAndAtlasesWithTheirPages) {
    Json map = Json::parse(ReadText(*root_ / "assets/Maps/Map_0_Orvo.json"));
    // Each page that the atlas table names must be in the same bundle, so that a scene can be
    // drawn from its bundle alone. The ASSERTs leave only this lambda; the calling test goes on
    // with the next location.
    auto checkAtlas = [](const engine::AssetBundle& b, const std::string& atlas) {
        auto table = b.LoadText(atlas + ".atlas.json");
        ASSERT_TRUE(table) << atlas;
        auto pages = engine::SpriteAtlas::PageNames(*table);
        ASSERT_TRUE(pages && !pages->empty()) << atlas;
        for (const auto& p : *pages) {
            EXPECT_TRUE(b.Contains(p)) << atlas << " " << p;
        }
    };
    for (const auto& sector : map["sectors"]) {
        for (const auto& loc : sector["locations"]) {
            std::string id = loc["id"];
            auto bundle = engine::AssetBundle::Open(Platforms() / "Android" / (id + ".bundle"));
            ASSERT_TRUE(bundle) << id;
            checkAtlas(*bundle, id);
            // A location without hidden objects has a single layout, numbered 0.
            int versions = 1;
            if (loc["isHO"].get<bool>()) {
                versions = 0;
                for (const auto& v : loc["hoLocation"]["versions"]) {
                    // Empty names in the version list stand for no layout and are not counted.
                    // Layouts are numbered without gaps, so two names ask for _v0 and _v1.
                    versions += v.get<std::string>().empty() ? 0 : 1;
                }
            }
            for (int v = 0; v < versions; ++v) {
                auto layout = bundle->LoadText(id + "_v" + std::to_string(v) + ".json");
                ASSERT_TRUE(layout) << id << " v" << v;
                EXPECT_FALSE(Json::parse(*layout)["layers"].empty());
            }
            // The number after the last layout must be absent: with two versions, a _v2 would be
            // one that the database does not know of.
            EXPECT_FALSE(bundle->Contains(id + "_v" + std::to_string(versions) + ".json")) << id;
        }
    }
    for (int level = 0; level < 3; ++level) {
        std::string name = "map_" + std::to_string(level);
        auto bundle = engine::AssetBundle::Open(Platforms() / "Android" / (name + ".bundle"));
        ASSERT_TRUE(bundle) << name;
        EXPECT_TRUE(bundle->Contains(name + "_v0.json"));
        checkAtlas(*bundle, name);
        // Every sector's picture for this level sits in this level's atlas.
        Json table = Json::parse(*bundle->LoadText(name + ".atlas.json"));
        // A set, because each sector's picture is looked up by name while the atlas lists its
        // frames in an order of its own.
        std::set<std::string> frames;
        for (const auto& f : table["frames"]) {
            frames.insert(f["name"].get<std::string>());
        }
        for (const auto& sector : map["sectors"]) {
            // A sector with two upgrades has pictures for levels 0 and 1 and is passed over at
            // level 2. The test also guards the index, since reading past the end of a const array
            // is undefined.
            if (sector["upgrades"].size() > static_cast<size_t>(level)) {
                EXPECT_TRUE(frames.count(sector["upgrades"][level]["imageId"])) << name;
            }
        }
    }
    auto flying = engine::AssetBundle::Open(Platforms() / "Android" / "flyingobjects.bundle");
    ASSERT_TRUE(flying);
    for (const auto& fo : map["flyingObjects"]["objects"]) {
        // The bundle puts FO_ before the id that the database uses.
        EXPECT_TRUE(flying->Contains("FO_" + fo["id"].get<std::string>() + ".json"));
    }
}

// The published challenges as the game schedules them (the first running one of
// each kind in list order): a round of the month with a countdown of days in
// the years of the rounds, the long entry around them, every other field as in
// the sources.
TEST_F(GeneratedTree, EveryClockFindsAChallengeOfEachKindRunning) {
    const Json published =
        ParseAfterBom(ReadText(*root_ / "server/lanternhall/Challenge.json"))["Data"];
    const Json sources = Json::parse(
        ReadText(fs::path(LANTERNHALL_CONTENT_SOURCE_DIR) / "remote/Challenge.json"))["Data"];
    // Returns the first match, so the order of the published list decides when a round and the
    // long entry both run. An entry with a missing or empty EventId is a main challenge, any other
    // an event.
    auto running = [&](int64_t now, bool main) -> const Json* {
        for (const Json& c : published) {
            // The start belongs to the round and the end does not, so two rounds may share a
            // border second without both running in it.
            if (c.value("EventId", "").empty() == main && c["StartTimestamp"] <= now &&
                now < c["EndTimestamp"]) {
                return &c;
            }
        }
        return nullptr;
    };
    // The sources hold the ids without the suffix of a round, so the lookup is by the stem.
    auto source = [&](const std::string& id) -> const Json* {
        for (const Json& c : sources) {
            if (c["Id"] == id) {
                return &c;
            }
        }
        return nullptr;
    };
    constexpr int64_t kDay = 86400;
    struct Case {
        const char* when;
        int64_t now;
        const char* suffix;  // of the round's id; empty: the long entry
    };
    // The borders are tested from both sides. 1767225599 still belongs to round _2025_12, and one
    // second later _2026_01 runs. In the same way 1735689599 and 2082758400 lie one second outside
    // the first and the last round and must find the long entry.
    const Case cases[] = {
        {"the first round's first second", 1735689600, "_2025_01"},
        {"the tests' start", 1767225600, "_2026_01"},
        {"a month's last second", 1767225599, "_2025_12"},
        {"late December 2026", 1798459200, "_2026_12"},
        {"the last round's last second", 2082758399, "_2035_12"},
        {"before the rounds", 1735689599, ""},
        {"after the rounds", 2082758400, ""},
        {"the epoch", 0, ""},
    };
    for (const Case& c : cases) {
        // Both kinds are checked at each clock, because a main and an event challenge have to run
        // side by side.
        for (const auto& [main, stem] : {std::pair{true, "lucy_autumn_challenge"},
                                         std::pair{false, "summer_fair_challenge"}}) {
            // The checks below serve all 16 pairs of clock and kind, so a failure has to say which
            // pair it was.
            SCOPED_TRACE(std::string(c.when) + ", " + stem);
            const Json* challenge = running(c.now, main);
            ASSERT_NE(challenge, nullptr);
            EXPECT_EQ(challenge->at("Id"), std::string(stem) + c.suffix);
            const int64_t left = challenge->at("EndTimestamp").get<int64_t>() - c.now;
            // Only rounds have a countdown limit; the long entry may have far more time left. At a
            // round's last second exactly 1 is left, and at the first second of a 31-day month the
            // limit of 2678400 is reached.
            if (*c.suffix != 0) {
                EXPECT_GE(left, 1);
                EXPECT_LE(left, 31 * kDay);
            }
            // Copies, because the published list is const and is searched again for the next
            // clock.
            Json undated = *challenge;
            Json expected = *source(stem);
            for (Json* j : {&undated, &expected}) {
                j->erase("Id");
                j->erase("StartTimestamp");
                j->erase("EndTimestamp");
            }
            // Compares all that is left, so a field that was lost, added or changed on the way out
            // fails here without being named.
            EXPECT_EQ(undated, expected);
        }
    }
}

// The map's effects as the game reads them, built in and in the content
// bundle alike: the festival the sources keep running for ever goes out as
// monthly rounds, one running at any clock of their years and none around
// them (two at once would pay twice); every other effect as in the sources.
TEST_F(GeneratedTree, TheForeverEffectIsPublishedAsOneRoundAtATime) {
    // Read from the built-in map; the copy in the content bundle is compared with it once below,
    // and the later checks then hold for both.
    const Json built = Json::parse(ReadText(*root_ / "assets/Maps/Map_0_Orvo.json"))["effects"];
    const Json sources =
        Json::parse(ReadText(fs::path(LANTERNHALL_CONTENT_SOURCE_DIR) / "orvo/effects.json"));
    auto bundle = engine::AssetBundle::Open(Platforms() / "Android" / "content.bundle");
    ASSERT_TRUE(bundle);
    auto packed = bundle->LoadText("Map_0.json");
    ASSERT_TRUE(packed);
    EXPECT_EQ(Json::parse(*packed)["effects"], built);

    auto source = [&](const std::string& id) -> const Json* {
        for (const Json& e : sources) {
            if (e["Id"] == id) {
                return &e;
            }
        }
        return nullptr;
    };
    for (const Json& e : built) {
        // Compared whole, its times included, because this effect is not cut into rounds.
        if (e["Id"] == "effect_energy_code") {
            EXPECT_EQ(e, *source("effect_energy_code"));
        }
    }
    // Collects all running effects instead of stopping at the first, since a second one at the
    // same time is just what must not happen.
    auto running = [&](int64_t now) {
        std::vector<const Json*> found;
        for (const Json& e : built) {
            // Both times are seconds written as text. The type is tested first, so the values of
            // effects that begin in another way are never converted; stoll throws on text that is
            // no number.
            if (e["BeginType"] == 0 && std::stoll(e["BeginTypeValue"].get<std::string>()) <= now &&
                now < std::stoll(e["FinishTypeValue"].get<std::string>())) {
                found.push_back(&e);
            }
        }
        return found;
    };
    struct Case {
        const char* when;
        int64_t now;
        const char* round;  // empty: none runs
    };
    // 1767225600 and 1769903999 are the first and last second of one 31-day round, 2678399 apart,
    // so both name it. At the leap day's first second a February of 28 days would already be over,
    // so the round must count 29.
    const Case cases[] = {
        {"the first round's first second", 1735689600, "effect_marble_festival_2025_01"},
        {"the tests' start", 1767225600, "effect_marble_festival_2026_01"},
        {"a month's last second", 1769903999, "effect_marble_festival_2026_01"},
        {"a leap day", 1835395200, "effect_marble_festival_2028_02"},
        {"the last round's last second", 2082758399, "effect_marble_festival_2035_12"},
        {"before the rounds", 1735689599, ""},
        {"after the rounds", 2082758400, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        const std::vector<const Json*> found = running(c.now);
        // No long entry surrounds these rounds as it does with the challenges, so outside their
        // years nothing at all may run.
        if (*c.round == 0) {
            EXPECT_TRUE(found.empty());
            continue;
        }
        // Exactly one: none would be a gap between rounds, two an overlap. The index below also
        // relies on it.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->at("Id"), c.round);
        const int64_t left = std::stoll(found[0]->at("FinishTypeValue").get<std::string>()) - c.now;
        EXPECT_GE(left, 1);
        EXPECT_LE(left, 31 * 86400);
        Json undated = *found[0];
        Json expected = *source("effect_marble_festival");
        // A round differs from its source in its id and its two times only, so these are erased
        // from both copies.
        for (Json* j : {&undated, &expected}) {
            j->erase("Id");
            j->erase("BeginTypeValue");
            j->erase("FinishTypeValue");
        }
        EXPECT_EQ(undated, expected);
    }
}

// A game event of many months goes out as back-to-back rounds of its months
// under its own id: together they cover its span exactly, and each countdown
// reads at most a month.
TEST_F(GeneratedTree, ALongEventIsPublishedAsItsMonths) {
    const Json built =
        Json::parse(ReadText(*root_ / "assets/Maps/Map_0_Orvo.json"))["gameEvents"]["Events"];
    const Json sources = Json::parse(
        ReadText(fs::path(LANTERNHALL_CONTENT_SOURCE_DIR) / "orvo/gameEvents.json"))["Events"];
    for (const Json& source : sources) {
        SCOPED_TRACE(source["Id"].get<std::string>());
        // The rounds keep the id of their source, so they are gathered by it, in the order of the
        // published list. This needs the ids of the sources to differ from each other.
        std::vector<const Json*> rounds;
        for (const Json& e : built) {
            if (e["Id"] == source["Id"]) {
                rounds.push_back(&e);
            }
        }
        // front and back below need at least one round. An event of a month or less may be its own
        // single round, and both then give the same entry.
        ASSERT_FALSE(rounds.empty());
        // Together with the check between neighbours below, these two ends prove that the rounds
        // cover the event's span exactly, with nothing before or after it.
        EXPECT_EQ(rounds.front()->at("InitialTimestamp"), source["InitialTimestamp"]);
        EXPECT_EQ(rounds.back()->at("EndTimestamp"), source["EndTimestamp"]);
        for (size_t i = 0; i < rounds.size(); ++i) {
            const Json& round = *rounds[i];
            const int64_t from = round["InitialTimestamp"];
            const int64_t to = round["EndTimestamp"];
            EXPECT_LT(from, to);
            EXPECT_LE(to - from, 31 * 86400);
            if (i + 1 < rounds.size()) {
                // The end of a round is not part of it, so the next one has to start in that very
                // second. The last round has no neighbour and is left out by the condition above.
                EXPECT_EQ(rounds[i + 1]->at("InitialTimestamp"), to) << "no gap, no overlap";
            }
            // The id stays in this comparison, unlike with challenges and effects, because event
            // rounds do not get one of their own.
            Json undated = round;
            Json expected = source;
            for (Json* j : {&undated, &expected}) {
                j->erase("InitialTimestamp");
                j->erase("EndTimestamp");
            }
            EXPECT_EQ(undated, expected);
        }
    }
    // A month's turn: the summer event's July round starts at its first second.
    bool july = false;
    for (const Json& e : built) {
        // The two times are 2678400 seconds apart, which is 31 days. Both ends are compared, so a
        // round that starts right but runs on too long does not count, and once found the result
        // stays true.
        july = july || (e["Id"] == "summer_game_event" && e["InitialTimestamp"] == 1782864000 &&
                        e["EndTimestamp"] == 1785542400);
    }
    EXPECT_TRUE(july);
}

TEST_F(GeneratedTree, RemoteFilesAndBuiltInAssetsAreInPlace) {
    const fs::path site = *root_ / "server/lanternhall";
    for (const char* file :
         {"Shop.json", "SpecialOffers_Orvo.json", "SpecialPromotions.json",
          "AppUpdateRequired.json", "Challenge.json", "Library.json", "News/News.json"}) {
        std::string text = ReadText(site / file);
        // Fatal for the same reason as with the version files: the next line cuts the mark off
        // unseen.
        ASSERT_TRUE(StartsWithBom(text)) << file;
        EXPECT_NO_THROW(ParseAfterBom(text)) << file;
    }
    // Parsed from its first byte, and no byte order mark is asked of it.
    EXPECT_NO_THROW(Json::parse(ReadText(site / "Newsletter.json")));
    EXPECT_TRUE(fs::is_regular_file(site / "help/index.html"));
    EXPECT_TRUE(fs::is_regular_file(site / "DialogVideo/greenhouse_video.m4v"));

    const fs::path assets = *root_ / "assets";
    Json lockits = Json::parse(ReadText(assets / "Language/Lockits.json"));
    // Fatal, because the next line reads the first entry. The order counts too: English has to
    // come first.
    ASSERT_EQ(lockits["db"].size(), 2u);
    EXPECT_EQ(lockits["db"][0]["languageExportName"], "English");
    Json materials =
        Json::parse(ReadText(assets / "ResourceMaterials/Resource_Materials_Orvo.json"));
    // This count follows the sources, so adding or removing a resource there changes it.
    EXPECT_EQ(materials["resources"].size(), 19u);
    for (const char* file : {"Credits/Credits.json", "Sounds/button_click.wav",
                             "Sounds/map_music_3.wav", "Sprites/RESOURCE.atlas.json"}) {
        EXPECT_TRUE(fs::is_regular_file(assets / file)) << file;
    }
    for (const char* video : {"Video/post_intro.mp4", "Video/built_in_dialog_video.mp4"}) {
        std::string bytes = ReadText(assets / video);
        // An MP4 file opens with its "ftyp" box.
        ASSERT_GT(bytes.size(), 1000u) << video;
        // The first four bytes of a box hold its size, so the type starts at offset 4. The size
        // check above also keeps substr from throwing on a file that is too short.
        EXPECT_EQ(bytes.substr(4, 4), "ftyp") << video;
    }
    // Every sample video carries a sound track, downloaded or built in.
    int videos = 0;
    // Looks at the files directly inside each folder, not in folders below. A missing folder makes
    // the iterator throw, which fails the test.
    for (const fs::path& folder : {site / "DialogVideo", site / "Cutscene", assets / "Video"}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".m4v" && ext != ".mp4") {
                continue;
            }
            ++videos;
            engine::VideoInfo info;
            std::string error;
            // Fatal, because the fields of info say nothing about a file that could not be probed.
            ASSERT_TRUE(engine::FfmpegVideoDecoder::Probe(entry.path().string(), info, &error))
                << entry.path() << ": " << error;
            EXPECT_TRUE(info.hasAudio) << entry.path();
        }
    }
    // The loop would pass without a single check if the folders held no videos, so a least number
    // is asked for. It is a lower bound, so more videos may be added freely.
    EXPECT_GE(videos, 8);
}

}  // namespace
