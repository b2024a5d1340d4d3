/*
 * Draws the DAILY_REWARD atlas and the HUD's gift icon with cairo, and checks the daily reward
 * sets of the map record. Atlas paints the fixed window sprites, then one icon for each distinct
 * name the days mention; Validate looks those same names up in the generated art, so a sprite
 * renamed in one must be renamed in the other. Validate also compares the days with the flying
 * objects, the collections and the lockits, adding one line to the caller's list for each problem.
 * The helpers share no drawing state: each builds and returns its own canvas.
 */
#include "tools/contentgen/DailyContent.h"

#include "tools/contentgen/AtlasBuilder.h"
#include "tools/contentgen/ContentSources.h"
#include "tools/contentgen/JsonFields.h"
#include "tools/contentgen/Painter.h"

#include <cairo.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <set>
#include <string_view>

namespace contentgen {
namespace {

using Json = nlohmann::ordered_json;

// The least number of days a set may have; longer sets pass. The two closing messages of Validate
// spell out 28 themselves, so they have to change with it.
constexpr int kDays = 28;
constexpr int kStandard = 0;
constexpr int kNewPlayer = 1;
// Each "no" value below is also the highest value its field may hold, and the range checks use it
// as the upper bound. Resources 0 to 18 are real, 19 means none and 20 is reported. A new kind
// therefore means moving the constant.
constexpr int kNoResource = 19;
constexpr int kNoBook = 2;
constexpr int kNoHint = 3;
constexpr int kNoCollection = 4;

// The empty array is static because a reference is returned: it has to outlive the call, so that
// Atlas can loop over the sets even without a map.
const Json& Sets(const ContentSources& src) {
    static const Json kEmpty = Json::array();
    return src.map ? List(Field(*src.map, "dailyRewards"), "Data") : kEmpty;
}

// Only picks the colour for what comes next; nothing is painted until the caller fills or strokes.
void Fill(cairo_t* cr, const Rgb& c, double a = 1.0) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

// Leaves a closed path for the caller to fill or stroke. The arcs run clockwise from the top right
// corner and cairo joins them with the straight sides. The new sub-path keeps a line from being
// drawn from an earlier current point to the first arc. The radius should not exceed half the
// shorter side, or the corners overlap.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// The box's body with a ribbon down its front.
Canvas BoxBottom(const Rgb& body, const Rgb& ribbon) {
    Canvas c(116, 80);
    cairo_t* cr = c.Cr();
    // Inset from the canvas edge so the outline fits: half of its width of 3 lies outside the
    // path, reaching from 2 up to 0.5 at the top.
    RoundRect(cr, 4, 2, 108, 74, 8);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 80);
    const Rgb top = body.Lighter(0.2);
    const Rgb low = body.Darker(0.25);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, low.r, low.g, low.b);
    cairo_set_source(cr, g);
    // Keeps the path, which the outline below strokes again; a plain fill would clear it.
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so the one from its creation has to be
    // dropped here or it leaks.
    cairo_pattern_destroy(g);
    Fill(cr, body.Darker(0.5));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_rectangle(cr, 48, 3, 20, 72);
    Fill(cr, ribbon);
    cairo_fill(cr);
    return c;
}

// The lid with its bow.
Canvas BoxTop(const Rgb& body, const Rgb& ribbon) {
    Canvas c(134, 46);
    cairo_t* cr = c.Cr();
    // The lid starts at y 16 to leave room above it for the bow, whose loops are centred at y 11.
    RoundRect(cr, 3, 16, 128, 28, 7);
    Fill(cr, body.Lighter(0.1));
    cairo_fill_preserve(cr);
    Fill(cr, body.Darker(0.5));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_rectangle(cr, 57, 16, 20, 28);
    Fill(cr, ribbon);
    cairo_fill(cr);
    // One loop on each side of the middle, at x 51 and 83. A radius of 9 stretched by 1.6 is 14.4
    // wide, so the loops end at 65.4 and 68.6 and nearly meet over the ribbon.
    for (double side : {-1.0, 1.0}) {
        cairo_save(cr);
        cairo_translate(cr, 67 + side * 16, 11);
        cairo_scale(cr, 1.6, 1.0);
        cairo_arc(cr, 0, 0, 9, 0, 2 * M_PI);
        // Restored before the stroke: the path keeps its stretched shape, while the pen returns to
        // an even width. Stroking under the scale would make the outline thicker at the sides.
        cairo_restore(cr);
        Fill(cr, ribbon.Darker(0.1));
        cairo_fill_preserve(cr);
        Fill(cr, ribbon.Darker(0.45));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    return c;
}

Canvas Glow(const Rgb& color) {
    Canvas c(150, 140);
    cairo_t* cr = c.Cr();
    // The outer radius is half the canvas height, so the glow has faded to nothing at the top and
    // bottom edges and shows no cut. Beyond that circle the last, fully transparent stop carries
    // on, which is why the whole canvas can be painted.
    cairo_pattern_t* g = cairo_pattern_create_radial(75, 70, 6, 75, 70, 70);
    cairo_pattern_add_color_stop_rgba(g, 0, color.r, color.g, color.b, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 1, color.r, color.g, color.b, 0.0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    return c;
}

Canvas Plate(const Rgb& color, bool ribbon) {
    Canvas c(ribbon ? 230 : 210, ribbon ? 96 : 84);
    cairo_t* cr = c.Cr();
    if (ribbon) {
        // A banner with notched ends.
        cairo_move_to(cr, 0, 14);
        cairo_line_to(cr, 230, 14);
        cairo_line_to(cr, 212, 50);
        cairo_line_to(cr, 230, 86);
        cairo_line_to(cr, 0, 86);
        cairo_line_to(cr, 18, 50);
        cairo_close_path(cr);
        Fill(cr, color);
        cairo_fill_preserve(cr);
        Fill(cr, color.Darker(0.45));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        return c;
    }
    Painter::DrawPanel(c, color, 22);
    return c;
}

Canvas Check() {
    Canvas c(100, 100);
    cairo_t* cr = c.Cr();
    cairo_arc(cr, 50, 50, 46, 0, 2 * M_PI);
    Fill(cr, Rgb::Hex("#4ea83a"));
    cairo_fill_preserve(cr);
    Fill(cr, Rgb::Hex("#2a6a20"));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The stroke above cleared the circle's path, so the tick starts a fresh one: down to its
    // elbow at (44, 69), then up to the right.
    cairo_move_to(cr, 27, 52);
    cairo_line_to(cr, 44, 69);
    cairo_line_to(cr, 74, 34);
    Fill(cr, Rgb::Hex("#ffffff"));
    cairo_set_line_width(cr, 11);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    return c;
}

// A day's icon by its name: the reward it stands for.
Canvas Icon(const std::string& name) {
    Canvas c(112, 112);
    struct Look {
        std::string_view part;
        const char* glyph;
        const char* color;
    };
    // Matched anywhere in the name, and the first row that fits wins, so order matters:
    // "energy_coins" would get the coin, not the bolt.
    static const Look looks[] = {
        {"coins", "coin", "#e8b030"},
        {"energy", "bolt", "#4ab0e0"},
        {"book", "crest", "#3f6fb8"},
        {"collection", "star", "#a060c0"},
        {"hint", "play", "#4ea83a"},
        {"kite", "gem", "#e06050"},
        {"special_currency", "gem", "#3fb0a0"},
    };
    for (const Look& l : looks) {
        if (name.find(l.part) != std::string::npos) {
            Painter::DrawIcon(c, l.glyph, Rgb::Hex(l.color));
            return c;
        }
    }
    // Hint icons by kind: a single, a triple, a magnet.
    if (name.rfind("hint_", 0) == 0) {
        Painter::DrawIcon(c, name == "hint_2" ? "crest" : "star", Rgb::Hex("#4ea83a"));
        return c;
    }
    // A name that fits nothing still gets a picture, so a misspelt icon shows up as a grey star
    // and not as a missing sprite.
    Painter::DrawIcon(c, "star", Rgb::Hex("#909090"));
    return c;
}

}  // namespace

AtlasBuilder DailyContent::Atlas(const ContentSources& src) {
    AtlasBuilder atlas("DAILY_REWARD");
    const Rgb ribbon = Rgb::Hex("#f0cc50");
    atlas.Add("daily_box_bottom", BoxBottom(Rgb::Hex("#c84a48"), ribbon));
    atlas.Add("daily_box_top", BoxTop(Rgb::Hex("#d85a56"), ribbon));
    atlas.Add("daily_box_glow", Glow(Rgb::Hex("#ffe08a")));
    atlas.Add("daily_box_special_bottom", BoxBottom(Rgb::Hex("#6a3aa0"), Rgb::Hex("#f4d870")));
    atlas.Add("daily_box_special_top", BoxTop(Rgb::Hex("#7a4ab8"), Rgb::Hex("#f4d870")));
    atlas.Add("daily_box_special_glow", Glow(Rgb::Hex("#e8a8ff")));
    atlas.Add("daily_day_plate", Plate(Rgb::Hex("#8c5a34"), false), {0.5, 0.5}, {26, 26, 26, 26});
    atlas.Add("daily_day_ribbon", Plate(Rgb::Hex("#f0c040"), true));
    atlas.Add("daily_check", Check());
    // A set, so a name shared by many days is drawn once, and the icons are added in alphabetical
    // order whatever the order of the days.
    std::set<std::string> icons;
    for (const Json& set : Sets(src)) {
        for (const Json& day : List(set, "Days")) {
            for (const char* key : {"IconName", "HintIconName", "AlternativeRewardIcon"}) {
                if (!Text(day, key).empty()) {
                    icons.insert(Text(day, key));
                }
            }
        }
    }
    for (const std::string& name : icons) {
        // An icon name equal to one of the fixed sprites above keeps that sprite's picture.
        if (!atlas.Has(name)) {
            atlas.Add(name, Icon(name));
        }
    }
    return atlas;
}

// Paints a small closed gift box and adds it to the caller's atlas, not to DAILY_REWARD.
void DailyContent::AddHudSprites(AtlasBuilder& hud) {
    Canvas c(96, 96);
    cairo_t* cr = c.Cr();
    const Rgb body = Rgb::Hex("#e05a50");
    const Rgb ribbon = Rgb::Hex("#f6d860");
    RoundRect(cr, 14, 42, 68, 44, 6);
    Fill(cr, body);
    cairo_fill_preserve(cr);
    Fill(cr, body.Darker(0.5));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    RoundRect(cr, 8, 28, 80, 18, 5);
    Fill(cr, body.Lighter(0.15));
    cairo_fill_preserve(cr);
    Fill(cr, body.Darker(0.5));
    // The line width is still the 3 set for the box, since cairo keeps it until it is set again.
    cairo_stroke(cr);
    cairo_rectangle(cr, 41, 28, 14, 58);
    Fill(cr, ribbon);
    cairo_fill(cr);
    for (double side : {-1.0, 1.0}) {
        cairo_save(cr);
        cairo_translate(cr, 48 + side * 13, 20);
        cairo_scale(cr, 1.5, 1.0);
        cairo_arc(cr, 0, 0, 8, 0, 2 * M_PI);
        cairo_restore(cr);
        Fill(cr, ribbon);
        cairo_fill_preserve(cr);
        Fill(cr, ribbon.Darker(0.45));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // The canvas is given away here, so nothing may be drawn through its context afterwards.
    hud.Add("icon_daily", std::move(c));
}

// Appends to the list and never clears it. A problem does not stop the run, so one day can add
// several lines.
void DailyContent::Validate(const ContentSources& src, const GeneratedArt& art,
                            std::vector<std::string>& problems) {
    auto fail = [&problems](std::string line) { problems.push_back(std::move(line)); };
    const Json& sets = Sets(src);
    // Everything below reads the map, so without one the sprite and lockit checks at the end are
    // skipped too.
    if (!src.map) {
        return;
    }
    std::set<std::string> flying;
    for (const Json& o : List(Field(*src.map, "flyingObjects"), "objects")) {
        flying.insert(Text(o, "id"));
    }
    std::set<std::string> collections;
    // True once some collection holds at least one item; days that draw an element without naming
    // it depend on this.
    bool anyElement = false;
    for (const Json& c : List(*src.map, "collections")) {
        collections.insert(Text(c, "id"));
        anyElement = anyElement || !List(c, "items").empty();
    }
    // An atlas that was not generated counts as lacking the sprite, so its absence is reported and
    // does not throw.
    auto artHas = [&art](const char* atlas, const std::string& sprite) {
        auto it = art.atlasSprites.find(atlas);
        return it != art.atlasSprites.end() && it->second.count(sprite) > 0;
    };
    bool newPlayer = false;
    bool standard = false;
    std::set<std::string> ids;
    for (const Json& set : sets) {
        const std::string id = Text(set, "Id");
        // The fallback 2 is neither known type, so a set without a type is reported and not taken
        // for a standard one, which is 0.
        const int type = Int(set, "Type", 2);
        const int days = static_cast<int>(List(set, "Days").size());
        if (id.empty() || !ids.insert(id).second) {
            fail(fmt::format("daily set \"{}\": its id is empty or taken twice", id));
        }
        if (days < kDays) {
            fail(fmt::format("daily set \"{}\": {} days, the calendar needs {}", id, days, kDays));
        }
        if (type != kStandard && type != kNewPlayer) {
            fail(fmt::format("daily set \"{}\": type {} is never chosen", id, type));
        }
        // Only a set of full length counts. A lone new-player set of 27 days gives its own line
        // above and also the closing line that no such set exists.
        newPlayer = newPlayer || (type == kNewPlayer && days >= kDays);
        standard = standard || (type == kStandard && days >= kDays);
        int index = 0;
        for (const Json& day : List(set, "Days")) {
            const std::string where = fmt::format("daily set \"{}\" day {}", id, index + 1);
            ++index;
            // Kind 0 names one element and kind 2 a whole collection in the data field, and both
            // must exist. The remaining kinds, 1 and 3, name nothing here and only need some
            // collection to have an item. A kind 2 day whose collection exists falls through to
            // that last test as well.
            const int collection = Int(day, "CollectionRewardTypeValue", kNoCollection);
            const std::string data = Text(day, "CollectionRewardData");
            if (collection < 0 || collection > kNoCollection) {
                fail(fmt::format("{}: collection kind {} is unknown", where, collection));
            } else if (collection == 0) {
                bool found = false;
                for (const Json& c : List(*src.map, "collections")) {
                    for (const Json& item : List(c, "items")) {
                        found = found || Text(item, "id") == data;
                    }
                }
                if (!found) {
                    fail(fmt::format("{}: collection element \"{}\" is in no collection", where,
                                     data));
                }
            } else if (collection == 2 && collections.count(data) == 0) {
                fail(fmt::format("{}: collection \"{}\" does not exist", where, data));
            } else if (collection != kNoCollection && !anyElement) {
                fail(fmt::format("{}: draws a collection element, but no collection has one",
                                 where));
            }
            const int book = Int(day, "Book", kNoBook);
            if (book < 0 || book > kNoBook) {
                fail(fmt::format("{}: book kind {} is unknown", where, book));
            } else if (book != kNoBook && Int(day, "BooksAmount", 0) < 1) {
                // A missing amount reads as 0 and is reported too.
                fail(fmt::format("{}: gives books but no amount", where));
            }
            const std::string object = Text(day, "FlyingObjectId");
            if (!object.empty()) {
                if (flying.count(object) == 0) {
                    fail(fmt::format("{}: flying object \"{}\" does not exist", where, object));
                }
                // A player may already own the object, so the day needs a substitute reward and an
                // icon for it. A missing resource reads as none.
                if (Int(Field(day, "AlternativeReward"), "resource", kNoResource) == kNoResource) {
                    fail(fmt::format("{}: an owned flying object pays no alternative reward",
                                     where));
                }
                if (!artHas("DAILY_REWARD", Text(day, "AlternativeRewardIcon"))) {
                    fail(fmt::format("{}: alternative icon \"{}\" is not in DAILY_REWARD", where,
                                     Text(day, "AlternativeRewardIcon")));
                }
                // The object's id doubles as its sprite name in the SHOP atlas.
                if (!artHas("SHOP", object)) {
                    fail(
                        fmt::format("{}: flying object \"{}\" has no SHOP picture", where, object));
                }
            }
            const int hint = Int(day, "HintType", kNoHint);
            if (hint < 0 || hint > kNoHint) {
                fail(fmt::format("{}: hint kind {} is unknown", where, hint));
            } else if (hint != kNoHint && !artHas("DAILY_REWARD", Text(day, "HintIconName"))) {
                fail(fmt::format("{}: hint icon \"{}\" is not in DAILY_REWARD", where,
                                 Text(day, "HintIconName")));
            }
            bool pays = false;
            for (const Json& row : List(day, "Rewards")) {
                const int resource = Int(row, "resource", kNoResource);
                if (resource < 0 || resource > kNoResource) {
                    fail(fmt::format("{}: reward {} is not a resource", where, resource));
                }
                // One row with a real resource and a positive value is enough. A row of resource
                // 19 with value 50 passes the range check but pays nothing.
                pays = pays || (resource != kNoResource && Int(row, "value", 0) > 0);
            }
            // Paid by resources: also the fallback of a collection day before collections.
            const bool resourceDay = book == kNoBook && object.empty() && hint == kNoHint;
            // The collection kind is left out of this test on purpose of the fallback: a day with
            // only a collection reward and no paying rows is reported.
            if (resourceDay && !pays) {
                fail(fmt::format("{}: pays nothing (no rows, and no book, object or hint)", where));
            }
            // Days with a book, object or hint are not held to this icon, so their icon name may
            // stay empty.
            if (resourceDay && !artHas("DAILY_REWARD", Text(day, "IconName"))) {
                fail(fmt::format("{}: icon \"{}\" is not in DAILY_REWARD", where,
                                 Text(day, "IconName")));
            }
        }
    }
    // A map with no daily sets at all is accepted; these two lines appear only once there is at
    // least one set.
    if (!sets.empty() && !newPlayer) {
        fail("daily sets: no new-player set of 28 days; a new player gets a standard one");
    }
    if (!sets.empty() && !standard) {
        fail("daily sets: no standard set of 28 days to follow the first");
    }
    // These names repeat the fixed ones added in Atlas, and are checked even when the map has no
    // daily sets.
    for (const char* sprite :
         {"daily_box_bottom", "daily_box_top", "daily_box_glow", "daily_box_special_bottom",
          "daily_box_special_top", "daily_box_special_glow", "daily_day_plate", "daily_day_ribbon",
          "daily_check"}) {
        if (!artHas("DAILY_REWARD", sprite)) {
            fail(fmt::format("the daily window's sprite \"{}\" is not in DAILY_REWARD", sprite));
        }
    }
    // Checked per language, so a text missing from two languages gives two lines. Only the key's
    // presence counts; an empty text passes.
    for (const ContentSources::Language& language : src.languages) {
        for (const char* id : {"daily_rewards_day", "daily_window_title", "daily_tab_rewards",
                               "daily_tab_videos", "daily_tab_news"}) {
            if (language.texts.count(id) == 0) {
                fail(fmt::format("lockit \"{}\" is missing in {}", id, language.languageId));
            }
        }
    }
}

}  // namespace contentgen
