/*
 * Draws the sprites for timed star challenges, checks the remote challenge file against the map,
 * the texts and the drawn art, and expands that file for publishing. Validate runs a Checker,
 * which gathers the map's names first and then walks through the challenges with their locations
 * and reward tiers, collecting messages instead of stopping at the first faulty entry.
 * PublishRounds works on the text alone: it copies each long-running entry once per round and
 * leaves judging the contents to Validate. Both recognise a long-running entry by the same two
 * timestamps.
 */
#include "tools/contentgen/ChallengeContent.h"

#include "engine/io/NameValidator.h"
#include "game/content/MonthlyRounds.h"
#include "game/core/Config.h"
#include "game/monetizr/MonetizrItemIds.h"
#include "tools/contentgen/AtlasBuilder.h"
#include "tools/contentgen/ContentSources.h"
#include "tools/contentgen/JsonFields.h"
#include "tools/contentgen/Painter.h"

#include <cairo.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string_view>

namespace contentgen {
namespace {

using Json = nlohmann::ordered_json;
// The UTF-8 byte order mark that may open the file; both readers cut it off before parsing.
constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr int64_t kRunningUntil = game::MonthlyRounds::RUNNING_UNTIL;

// Search modes a play can be set up in (the rest only name panel states).
bool IsPlayMode(int mode) {
    return mode >= 0 && mode <= 20 && mode != 9 && mode != 10 && mode != 11;
}

// Leaves an unpainted path: ten corners 36 degrees apart, the even ones on `outer` and the odd
// ones on `inner`, beginning straight up.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner) {
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 == 0 ? outer : inner;
        if (i == 0) {
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        } else {
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
    }
    cairo_close_path(cr);
}

// A shaded star with a dark rim and a highlight.
void FillStar(cairo_t* cr, double cx, double cy, double outer, const Rgb& color) {
    StarPath(cr, cx, cy, outer, outer * 0.45);
    cairo_pattern_t* g = cairo_pattern_create_linear(cx, cy - outer, cx, cy + outer);
    Rgb top = color.Lighter(0.45);
    Rgb bottom = color.Darker(0.15);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    Rgb rim = color.Darker(0.5);
    cairo_set_source_rgb(cr, rim.r, rim.g, rim.b);
    // The rim grows with the star: 4.64 pixels at size 58, about 3 at 38. Round joins stop it from
    // running out into long spikes at the tips.
    cairo_set_line_width(cr, outer * 0.08);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

Canvas Star(const Rgb& color) {
    Canvas c(128, 128);
    // A star's tip rises the full 58 above its centre, but its lower points drop only about 47, so
    // a centre at 68 and not 64 evens the margins.
    FillStar(c.Cr(), 64, 68, 58, color);
    return c;
}

// A rounded ribbon with five small stars: shown when a location holds every star.
Canvas AllStarsPanel(const Rgb& ribbon, const Rgb& star) {
    Canvas c(512, 128);
    cairo_t* cr = c.Cr();
    Painter::DrawPanel(c, ribbon, 40);
    for (int i = 0; i < 5; ++i) {
        FillStar(cr, 76 + i * 90, 66, 38, star);
    }
    return c;
}

// A cup on a plinth.
Canvas Trophy(const Rgb& metal, const Rgb& plinth) {
    Canvas c(160, 160);
    cairo_t* cr = c.Cr();
    cairo_set_line_width(cr, 9);
    Rgb handle = metal.Darker(0.2);
    cairo_set_source_rgb(cr, handle.r, handle.g, handle.b);
    cairo_arc(cr, 36, 52, 20, M_PI / 2, 3 * M_PI / 2);
    cairo_stroke(cr);
    cairo_arc(cr, 124, 52, 20, -M_PI / 2, M_PI / 2);
    cairo_stroke(cr);
    cairo_move_to(cr, 34, 24);
    cairo_line_to(cr, 126, 24);
    cairo_curve_to(cr, 126, 86, 104, 104, 80, 106);
    cairo_curve_to(cr, 56, 104, 34, 86, 34, 24);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(34, 0, 126, 0);
    Rgb light = metal.Lighter(0.5);
    cairo_pattern_add_color_stop_rgb(g, 0, metal.r, metal.g, metal.b);
    cairo_pattern_add_color_stop_rgb(g, 0.35, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(g, 1, handle.r, handle.g, handle.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_rectangle(cr, 70, 104, 20, 18);
    cairo_set_source_rgb(cr, handle.r, handle.g, handle.b);
    cairo_fill(cr);
    cairo_rectangle(cr, 44, 122, 72, 24);
    cairo_set_source_rgb(cr, plinth.r, plinth.g, plinth.b);
    cairo_fill(cr);
    FillStar(cr, 80, 58, 20, Rgb::Hex("#fff6d0"));
    return c;
}

// Serves one Validate call: the references must outlive it, and the four sets stay empty until
// CollectMap has run. Checks report through `problems` and carry on, so one run lists as much as
// it can.
struct Checker {
    const ContentSources& src;
    const GeneratedArt& art;
    std::vector<std::string>& problems;
    std::set<std::string> hoLocations;
    std::set<std::string> flyingObjects;
    std::set<std::string> decorations;
    std::set<std::string> gameEvents;

    template <typename... Args>
    void Fail(fmt::format_string<Args...> f, Args&&... args) {
        problems.push_back("remote Challenge.json: " + fmt::format(f, std::forward<Args>(args)...));
    }

    // Must run before the first Challenge call, or every location, flying object, decoration and
    // event would be reported as unknown.
    void CollectMap() {
        const Json& map = *src.map;
        for (const Json& sector : List(map, "sectors")) {
            for (const Json& loc : List(sector, "locations")) {
                // Only a real JSON true counts; a location whose isHO is missing, false or of
                // another type is left out.
                if (Field(loc, "isHO").is_boolean() && Field(loc, "isHO").get<bool>()) {
                    hoLocations.insert(Text(loc, "id"));
                }
            }
        }
        for (const Json& f : List(Field(map, "flyingObjects"), "objects")) {
            flyingObjects.insert(Text(f, "id"));
        }
        for (const Json& d : List(Field(map, "mapDecorations"), "Data")) {
            // Decorations and events spell the key "Id", locations and flying objects "id".
            decorations.insert(Text(d, "Id"));
        }
        for (const Json& e : List(Field(map, "gameEvents"), "Events")) {
            gameEvents.insert(Text(e, "Id"));
        }
    }

    // An empty name, or an atlas with no entry in `art`, counts as missing, so a sprite field left
    // blank in the file is reported too.
    bool Has(const char* atlas, const std::string& sprite) const {
        auto it = art.atlasSprites.find(atlas);
        return !sprite.empty() && it != art.atlasSprites.end() && it->second.count(sprite) > 0;
    }

    void Sprite(const std::string& owner, const char* key, const Json& c) {
        const std::string name = Text(c, key);
        if (!Has("CHALLENGE", name)) {
            Fail("challenge \"{}\": {} \"{}\" is not in the CHALLENGE sprites", owner, key, name);
        }
    }

    void RewardSprite(const std::string& owner, size_t tier, const char* atlas,
                      const std::string& sprite) {
        if (!Has(atlas, sprite)) {
            Fail("challenge \"{}\": tier {} shows \"{}\", which is not in the {} sprites", owner,
                 tier, sprite, atlas);
        }
    }

    // The text keys use the character's name as written, the portrait its lower-case form: "Anna"
    // needs "Anna_challenge_title", "Anna_challenge_desc" and the picture "anna_smile". The texts
    // must exist in every language.
    void Texts(const std::string& owner, const std::string& character) {
        for (const ContentSources::Language& language : src.languages) {
            for (const char* suffix : {"_challenge_title", "_challenge_desc"}) {
                if (language.texts.count(character + suffix) == 0) {
                    Fail("challenge \"{}\": lockit \"{}{}\" is missing in {}", owner, character,
                         suffix, language.languageName);
                }
            }
        }
        std::string portrait = character;
        for (char& ch : portrait) {
            // std::tolower is undefined for most negative values, which a plain char may hold,
            // hence the cast.
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        }
        if (!Has("DIALOG", portrait + "_smile")) {
            Fail("challenge \"{}\": the character \"{}\" has no picture \"{}_smile\"", owner,
                 character, portrait);
        }
    }

    void Location(const std::string& owner, const Json& l) {
        const Json& ho = Field(l, "HoChallengeLocation");
        const std::string id = Text(ho, "Id");
        // The fallback of 4 makes a location without a Type fail too, instead of passing as 0.
        if (Int64(l, "Type", 4) != 0) {
            Fail("challenge \"{}\": location \"{}\" is not a hidden-object location (Type 0)",
                 owner, id);
        }
        // The picture is looked up only for a known location, so a wrong id gives one message and
        // not two.
        if (hoLocations.count(id) == 0) {
            Fail("challenge \"{}\": \"{}\" is no hidden-object location of the map", owner, id);
        } else if (!Has("CHANGING", id + "_unlocked")) {
            Fail("challenge \"{}\": the picture \"{}_unlocked\" is missing", owner, id);
        }
        const Json& types = List(ho, "Types");
        if (types.empty()) {
            Fail("challenge \"{}\": location \"{}\" has no search modes", owner, id);
        }
        for (const Json& t : types) {
            // The integer test comes first because get<int>() throws on text or other non-numbers.
            if (!t.is_number_integer() || !IsPlayMode(t.get<int>())) {
                Fail("challenge \"{}\": location \"{}\" lists {} as a search mode", owner, id,
                     t.dump());
            }
        }
        // A time of 0 shows as unlimited in the list but fails the play at once.
        if (Int64(ho, "Time", -1) == 0) {
            Fail("challenge \"{}\": location \"{}\" has a time of 0", owner, id);
        }
        if (Int64(l, "GameCostValue", -1) <= 0) {
            Fail("challenge \"{}\": location \"{}\" has no price above 0", owner, id);
        }
        const int64_t cost = Int64(l, "GameCostResource", 5);
        if (cost < 0 || cost >= game::Config::RESOURCES_COUNT - 1) {
            Fail("challenge \"{}\": location \"{}\" is paid in no resource", owner, id);
        }
        const Json& t = List(l, "PointThresholds");
        if (t.size() != 5) {
            Fail("challenge \"{}\": location \"{}\" needs 5 point thresholds", owner, id);
        }
        // Starting from 0 forces the first threshold to be at least 1, and each must exceed the
        // one before: 100, 200, 200 fails at the third. A value that is no integer becomes -1 and
        // fails as well. One message per location is enough, so the loop stops there.
        int64_t last = 0;
        for (const Json& v : t) {
            const int64_t n = v.is_number_integer() ? v.get<int64_t>() : -1;
            if (n <= last) {
                Fail("challenge \"{}\": the thresholds of \"{}\" are not ascending from above 0",
                     owner, id);
                break;
            }
            last = n;
        }
    }

    // A tier is judged by one sort of reward, looked for in a fixed order: resources, books,
    // hints, flying object, decoration. The first one present is checked and the rest are ignored.
    void Reward(const std::string& owner, size_t tier, const Json& r) {
        const Json& resources = List(r, "Resources");
        if (resources.size() > 6) {
            Fail("challenge \"{}\": tier {} lists more than 6 resources", owner, tier);
        }
        for (const Json& res : resources) {
            const int64_t type = Int64(res, "Type", -1);
            if (type < 0 || type >= game::Config::RESOURCES_COUNT - 1 ||
                Int64(res, "Amount", -1) <= 0) {
                Fail("challenge \"{}\": tier {} grants no resource or no amount", owner, tier);
            }
            // An icon named by the tier replaces the resource's own.
            if (const std::string icon = Text(res, "IconName"); !icon.empty()) {
                RewardSprite(owner, tier, "DAILY_REWARD", icon);
            }
        }
        if (!resources.empty()) {
            return;
        }
        // Book type 2 and hint type 3 stand for none, which is also what a missing field gives.
        // Outside 0 to 2 and 0 to 3 the tier is reported and nothing more of it is checked.
        const int64_t book = Int64(r, "BookType", 2);
        const int64_t hint = Int64(r, "HintType", 3);
        const std::string fo = Text(r, "FlyingObjectId");
        const std::string deco = Text(r, "MapDecorationId");
        if (book < 0 || book > 2 || hint < 0 || hint > 3) {
            Fail("challenge \"{}\": tier {} names no book or hint kind", owner, tier);
        } else if (book != 2) {
            if (Int64(r, "BooksAmount", -1) <= 0) {
                Fail("challenge \"{}\": tier {} grants no books", owner, tier);
            }
            RewardSprite(owner, tier, "OTHER", book == 1 ? "special_book" : "normal_book");
        } else if (hint != 3) {
            if (Int64(r, "HintsAmount", -1) <= 0) {
                Fail("challenge \"{}\": tier {} grants no hints", owner, tier);
            }
            RewardSprite(owner, tier, "DAILY_REWARD", "daily_hints");
        } else if (!fo.empty()) {
            if (flyingObjects.count(fo) == 0) {
                Fail("challenge \"{}\": tier {} names the unknown flying object \"{}\"", owner,
                     tier, fo);
            }
            RewardSprite(owner, tier, "SHOP", fo);
        } else if (!deco.empty()) {
            if (decorations.count(deco) == 0) {
                Fail("challenge \"{}\": tier {} names the unknown decoration \"{}\"", owner, tier,
                     deco);
            }
            RewardSprite(owner, tier, "STATUE", deco + "_bg_img");
        } else {
            Fail("challenge \"{}\": tier {} grants nothing", owner, tier);
        }
    }

    // `ids`, `main` and `event` are shared by all calls of one run: the first finds duplicates
    // across challenges, the flags are only ever set and tell Run which long-running kinds exist.
    void Challenge(const Json& c, std::set<std::string>& ids, bool& main, bool& event) {
        const std::string id = Text(c, "Id");
        if (!engine::NameValidator::IsSafeName(id) || id == "InfinityChallenge") {
            Fail("challenge \"{}\": its id cannot name a timer and a preference key", id);
        }
        for (std::string_view reserved : game::MonetizrItemIds::ReservedPreferenceKeys) {
            if (id == reserved) {
                Fail("challenge \"{}\": its id is one of the game's own preference keys", id);
            }
        }
        if (!ids.insert(id).second) {
            Fail("challenge \"{}\": the id is used twice", id);
        }
        const int64_t start = Int64(c, "StartTimestamp", -1);
        const int64_t end = Int64(c, "EndTimestamp", -1);
        // Equal times are refused as well, and so is an entry that has neither, as both then read
        // -1.
        if (end <= start) {
            Fail("challenge \"{}\": it ends before it starts", id);
        }
        const std::string eventId = Text(c, "EventId");
        // An empty EventId is allowed: it marks a main challenge, any other value an event one.
        if (!eventId.empty() && gameEvents.count(eventId) == 0) {
            Fail("challenge \"{}\": \"{}\" is no game event of the map", id, eventId);
        }
        if (Text(c, "Character").empty()) {
            Fail("challenge \"{}\": no character", id);
        } else {
            Texts(id, Text(c, "Character"));
        }
        if (start <= 0 && end >= kRunningUntil) {
            (eventId.empty() ? main : event) = true;
        }
        for (const char* key : {"StarImageId", "AllStarsPanelId", "TrophyImageId"}) {
            Sprite(id, key, c);
        }
        if (List(c, "Locations").empty()) {
            Fail("challenge \"{}\": no locations", id);
        }
        for (const Json& l : List(c, "Locations")) {
            Location(id, l);
        }
        const Json& tiers = List(c, "RewardsGroup");
        if (tiers.empty()) {
            Fail("challenge \"{}\": no reward tiers", id);
        }
        int64_t last = 0;
        // Each location can yield 5 stars, so with 3 locations no tier may ask for more than 15.
        const int64_t most = 5 * static_cast<int64_t>(List(c, "Locations").size());
        for (size_t i = 0; i < tiers.size(); ++i) {
            const int64_t stars = Int64(tiers[i], "StarsValue", -1);
            if (stars <= last || stars > most) {
                Fail("challenge \"{}\": tier {} needs {} stars (above the tier before, at most {})",
                     id, i, stars, most);
            }
            // Kept even when it was refused, so each tier is measured against the one right before
            // it: of 5, 3, 4 only the 3 is reported.
            last = stars;
            const Json& rewards = List(tiers[i], "Rewards");
            if (rewards.empty()) {
                Fail("challenge \"{}\": tier {} has no reward", id, i);
            } else {
                Reward(id, i, rewards[0]);
            }
        }
    }

    // A missing file, malformed JSON or a missing "Data" list ends the run with that single
    // message, since the later checks need all three.
    void Run() {
        const std::string* text = nullptr;
        // The bindings refer into `src`, so `text` stays valid after the loop; if the path occurs
        // twice, the last one counts.
        for (const auto& [path, body] : src.remoteFiles) {
            if (path == ChallengeContent::REMOTE_CHALLENGES) {
                text = &body;
            }
        }
        if (text == nullptr) {
            Fail("the file is missing");
            return;
        }
        std::string_view body = *text;
        if (body.substr(0, kBom.size()) == kBom) {
            body.remove_prefix(kBom.size());
        }
        Json file;
        try {
            file = Json::parse(body);
        } catch (const nlohmann::json::exception& e) {
            Fail("malformed JSON: {}", e.what());
            return;
        }
        if (!file.is_object() || !Field(file, "Data").is_array()) {
            Fail("needs a \"Data\" list");
            return;
        }
        CollectMap();
        std::set<std::string> ids;
        bool main = false;
        bool event = false;
        for (const Json& c : Field(file, "Data")) {
            Challenge(c, ids, main, event);
        }
        if (!main || !event) {
            Fail("needs a main and an event challenge running from 0 to {}", kRunningUntil);
        }
    }
};

}  // namespace

// Returns the text to publish, without a byte order mark. Malformed JSON is reported and otherwise
// handed back as it came; a file with no "Data" list is handed back without a message, because
// Validate reports that case.
std::string ChallengeContent::PublishRounds(std::string_view text,
                                            std::vector<std::string>& problems) {
    std::string_view body = text;
    if (body.substr(0, kBom.size()) == kBom) {
        body.remove_prefix(kBom.size());
    }
    Json file;
    try {
        file = Json::parse(body);
    } catch (const nlohmann::json::exception& e) {
        problems.push_back(
            fmt::format("remote {}: malformed JSON: {}", REMOTE_CHALLENGES, e.what()));
        return std::string(body);
    }
    if (!file.is_object() || !Field(file, "Data").is_array()) {
        return std::string(body);
    }
    Json published = Json::array();
    for (const Json& c : file["Data"]) {
        // A missing start reads as -1 and still counts as running from the beginning; a missing
        // end does not count as long.
        if (Int64(c, "StartTimestamp", -1) <= 0 && Int64(c, "EndTimestamp", -1) >= kRunningUntil) {
            // The game takes the first running challenge of a kind in list order,
            // so the rounds go before the long entry.
            for (const game::MonthlyRounds::Round& r : game::MonthlyRounds::Of(Text(c, "Id"))) {
                // A round is a full copy with only its id and times changed, so it keeps the
                // character, locations and rewards. An entry A with rounds R1 and R2 becomes R1,
                // R2, A.
                Json round = c;
                round["Id"] = r.id;
                round["StartTimestamp"] = r.start;
                round["EndTimestamp"] = r.end;
                published.push_back(std::move(round));
            }
        }
        published.push_back(c);
    }
    // Only this list is replaced; other keys of the file keep their values and their order.
    file["Data"] = std::move(published);
    // One line: the rounds make the file long, and only the game reads it.
    return file.dump();
}

void ChallengeContent::AddDailyRewardSprites(AtlasBuilder& daily) {
    // The hint pack of a reward: the magnifier on a round plate.
    Canvas c(160, 160);
    cairo_t* cr = c.Cr();
    Rgb plate = Rgb::Hex("#b8d8f4");
    cairo_arc(cr, 80, 80, 76, 0, 6.2832);
    cairo_set_source_rgb(cr, plate.r, plate.g, plate.b);
    cairo_fill_preserve(cr);
    Rgb edge = plate.Darker(0.35);
    cairo_set_source_rgb(cr, edge.r, edge.g, edge.b);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    Canvas glyph(112, 112);
    Painter::DrawItem(glyph, "glasses", Rgb::Hex("#3a5a8a"));
    // The 112-pixel glyph placed at 24 leaves 24 on each side of the 160-pixel canvas.
    cairo_set_source_surface(cr, glyph.Surface(), 24, 24);
    cairo_paint(cr);
    // Checker::Reward looks for this name in the DAILY_REWARD sprites when a tier grants hints.
    // The canvas is moved away here, so drawing through `cr` must be finished.
    daily.Add("daily_hints", std::move(c));
}

// The atlas name is the key under which Checker::Sprite looks for a challenge's star, panel and
// trophy, so renaming it or a sprite also means changing the check or the remote file.
AtlasBuilder ChallengeContent::Atlas() {
    AtlasBuilder atlas("CHALLENGE");
    atlas.Add("challenge_star", Star(Rgb::Hex("#f2b632")));
    atlas.Add("challenge_all_stars", AllStarsPanel(Rgb::Hex("#8a3a8a"), Rgb::Hex("#f2b632")));
    atlas.Add("challenge_trophy", Trophy(Rgb::Hex("#e8b030"), Rgb::Hex("#6a3a20")));
    atlas.Add("challenge_star_summer", Star(Rgb::Hex("#f07848")));
    atlas.Add("challenge_all_stars_summer",
              AllStarsPanel(Rgb::Hex("#2a7a9a"), Rgb::Hex("#f07848")));
    atlas.Add("challenge_trophy_summer", Trophy(Rgb::Hex("#c8d0d8"), Rgb::Hex("#2a4a6a")));
    return atlas;
}

void ChallengeContent::Validate(const ContentSources& src, const GeneratedArt& art,
                                std::vector<std::string>& problems) {
    Checker{src, art, problems, {}, {}, {}, {}}.Run();
}

}  // namespace contentgen
