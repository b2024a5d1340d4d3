/*
 * Checks a map's quest records and their texts, adding a readable problem to the caller's list for
 * each rule broken and then carrying on, so one run can show many of them. CheckQuests gathers the
 * ids a quest may point at into MapIds, then sends each record to the daily or the regular checks
 * and after that to the shared reward check. LockitIds and CheckTexts read the same records on
 * their own and don't need CheckQuests to have run first.
 */
#include "tools/contentgen/QuestContent.h"
#include "tools/contentgen/JsonFields.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace contentgen {
namespace {

using Json = nlohmann::ordered_json;

// The type values of the quest records.
enum Type {
    // These numbers are read from the records' "Type" field, so they are fixed by the data and
    // can't be renumbered here alone.
    UPGRADE_SECTOR = 0,
    UNLOCK_SECTOR = 1,
    REACH_GENERAL_RESOURCES = 2,
    GET_RESOURCES = 3,
    GET_HO_SCENE_STARS = 6,
    PLAY_LOCATION = 7,
    COLLECT_COLLECTION = 9,
    BUY_FLYING_OBJECT = 11,
    BUY_MAP_DECORATION = 14,
    OPEN_BOOK = 17,
    WATCH_VIDEO = 21,
};
// Resources are numbered 0..18; 19 is NONE.
constexpr int kNoResource = 19;
// Books: NORMAL_BOX 0, SPECIAL_BOX 1, NONE 2.
constexpr int kNoBook = 2;

bool IsResource(int r) {
    // 19 itself is refused, so callers that use kNoResource as the default for an absent field see
    // it fail this test.
    return r >= 0 && r < kNoResource;
}

// The types whose progress counts to 1, whatever the value says.
bool CountsToOne(int type) {
    // Hidden-object stars, playing a location and collections also have a target id, but they may
    // ask for a value above 1.
    return type == UPGRADE_SECTOR || type == UNLOCK_SECTOR || type == BUY_FLYING_OBJECT ||
           type == BUY_MAP_DECORATION;
}

// The types whose target id names something in the map.
bool HasTargetId(int type) {
    // Each type listed here needs a case in MapIds::Missing, whose default accepts whatever id it
    // is given. LockitIds uses the list too, to decide whose target needs a name text.
    return type == UPGRADE_SECTOR || type == UNLOCK_SECTOR || type == GET_HO_SCENE_STARS ||
           type == PLAY_LOCATION || type == COLLECT_COLLECTION || type == BUY_FLYING_OBJECT ||
           type == BUY_MAP_DECORATION;
}

// The ids of the map's things, one set for each kind, collected once so that each quest's target
// is a simple lookup.
struct MapIds {
    std::set<std::string> sectors;
    std::set<std::string> locations;
    std::set<std::string> hoLocations;
    std::set<std::string> collections;
    std::set<std::string> flyingObjects;
    std::set<std::string> decorations;

    explicit MapIds(const Json& map) {
        for (const Json& s : List(map, "sectors")) {
            sectors.insert(Text(s, "id"));
            for (const Json& l : List(s, "locations")) {
                locations.insert(Text(l, "id"));
                // Hidden-object locations go into both sets, so a quest to play a location accepts
                // them, while one for hidden-object stars accepts nothing else.
                if (Field(l, "isHO").is_boolean() && Field(l, "isHO").get<bool>()) {
                    hoLocations.insert(Text(l, "id"));
                }
            }
        }
        for (const Json& c : List(map, "collections")) {
            collections.insert(Text(c, "id"));
        }
        for (const Json& f : List(Field(map, "flyingObjects"), "objects")) {
            flyingObjects.insert(Text(f, "id"));
        }
        // This list spells its keys "Data" and "Id" with capitals, unlike the ones above, and JSON
        // keys are case-sensitive.
        for (const Json& d : List(Field(map, "mapDecorations"), "Data")) {
            decorations.insert(Text(d, "Id"));
        }
    }

    // Empty when the target exists, else what it should have been.
    std::string Missing(int type, const std::string& id) const {
        // The word returned completes the message in CheckRegular. A type 6 quest aimed at an
        // ordinary location gets "hidden-object location", even though the id is in the locations
        // set.
        switch (type) {
            case UPGRADE_SECTOR:
            case UNLOCK_SECTOR:
                return sectors.count(id) ? "" : "sector";
            case GET_HO_SCENE_STARS:
                return hoLocations.count(id) ? "" : "hidden-object location";
            case PLAY_LOCATION:
                return locations.count(id) ? "" : "location";
            case COLLECT_COLLECTION:
                return collections.count(id) ? "" : "collection";
            case BUY_FLYING_OBJECT:
                return flyingObjects.count(id) ? "" : "flying object";
            case BUY_MAP_DECORATION:
                return decorations.count(id) ? "" : "map decoration";
            default:
                return "";
        }
    }
};

void CheckReward(const std::string& id, const Json& reward, std::vector<std::string>& problems) {
    const int book = Int(reward, "Book", kNoBook);
    // Tested before the book cases return, since a reward of books needs an amount as well.
    if (Int(reward, "Amount", 0) < 1) {
        problems.push_back(fmt::format("quest \"{}\": its reward pays nothing", id));
    }
    // A book reward ends here, so its resources and picture are not looked at.
    if (book == 0 || book == 1) {
        return;
    }
    if (book != kNoBook) {
        problems.push_back(fmt::format("quest \"{}\": reward book {} is no book kind", id, book));
        return;
    }
    const Json& resources = List(reward, "Resources");
    if (resources.empty()) {
        problems.push_back(fmt::format("quest \"{}\": its reward names no resource", id));
    }
    for (const Json& r : resources) {
        // The integer test must come first, because get<int> throws on a string. The message uses
        // dump() so that it can show a value of another type as it stands in the file.
        if (!r.is_number_integer() || !IsResource(r.get<int>())) {
            problems.push_back(
                fmt::format("quest \"{}\": reward resource {} is no resource", id, r.dump()));
        }
    }
    if (resources.size() > 1 && Text(reward, "ImageId").empty()) {
        problems.push_back(fmt::format(
            "quest \"{}\": a reward of several resources needs its picture (ImageId)", id));
    }
}

void CheckRegular(const MapIds& ids, const std::string& id, int type, const Json& q,
                  std::vector<std::string>& problems) {
    const Json& req = Field(q, "Requirement");
    const int value = Int(req, "Value", 0);
    if (value < 1) {
        problems.push_back(fmt::format("quest \"{}\": its target value must be 1 or more", id));
    } else if (CountsToOne(type) && value != 1) {
        problems.push_back(fmt::format(
            "quest \"{}\": type {} counts to 1, its value must be 1 (it is {})", id, type, value));
    }
    if (HasTargetId(type)) {
        const std::string what = ids.Missing(type, Text(req, "Id"));
        if (!what.empty()) {
            problems.push_back(
                fmt::format("quest \"{}\": its target \"{}\" is no {}", id, Text(req, "Id"), what));
        }
    }
    if ((type == REACH_GENERAL_RESOURCES || type == GET_RESOURCES) &&
        !IsResource(Int(req, "Resource", kNoResource))) {
        problems.push_back(fmt::format("quest \"{}\": its target resource is no resource", id));
    }
    // An absent book reads as 2, which is neither kind, and so is reported too.
    if (type == OPEN_BOOK && Int(req, "Book", kNoBook) != 0 && Int(req, "Book", kNoBook) != 1) {
        problems.push_back(fmt::format("quest \"{}\": its target book is no book kind", id));
    }
    const Json& skip = Field(q, "SkipPrice");
    const int skipResource = Int(skip, "Resource", kNoResource);
    // A skip price is optional: an absent resource or 19 means there is none, and the amount is
    // then ignored. Resource 3 with amount 0 is reported, and so is resource 25.
    if (skipResource != kNoResource && (!IsResource(skipResource) || Int(skip, "Amount", 0) < 1)) {
        problems.push_back(fmt::format(
            "quest \"{}\": a skip price needs a resource and an amount of 1 or more", id));
    }
}

void CheckDaily(const std::string& id, int type, const Json& q,
                std::vector<std::string>& problems) {
    // Only the gains quest moves a daily quest's targets.
    if (type != GET_RESOURCES) {
        problems.push_back(fmt::format(
            "daily quest \"{}\": type {} never moves its targets; it must be {} (GET_RESOURCES)",
            id, type, static_cast<int>(GET_RESOURCES)));
    }
    const Json& daily = Field(q, "DailyRequirement");
    const Json& targets = List(daily, "Resources");
    if (targets.empty()) {
        problems.push_back(fmt::format("daily quest \"{}\": it has no targets", id));
    }
    // Holds only targets that passed the first test. If resource 3 comes with amount 0 and then
    // with amount 5, the first is reported as a bad target and the second isn't called a repeat.
    std::set<int> seen;
    for (const Json& t : targets) {
        const int r = Int(t, "Resource", kNoResource);
        if (!IsResource(r) || Int(t, "Amount", 0) < 1) {
            problems.push_back(fmt::format(
                "daily quest \"{}\": a target needs a resource and an amount of 1 or more", id));
        } else if (!seen.insert(r).second) {
            // Gains go to the first target of a resource; a second one never moves.
            problems.push_back(
                fmt::format("daily quest \"{}\": resource {} is a target twice", id, r));
        }
    }
    // Only the presence of a name is tested here; whether the daily slot has a picture of that
    // character is checked in QuestArt::CheckArt.
    if (Text(daily, "Character").empty()) {
        problems.push_back(fmt::format("daily quest \"{}\": it names no character", id));
    }
}

}  // namespace

void QuestContent::CheckQuests(const Json& map, std::vector<std::string>& problems) {
    const MapIds ids(map);
    std::set<std::string> questIds;
    int regular = 0;
    int daily = 0;
    for (const Json& q : List(map, "quests")) {
        const std::string id = Text(q, "Id");
        // The messages below name the quest by its id, so a record without one is dropped here and
        // isn't counted either.
        if (id.empty()) {
            problems.push_back("quest: an entry without an id");
            continue;
        }
        // A repeated id is reported, but the record is still checked and counted.
        if (!questIds.insert(id).second) {
            problems.push_back(fmt::format("quest \"{}\": the id is used twice", id));
        }
        const int type = Int(q, "Type", -1);
        // An absent type reads as -1 and fails here. WATCH_VIDEO is the highest value, so a new
        // type above it must move this bound. Skipped records aren't counted, so a bad type can
        // also bring on the problems about too few quests below.
        if (type < 0 || type > WATCH_VIDEO) {
            problems.push_back(fmt::format("quest \"{}\": type {} has no quest class", id, type));
            continue;
        }
        if (Text(q, "LockitId").empty()) {
            problems.push_back(fmt::format("quest \"{}\": it has no description (LockitId)", id));
        }
        const Json& isDaily = Field(q, "IsDaily");
        if (isDaily.is_boolean() && isDaily.get<bool>()) {
            ++daily;
            CheckDaily(id, type, q, problems);
        } else {
            ++regular;
            CheckRegular(ids, id, type, q, problems);
        }
        CheckReward(id, Field(q, "Reward"), problems);
    }
    if (regular < MIN_REGULAR) {
        problems.push_back(fmt::format("the map has {} regular quests; it needs at least {}",
                                       regular, MIN_REGULAR));
    }
    if (daily < 1) {
        problems.push_back("the map has no daily quest");
    }
}

// Gathers the text keys the quests need: each description, and for targets that name something in
// the map the target's id, which serves as the key of its name. Shared keys appear once because
// the result is a set.
std::set<std::string> QuestContent::LockitIds(const Json& map) {
    std::set<std::string> out;
    for (const Json& q : List(map, "quests")) {
        out.insert(Text(q, "LockitId"));
        if (HasTargetId(Int(q, "Type", -1))) {
            out.insert(Text(Field(q, "Requirement"), "Id"));
        }
    }
    // Records without a description or a target id can leave an empty key in the set, which is no
    // text to look up.
    out.erase("");
    return out;
}

void QuestContent::CheckTexts(const Json& map, const std::string& language,
                              const std::map<std::string, std::string>& texts,
                              std::vector<std::string>& problems) {
    for (const Json& q : List(map, "quests")) {
        // A text absent from this language is passed over without a problem, since only the
        // placeholders are checked here.
        auto it = texts.find(Text(q, "LockitId"));
        if (it == texts.end()) {
            continue;
        }
        // This goes by the id alone and not by the type. Quests that share a text are each
        // checked, so one with "{0}" can suit one quest and be reported for another.
        const bool named = !Text(Field(q, "Requirement"), "Id").empty();
        const Json& isDaily = Field(q, "IsDaily");
        const bool daily = isDaily.is_boolean() && isDaily.get<bool>();
        // The daily slot fills nothing in; a regular slot fills "{0}" with the
        // target's name and "{1}" with the target value.
        if ((daily || !named) && it->second.find("{0}") != std::string::npos) {
            // The doubled braces are fmt's escape and print as "{0}".
            problems.push_back(fmt::format(
                "lockit \"{}\" ({}): uses {{0}}, but quest \"{}\" has no target name to fill in",
                it->first, language, Text(q, "Id")));
        }
        // A daily text holding both placeholders gives two problems, one from each test.
        if (daily && it->second.find("{1}") != std::string::npos) {
            problems.push_back(
                fmt::format("lockit \"{}\" ({}): a daily quest's description fills nothing in",
                            it->first, language));
        }
    }
}

}  // namespace contentgen
