/*
 * Checks the sample content against itself and against the generated art, and gathers each
 * mismatch as a readable message instead of stopping at the first. A public entry point builds one
 * Checker, whose Run calls the themed checks in a fixed order and leaves the messages in one list.
 * The checks share sets of dialog, wheel and text ids: early passes fill them and later ones read
 * them, so moving a call can produce false reports or hide real ones. Without art the picture,
 * bundle and sound checks are skipped. The airship template check stands apart and walks an object
 * tree recursively.
 */
#include "tools/contentgen/ContentValidator.h"

#include "game/audio/Sound.h"
#include "game/content/records/AdditionalFeature.h"
#include "game/content/records/CollectionRecords.h"
#include "game/core/Config.h"
#include "game/hidden_object/HOScoring.h"
#include "game/save/StartResources.h"
#include "tools/contentgen/EventContent.h"
#include "tools/contentgen/JsonFields.h"
#include "tools/contentgen/QuestArt.h"
#include "tools/contentgen/QuestContent.h"
#include "tools/contentgen/ReturnGiftContent.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace contentgen {
namespace {

using Json = nlohmann::ordered_json;
using Res = game::Config::Resources;

// The records store resource types as numbers, so the enum values are turned into ints once here
// and compared directly with what Int returns.
constexpr int kSectorCurrency = static_cast<int>(Res::SECTOR_CURRENCY);
constexpr int kStars = static_cast<int>(Res::STARS);
constexpr int kPrestige = static_cast<int>(Res::PRESTIGE);
// Plays two parts: the marker of an unused row, which most checks skip, and the upper bound of the
// real types. Resources() demands each number from 0 to kNone - 1 exactly once, so a real type
// placed after NONE in the enum would be rejected there.
constexpr int kNone = static_cast<int>(Res::NONE);
constexpr int kSpecialItem = static_cast<int>(Res::SPECIAL_ITEM);
constexpr int kMainCurrency = static_cast<int>(Res::MAIN_CURRENCY);
// Fewest entries the map music rotation may have. Sounds() compares it with the length of the
// list, so a track listed twice counts twice.
constexpr size_t kMinMapMusic = 3;

// Strict on the JSON type: a number 1 or a string "true" reads as false. A flag written that way
// makes a location lose its kind or a building sector count as a plain one.
bool Bool(const Json& j, const char* key) {
    const Json& v = Field(j, key);
    return v.is_boolean() && v.get<bool>();
}

// The kind record of a location, with its kind's name.
const Json* KindRecord(const Json& loc, std::string* kind) {
    // The order of the three tests settles a location that carries several flags: one marked both
    // isHO and isCutscene is checked as a hidden-object location and its cutscene record is not
    // looked at.
    if (Bool(loc, "isHO")) {
        *kind = "hidden-object";
        return &Field(loc, "hoLocation");
    }
    if (Bool(loc, "isCutscene")) {
        *kind = "cutscene";
        return &Field(loc, "cutsceneLocation");
    }
    if (Bool(loc, "isMiniGame")) {
        *kind = "puzzle";
        return &Field(loc, "miniGameLocation");
    }
    // The kind string is left as the caller passed it, so callers have to test the pointer before
    // they use the kind.
    return nullptr;
}

// Blank entries are skipped wherever they stand: ["a", "", "b"] counts as 2. The result is the
// number of layouts the bundle must hold and the range of version numbers whose wheels are looked
// up.
int VersionCount(const Json& ho) {
    int n = 0;
    for (const auto& v : List(ho, "versions")) {
        if (v.is_string() && !v.get<std::string>().empty()) {
            ++n;
        }
    }
    return n;
}

// One instance serves one validation run. Its id sets are filled as the checks go and are not
// cleared, so a second Run on the same object would start with the first one's ids and problems.
struct Checker {
    Checker(const ContentSources& s, const GeneratedArt* a) : src(s), art(a) {}

    // Held by reference, not copied: the caller's sources must outlive the checker. Several
    // methods also keep pointers into this JSON while they work, so it has to stay unchanged
    // during a run.
    const ContentSources& src;
    // Null in a records-only run. Each use has to be guarded, because HasSprite and the bundle and
    // layout lookups dereference it without a test of their own.
    const GeneratedArt* art;
    // Messages in the order the checks ran. The list is also passed by reference to the quest,
    // event and return gift checks, so their findings land among the ones added by Fail.
    std::vector<std::string> problems;
    // A set, because many windows ask for the same text: "watch_ad" is requested by several
    // methods but is reported once per language when it is missing.
    std::set<std::string> lockitIds;  // ids every language must carry

    // Records the problem and returns normally. A check that cannot go on after a failure, for
    // instance because a pointer is null, has to return or continue by itself after the call.
    template <typename... Args>
    void Fail(fmt::format_string<Args...> f, Args&&... args) {
        problems.push_back(fmt::format(f, std::forward<Args>(args)...));
    }

    // An unknown atlas gives the same answer as an unknown sprite, so a misspelt atlas name shows
    // up as missing pictures. Callers test art for null first.
    bool HasSprite(const std::string& atlas, const std::string& sprite) const {
        auto it = art->atlasSprites.find(atlas);
        return it != art->atlasSprites.end() && it->second.count(sprite) > 0;
    }

    // Relies on Features having run: it fills dialogIds and wheelIds, and with those sets empty
    // each dialog or wheel named below would be reported as missing. Location ids share one set
    // across the whole map, so two sectors cannot both hold a location of the same id.
    void Sectors(const Json& map) {
        std::set<std::string> sectorIds;
        std::set<std::string> locationIds;
        for (const auto& sector : List(map, "sectors")) {
            std::string id = Text(sector, "id");
            // A repeated id is reported but the sector is still checked in full, so its other
            // problems appear in the same run.
            if (!sectorIds.insert(id).second) {
                Fail("sector \"{}\": the id is used twice", id);
            }
            lockitIds.insert(id);
            // Counts rows, not the amount they ask: one row that needs 30 stars gives 1 and
            // passes, two rows of 5 stars each give 2 and fail.
            int stars = 0;
            for (const auto& r : List(sector, "requirements")) {
                if (Int(r, "resource", kNone) == kStars) {
                    ++stars;
                }
            }
            if (stars != 1) {
                Fail("sector \"{}\": has {} STARS requirements, needs exactly one", id, stars);
            }
            const Json& upgrades = List(sector, "upgrades");
            if (upgrades.empty()) {
                Fail("sector \"{}\": has no upgrade levels (level 0 is the unlocked sector)", id);
            }
            bool building = Bool(sector, "isBuildingUpgrade");
            for (size_t i = 0; i < upgrades.size(); ++i) {
                const Json& u = upgrades[i];
                int level = Int(u, "level", -1);
                // Position and level number must agree because both are used to find a level: the
                // atlas name below and BuildingUpgrades go by position, while the tour checks
                // search for the entry whose level is 1.
                if (level != static_cast<int>(i)) {
                    Fail("sector \"{}\": upgrade entry {} has level {}", id, i, level);
                }
                // Level 0 is the state right after the unlock, so neither a reward nor building
                // steps are asked of it.
                if (i > 0) {
                    // The first row that is not NONE decides. NONE, PRESTIGE, coins passes; coins,
                    // PRESTIGE fails; an empty list leaves kNone here and fails too. TourSector31
                    // reads a level's prestige from this same first row, so its sums depend on
                    // this rule.
                    int first = kNone;
                    for (const auto& r : List(u, "rewards")) {
                        if (Int(r, "type", kNone) != kNone) {
                            first = Int(r, "type", kNone);
                            break;
                        }
                    }
                    if (first != kPrestige) {
                        Fail("sector \"{}\": level {} must pay PRESTIGE first", id, i);
                    }
                    if (building) {
                        int steps = 0;
                        // A row without an actionId is an unused slot: it is neither counted nor
                        // checked. For a used step the action's id doubles as a text id, and its
                        // dialog has to exist only if one is named.
                        for (const auto& s : List(u, "buildingUpgrade")) {
                            if (!Text(s, "actionId").empty()) {
                                ++steps;
                                lockitIds.insert(Text(s, "actionId"));
                                DialogExists(Text(s, "dialogId"), "sector \"" + id + "\"");
                            }
                        }
                        if (steps == 0) {
                            Fail("building sector \"{}\": level {} has no building step", id, i);
                        }
                    }
                }
                if (art != nullptr) {
                    std::string image = Text(u, "imageId");
                    // The atlas follows the position in the list: the picture of entry 2 has to be
                    // in "map_2", even if the same sprite also exists in another level's atlas.
                    std::string atlas = "map_" + std::to_string(i);
                    if (image.empty() || !HasSprite(atlas, image)) {
                        Fail("sector \"{}\": level {} picture \"{}\" is not in atlas \"{}\"", id, i,
                             image, atlas);
                    }
                }
            }
            Music(Text(sector, "sectorMusicId"), "sector \"" + id + "\"");
            for (const auto& loc : List(sector, "locations")) {
                std::string locId = Text(loc, "id");
                if (!locationIds.insert(locId).second) {
                    Fail("location \"{}\": the id is used twice", locId);
                }
                // Called for a duplicate as well, so both places with the same id get their own
                // messages.
                Location(id, loc);
            }
        }
        // Possible only after the loop, when the ids of the whole map are known.
        if (sectorIds.count(std::string(game::Config::START_SECTOR_ID)) == 0) {
            Fail("the start sector \"{}\" is missing", game::Config::START_SECTOR_ID);
        }
        if (locationIds.count(std::string(game::Config::START_LOCATION_ID)) == 0) {
            Fail("the start location \"{}\" is missing", game::Config::START_LOCATION_ID);
        }
    }

    // Does the checks that all kinds share and then hands the kind's record to HoLocation or
    // PuzzleLocation; a cutscene has no further checks of its own. A location of no kind ends
    // early, since there is no record to read unlock rows, dialogs or music from.
    void Location(const std::string& sectorId, const Json& loc) {
        std::string id = Text(loc, "id");
        lockitIds.insert(id);
        std::string kind;
        const Json* rec = KindRecord(loc, &kind);
        if (rec == nullptr) {
            Fail("location \"{}\" in \"{}\": is of no kind (hidden-object, cutscene, puzzle)", id,
                 sectorId);
            return;
        }
        // The row may stand anywhere in the list and its amount is not looked at, so a need of 0
        // counts as a row. PrestigeLevels later ranks the locations by that amount.
        bool prestige = false;
        for (const auto& r : List(*rec, "unlockRequirements")) {
            if (Int(r, "resource", kNone) == kPrestige) {
                prestige = true;
            }
        }
        if (!prestige) {
            Fail("location \"{}\": has no PRESTIGE unlock row", id);
        }
        // A bundle carries the location's id as its name, so renaming a location in the records
        // without regenerating the art is caught here.
        if (art != nullptr && art->bundles.count(id) == 0) {
            Fail("location \"{}\": has no bundle", id);
        }
        // The location list shows every hidden-object and story location by its picture.
        if (art != nullptr && kind != "puzzle" && !HasSprite("CHANGING", id + "_unlocked")) {
            Fail("location \"{}\": no picture \"{}_unlocked\" in CHANGING", id, id);
        }
        for (const auto& d : List(*rec, "dialogs")) {
            if (d.is_string()) {
                DialogExists(d.get<std::string>(), "location \"" + id + "\"");
            }
        }
        // Both music fields are read whatever the kind is. An empty id passes, so a record that
        // uses one of them is not blamed for the other.
        Music(Text(*rec, "cutsceneMusicId"), "location \"" + id + "\"");
        Music(Text(*rec, "minigameMusicId"), "location \"" + id + "\"");
        if (kind == "hidden-object") {
            HoLocation(id, *rec);
        }
        if (kind == "puzzle") {
            PuzzleLocation(id, *rec);
        }
    }

    // The countdown divides maxTime into thresholds steps paying up to
    // maxEnergy, and the summary pays the first reward row.
    void PuzzleLocation(const std::string& id, const Json& puzzle) {
        // Asked for from inside the puzzle check, so "puzzle_solved" becomes a required text as
        // soon as the map holds a puzzle.
        for (const char* text : {"claim", "play_again", "puzzle_solved", "pause", "quit", "resume",
                                 "sound", "music"}) {
            lockitIds.insert(text);
        }
        // The fallback -1 makes an unset value fail like a zero. maxTime and thresholds must both
        // be at least 1, because one is divided by the other.
        if (Int(puzzle, "maxTime", -1) <= 0) {
            Fail("puzzle \"{}\": maxTime must be above 0", id);
        }
        if (Int(puzzle, "thresholds", 0) < 1) {
            Fail("puzzle \"{}\": thresholds must be 1 or more", id);
        }
        // Differs from the two tests above in accepting 0: a puzzle may pay no energy, but the
        // record has to say so.
        if (Int(puzzle, "maxEnergy", -1) < 0) {
            Fail("puzzle \"{}\": maxEnergy is not set", id);
        }
        // One row that is not NONE is enough, wherever it stands. The loop stops there, so later
        // rows are not examined.
        bool reward = false;
        for (const auto& r : List(puzzle, "rewards")) {
            if (Int(r, "resource", kNone) != kNone) {
                reward = true;
                break;
            }
        }
        if (!reward) {
            Fail("puzzle \"{}\": has no reward row", id);
        }
    }

    // Checks the record first and the generated picture after it. The checks up to RewardTable
    // work without art; those that follow need the bundle's layouts and stop when their number
    // differs from the record's.
    void HoLocation(const std::string& id, const Json& ho) {
        // Texts the scene's panel, reel and mistake screen show by id.
        for (const char* text : {"#find_differences", "tap_mistake_message_2", "bonus", "reward"}) {
            lockitIds.insert(text);
        }
        int versions = VersionCount(ho);
        if (versions == 0) {
            Fail("location \"{}\": has no layout version", id);
        }
        // Both fall back to -1, so a missing minimum fails the first half of the test and a
        // missing maximum the second. A range of 12..12 passes, 12..10 does not.
        int minItems = Int(ho, "itemCountMin", -1);
        int maxItems = Int(ho, "itemCountMax", -1);
        if (minItems <= 0 || maxItems < minItems) {
            Fail("location \"{}\": item counts {}..{} make no sense", id, minItems, maxItems);
        }
        // Starts below zero so that 0 is accepted as a first threshold. Negative and non-integer
        // entries are unused slots: 1000, -1, 3000 passes, while 1000, 1000 fails because the
        // second does not rise. The break keeps it to one message per location.
        int last = -1;
        for (const auto& s : List(ho, "stars")) {
            int v = s.is_number_integer() ? s.get<int>() : -1;
            if (v < 0) {
                continue;
            }
            if (v <= last) {
                Fail("location \"{}\": star thresholds do not rise", id);
                break;
            }
            last = v;
        }
        DialogExists(Text(ho, "dialogIdBefore"), "location \"" + id + "\"");
        DialogExists(Text(ho, "dialogIdAfter"), "location \"" + id + "\"");
        Music(Text(ho, "hoMusicId"), "location \"" + id + "\"");
        // The wheel list runs parallel to the versions by index and may be shorter. With 3
        // versions and 2 wheels, version 2 simply has no wheel.
        const Json& wheels = List(ho, "wheelsOfFortune");
        for (int v = 0; v < versions; ++v) {
            // The size is compared before the element is read, since indexing a const JSON array
            // past its end is undefined.
            std::string wheel = static_cast<size_t>(v) < wheels.size() && wheels[v].is_string()
                                    ? wheels[v].get<std::string>()
                                    : "";
            if (!wheel.empty() && wheelIds.count(wheel) == 0) {
                Fail("location \"{}\": wheel \"{}\" of version {} does not exist", id, wheel, v);
            }
        }
        // Collected for two purposes: each special object needs a text and a sprite, and the
        // layout check below leaves these names out when it counts ordinary items.
        std::set<std::string> specials;
        for (const auto& s : List(ho, "specialObjects")) {
            if (s.is_string() && !s.get<std::string>().empty()) {
                specials.insert(s.get<std::string>());
                lockitIds.insert(s.get<std::string>());
                if (art != nullptr && !HasSprite("SPECIAL_OBJECTS", s.get<std::string>())) {
                    Fail("special object \"{}\" of \"{}\": no sprite in SPECIAL_OBJECTS",
                         s.get<std::string>(), id);
                }
            }
        }
        // Placed before the return for missing art, so a records-only run checks the reward table
        // as well.
        RewardTable(id, ho);
        if (art == nullptr) {
            return;
        }
        // A differing count ends the check here. Version numbers could then mean different layouts
        // in the records and in the bundle, and the messages per version and from HoPicture would
        // point at the wrong picture.
        auto layouts = art->layoutItems.find(id);
        if (layouts == art->layoutItems.end() ||
            static_cast<int>(layouts->second.size()) != versions) {
            Fail("location \"{}\": {} layout versions in the records, {} in the bundle", id,
                 versions, layouts == art->layoutItems.end() ? 0 : layouts->second.size());
            return;
        }
        for (size_t v = 0; v < layouts->second.size(); ++v) {
            // Special objects have layers too but do not help to fill a play. With itemCountMax
            // 20, a version of 22 layers of which 3 are special has 19 items and fails.
            int items = 0;
            for (const auto& name : layouts->second[v]) {
                // Item layers are named by text ids, so each name becomes a required text. The
                // names come from the art, which means a records-only run does not ask for them.
                lockitIds.insert(name);
                if (specials.count(name) == 0) {
                    ++items;
                }
            }
            if (items < maxItems) {
                Fail("location \"{}\": version {} has {} items, needs {} (itemCountMax)", id, v,
                     items, maxItems);
            }
        }
        HoPicture(id);
    }

    // The rewards of a play are drawn as the game draws them: a copy of the
    // main reward, the main-currency line, then rows of resources not listed
    // yet, each resource once. A table with too few resources pays a best
    // play short.
    void RewardTable(const std::string& id, const Json& ho) {
        // Replays the draw in three passes. For the rows A (main), MAIN_CURRENCY, B, A: the first
        // pass takes A, the second the main currency, and the third adds B but skips both rows of
        // A, so fill ends at 3. The order of the passes matters because each adds to the set that
        // the third consults.
        std::set<int> listed;
        int fill = 0;
        const Json& rows = List(ho, "rewards");
        for (const auto& r : rows) {
            const int resource = Int(r, "resource", kNone);
            if (resource != kNone && Bool(r, "main")) {
                listed.insert(resource);
                ++fill;
                // One row fills the main reward's place. Further rows marked main are left to the
                // third pass, where they count like ordinary ones.
                break;
            }
        }
        for (const auto& r : rows) {
            // Counts without asking the set, so a main reward that is itself the main currency
            // fills two places, one here and one above.
            if (Int(r, "resource", kNone) == kMainCurrency) {
                listed.insert(kMainCurrency);
                ++fill;
                break;
            }
        }
        for (const auto& r : rows) {
            const int resource = Int(r, "resource", kNone);
            // The insertion both tests and records the resource. NONE is ruled out first so that
            // it does not enter the set.
            if (resource != kNone && listed.insert(resource).second) {
                ++fill;
            }
        }
        // Taken from the game's own scoring constants, so that a larger best play there also
        // raises what the tables must hold.
        constexpr int kMost = game::HOScoring::BASE_REWARDS;
        if (fill < kMost) {
            Fail(
                "location \"{}\": its reward table fills {} of the {} rewards of a best play "
                "(each resource counts once)",
                id, fill, kMost);
        }
    }

    // What the player sees of a picture: every sprite a layer names is in the
    // location's atlas (a scenery layer's own name too, the copy of a split
    // picture), every item lies inside the visible area and has a panel picture.
    void HoPicture(const std::string& id) {
        // No layouts means there is no picture to test. HoLocation has compared the version counts
        // by then, so this is not reported again.
        auto layouts = art->hoLayouts.find(id);
        if (layouts == art->hoLayouts.end()) {
            return;
        }
        // May be the end iterator. In that case the sprite names are still checked and just the
        // test against the visible area is left out, as it needs the sizes.
        const auto sizes = art->spriteSizes.find(id);
        for (size_t v = 0; v < layouts->second.size(); ++v) {
            for (const auto& layer : layouts->second[v]) {
                // Layer type 0 is scenery and type 1 an item. The test is on the layer's own name,
                // which can differ from the names of the images it holds.
                if (layer.type == 0 && !HasSprite(id, layer.name)) {
                    Fail(
                        "location \"{}\" v{}: scenery \"{}\" has no sprite of its own name "
                        "for a split picture",
                        id, v, layer.name);
                }
                // Gathered over the images of one layer and judged after the loop, since the panel
                // picture may stand anywhere among them.
                bool hud = false;
                for (const auto& image : layer.images) {
                    if (!HasSprite(id, image.name)) {
                        Fail("location \"{}\" v{}: sprite \"{}\" of \"{}\" is not in the atlas", id,
                             v, image.name, layer.name);
                        // Skips the rest for this image, including the Hud flag. An item whose
                        // panel picture is not in the atlas therefore gets two messages: the
                        // missing sprite and the missing Hud picture.
                        continue;
                    }
                    hud = hud || image.type == 2;
                    // Just the type 1 images of item layers are held to the visible area. Scenery
                    // may reach beyond it, and a panel picture is not placed in the scene.
                    if (layer.type != 1 || image.type != 1 || sizes == art->spriteSizes.end()) {
                        continue;
                    }
                    auto size = sizes->second.find(image.name);
                    if (size == sizes->second.end()) {
                        continue;
                    }
                    // The position is the sprite's centre, so half its size is added on each side.
                    // A sprite 100 wide at x = 900 reaches 950 and is reported; at x = 890 it ends
                    // exactly at 940 and passes, as the comparisons are strict.
                    const double hw = size->second.first / 2, hh = size->second.second / 2;
                    if (image.x - hw < HoVisibleArea::left || image.x + hw > HoVisibleArea::right ||
                        image.y - hh < HoVisibleArea::bottom || image.y + hh > HoVisibleArea::top) {
                        Fail(
                            "location \"{}\" v{}: item \"{}\" at ({}, {}) lies outside the "
                            "visible area",
                            id, v, layer.name, image.x, image.y);
                    }
                }
                // Image type 2 is the Hud picture. Scenery layers do not need one, hence the test
                // on the layer type.
                if (layer.type == 1 && !hud) {
                    Fail("location \"{}\" v{}: item \"{}\" has no Hud picture", id, v, layer.name);
                }
            }
        }
    }

    // Filled by Dialogs and read by DialogExists. It has to be complete before the first sector is
    // checked.
    std::set<std::string> dialogIds;
    // Filled by Wheels; read for the wheels of hidden-object versions and for the two wheels named
    // in the game parameters.
    std::set<std::string> wheelIds;

    // An empty id means that no dialog is set and passes; callers that require one test for
    // emptiness themselves, as BuildingUpgrades does. The owner is ready-made text that opens the
    // message.
    void DialogExists(const std::string& dialogId, const std::string& owner) {
        if (!dialogId.empty() && dialogIds.count(dialogId) == 0) {
            Fail("{}: dialog \"{}\" does not exist", owner, dialogId);
        }
    }
    // The known sounds come from the generated art, so this does nothing in a records-only run. An
    // empty id stands for no music and passes.
    void Music(const std::string& soundId, const std::string& owner) {
        if (art != nullptr && !soundId.empty() && art->sounds.count(soundId) == 0) {
            Fail("{}: sound \"{}\" does not exist", owner, soundId);
        }
    }

    // The portrait the dialog windows look up for a slot: the person's id with the
    // ending of its expression, the bare id without one.
    static std::string PortraitName(const Json& line, size_t slot) {
        // Two parallel lists: the person in a slot and, at the same index, the number of the
        // expression. The second may be shorter than the first.
        const Json& persons = List(line, "persons");
        const Json& versions = List(line, "personVersions");
        // An empty result tells Dialogs that the slot is unused, so a line with one speaker is not
        // blamed for the other two slots.
        if (slot >= persons.size() || !persons[slot].is_string()) {
            return {};
        }
        std::string name = persons[slot].get<std::string>();
        if (name.empty()) {
            return name;
        }
        // The default 3 lies just past the table of endings, so a missing or non-integer version
        // gives the bare id. For a person "guide", version 1 gives "guide_smile" and version 3 or
        // none gives "guide".
        const int version = slot < versions.size() && versions[slot].is_number_integer()
                                ? versions[slot].get<int>()
                                : 3;
        // The position is the expression's number in the records: 0, 1, 2. Reordering the entries
        // would make the check look for the wrong portraits.
        static constexpr std::array<const char*, 3> kEndings = {"_normal", "_smile", "_surprise"};
        if (version >= 0 && version < static_cast<int>(kEndings.size())) {
            name += kEndings[static_cast<size_t>(version)];
        }
        return name;
    }

    // Registers each dialog's id and text before it turns to pictures. Without art the loop
    // continues rather than returning, because DialogExists needs the ids in a records-only run
    // too.
    void Dialogs(const Json& map) {
        for (const auto& d : List(map, "dialogs")) {
            const std::string id = Text(d, "id");
            dialogIds.insert(id);
            lockitIds.insert(Text(d, "textId"));
            if (art == nullptr) {
                continue;
            }
            // A dialog line has three places for portraits; PortraitName decides which of them are
            // in use.
            for (size_t slot = 0; slot < 3; ++slot) {
                const std::string portrait = PortraitName(d, slot);
                if (!portrait.empty() && !HasSprite("DIALOG", portrait)) {
                    Fail("dialog \"{}\": portrait \"{}\" is not in atlas \"DIALOG\"", id, portrait);
                }
            }
        }
        // The picture a dialog video falls back to, and the speaker's cloud.
        for (const char* sprite : {"bg_dialog_2", "dialog_cloud"}) {
            if (art != nullptr && !HasSprite("DIALOG", sprite)) {
                Fail("dialog sprite \"{}\" is missing", sprite);
            }
        }
    }

    // Every wheel: a full circle of sectors no wider than the drawn quarter,
    // each a whole number of stud steps, paying something that exists, with
    // its icon in the wheel's sprites; and the scene's own art and texts.
    void Wheels(const Json& map) {
        // Ids of the items of all collections, gathered up front because a sector of type 1 may
        // pay an item of any of them.
        std::set<std::string> items;
        for (const auto& c : List(map, "collections")) {
            for (const auto& item : List(c, "items")) {
                items.insert(Text(item, "id"));
            }
        }
        std::set<std::string> resources;
        // A wheel names a resource prize in capitals, so the definition's id is raised to upper
        // case for the lookup: a resource "stars" answers to the prize "STARS". The resource list
        // itself must be loaded, as it is dereferenced without a test.
        for (const auto& r : List(*src.resources, "resources")) {
            std::string name = Text(r, "id");
            for (char& ch : name) {
                // The cast to unsigned char is needed because toupper is undefined for negative
                // values, which a plain char can hold for bytes above 127.
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            }
            resources.insert(name);
        }
        for (const auto& w : List(map, "wheelsOfFortune")) {
            std::string id = Text(w, "Id");
            wheelIds.insert(id);
            // A wheel that names no spacing is checked with steps of 20 degrees.
            const int spacing = Int(w, "StudsSpacing", 20);
            if (spacing <= 0) {
                Fail("wheel \"{}\": stud spacing {} must be above 0", id, spacing);
            }
            // Adds up the angles as written, rejected ones included, so a wheel can be reported
            // both for a sector and for its sum.
            int sum = 0;
            for (const auto& r : List(w, "Rewards")) {
                const int angle = Int(r, "Angle", 0);
                sum += angle;
                const std::string prize = Text(r, "Id");
                // The spacing is tested before the remainder so that a zero does not divide; it
                // was already reported above. With the default 20, eighteen sectors of 20 pass and
                // add up to 360, while a sector of 30 fails with a remainder of 10.
                if (angle <= 0 || angle > 90 || (spacing > 0 && angle % spacing != 0)) {
                    Fail(
                        "wheel \"{}\": sector \"{}\" is {} degrees; it needs a multiple of {} "
                        "up to 90",
                        id, prize, angle, spacing);
                }
                // The type decides where the prize's name is looked up: 0 among the two book
                // kinds, 1 among the collection items, 2 among the resources. Type 3 is accepted
                // without a lookup.
                switch (Int(r, "Type", -1)) {
                    case 0:
                        if (prize != "NORMAL_BOX" && prize != "SPECIAL_BOX") {
                            Fail("wheel \"{}\": book \"{}\" is no book kind", id, prize);
                        }
                        break;
                    case 1:
                        if (items.count(prize) == 0) {
                            Fail("wheel \"{}\": collection item \"{}\" does not exist", id, prize);
                        }
                        break;
                    case 2:
                        if (resources.count(prize) == 0) {
                            Fail("wheel \"{}\": resource \"{}\" does not exist", id, prize);
                        }
                        break;
                    case 3:
                        break;
                    default:
                        Fail("wheel \"{}\": sector \"{}\" has an unknown type", id, prize);
                }
                // An amount of 0 passes. A missing one reads as -1 and is reported like a negative
                // amount.
                if (Int(r, "Amount", -1) < 0) {
                    Fail("wheel \"{}\": sector \"{}\" pays a negative amount", id, prize);
                }
                const std::string image = Text(r, "Image");
                // There is no exemption for an empty name: a sector without an icon is reported as
                // well.
                if (art != nullptr && !HasSprite("WHEEL_OF_FORTUNE", image)) {
                    Fail("wheel \"{}\": icon \"{}\" is not in WHEEL_OF_FORTUNE", id, image);
                }
            }
            if (sum != 360) {
                Fail("wheel \"{}\": sector angles add up to {}, not 360", id, sum);
            }
        }
        if (art != nullptr) {
            for (const char* sprite : {"wof_rim", "wof_sector", "wof_sector_top", "wof_hub",
                                       "wof_pointer", "wof_stud", "wof_marker", "wof_hand"}) {
                if (!HasSprite("WHEEL_OF_FORTUNE", sprite)) {
                    Fail("wheel sprite \"{}\" is missing", sprite);
                }
            }
        }
        for (const char* id :
             {"wheel_of_fortune_exit_title", "wheel_of_fortune_exit_desc", "exit_button",
              "cancel_button", "wheel_of_fortune_hint", "wheel_of_fortune_next_spin",
              "wheel_of_fortune_next_spin_ad", "wheel_of_fortune_double_reward",
              "wheel_of_fortune_no_ad_title", "wheel_of_fortune_no_ad_desc", "watch_ad", "ok"}) {
            lockitIds.insert(id);
        }
    }

    // Dialogs and Wheels come first because they fill the id sets. The game parameters at the end
    // of this method already need the wheels, and the sector checks need both.
    void Features(const Json& map) {
        Dialogs(map);
        Wheels(map);
        QuestContent::CheckQuests(map, problems);
        if (art != nullptr) {
            // The quest art check gets the sprite lookup as a function, so it can ask for pictures
            // without access to the generated art itself.
            QuestArt::CheckArt(
                map, [this](const std::string& a, const std::string& s) { return HasSprite(a, s); },
                problems);
        }
        for (const std::string& id : QuestContent::LockitIds(map)) {
            lockitIds.insert(id);
        }
        // The quest window's own texts.
        for (const char* id : {"quests", "quest_go", "quest_skip", "quest_daily_flag",
                               "quest_daily_title", "claim"}) {
            lockitIds.insert(id);
        }
        // Run once per language because the quest check compares the records with the texts
        // themselves. Lockits later tests merely that the ids are present.
        for (const auto& lang : src.languages) {
            QuestContent::CheckTexts(map, lang.languageExportName, lang.texts, problems);
        }
        for (const auto& s : List(Field(map, "shop"), "items")) {
            lockitIds.insert(Text(s, "lockitId"));
        }
        std::set<std::string> flying;
        for (const auto& f : List(Field(map, "flyingObjects"), "objects")) {
            std::string id = Text(f, "id");
            if (!flying.insert(id).second) {
                Fail("flying object \"{}\": the id is used twice", id);
            }
            // An object without a text id of its own is shown under its id, so one of the two has
            // to be in each language.
            lockitIds.insert(Text(f, "lockitId").empty() ? id : Text(f, "lockitId"));
        }
        for (const auto& d : List(Field(map, "mapDecorations"), "Data")) {
            lockitIds.insert(Text(d, "Id"));
        }
        const Json& gp = Field(Field(map, "additionalFeature"), "gameParameters");
        // An empty parameter turns the wheel off and passes. A named one must be among the wheels
        // gathered by Wheels.
        for (const char* key : {"wheelOfFortuneShopId", "wheelOfFortuneSpecialCurrencyId"}) {
            std::string w = Text(gp, key);
            if (!w.empty() && wheelIds.count(w) == 0) {
                Fail("game parameter {}: wheel \"{}\" does not exist", key, w);
            }
        }
        Music(Text(gp, "mapMusicId"), "game parameter mapMusicId");
        WheelOffers(map, gp);
    }

    // The wheel's offers charge real prices: an unset one (below 1) would pay
    // the player. The premium wheel's further spins always take crystals, the
    // double reward when it does not take videos.
    void WheelOffers(const Json& map, const Json& gp) {
        // Keep the first matching row for the next spin and for the double reward. Later rows of
        // the same type are ignored, so a correct price further down does not make up for a wrong
        // first one.
        const Json* nextSpin = nullptr;
        const Json* doubled = nullptr;
        for (const auto& row :
             List(Field(Field(map, "additionalFeature"), "monetization"), "data")) {
            // The object test has to come first because value() throws on other JSON types. A row
            // without a platform reads as -1 and is passed over like one for another platform.
            if (!row.is_object() || row.value("Platform", -1) != 0) {
                continue;
            }
            const int type = row.value("ParamType", -1);
            if (type == 5 && nextSpin == nullptr) {
                nextSpin = &row;
            } else if (type == 6 && doubled == nullptr) {
                doubled = &row;
            }
        }
        // Applies when a premium wheel is configured. A missing row is as bad as one without a
        // price, since either way there is nothing to charge for the next spin.
        if (!Text(gp, "wheelOfFortuneSpecialCurrencyId").empty() &&
            (nextSpin == nullptr || nextSpin->value("SpecialCurrencyCost", -1) < 1)) {
            Fail(
                "monetization WOF_NEXT_GAME: the premium wheel's next spin needs a price of 1 or "
                "more");
        }
        // The price matters when the reward is not paid for with videos. No row at all is
        // accepted, unlike for the next spin.
        if (doubled != nullptr && !doubled->value("UseAds", false) &&
            doubled->value("SpecialCurrencyCost", -1) < 1) {
            Fail("monetization WOF_DOUBLE_REWARD: the double reward needs a price of 1 or more");
        }
        // The other half of the choice: when videos are used, their number comes from the game
        // parameters and not from the row. Missing, it reads as 0 and fails.
        if (doubled != nullptr && doubled->value("UseAds", false) &&
            gp.value("wheelOfFortuneBonusAds", 0) < 1) {
            Fail("game parameter wheelOfFortuneBonusAds: the double reward needs 1 video or more");
        }
    }

    // The collections: five items each with a need and a price, each item in one
    // collection only, paying rewards with their texts and pictures (the row shows
    // the first), and a promotion table whose rows last a while at a discount.
    void Collections(const Json& map) {
        for (const char* id :
             {"collections", "collect", "rewards", "collection_promotion", "#get_reward"}) {
            lockitIds.insert(id);
        }
        const Json& collections = List(map, "collections");
        if (collections.size() < 2) {
            Fail("the map has {} collections; it needs at least 2", collections.size());
        }
        std::set<std::string> ids;
        // Shared by all collections, so an item listed twice is caught both within one collection
        // and across two.
        std::set<std::string> items;
        for (const auto& c : collections) {
            const std::string id = Text(c, "id");
            if (!ids.insert(id).second) {
                Fail("collection \"{}\": the id is used twice", id);
            }
            lockitIds.insert(id);
            const Json& rows = List(c, "items");
            // An exact match with the game's constant: four items fail, and so do six.
            if (rows.size() != static_cast<size_t>(game::Collection::MAX_COLLECTION_DATA)) {
                Fail("collection \"{}\": has {} items, needs {}", id, rows.size(),
                     game::Collection::MAX_COLLECTION_DATA);
            }
            for (const auto& item : rows) {
                const std::string itemId = Text(item, "id");
                if (!items.insert(itemId).second) {
                    Fail("collection item \"{}\" is in more than one place", itemId);
                }
                // Both fall back to -1, so an item that lacks its need or its price is reported
                // with those set to 0.
                if (Int(item, "value", -1) <= 0 || Int(item, "price", -1) <= 0) {
                    Fail("collection item \"{}\": its value and price must be above 0", itemId);
                }
                // Each item repeats the id of its collection. Moving an item between collections
                // without changing that field is caught here.
                if (Text(item, "collectionId") != id) {
                    Fail("collection item \"{}\": names collection \"{}\", is in \"{}\"", itemId,
                         Text(item, "collectionId"), id);
                }
                if (art != nullptr && !HasSprite("COLLECTION", itemId)) {
                    Fail("the collection item picture \"{}\" is not in COLLECTION", itemId);
                }
            }
            const Json& rewards = List(c, "rewards");
            // Emptiness is tested before the first row is read. A NONE row is allowed later in the
            // list but not in first place.
            if (rewards.empty() || Int(rewards[0], "type", kNone) == kNone) {
                Fail("collection \"{}\": its first reward row, the one its row shows, pays nothing",
                     id);
            }
            for (const auto& r : rewards) {
                const int type = Int(r, "type", kNone);
                if (type == kNone) {
                    continue;
                }
                const std::string rewardId = Text(r, "id");
                // NONE itself was skipped above, so what is caught here is a negative number or
                // one beyond it. The amount is checked separately, and one row can give both
                // messages.
                if (type < 0 || type > kNone) {
                    Fail("collection \"{}\": reward \"{}\" has type {}, not a resource", id,
                         rewardId, type);
                }
                if (Int(r, "value", 0) <= 0) {
                    Fail("collection \"{}\": reward \"{}\" pays {}", id, rewardId,
                         Int(r, "value", 0));
                }
                // A reward's id serves as its text id and also as the name of its picture in the
                // COLLECTION atlas.
                lockitIds.insert(rewardId);
                if (art != nullptr && !HasSprite("COLLECTION", rewardId)) {
                    Fail("the collection reward picture \"{}\" is not in COLLECTION", rewardId);
                }
            }
        }
        const Json& table = List(Field(map, "additionalFeature"), "promotionForCollectionData");
        if (table.empty()) {
            Fail("the collection promotion table has no rows");
        }
        for (size_t i = 0; i < table.size(); ++i) {
            const Json& discount = Field(table[i], "discount");
            // A discount that is missing or not a number becomes -1 and fails the range. Both ends
            // are excluded: 0.25 passes, while 0 and 1 are reported.
            const double d = discount.is_number() ? discount.get<double>() : -1.0;
            if (Int(table[i], "time", -1) <= 0 || d <= 0.0 || d >= 1.0) {
                Fail(
                    "collection promotion row {}: needs a time above 0 and a discount between 0 "
                    "and 1",
                    i);
            }
        }
        if (art == nullptr) {
            return;
        }
        for (const char* sprite :
             {"grey_button", "green_button", "button_blue", "button_green", "button_red", "slot",
              "icon_check", "summary_collection_slot_bg", "summary_reward_slot_bg"}) {
            if (!HasSprite("UI_ELEMENTS", sprite)) {
                Fail("the collections window's sprite \"{}\" is not in UI_ELEMENTS", sprite);
            }
        }
        for (const char* sprite : {"icon_collections", "hud_count_badge"}) {
            if (!HasSprite("MAP_HUD", sprite)) {
                Fail("the collections button's sprite \"{}\" is not in MAP_HUD", sprite);
            }
        }
    }

    // The sounds the code plays by name, and a map music rotation of music tracks.
    void Sounds() {
        // The rest of the method dereferences the list, so a missing one is reported and ends the
        // check.
        if (src.sounds == nullptr) {
            Fail("no sound list");
            return;
        }
        std::map<std::string, int> types;
        for (const auto& s : List(*src.sounds, "sounds")) {
            // A sound without a type is taken as type 1. If a name is listed twice, the later
            // entry's type is the one the rotation is tested against.
            types[Text(s, "name")] = Int(s, "type", 1);
        }
        // The names come from the game's code, so a sound added there is demanded of the content
        // without a change here.
        for (std::string_view name : game::Sound::AllNames) {
            if (types.count(std::string(name)) == 0) {
                Fail("sound \"{}\" is missing; the game plays it by name", name);
            }
        }
        const Json& rotation = List(*src.sounds, "mapMusic");
        for (const auto& entry : rotation) {
            std::string name = entry.is_string() ? entry.get<std::string>() : std::string();
            // A non-string entry is looked up as an empty name and is thus reported as unknown
            // instead of being passed over. The type is tested only for names that were found.
            auto it = types.find(name);
            if (it == types.end()) {
                Fail("map music \"{}\" is not in the sound list", name);
            } else if (it->second != static_cast<int>(game::Sound::Type::Music)) {
                Fail("map music \"{}\" is not a music track", name);
            }
        }
        if (rotation.size() < kMinMapMusic) {
            Fail("map music: {} track(s), at least {} needed", rotation.size(), kMinMapMusic);
        }
    }

    // Proves that the real types are covered completely: each accepted type lies between 0 and
    // kNone - 1 and none repeats, so the set reaches the size kNone only if no number is left out.
    // If NONE were 20, the types 0 to 19 would all be needed.
    void Resources() {
        std::set<int> types;
        for (const auto& r : List(*src.resources, "resources")) {
            int type = Int(r, "type", -1);
            // The range is tested before the insertion, so a bad number does not enter the set and
            // cannot make up for a missing type in the count below.
            if (type < 0 || type >= kNone || !types.insert(type).second) {
                Fail("resource definition \"{}\": type {} is out of range or used twice",
                     Text(r, "id"), type);
            }
            if (art != nullptr) {
                // Two sprites are looked up for each resource, one named by its image field and
                // one by its id.
                for (const char* key : {"image", "id"}) {
                    if (!HasSprite("RESOURCE", Text(r, key))) {
                        Fail("resource \"{}\": icon \"{}\" is not in RESOURCE", Text(r, "id"),
                             Text(r, key));
                    }
                }
            }
        }
        if (static_cast<int>(types.size()) != kNone) {
            Fail("resource definitions: {} of {} resource types defined", types.size(), kNone);
        }
        if (art != nullptr && !HasSprite("RESOURCE", "video_ad")) {
            Fail("resource icons: \"video_ad\" is missing");
        }
    }

    // Compares the ids gathered by the other checks with each language's texts, so it has to run
    // after the last check that adds one. Texts that no check asked for are not reported.
    void Lockits() {
        if (src.languages.empty()) {
            Fail("no lockit language");
            return;
        }
        // Each language's export name is itself a text that each language must carry: with two
        // languages A and B, both need the texts "A" and "B".
        std::set<std::string> names;
        for (const auto& lang : src.languages) {
            names.insert(lang.languageExportName);
        }
        for (const auto& lang : src.languages) {
            std::vector<std::string> missing;
            for (const auto& id : lockitIds) {
                // Records without a text leave an empty id in the set. Those are skipped, as they
                // ask for no text.
                if (!id.empty() && lang.texts.count(id) == 0) {
                    missing.push_back(id);
                }
            }
            for (const auto& n : names) {
                if (lang.texts.count(n) == 0) {
                    missing.push_back(n);
                }
            }
            for (const auto& id : missing) {
                Fail("lockit \"{}\" is missing in {}", id, lang.languageExportName);
            }
        }
    }

    // Art and texts the location list names in code.
    void LocationList() {
        // These texts are named in the game's code and appear in no record, so they have to be
        // listed by hand here and kept in step with it.
        for (const char* id :
             {"start_game", "play_again", "watch_ad", "complete_cutscene", "collect",
              "rewards_title", "location_finished", "location_completed", "new_mode",
              "reduce_energy_cost", "back_to_map"}) {
            lockitIds.insert(id);
        }
        if (art == nullptr) {
            return;
        }
        // Puzzles share this one picture, which is why Location asks for a picture named after the
        // location for the other kinds alone.
        if (!HasSprite("CHANGING", "minigra_unlocked")) {
            Fail("the puzzle picture \"minigra_unlocked\" is not in CHANGING");
        }
        for (const char* sprite : {"green_button", "blue_button", "basic_item_slot",
                                   "special_item_slot", "icon_lock", "icon_star", "slot"}) {
            if (!HasSprite("UI_ELEMENTS", sprite)) {
                Fail("the location list's sprite \"{}\" is not in UI_ELEMENTS", sprite);
            }
        }
    }

    // Texts and art the main shop's video and wheel rows and the energy windows
    // name in code.
    void VideoPacksAndEnergyWindows() {
        // The texts are registered before the test for art, so the language check covers them in a
        // records-only run too. The window checks that follow keep the same order.
        for (const char* id :
             {"watch_ad", "watch_ad_desc", "energy_30_more_content", "bonus_coin_pack",
              "bonus_crystal_pack", "book_big_1", "shop_wheel_of_fortune_title",
              "energy_shop_title", "ad_energy_title", "extra_energy_title",
              "unlock_video_packs_title", "unlock_video_packs_desc", "unlock_video_packs_button",
              "special_offer_get_book", "buy", "ok"}) {
            lockitIds.insert(id);
        }
        if (art == nullptr) {
            return;
        }
        // The pictures are spread over three atlases: the shop rows in SHOP, the windows' frames
        // and buttons in UI_ELEMENTS and the icons in RESOURCE. A sprite in the wrong one of these
        // counts as missing.
        for (const char* sprite : {"main_currency_shop_ad", "special_currency_shop_ad", "books_ad",
                                   "special_currency_wof_ad", "tools_ad"}) {
            if (!HasSprite("SHOP", sprite)) {
                Fail("the shop's video row picture \"{}\" is not in SHOP", sprite);
            }
        }
        for (const char* sprite : {"top_panel_infinity", "top_panel_plus", "green_button",
                                   "gold_button", "window_frame"}) {
            if (!HasSprite("UI_ELEMENTS", sprite)) {
                Fail("the energy windows' sprite \"{}\" is not in UI_ELEMENTS", sprite);
            }
        }
        for (const char* sprite : {"video_ad", "crystal", "icon_energy"}) {
            if (!HasSprite("RESOURCE", sprite)) {
                Fail("the energy windows' icon \"{}\" is not in RESOURCE", sprite);
            }
        }
    }

    // Texts and art the sector unlock and upgrade windows, the world tooltips
    // and the clouds name in code, and a price for the unlock's shortfall.
    void SectorProgression() {
        for (const char* id : {"unlock", "unlock_2_description", "unlock_2_description_0",
                               "unlock_sector_description", "start_building", "upgrade_now",
                               "upgrade_costs", "level_value", "speed_up", "speed_up_description",
                               "finish_now", "watch_ad", "collect", "no_sector_graphics"}) {
            lockitIds.insert(id);
        }
        for (const auto& r : List(*src.resources, "resources")) {
            // Says nothing if the sector currency is not defined at all; Resources() reports that
            // as a gap in the types.
            if (Int(r, "type", -1) == kSectorCurrency && Int(r, "price", 0) <= 0) {
                Fail("resource SECTOR_CURRENCY has no price; the unlock's shortfall needs one");
            }
        }
        if (art == nullptr) {
            return;
        }
        for (const char* sprite :
             {"tooltip_round", "tooltip_round_green", "tooltip_wide", "tooltip_wide_face_green",
              "icon_clock", "icon_hammer", "icon_arrow_up", "icon_unlock", "icon_check",
              "icon_lock", "clock_face", "clock_arc", "progress_bar", "progress_fill", "slot",
              "basic_item_slot", "special_item_slot", "button_green", "button_blue"}) {
            if (!HasSprite("UI_ELEMENTS", sprite)) {
                Fail("the sector windows' sprite \"{}\" is not in UI_ELEMENTS", sprite);
            }
        }
        // The requirement rows and the clouds take their sprites from OTHER and SECTORS, so each
        // group is tested against its own atlas.
        for (const char* sprite : {"item_slot_1_progress", "item_slot_1_full_green"}) {
            if (!HasSprite("OTHER", sprite)) {
                Fail("the requirement rows' sprite \"{}\" is not in OTHER", sprite);
            }
        }
        for (const char* sprite : {"cloud_1", "cloud_2", "cloud_3"}) {
            if (!HasSprite("SECTORS", sprite)) {
                Fail("the cloud \"{}\" is not in SECTORS", sprite);
            }
        }
    }

    // The building sectors: the popup's and the window's texts, the port
    // pictures, a wait at every level that has a next one, and the first
    // step's dialog of each level.
    void BuildingUpgrades(const Json& map) {
        // Registered whether or not the map has a building sector, because the loop below is what
        // looks at the sectors.
        for (const char* id :
             {"renovate", "watch_ad", "explore", "new_port", "the_great_river_port",
              "river_port_desc", "garden_temple_port", "garden_temple_desc"}) {
            lockitIds.insert(id);
        }
        for (const auto& sector : List(map, "sectors")) {
            if (!Bool(sector, "isBuildingUpgrade")) {
                continue;
            }
            const std::string id = Text(sector, "id");
            const Json& upgrades = List(sector, "upgrades");
            // The bound is written as i + 1 < size so that an empty list does not wrap around
            // below zero. Level i holds the wait and level i + 1 the steps it leads to: with three
            // levels, the times of 0 and 1 and the steps of 1 and 2 are checked, and the last
            // level needs no time.
            for (size_t i = 0; i + 1 < upgrades.size(); ++i) {
                if (Int(upgrades[i], "time", -1) <= 0) {
                    Fail("building sector \"{}\": level {} gives its steps no wait", id, i);
                }
                // Here the reward is a single object inside the step, not a list as on a plain
                // level. Steps without an actionId are unused slots, as in Sectors.
                for (const auto& step : List(upgrades[i + 1], "buildingUpgrade")) {
                    if (!Text(step, "actionId").empty() &&
                        Int(Field(step, "reward"), "type", kNone) != kPrestige) {
                        Fail("building sector \"{}\": step \"{}\" must pay PRESTIGE", id,
                             Text(step, "actionId"));
                    }
                }
            }
            // The cycle opens with a story: the first step of the first level tells it.
            const Json& first =
                upgrades.size() > 1 ? List(upgrades[1], "buildingUpgrade") : List(sector, "none");
            // Just the first step of level 1 has to name a dialog. A sector with fewer than two
            // levels has no such step and is reported here as well. That a named dialog exists was
            // tested in Sectors.
            if (first.empty() || Text(first[0], "dialogId").empty()) {
                Fail("building sector \"{}\": the first step has no dialog", id);
            }
        }
        if (art == nullptr) {
            return;
        }
        for (const char* sprite : {"sector_3_port", "sector_16_port"}) {
            if (!HasSprite("OTHER", sprite)) {
                Fail("the port popup's picture \"{}\" is not in OTHER", sprite);
            }
        }
    }

    // The player levels: each location's level is the rank of its prestige
    // need among the map's, levels carry rewards, the windows' texts exist and
    // every building sector has a picture per level for its level strip.
    void PrestigeLevels(const Json& map) {
        for (const char* id : {"more", "complete", "prestige_info", "level_value", "level_up",
                               "level_up_description", "claim", "all_levels", "coming_soon",
                               "explore", "level_rewards", "player_level", "new_location",
                               "rewards_title", "location_completed", "new_mode", "play"}) {
            lockitIds.insert(id);
        }
        // Returns the name of the record's field and not the record, so that the caller can test
        // whether the location contains it before reading. It tests the flags in the same order as
        // KindRecord.
        auto kindOf = [](const Json& l) -> const char* {
            if (l.value("isHO", false)) {
                return "hoLocation";
            }
            if (l.value("isCutscene", false)) {
                return "cutsceneLocation";
            }
            return l.value("isMiniGame", false) ? "miniGameLocation" : nullptr;
        };
        // What is needed of one location after the first pass. A rank can be worked out once the
        // thresholds of the whole map are known, so the rows are kept for a second pass.
        struct Row {
            std::string id;
            int prestige = 0;
            int level = 0;
            bool rewards = false;
        };
        std::vector<Row> rows;
        // Sorted and free of duplicates, so locations with the same prestige need share one level.
        std::set<int> thresholds;
        for (const auto& sector : List(map, "sectors")) {
            for (const auto& l : List(sector, "locations")) {
                const char* kind = kindOf(l);
                if (kind == nullptr || !l.contains(kind)) {
                    continue;
                }
                // The prestige starts at -1, which stands for no unlock row found; 0 is a valid
                // need of a place that is open from the start.
                Row row{Text(l, "id"), -1, Int(l, "prestigeLevel", 0), false};
                for (const auto& r : List(l[kind], "unlockRequirements")) {
                    if (Int(r, "resource", kNone) == kPrestige) {
                        row.prestige = Int(r, "value", 0);
                        break;
                    }
                }
                if (row.prestige < 0) {
                    Fail("location \"{}\": no PRESTIGE unlock row", row.id);
                    // Left out of the ladder: without a need the location has no rank, and its -1
                    // would push the other levels up by one.
                    continue;
                }
                for (const auto& r : List(l[kind], "levelUpRewards")) {
                    row.rewards = row.rewards || Int(r, "resource", kNone) != kNone;
                }
                thresholds.insert(row.prestige);
                rows.push_back(row);
            }
        }
        if (thresholds.size() < 2) {
            Fail("the map's locations give {} prestige thresholds; the levels need two",
                 thresholds.size());
        }
        // The position in this sorted list gives the level. With needs 0, 10 and 25, a location
        // that asks 10 is found at index 1 and has to be of level 2.
        const std::vector<int> ladder(thresholds.begin(), thresholds.end());
        std::set<int> rewarded;
        std::set<int> seen;
        for (const Row& row : rows) {
            const int rank =
                static_cast<int>(std::lower_bound(ladder.begin(), ladder.end(), row.prestige) -
                                 ladder.begin()) +
                1;
            // The stored level is compared, not corrected. Adding one location with a new need in
            // the middle of the ladder raises the rank of all above it, so their prestigeLevel
            // values have to be changed too.
            if (row.level != rank) {
                Fail("location \"{}\": prestigeLevel {} but its prestige {} is level {}", row.id,
                     row.level, row.prestige, rank);
            }
            // A level's rewards are those of its first location.
            if (seen.insert(row.level).second && row.rewards) {
                // Map order decides. If the first location of a level has no rewards, the level
                // does not count as rewarded, even when a later location of that level has some,
                // because it is already marked as seen.
                rewarded.insert(row.level);
            }
        }
        if (rewarded.size() < 2) {
            Fail("only {} player levels carry levelUpRewards; several should", rewarded.size());
        }
        if (art == nullptr) {
            return;
        }
        for (const auto& sector : List(map, "sectors")) {
            if (!sector.value("isBuildingUpgrade", false)) {
                continue;
            }
            for (const auto& u : List(sector, "upgrades")) {
                // The name joins the sector's id and the level number, as in "sector_3_1". Level 0
                // needs its picture too.
                const std::string name =
                    Text(sector, "id") + "_" + std::to_string(Int(u, "level", 0));
                if (!HasSprite("BUILDING_UPGRADE", name)) {
                    Fail("the level strip's picture \"{}\" is not in BUILDING_UPGRADE", name);
                }
            }
        }
    }

    // Texts and art the hidden-object play names in code: its start screen, the
    // special-object window, the pause button, the hint trail and the miss mark.
    void HiddenObjectPlay() {
        // The start screen and the special-object window show these whatever the location is; the
        // names of the items themselves are registered by HoLocation from the layouts.
        for (const char* id : {"items", "special_item", "start_game", "ok"}) {
            lockitIds.insert(id);
        }
        if (art == nullptr) {
            return;
        }
        for (const char* sprite :
             {"icon_close", "ho_particle", "button_blue", "button_green", "window_frame"}) {
            if (!HasSprite("UI_ELEMENTS", sprite)) {
                Fail("the hidden-object play's sprite \"{}\" is not in UI_ELEMENTS", sprite);
            }
        }
    }

    // Texts and art of the windows after a hidden-object play: the summary,
    // the pause window and the failure window.
    void HiddenObjectSummary() {
        for (const char* id :
             {"precision",  "hint",        "items",       "time",       "collection",
              "pause",      "sound",       "music",       "resume",     "quit",
              "new_record", "rewards",     "score",       "connect",    "play_again",
              "locations",  "back_to_map", "tap_to_skip", "time_is_up", "try_again"}) {
            lockitIds.insert(id);
        }
        if (art == nullptr) {
            return;
        }
        for (const char* sprite :
             {"summary_reward_slot_bg", "summary_collection_slot_bg", "top_panel_infinity",
              "top_panel_plus", "grey_button", "green_button", "blue_button", "icon_star",
              "icon_bolt", "progress_bar", "progress_fill", "top_bar", "button_red"}) {
            if (!HasSprite("UI_ELEMENTS", sprite)) {
                Fail("the summary's sprite \"{}\" is not in UI_ELEMENTS", sprite);
            }
        }
        // The stars lie in another atlas than the rest of the summary, hence the separate loop.
        for (const char* sprite : {"big_star_empty", "big_star_special_object"}) {
            if (!HasSprite("OTHER", sprite)) {
                Fail("the summary's star \"{}\" is not in OTHER", sprite);
            }
        }
    }

    // The connect windows' texts, and a one-time reward list that fits their
    // cells: real resources with positive amounts, NONE rows left out.
    void SocialLogin(const Json& map) {
        for (const char* id :
             {"facebook_connect_title", "facebook_connect_desc", "connect", "logout", "collect"}) {
            lockitIds.insert(id);
        }
        // Counts the rows that are not NONE, including ones reported as wrong, since each of them
        // would take up a cell.
        int shown = 0;
        for (const auto& r : List(Field(map, "additionalFeature"), "facebookRewards")) {
            const int type = Int(r, "type", kNone);
            if (type == kNone) {
                continue;
            }
            ++shown;
            // A type that is no resource hides the test of the amount, so one row gives one
            // message at most.
            if (type < 0 || type > kNone) {
                Fail("social reward: type {} is not a resource", type);
            } else if (Int(r, "value", 0) <= 0) {
                Fail("social reward of type {}: the amount {} is not positive", type,
                     Int(r, "value", 0));
            }
        }
        // The limit comes from the game's record type. NONE rows do not count towards it, so the
        // list itself may be longer than the number of cells.
        if (shown > game::AdditionalFeature::MaxFacebookRewards) {
            Fail("social rewards: {} shown rewards for {} cells of the connect windows", shown,
                 game::AdditionalFeature::MaxFacebookRewards);
        }
    }

    // The rating prompt's texts, and settings under which both of its answers
    // can happen: the feedback form is a web page, and the threshold sits
    // inside the 1-5 rating so that a high rating reaches the store page.
    void RatingPrompt(const Json& map) {
        for (const char* id : {"rating_title", "rating_desc", "rating_ok"}) {
            lockitIds.insert(id);
        }
        const Json& gp = Field(Field(map, "additionalFeature"), "gameParameters");
        const std::string url = Text(gp, "ratingFormUrl");
        // Searching backwards from position 0 can match at the very start alone, which makes rfind
        // a test for a prefix. Other schemes, an address without one and an empty value are all
        // reported.
        if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
            Fail(
                "game parameter ratingFormUrl \"{}\": the feedback form must be an http or "
                "https page",
                url);
        }
        const int threshold = Int(gp, "ratingFormStars", -1);
        // Any value from 1 to 4 leaves at least one rating above it and one that is not: with 4,
        // the rating 5 is above. Missing, the value reads as -1 and fails.
        if (threshold < 1 || threshold > 4) {
            Fail(
                "game parameter ratingFormStars {}: a 1-5 rating must be able to fall on either "
                "side of it (1 to 4)",
                threshold);
        }
        if (Int(gp, "ratingStarsInterval", 0) <= 0) {
            Fail("game parameter ratingStarsInterval must be above 0");
        }
    }

    // The loot table must fill every book (a row is dropped before the draw),
    // and the books windows' texts and art must exist.
    void Books(const Json& map) {
        for (const char* id :
             {"normal_book_title", "special_book_title", "open_book", "buy_book", "Reload", "claim",
              "claim_book_title", "check_it_out", "check_it_out_books_title",
              "check_it_out_books_desc", "unlock_special_book_title", "unlock_special_book_desc"}) {
            lockitIds.insert(id);
        }
        // One kind of book: its number in the loot table, its name for the message and how many
        // rewards a book of that kind holds.
        struct Pool {
            int type;
            const char* name;
            int rewards;
        };
        // One row is dropped before the draw, so a table needs one row more than the book has
        // rewards: 5 for a normal book and 9 for a special one.
        for (const Pool& pool : {Pool{0, "NORMAL_BOX", 4}, Pool{1, "SPECIAL_BOX", 8}}) {
            int rows = 0;
            for (const auto& row : List(map, "lootBoxs")) {
                if (Int(row, "type", -1) == pool.type) {
                    ++rows;
                }
            }
            if (rows < pool.rewards + 1) {
                Fail("loot table: {} rows of {} cannot fill a book of {} rewards (at least {})",
                     rows, pool.name, pool.rewards, pool.rewards + 1);
            }
        }
        for (const auto& row : List(map, "lootBoxs")) {
            const int type = Int(row, "type", -1);
            const int reward = Int(row, "rewardType", kNone);
            if (type < 0 || type > 1) {
                Fail("loot row \"{}\": book kind {} is not a book", Text(row, "id"), type);
            }
            // Unlike in the reward lists elsewhere, a NONE row is an error here and not an unused
            // slot. It would also have been counted among the rows above.
            if (reward < 0 || reward >= kNone) {
                Fail("loot row \"{}\": reward {} is not a resource", Text(row, "id"), reward);
            }
            // A fixed amount such as 3 to 3 passes. A missing minimum or maximum reads as -1 and
            // is reported.
            if (Int(row, "min", -1) < 1 || Int(row, "max", -1) < Int(row, "min", -1)) {
                Fail("loot row \"{}\": amounts {} to {} do not pay from 1 up", Text(row, "id"),
                     Int(row, "min", -1), Int(row, "max", -1));
            }
        }
        if (art == nullptr) {
            return;
        }
        for (const char* kind : {"normal_book", "special_book"}) {
            // The empty part stands for the plain name, so each kind of book needs five sprites,
            // from "normal_book" to "normal_book_pages_open".
            for (const char* part : {"", "_cover", "_cover_open", "_pages", "_pages_open"}) {
                const std::string sprite = std::string(kind) + part;
                if (!HasSprite("OTHER", sprite)) {
                    Fail("the books window's sprite \"{}\" is not in OTHER", sprite);
                }
            }
        }
        for (const char* sprite : {"books_count_have", "books_count_empty", "books_glow",
                                   "books_shelf", "books_window_background"}) {
            if (!HasSprite("OTHER", sprite)) {
                Fail("the books window's sprite \"{}\" is not in OTHER", sprite);
            }
        }
        if (!HasSprite("MAP_HUD", "icon_books")) {
            Fail("the map's books button icon \"icon_books\" is not in MAP_HUD");
        }
    }

    // The tour's first upgrade: "sector_46" is a plain upgrade sector whose
    // level 1 a new game can pay, short enough for the tour to count it down
    // in real time, and paying the prestige that unlocks "greenhouse".
    void TourUpgrade(const Json& sector) {
        // Called for "sector_46" alone. A wrong sector type does not end the check, so the cost
        // and prestige of its level 1 are still examined.
        if (sector.value("isBuildingUpgrade", false)) {
            Fail("the tour's first upgrade: \"sector_46\" must be a plain upgrade sector");
        }
        // Found by its level number and not by its position, so the check works even when Sectors
        // has reported the numbering.
        const Json* level1 = nullptr;
        for (const auto& u : List(sector, "upgrades")) {
            if (Int(u, "level", -1) == 1) {
                level1 = &u;
            }
        }
        if (level1 == nullptr) {
            Fail("the tour's first upgrade: \"sector_46\" has no level 1");
            return;
        }
        const int time = Int(*level1, "time", -1);
        // A time of 0 is allowed, meaning that there is nothing to count down. An unset time reads
        // as -1 and is reported.
        if (time < 0 || time > 30) {
            Fail("the tour's first upgrade: level 1 of \"sector_46\" lasts {} s, not 0 to 30",
                 time);
        }
        for (const auto& r : List(*level1, "resources")) {
            const int type = Int(r, "type", kNone);
            const int value = Int(r, "value", -1);
            if (type == kNone || value <= 0) {
                continue;
            }
            // Adds up all start entries of the resource: a cost of 50 is met by two entries of 30
            // and 20. A resource that a new game does not list counts as 0.
            int held = 0;
            for (const game::StartAmount& a : game::START_RESOURCES) {
                held += static_cast<int>(a.resource) == type ? a.value : 0;
            }
            if (held < value) {
                Fail(
                    "the tour's first upgrade: level 1 of \"sector_46\" costs {} of resource {}; "
                    "a new game holds {}",
                    value, type, held);
            }
        }
        // The sum of the level's prestige rows. Two tests follow from it: it must be enough for
        // "greenhouse" and must not open any other place of the sector.
        int prestige = 0;
        for (const auto& r : List(*level1, "rewards")) {
            if (Int(r, "type", kNone) == kPrestige) {
                prestige += Int(r, "value", 0);
            }
        }
        // The map announces one new location: the tour's window must show
        // "greenhouse", so nothing else of the sector may open with it.
        for (const auto& loc : List(sector, "locations")) {
            std::string kind;
            const Json* record = KindRecord(loc, &kind);
            if (record == nullptr || Text(loc, "id") == "greenhouse") {
                continue;
            }
            for (const auto& r : List(*record, "unlockRequirements")) {
                const int value = Int(r, "value", 0);
                // A need of 0 is exempt because such a place is open before the upgrade. If the
                // level pays 10, another location that needs 10 is reported, while one that needs
                // 0 or 15 is not.
                if (Int(r, "resource", kNone) == kPrestige && value > 0 && value <= prestige) {
                    Fail(
                        "the tour's first upgrade pays {} prestige, which also opens \"{}\"; "
                        "only \"greenhouse\" may open with it",
                        prestige, Text(loc, "id"));
                }
            }
        }
        for (const auto& loc : List(sector, "locations")) {
            if (Text(loc, "id") != "greenhouse") {
                continue;
            }
            for (const auto& r : List(Field(loc, "hoLocation"), "unlockRequirements")) {
                if (Int(r, "resource", kNone) == kPrestige && Int(r, "value", 0) > prestige) {
                    Fail("the tour's first upgrade pays {} prestige; \"greenhouse\" needs {}",
                         prestige, Int(r, "value", 0));
                }
            }
            // Leaves once "greenhouse" was found, so the message after the loop is reached just
            // when the sector does not hold it.
            return;
        }
        Fail("the tour's second scene \"greenhouse\" is not in \"sector_46\"");
    }

    // The tour's port: after its two scenes the port button flies to
    // "sector_3" (the first building sector of the map that needs a visit,
    // or the default one), the scenes' stars and a new game's holdings pay
    // its unlock, and the first play's stars are capped below its first star,
    // so "greenhouse" alone must be able to earn the stars.
    void TourPort(const Json& map) {
        // One pass over the map finds the port, the second scene and the building sectors listed
        // before the port. The scene is looked for in all sectors here; that it belongs to
        // "sector_46" is tested by TourUpgrade.
        const Json* port = nullptr;
        const Json* greenhouse = nullptr;
        std::vector<std::string> buildingsBefore;
        for (const auto& sector : List(map, "sectors")) {
            const std::string id = Text(sector, "id");
            if (id == "sector_3") {
                port = &sector;
            } else if (port == nullptr && sector.value("isBuildingUpgrade", false)) {
                // Stops growing once "sector_3" was seen, because the order in the map decides
                // which building sector the button flies to. Building sectors after the port are
                // no problem.
                buildingsBefore.push_back(id);
            }
            for (const auto& loc : List(sector, "locations")) {
                greenhouse = Text(loc, "id") == "greenhouse" ? &loc : greenhouse;
            }
        }
        if (port == nullptr || !port->value("isBuildingUpgrade", false)) {
            Fail("the tour's port: \"sector_3\" must be a building sector");
            return;
        }
        for (const std::string& id : buildingsBefore) {
            Fail(
                "the tour's port: the building sector \"{}\" comes before \"sector_3\", so the "
                "port button may fly there",
                id);
        }
        // Stays 0 if there is no "greenhouse", which is then reported below as a scene that earns
        // no star.
        int stars = 0;
        if (greenhouse != nullptr) {
            const Json& ho = Field(*greenhouse, "hoLocation");
            // The best play: every item with the full combo, all the time
            // left, no hint and no miss.
            const int items = Int(ho, "itemCountMax", 0);
            long best = 0;
            // The combo multiplies the k-th item by k, up to 9. With an itemScore of 100 and 12
            // items that gives 100 * (45 + 3 * 9) = 7200.
            for (int k = 1; k <= items; ++k) {
                best += static_cast<long>(Int(ho, "itemScore", 0)) * std::min(k, 9);
            }
            // Adds the whole scene time at its price per second and the bonuses for no miss and no
            // hint, which makes this an upper limit for one play.
            best += static_cast<long>(Int(ho, "sceneTime", 0)) * Int(ho, "timeScore", 0) +
                    Int(ho, "precisionScore", 0) + Int(ho, "hintScore", 0);
            // Stars come in order: one out of reach holds back the rest.
            for (const auto& threshold : List(ho, "stars")) {
                // With a best score of 9000 and thresholds of 5000, 8000 and 12000 the scene can
                // earn 2 stars. An entry that is no integer also ends the count.
                if (!threshold.is_number_integer() || threshold.get<long>() > best) {
                    break;
                }
                ++stars;
            }
        }
        if (stars < 1) {
            Fail(
                "the tour's second scene: a full play of \"greenhouse\" earns no star, so it "
                "brings no book for the claim tour");
        }
        for (const auto& r : List(*port, "requirements")) {
            const int type = Int(r, "resource", kNone);
            const int value = Int(r, "value", 0);
            if (type == kStars) {
                if (value > stars) {
                    Fail(
                        "the tour's port: \"sector_3\" needs {} stars; \"greenhouse\" can earn "
                        "at most {}",
                        value, stars);
                }
                // Stars were compared with what the scene can earn; going on would compare them
                // with the new game's holdings as well.
                continue;
            }
            int held = 0;
            for (const game::StartAmount& a : game::START_RESOURCES) {
                held += static_cast<int>(a.resource) == type ? a.value : 0;
            }
            // Other resources have to be covered by the start amounts alone: nothing the tour
            // earns on the way is counted here, while TourSector31 does follow the earnings.
            if (type != kNone && value > held) {
                Fail("the tour's port: \"sector_3\" needs {} of resource {}; a new game holds {}",
                     value, type, held);
            }
        }
    }

    // The tour's railway tower: the port's first building step (renovated
    // with the tour's ad) must be what opens "railway_tower_2", so that the
    // new-location window where the tour goes on shows it and nothing else.
    void TourRailwayTower(const Json& map) {
        // Works out what level 1 of a sector pays in prestige. For a plain sector it adds up the
        // reward rows; for a building sector it takes just the reward of the first step, since the
        // tour has done no more than that step at this point.
        auto levelPrestige = [](const Json& sector, bool buildingStep) {
            int paid = 0;
            for (const auto& level : List(sector, "upgrades")) {
                if (Int(level, "level", -1) != 1) {
                    continue;
                }
                if (buildingStep) {
                    const Json& steps = Field(level, "buildingUpgrade");
                    // The array test guards the read of the first element, which must exist before
                    // its reward is looked at.
                    if (steps.is_array() && !steps.empty() &&
                        Int(Field(steps[0], "reward"), "type", kNone) == kPrestige) {
                        paid += Int(Field(steps[0], "reward"), "value", 0);
                    }
                    continue;
                }
                for (const auto& r : List(level, "rewards")) {
                    paid += Int(r, "type", kNone) == kPrestige ? Int(r, "value", 0) : 0;
                }
            }
            return paid;
        };
        // The player's prestige before and after the port's first step. If "sector_46" pays 10 and
        // the step pays 5, they end up as 10 and 15, and the tower has to need 11 to 15.
        int before = 0;
        int after = 0;
        const Json* tower = nullptr;
        // What the first play of "lucys_trunk" brings: the first special object in its list. Later
        // ones would need further plays, so they are not counted.
        std::vector<std::string> letters;
        for (const auto& sector : List(map, "sectors")) {
            const std::string id = Text(sector, "id");
            if (id == "sector_46") {
                before += levelPrestige(sector, false);
                for (const auto& loc : List(sector, "locations")) {
                    if (Text(loc, "id") == "railway_tower_2") {
                        tower = &loc;
                    }
                    if (Text(loc, "id") == "lucys_trunk" && loc.contains("hoLocation")) {
                        const Json& specials = Field(Field(loc, "hoLocation"), "specialObjects");
                        if (specials.is_array() && !specials.empty() && specials[0].is_string()) {
                            letters.push_back(specials[0].get<std::string>());
                        }
                    }
                }
            } else if (id == "sector_3") {
                after += levelPrestige(sector, true);
            }
        }
        // Done after the loop because the map may list the two sectors in either order.
        after += before;
        if (tower == nullptr || !tower->value("isCutscene", false)) {
            Fail("the tour's railway tower: \"railway_tower_2\" is no story of \"sector_46\"");
            return;
        }
        for (const auto& r : List(Field(*tower, "cutsceneLocation"), "unlockRequirements")) {
            const int type = Int(r, "resource", kNone);
            const int value = Int(r, "value", 0);
            // Too low a need would open the tower before the port's step, and too high a need
            // would leave it closed after it. Both would break the point where the tour goes on.
            if (type == kPrestige && (value <= before || value > after)) {
                Fail(
                    "the tour's railway tower: \"railway_tower_2\" needs {} prestige; the "
                    "tour holds {} before the port's first building step and {} after it",
                    value, before, after);
            }
            // Read from each row but compared just for those that ask a special item; for other
            // types the field has no meaning here.
            const std::string item = Text(r, "specialObjectId");
            if (type == kSpecialItem &&
                std::find(letters.begin(), letters.end(), item) == letters.end()) {
                Fail(
                    "the tour's railway tower: \"railway_tower_2\" needs \"{}\", which the "
                    "first play of \"lucys_trunk\" does not find",
                    item);
            }
        }
        // Nothing else may open with it: the tour's window shows the tower.
        // Only these two sectors are open at that point of the tour.
        for (const auto& sector : List(map, "sectors")) {
            if (Text(sector, "id") != "sector_46" && Text(sector, "id") != "sector_3") {
                continue;
            }
            for (const auto& loc : List(sector, "locations")) {
                std::string kind;
                const Json* record = KindRecord(loc, &kind);
                // The tower is recognised by its address. That works because the loops take
                // references into the same map that the pointer was taken from; iterating over
                // copies would make the tower report itself.
                if (record == nullptr || &loc == tower) {
                    continue;
                }
                int prestige = 0;
                bool other = false;
                for (const auto& r : List(*record, "unlockRequirements")) {
                    const int type = Int(r, "resource", kNone);
                    prestige = type == kPrestige ? Int(r, "value", 0) : prestige;
                    // Marks a further requirement besides prestige. Such a place is taken to stay
                    // closed at this moment, so it does not compete with the tower.
                    other = other || (type != kPrestige && type != kNone);
                }
                // The same half-open range as for the tower: above what the player held before the
                // step and no more than what is held after it.
                if (!other && prestige > before && prestige <= after) {
                    Fail(
                        "the tour's railway tower: \"{}\" needs {} prestige and opens with "
                        "\"railway_tower_2\" at the port's first building step",
                        Text(loc, "id"), prestige);
                }
            }
        }
    }

    // The sector coins a map asks must be earnable: stars can only come from
    // the hidden-object scenes' thresholds, and a replayable scene has to pay
    // sector coins, since levels pay each of theirs once.
    void TownEconomy(const Json& map) {
        // The number of star thresholds in all hidden-object scenes, thus the most stars the map
        // can give. A scene with three thresholds adds 3.
        int stars = 0;
        bool replayableCoins = false;
        for (const auto& sector : List(map, "sectors")) {
            for (const auto& loc : List(sector, "locations")) {
                if (!loc.value("isHO", false)) {
                    continue;
                }
                const Json& ho = Field(loc, "hoLocation");
                stars += static_cast<int>(List(ho, "stars").size());
                for (const auto& r : List(ho, "rewards")) {
                    // One row with a positive amount in one scene is enough, as that scene can be
                    // played again for more.
                    replayableCoins =
                        replayableCoins ||
                        (Int(r, "resource", kNone) == kSectorCurrency && Int(r, "value", 0) > 0);
                }
            }
        }
        bool asksCoins = false;
        for (const auto& sector : List(map, "sectors")) {
            for (const auto& r : List(sector, "requirements")) {
                const int type = Int(r, "resource", kNone);
                const int value = Int(r, "value", 0);
                // Each sector is compared with the whole map's total on its own; the needs of
                // several sectors are not added up.
                if (type == kStars && value > stars) {
                    Fail("sector \"{}\": needs {} stars; the map's scenes hold {}",
                         Text(sector, "id"), value, stars);
                }
                asksCoins = asksCoins || (type == kSectorCurrency && value > 0);
            }
        }
        // Reported once for the map and only if some sector asks coins, so content without such a
        // price does not need a scene that pays them.
        if (asksCoins && !replayableCoins) {
            Fail("sectors ask sector coins, but no hidden-object scene pays any");
        }
    }

    // The tour unlocks "sector_31" at its step 17, after the start sector's
    // first level and the port's first building step, and starts its first
    // level at step 20: the levels those raise the player to (the tour pays
    // only the level reached each time), with what a new game holds less the
    // port, must pay both. The level is watched whole, so it stays short, and
    // its prestige must open a place of "sector_31" last, whose window the
    // tour goes on from.
    void TourSector31(const Json& map) {
        // Simulates the player's holdings up to the tour's step 20. A first pass gathers
        // thresholds and level rewards; then come the start amounts, the level rewards earned on
        // the way, the port's cost, the unlock of "sector_31" and last its first level. The order
        // of these steps matters, because each test compares with what the earlier ones left.
        std::set<int> thresholds;
        // Level, then resource, then amount. Rows of the same resource within one level are added
        // up.
        std::map<int, std::map<int, int>> levelRewards;
        std::set<int> seenLevel;
        const Json* start = nullptr;
        const Json* port = nullptr;
        const Json* taught = nullptr;
        for (const auto& sector : List(map, "sectors")) {
            const std::string id = Text(sector, "id");
            start = id == "sector_46" ? &sector : start;
            port = id == "sector_3" ? &sector : port;
            taught = id == "sector_31" ? &sector : taught;
            for (const auto& loc : List(sector, "locations")) {
                std::string kind;
                const Json* record = KindRecord(loc, &kind);
                if (record == nullptr) {
                    continue;
                }
                for (const auto& r : List(*record, "unlockRequirements")) {
                    if (Int(r, "resource", kNone) == kPrestige) {
                        thresholds.insert(Int(r, "value", 0));
                        break;
                    }
                }
                const int level = Int(loc, "prestigeLevel", 0);
                // The first location of a level in map order supplies its rewards, the same rule
                // that PrestigeLevels uses.
                if (!seenLevel.insert(level).second) {
                    continue;
                }
                for (const auto& r : List(*record, "levelUpRewards")) {
                    levelRewards[level][Int(r, "resource", kNone)] += Int(r, "value", 0);
                }
            }
        }
        // Without all three sectors the sums cannot be made. GuidedTour and TourPort have their
        // own messages for a map that lacks "sector_46" or "sector_3".
        if (start == nullptr || port == nullptr || taught == nullptr) {
            return;
        }
        auto levelOne = [](const Json& sector) -> const Json* {
            for (const auto& u : List(sector, "upgrades")) {
                if (Int(u, "level", -1) == 1) {
                    return &u;
                }
            }
            return nullptr;
        };
        // Takes the first row that is not NONE and gives 0 if it pays something else than
        // prestige. Sectors requires prestige in that place, so both read the same row.
        auto firstPrestige = [](const Json& rows) {
            for (const auto& r : rows) {
                if (Int(r, "type", kNone) != kNone) {
                    return Int(r, "type", kNone) == kPrestige ? Int(r, "value", 0) : 0;
                }
            }
            return 0;
        };
        const Json* startLevel = levelOne(*start);
        const Json* portLevel = levelOne(*port);
        const Json* taughtLevel = levelOne(*taught);
        if (taughtLevel == nullptr) {
            Fail("the tour's \"sector_31\" has no first level to build");
            return;
        }
        // The prestige of the port's first step, or 0 if the port has no level 1 or its first step
        // pays something else; the simulation then goes on without it.
        int portStep = 0;
        if (portLevel != nullptr) {
            const Json& steps = Field(*portLevel, "buildingUpgrade");
            if (steps.is_array() && !steps.empty() &&
                Int(Field(steps[0], "reward"), "type", kNone) == kPrestige) {
                portStep = Int(Field(steps[0], "reward"), "value", 0);
            }
        }
        // Turns prestige into a level. The lowest threshold is level 1 in itself and each further
        // one that is reached adds 1: with 0, 10 and 25, a prestige of 12 is level 2 and 25 is
        // level 3. This matches the rank in PrestigeLevels and depends on the set being sorted.
        auto levelOf = [&](int prestige) {
            int level = 1;
            bool first = true;
            for (int t : thresholds) {
                level += !first && t <= prestige ? 1 : 0;
                first = false;
            }
            return level;
        };
        // What the player owns at each point, by resource type. A type that was not seen before
        // reads as 0.
        std::map<int, int> held;
        for (const game::StartAmount& a : game::START_RESOURCES) {
            held[static_cast<int>(a.resource)] += a.value;
        }
        int level = 1;
        int prestige = 0;
        // The two payments are applied one after the other, not as a sum, because each can raise
        // the level and pay that level's rewards.
        for (int paid :
             {startLevel != nullptr ? firstPrestige(List(*startLevel, "rewards")) : 0, portStep}) {
            prestige += paid;
            const int reached = levelOf(prestige);
            // A jump from level 1 straight to 3 pays the rewards of level 3 and not those of level
            // 2. Without a new level nothing is paid, so no reward is counted twice.
            if (reached > level) {
                for (const auto& [resource, value] : levelRewards[reached]) {
                    held[resource] += value;
                }
            }
            level = std::max(level, reached);
        }
        for (const auto& r : List(*port, "requirements")) {
            // The port's price leaves the holdings before "sector_31" is looked at. Stars are left
            // out because they are not kept in this table.
            if (Int(r, "resource", kNone) != kStars) {
                held[Int(r, "resource", kNone)] -= Int(r, "value", 0);
            }
        }
        for (const auto& r : List(*taught, "requirements")) {
            const int type = Int(r, "resource", kNone);
            const int need = Int(r, "value", 0);
            // Just the sector coins are tested here. If the player holds 60 after the port and the
            // sector asks 45, the test passes and 15 remain for the first level.
            if (type == kSectorCurrency && need > held[type]) {
                Fail(
                    "the tour's \"sector_31\" asks {} sector coins; the tour has earned {} "
                    "from levels by its step 17",
                    need, held[type]);
            }
            // Has to happen before the loop over the level's costs, which must see what the unlock
            // has left. Stars take nothing away.
            held[type] -= type == kStars ? 0 : need;
        }
        for (const auto& r : List(*taughtLevel, "resources")) {
            const int type = Int(r, "type", kNone);
            const int need = Int(r, "value", 0);
            if (type != kNone && need > held[type]) {
                Fail(
                    "the tour's \"sector_31\": its first level needs {} of resource {}; the "
                    "tour holds {} by its step 20",
                    need, type, held[type]);
            }
        }
        if (Int(*taughtLevel, "time", 0) > 45) {
            Fail(
                "the tour's \"sector_31\": its first level lasts {} s; the tour shows it "
                "whole, at most 45 s",
                Int(*taughtLevel, "time", 0));
        }
        // Step 21's collect: the last place it opens is the one announced.
        const int before = prestige;
        // The prestige range that the level opens: above what the two earlier payments gave and up
        // to that plus the level's own.
        const int after = before + firstPrestige(List(*taughtLevel, "rewards"));
        // Overwritten by each place that opens, so that the last in map order remains. Its sector
        // id stands in front, which is what the test below reads.
        std::string last;
        for (const auto& sector : List(map, "sectors")) {
            const std::string id = Text(sector, "id");
            // Places of other sectors are passed over, so they cannot end up as the one announced.
            if (id != "sector_46" && id != "sector_3" && id != "sector_31") {
                continue;
            }
            for (const auto& loc : List(sector, "locations")) {
                std::string kind;
                const Json* record = KindRecord(loc, &kind);
                if (record == nullptr) {
                    continue;
                }
                int need = 0;
                bool other = false;
                for (const auto& r : List(*record, "unlockRequirements")) {
                    const int type = Int(r, "resource", kNone);
                    need = type == kPrestige ? Int(r, "value", 0) : need;
                    // Differs from the tower's check in that a row of type 17 does not hold a
                    // place back here.
                    other = other || (type != kPrestige && type != kNone && type != 17);
                }
                if (!other && need > before && need <= after) {
                    last = id + "/" + Text(loc, "id");
                }
            }
        }
        // The slash belongs to the prefix, so it matches the whole sector id and not just its
        // beginning. If nothing opens, the string is empty and fails too.
        if (last.rfind("sector_31/", 0) != 0) {
            Fail(
                "the tour's \"sector_31\": the prestige of its first level must open a place "
                "of \"sector_31\" last; it opens {}",
                last.empty() ? std::string("none") : "\"" + last + "\"");
        }
    }

    // Effects the game can run, and their map icon.
    void TimedEvents(const Json& map) {
        EventContent::CheckEffects(map, problems);
        for (const char* id : EventContent::PROMO_CODE_LOCKITS) {
            lockitIds.insert(id);
        }
        if (art != nullptr && !HasSprite("UI_ELEMENTS", EventContent::GAME_EFFECT_ICON)) {
            Fail("the effect icon's sprite \"{}\" is not in UI_ELEMENTS",
                 EventContent::GAME_EFFECT_ICON);
        }
        // Reports faulty events itself and returns what the valid running of events needs: text
        // ids and sprite names. The texts are registered without regard to art, so Lockits covers
        // them in both kinds of run.
        const EventContent::GameEventNeeds events = EventContent::CheckGameEvents(map, problems);
        lockitIds.insert(events.lockits.begin(), events.lockits.end());
        for (const std::string& sprite : events.sprites) {
            if (art != nullptr && !HasSprite("GAME_EVENTS", sprite)) {
                Fail("game event sprite \"{}\" is not in GAME_EVENTS", sprite);
            }
        }
    }

    // The return gifts: ones the window can pay, its art and its texts.
    void ReturnGifts(const Json& map) {
        // The gift records, texts, window sprites and button icon are all named by
        // ReturnGiftContent, so a new text or sprite is added there and picked up here.
        ReturnGiftContent::CheckGifts(map, problems);
        for (const char* id : ReturnGiftContent::LOCKITS) {
            lockitIds.insert(id);
        }
        if (art == nullptr) {
            return;
        }
        for (const char* sprite : ReturnGiftContent::UI_SPRITES) {
            if (!HasSprite("UI_ELEMENTS", sprite)) {
                Fail("the return gift window's sprite \"{}\" is not in UI_ELEMENTS", sprite);
            }
        }
        if (!HasSprite("MAP_HUD", ReturnGiftContent::GIFT_ICON)) {
            Fail("the return gift's button sprite \"{}\" is not in MAP_HUD",
                 ReturnGiftContent::GIFT_ICON);
        }
    }

    // The one-time tours of the feature windows: their texts, the book the
    // tour's second scene brings for its claim tour, and the hangar's first
    // object, whose first requirement a new player must meet for its tour.
    void FeatureTours(const Json& map) {
        for (const char* id :
             {"tutorial_books_0", "tutorial_books_1", "tutorial_books_2", "flying_objects_0",
              "flying_objects_1", "flying_objects_2", "flying_objects_4", "tutorial_shop_0",
              "tutorial_shop_1", "tutorial_shop_2", "tutorial_shop_3", "tutorial_step_book_claim",
              "buy", "deploy"}) {
            lockitIds.insert(id);
        }
        // The object the tour opens on: the lowest order among those that are no daily reward.
        const Json* first = nullptr;
        int firstOrder = 0;
        for (const auto& f : List(Field(map, "flyingObjects"), "objects")) {
            if (f.value("isDailyReward", false)) {
                continue;
            }
            const int order = Int(f, "order", 0);
            // Strictly lower, so among equal orders the one listed first is kept: for the orders
            // 3, 1, 1 the second object wins.
            if (first == nullptr || order < firstOrder) {
                first = &f;
                firstOrder = order;
            }
        }
        if (first == nullptr) {
            Fail("the hangar's tour: the map has no flying object that is not a daily reward");
            return;
        }
        const auto& requirements = List(*first, "unlockRequirements");
        // Has to come before the first row is read, since front() on an empty array is undefined.
        if (requirements.empty()) {
            Fail("the hangar's tour: flying object \"{}\" has no unlock requirement",
                 Text(*first, "id"));
            return;
        }
        // The test reads the stars of the map's locations, none in a new game.
        if (Int(requirements.front(), "value", 0) > 0) {
            Fail(
                "the hangar's tour: flying object \"{}\" first needs {} stars; a new game "
                "has none",
                Text(*first, "id"), Int(requirements.front(), "value", 0));
        }
    }

    // The guided tour: its texts, its pictures, and the first scene it plays
    // ("lucys_trunk" of "sector_46", a hidden-object location).
    void GuidedTour(const Json& map) {
        // Text ids that other windows also ask for, such as "watch_ad", may be repeated here
        // because they go into a set.
        for (const char* id : {"tutorial_skip",
                               "tutorial_step_1",
                               "tutorial_step_3a",
                               "tutorial_step_3b",
                               "tutorial_step_3c",
                               "tutorial_step_3d",
                               "tutorial_step_4a",
                               "tutorial_step_4b",
                               "tutorial_step_5a",
                               "tutorial_step_5b",
                               "tutorial_step_5c",
                               "tutorial_step_5d",
                               "tutorial_step_6",
                               "tutorial_step_7a",
                               "tutorial_step_7b",
                               "tutorial_step_8",
                               "tutorial_step_9",
                               "tutorial_step_10",
                               "tutorial_step_11",
                               "tutorial_step_12a",
                               "tutorial_step_12b",
                               "tutorial_step_13",
                               "tutorial_step_13a",
                               "renovate",
                               "tutorial_step_14",
                               "tutorial_step_21",
                               "tutorial_step_22a",
                               "tutorial_step_22b",
                               "watch_ad",
                               "explore",
                               "game_guide_title",
                               "tutorial_step_15",
                               "tutorial_step_16",
                               "tutorial_step_17",
                               "tutorial_step_18a",
                               "tutorial_step_18b",
                               "tutorial_step_19",
                               "tutorial_step_20",
                               "cutscene_tutorial_step_1",
                               "cutscene_tutorial_step_2",
                               "cutscene_tutorial_step_3",
                               "cutscene_tutorial_step_4",
                               "cutscene_tutorial_step_5",
                               "cutscene_tutorial_step_6",
                               "cutscene_tutorial_step_7"}) {
            lockitIds.insert(id);
        }
        // Set if any matching location is found in "sector_46". A map without that sector leaves
        // it false, so the message below covers a missing sector as well, for which TourUpgrade is
        // not called.
        bool firstScene = false;
        for (const auto& sector : List(map, "sectors")) {
            if (Text(sector, "id") != "sector_46") {
                continue;
            }
            for (const auto& loc : List(sector, "locations")) {
                firstScene =
                    firstScene || (Text(loc, "id") == "lucys_trunk" && loc.value("isHO", false));
            }
            TourUpgrade(sector);
        }
        // The tour's other sections do not depend on whether the first scene was found, so they
        // run before that is reported and one run lists the problems of the whole tour.
        TourPort(map);
        TourRailwayTower(map);
        FeatureTours(map);
        if (!firstScene) {
            Fail(
                "the tour's first scene: \"sector_46\" holds no hidden-object location "
                "\"lucys_trunk\"");
        }
        if (art == nullptr) {
            return;
        }
        for (const char* sprite :
             {"tutorial_bubble", "tutorial_arrow", "tutorial_next", "tutorial_hand"}) {
            if (!HasSprite("UI_ELEMENTS", sprite)) {
                Fail("tour sprite \"{}\" is missing in UI_ELEMENTS", sprite);
            }
        }
        if (!HasSprite("OTHER", "PlayerImage")) {
            Fail("the guide's portrait \"PlayerImage\" is missing in OTHER");
        }
    }

    // The newsletter window: its switch on the content server, read from its
    // first byte as {"Enable": bool, "Content": 0..2}, its texts and its art.
    void Newsletter() {
        // Points into the source list, which is not changed here, and stays null if no file of
        // that name is among the remote ones.
        const std::string* text = nullptr;
        for (const auto& [path, body] : src.remoteFiles) {
            if (path == "Newsletter.json") {
                text = &body;
            }
        }
        if (text == nullptr) {
            Fail("remote/Newsletter.json is missing: the newsletter window has no switch");
        } else if (text->rfind("\xEF\xBB\xBF", 0) == 0) {
            // Needs a test of its own because the JSON parser used below skips a UTF-8 byte-order
            // mark, so the parse alone would accept the file.
            Fail(
                "remote/Newsletter.json starts with a byte-order mark; the game reads it from "
                "its first byte");
        } else {
            // Parsing with exceptions turned off: malformed text gives a discarded value, which is
            // no object and so fails the test below with the same message as wrong fields.
            const Json j = Json::parse(*text, nullptr, false);
            const Json& enable = Field(j, "Enable");
            const Json& content = Field(j, "Content");
            // The type tests stand before the reads because get<int>() throws on a value that is
            // no number. {"Enable": true, "Content": 3} is well formed but is reported, as 3 is
            // out of range.
            if (!j.is_object() || !enable.is_boolean() || !content.is_number_integer() ||
                content.get<int>() < 0 || content.get<int>() > 2) {
                // The doubled braces are fmt's way to print single ones.
                Fail(
                    "remote/Newsletter.json: expected {{\"Enable\": true or false, \"Content\": 0, "
                    "1 or 2}}");
            }
        }
        for (const char* id :
             {"newsletter_title", "newsletter_content_before", "newsletter_content_after",
              "newsletter_email_placeholder", "newsletter_subscribe", "newsletter_subscribed",
              "newsletter_facebook", "newsletter_board_game", "newsletter_loading",
              "newsletter_email_error", "newsletter_connection_error", "findfunds_title",
              "findfunds_content_1", "findfunds_content_2", "findfunds_button_1",
              "findfunds_button_2", "findfunds_more", "ok"}) {
            lockitIds.insert(id);
        }
        if (art == nullptr) {
            return;
        }
        for (const char* sprite : {"icon_newsletter", "icon_campaign", "hud_round_blue",
                                   "hud_round_green", "icon_prestige"}) {
            if (!HasSprite("MAP_HUD", sprite)) {
                Fail("the newsletter buttons' sprite \"{}\" is not in MAP_HUD", sprite);
            }
        }
        for (const char* sprite :
             {"newsletter_picture", "campaign_picture", "slot", "button_green", "button_blue"}) {
            if (!HasSprite("UI_ELEMENTS", sprite)) {
                Fail("the newsletter window's sprite \"{}\" is not in UI_ELEMENTS", sprite);
            }
        }
    }

    // The pairs game (a debug row starts it on any hidden-object location):
    // its two card sides, and a first scene with a full deal of sixteen pairs.
    void PairsGame() {
        // Has no texts to register, so there is nothing to do without art.
        if (art == nullptr) {
            return;
        }
        for (const char* sprite : {"memorycard_revers", "memorycard_avers"}) {
            if (!HasSprite("OTHER", sprite)) {
                Fail("the pairs game's card \"{}\" is missing in OTHER", sprite);
            }
        }
        // A location that is not in the bundle is passed over here; GuidedTour and HoLocation
        // report it.
        auto layouts = art->layoutItems.find("lucys_trunk");
        if (layouts == art->layoutItems.end()) {
            return;
        }
        for (size_t v = 0; v < layouts->second.size(); ++v) {
            // Counts all item layers, special objects included, unlike the itemCountMax test in
            // HoLocation. Each version has to reach 16, because any of them may be dealt.
            if (layouts->second[v].size() < 16) {
                Fail("\"lucys_trunk\" version {} has {} item layers; the pairs game deals 16", v,
                     layouts->second[v].size());
            }
        }
    }

    // The order carries the dependencies: Features fills the dialog and wheel ids that Sectors
    // needs, and Lockits follows the last check that registers a text. A new check that asks for
    // texts must be called before Lockits, or its ids are not compared with the languages.
    void Run() {
        const Json& map = *src.map;
        if (Text(map, "id").empty()) {
            Fail("the content database has no map id");
        }
        Features(map);
        Collections(map);
        Sectors(map);
        LocationList();
        VideoPacksAndEnergyWindows();
        HiddenObjectPlay();
        HiddenObjectSummary();
        SectorProgression();
        PrestigeLevels(map);
        TownEconomy(map);
        TourSector31(map);
        SocialLogin(map);
        RatingPrompt(map);
        Books(map);
        TimedEvents(map);
        ReturnGifts(map);
        BuildingUpgrades(map);
        Resources();
        Sounds();
        GuidedTour(map);
        Newsletter();
        PairsGame();
        // The block after this call registers no texts, so it can follow.
        Lockits();
        if (art != nullptr) {
            // The number of upgrade levels comes from the art recipes, so that file is read in a
            // run with art alone. A value of 4 asks for the bundles "map_0" to "map_3", the same
            // names as the atlases that Sectors looks in.
            int maxUpgrades = Int(Field(*src.art, "map"), "maxUpgrades", 0);
            for (int i = 0; i < maxUpgrades; ++i) {
                if (art->bundles.count("map_" + std::to_string(i)) == 0) {
                    Fail("map bundle \"map_{}\" is missing", i);
                }
            }
            if (art->bundles.count("flyingobjects") == 0) {
                Fail("the \"flyingobjects\" bundle is missing");
            }
        }
    }
};

}  // namespace

// The full check. The checker keeps a pointer to the art and a reference to the sources, which is
// fine because it does not outlive this call. An empty result means that no check found a problem.
std::vector<std::string> ContentValidator::Validate(const ContentSources& sources,
                                                    const GeneratedArt& art) {
    Checker c(sources, &art);
    c.Run();
    return c.problems;
}

// The same run with a null art pointer: pictures, bundles, layouts and sounds named in records are
// not looked up, and texts named by item layers are not asked for. It can therefore pass content
// that Validate rejects.
std::vector<std::string> ContentValidator::ValidateRecords(const ContentSources& sources) {
    Checker c(sources, nullptr);
    c.Run();
    return c.problems;
}

namespace {

// Compares the whole function name, with case, and stops at the first event that matches.
bool ClipHasEvent(const Json& clip, std::string_view function) {
    for (const auto& e : List(clip, "events")) {
        if (Text(e, "function") == function) {
            return true;
        }
    }
    return false;
}

// Looks for the story controller in one object and then in its children, so the controller may sit
// at any depth. Objects without it are passed through in silence. For the object that has it, the
// Animator must be on that same object, start disabled and have a clip that signals its end.
void AirshipObject(const std::string& name, const Json& obj, std::vector<std::string>& problems) {
    // Ends the recursion for anything that is no JSON object, without a message.
    if (!obj.is_object()) {
        return;
    }
    const Json& components = List(obj, "components");
    const bool controller = std::any_of(components.begin(), components.end(), [](const Json& c) {
        return Text(c, "type") == "Cutscene.Cutscene04Controller";
    });
    if (controller) {
        const std::string where =
            fmt::format("story template \"{}\": object \"{}\"", name, Text(obj, "name"));
        const Json* animator = nullptr;
        // If the object has several Animators, the last one is the one that is checked.
        for (const auto& c : components) {
            if (Text(c, "type") == "Animator") {
                animator = &c;
            }
        }
        if (animator == nullptr) {
            problems.push_back(where +
                               " has no final animation (an Animator beside the controller)");
        } else {
            const Json& enabled = Field(*animator, "enabled");
            // The flag has to be there and be false: a missing one is reported as well, because it
            // does not say that the animation starts switched off.
            if (!enabled.is_boolean() || enabled.get<bool>()) {
                problems.push_back(where + ": the final animation must start switched off");
            }
            // One state whose clip fires the event is enough, whatever the other states do. A
            // graph without states leaves this false and is reported.
            bool ends = false;
            for (const auto& state : List(Field(Field(*animator, "fields"), "graph"), "states")) {
                ends = ends || ClipHasEvent(Field(state, "clip"), "OnAnimationEnd");
            }
            if (!ends) {
                problems.push_back(where +
                                   ": the final animation lacks its end event \"OnAnimationEnd\"");
            }
        }
    }
    // The children are visited even below an object with a controller, so a second controller
    // further down is checked too.
    for (const auto& child : List(obj, "children")) {
        AirshipObject(name, child, problems);
    }
}

}  // namespace

// Adds to the caller's list rather than returning one, so the results of several templates can be
// gathered together. The name is used just to open the messages, and a template without the
// controller adds none.
void ContentValidator::ValidateAirshipTemplate(const std::string& name, const Json& root,
                                               std::vector<std::string>& problems) {
    AirshipObject(name, root, problems);
}

}  // namespace contentgen
