/*
 * Paints the quest pictures with cairo and hands them to atlases under fixed sprite names, then
 * checks a map against the sprites that were drawn. The helpers at the top each draw on a fresh
 * Canvas, which the atlas functions move into an AtlasBuilder. QuestSprites and QuestAtlas have to
 * agree: CheckArt looks in QUEST for the names of the first, and the second draws them. Both walk
 * kResourceIcons for the resource icons, but the remaining names are written out in each, so a new
 * one has to go into both.
 */
#include "tools/contentgen/QuestArt.h"

#include "tools/contentgen/AtlasBuilder.h"
#include "tools/contentgen/JsonFields.h"
#include "tools/contentgen/Painter.h"

#include <cairo.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace contentgen {
namespace {

using Json = nlohmann::ordered_json;
constexpr double kPi = 3.14159265358979323846;

void SetRgb(cairo_t* cr, const Rgb& c, double alpha = 1.0) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// A round plate with a rim, the quest icons' common ground.
void Plate(Canvas& c, const Rgb& color) {
    cairo_t* cr = c.Cr();
    // The radius and the rim are sized together: the stroke reaches 0.02 of the width past the
    // circle, so the rim ends at 0.49 and stays inside the canvas edge at 0.5. Both axes use the
    // width, so the canvas should be square.
    const double r = c.Width() * 0.47;
    const double m = c.Width() * 0.5;
    cairo_arc(cr, m, m, r, 0, 2 * kPi);
    // The small inner circle sits up and to the left of the centre, which makes the plate look lit
    // from that side. The outer circle equals the plate's edge, where the plain colour is reached.
    cairo_pattern_t* g = cairo_pattern_create_radial(m * 0.8, m * 0.7, r * 0.1, m, m, r);
    const Rgb light = color.Lighter(0.35);
    cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(g, 1, color.r, color.g, color.b);
    cairo_set_source(cr, g);
    // Preserving the path lets the rim below stroke the same circle. The context keeps its own
    // reference to the pattern, so the destroy that follows only gives up ours.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetRgb(cr, color.Darker(0.4));
    cairo_set_line_width(cr, c.Width() * 0.04);
    cairo_stroke(cr);
}

// `inner` drawn over the plate, inset.
void Overlay(Canvas& c, Canvas&& inner, double inset) {
    // The same inset is used for x and y, and nothing is scaled, so the caller must size the inner
    // canvas to fit. Outside the inner surface the source is transparent and the plate stays
    // visible.
    cairo_set_source_surface(c.Cr(), inner.Surface(), inset, inset);
    cairo_paint(c.Cr());
}

Canvas PlateWithIcon(int size, const Rgb& plate, std::string_view glyph, const Rgb& color) {
    Canvas c(size, size);
    Plate(c, plate);
    // For size 128 the inner canvas is 87 wide (87.04 cut down) and the inset is 20.5. Dividing by
    // 2.0 keeps that half pixel, so the icon stays centred when the difference is odd.
    const int inner = static_cast<int>(size * 0.68);
    Canvas icon(inner, inner);
    Painter::DrawIcon(icon, glyph, color);
    Overlay(c, std::move(icon), (size - inner) / 2.0);
    return c;
}

Canvas PlateWithItem(int size, const Rgb& plate, std::string_view shape, const Rgb& color) {
    Canvas c(size, size);
    Plate(c, plate);
    // Slightly larger than the glyphs of PlateWithIcon: 89 of 128, with an inset of 19.5.
    const int inner = static_cast<int>(size * 0.7);
    Canvas item(inner, inner);
    Painter::DrawItem(item, shape, color);
    Overlay(c, std::move(item), (size - inner) / 2.0);
    return c;
}

// An arrow pointing up over a plate: an upgrade.
Canvas UpgradeIcon(int size) {
    Canvas c(size, size);
    Plate(c, Rgb::Hex("#5cb040"));
    cairo_t* cr = c.Cr();
    // The arrow's points are given on a grid of 100 by 100, and s maps them to pixels: 1.28 for a
    // size of 128, so the tip at (50, 18) lands at (64, 23.04).
    const double s = size / 100.0;
    cairo_move_to(cr, 50 * s, 18 * s);
    cairo_line_to(cr, 78 * s, 50 * s);
    cairo_line_to(cr, 61 * s, 50 * s);
    cairo_line_to(cr, 61 * s, 80 * s);
    cairo_line_to(cr, 39 * s, 80 * s);
    cairo_line_to(cr, 39 * s, 50 * s);
    cairo_line_to(cr, 22 * s, 50 * s);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1.0, 0.97, 0.85);
    cairo_fill_preserve(cr);
    SetRgb(cr, Rgb::Hex("#2f6a20"));
    cairo_set_line_width(cr, 3 * s);
    cairo_stroke(cr);
    return c;
}

// Several coins in a heap, or books in a stack: a reward bigger than one.
Canvas Heap(int size, std::string_view glyph, const Rgb& color, bool books) {
    Canvas c(size, size);
    const int piece = static_cast<int>(size * 0.6);
    // Left and top corners as fractions of the size, in drawing order: the third piece comes last
    // and overlaps the two below it. With size 160 a piece is 96 wide, and the rightmost ends at
    // 60.8 + 96 = 156.8, so the offsets and the 0.6 above must change together.
    const std::array<std::array<double, 2>, 3> at = {{{0.02, 0.36}, {0.38, 0.36}, {0.2, 0.06}}};
    for (const auto& p : at) {
        Canvas one(piece, piece);
        // The glyph is read only when books is false; a heap of books uses the colour alone.
        if (books) {
            Painter::DrawItem(one, "book", color);
        } else {
            Painter::DrawIcon(one, glyph, color);
        }
        cairo_set_source_surface(c.Cr(), one.Surface(), p[0] * size, p[1] * size);
        cairo_paint(c.Cr());
    }
    return c;
}

// A gift box with a ribbon: a reward of several resources.
Canvas Pack(int size) {
    Canvas c(size, size);
    cairo_t* cr = c.Cr();
    const double s = size / 100.0;
    cairo_rectangle(cr, 16 * s, 40 * s, 68 * s, 50 * s);
    SetRgb(cr, Rgb::Hex("#c84a3a"));
    cairo_fill(cr);
    cairo_rectangle(cr, 10 * s, 28 * s, 80 * s, 16 * s);
    SetRgb(cr, Rgb::Hex("#e0604a"));
    cairo_fill(cr);
    cairo_rectangle(cr, 44 * s, 28 * s, 12 * s, 62 * s);
    SetRgb(cr, Rgb::Hex("#f2c040"));
    cairo_fill(cr);
    // The two loops of the bow mirror each other around x = 50: the sign puts the control points
    // at 20 and 16 on the left, and at 80 and 84 on the right. Each curve starts and ends at the
    // knot.
    for (int side : {-1, 1}) {
        cairo_move_to(cr, 50 * s, 28 * s);
        cairo_curve_to(cr, (50 + side * 30) * s, 4 * s, (50 + side * 34) * s, 26 * s, 50 * s,
                       28 * s);
        SetRgb(cr, Rgb::Hex("#f2c040"));
        cairo_set_line_width(cr, 6 * s);
        cairo_stroke(cr);
    }
    // Drawn last so that the coin lies over the box's lower right corner. For size 128 it is 43
    // wide and starts at 76.8, so it ends at 119.8, inside the canvas.
    Canvas coin(static_cast<int>(34 * s), static_cast<int>(34 * s));
    Painter::DrawIcon(coin, "coin", Rgb::Hex("#e8b830"));
    cairo_set_source_surface(cr, coin.Surface(), 60 * s, 60 * s);
    cairo_paint(cr);
    return c;
}

// The daily slot's wide backdrop: a soft sky over rolling hills.
Canvas DailyBackground(const Rgb& sky, const Rgb& hills, int seed) {
    Canvas c(720, 140);
    cairo_t* cr = c.Cr();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 140);
    const Rgb top = sky.Lighter(0.45);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, sky.r, sky.g, sky.b);
    cairo_rectangle(cr, 0, 0, 720, 140);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    for (int layer = 0; layer < 2; ++layer) {
        // The wave swings 14 either way, so the back layer stays between 98 and 126 and the front
        // one between 110 and 138. Neither touches the bottom edge at 140, where the shape is
        // closed.
        const double base = 112 + layer * 12;
        cairo_move_to(cr, 0, 140);
        // The step must divide 720 so that the last point falls on the right edge; here it takes
        // 60 steps.
        for (int x = 0; x <= 720; x += 12) {
            // The seed and the layer only shift the phase, and the layer also stretches the wave,
            // so the two ridges don't run in parallel.
            const double y =
                base - 14 * std::sin((x + seed * 97 + layer * 210) / (70.0 + layer * 30.0));
            cairo_line_to(cr, x, y);
        }
        cairo_line_to(cr, 720, 140);
        cairo_close_path(cr);
        SetRgb(cr, layer == 0 ? hills.Lighter(0.3) : hills, 0.9);
        cairo_fill(cr);
    }
    // A few clouds high up, away from the texts.
    for (int i = 0; i < 3; ++i) {
        // The remainder keeps x between 120 and 639, so the last puff ends at 639 + 28 + 11 = 678
        // at most. With seed 1 the clouds start at 251, 484 and 197. A negative seed could give a
        // negative remainder and push a cloud off the left side.
        const double x = 120 + ((seed * 131 + i * 233) % 520);
        const double y = 22 + i * 9;
        for (int k = 0; k < 3; ++k) {
            cairo_arc(cr, x + k * 14, y - (k == 1 ? 5 : 0), 11, 0, 2 * kPi);
        }
        cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
        // The three puffs are filled as one path, so the translucent white isn't laid on twice
        // where they overlap.
        cairo_fill(cr);
    }
    return c;
}

// The map's quest button: a scroll with a tick.
Canvas QuestButtonIcon() {
    Canvas c(96, 96);
    cairo_t* cr = c.Cr();
    cairo_rectangle(cr, 22, 14, 52, 68);
    SetRgb(cr, Rgb::Hex("#fff4d8"));
    cairo_fill_preserve(cr);
    SetRgb(cr, Rgb::Hex("#8a5a2a"));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The rollers sit on the page's top and bottom edges: the page starts at 14 and is 68 high,
    // which gives 82. They are drawn after the page to cover its outline there.
    for (double y : {14.0, 82.0}) {
        cairo_arc(cr, 20, y, 7, 0, 2 * kPi);
        cairo_arc(cr, 76, y, 7, 0, 2 * kPi);
        SetRgb(cr, Rgb::Hex("#b07a3a"));
        cairo_fill(cr);
        cairo_rectangle(cr, 18, y - 5, 60, 10);
        cairo_fill(cr);
    }
    cairo_move_to(cr, 34, 48);
    cairo_line_to(cr, 45, 60);
    cairo_line_to(cr, 64, 34);
    SetRgb(cr, Rgb::Hex("#3a9a30"));
    cairo_set_line_width(cr, 8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    return c;
}

// The icon recipe of a resource image in "resources.json".
std::pair<std::string, Rgb> Recipe(const Json* resources, const std::string& image) {
    // The conditional yields a temporary Json, which this reference keeps alive until the function
    // returns, so the recipe looked up in it below stays valid. The results are copied out as
    // strings.
    const Json& art = resources != nullptr ? Field(*resources, "art") : Json();
    const Json& r = Field(art, image.c_str());
    const std::string glyph = Text(r, "glyph");
    const std::string color = Text(r, "color");
    // The two fall back separately: a recipe with only a glyph keeps it and takes the default
    // colour, and the other way round.
    return {glyph.empty() ? "star" : glyph, Rgb::Hex(color.empty() ? "#e0b040" : color)};
}

// Ties a QUEST sprite name to the key of its recipe under "art" in "resources.json".
struct ResourceIcon {
    const char* sprite;
    const char* image;
};
// The size has to be raised with each new row. A size larger than the number of rows would leave
// null names at the end, and QuestSprites builds strings from them.
constexpr std::array<ResourceIcon, 16> kResourceIcons = {{
    {"quest_coins", "icon_main_currency"},
    {"quest_energy", "icon_energy"},
    {"quest_stars", "icon_stars"},
    {"quest_prestige", "icon_prestige"},
    {"quest_crystals", "icon_special_currency"},
    {"quest_bricks", "icon_brick"},
    {"quest_cables", "icon_wires"},
    {"quest_compas", "icon_sector_currency"},
    {"quest_copper", "icon_copper"},
    {"quest_glass", "icon_glass"},
    {"quest_granite", "icon_granite"},
    {"quest_hammer", "icon_hammer"},
    {"quest_marble", "icon_marble"},
    {"quest_nails", "icon_nails"},
    {"quest_paint", "icon_paint"},
    {"quest_wood", "icon_wood"},
}};

constexpr int kIcon = 128;
// DailyQuestAtlas draws these by index, so a further name needs its own Add there.
constexpr std::array<const char*, 3> kBackgrounds = {"daily_quest_meadow", "daily_quest_dusk",
                                                     "daily_quest_harbour"};

}  // namespace

const std::vector<std::string>& QuestArt::QuestSprites() {
    // Built on the first call and kept for the whole run, so callers may hold on to the reference.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const ResourceIcon& r : kResourceIcons) {
            out.emplace_back(r.sprite);
        }
        for (const char* n : {"quest_upgrade", "quest_unlock", "quest_ho", "quest_collection",
                              "quest_flying_object", "quest_map_decoration", "quest_green_book",
                              "quest_purple_book", "quest_books", "quest_watch_video",
                              "reward_energy", "reward_gems", "reward_coins", "reward_books"}) {
            out.emplace_back(n);
        }
        return out;
    }();
    return names;
}

const std::vector<std::string>& QuestArt::Characters() {
    static const std::vector<std::string> names = {"lucy", "henry", "ada"};
    return names;
}

AtlasBuilder QuestArt::QuestAtlas(const Json* resources) {
    AtlasBuilder atlas("QUEST");
    const Rgb cream = Rgb::Hex("#f4e6c4");
    for (const ResourceIcon& r : kResourceIcons) {
        const auto [glyph, color] = Recipe(resources, r.image);
        atlas.Add(r.sprite, PlateWithIcon(kIcon, cream, glyph, color));
    }
    atlas.Add("quest_upgrade", UpgradeIcon(kIcon));
    atlas.Add("quest_unlock",
              PlateWithItem(kIcon, Rgb::Hex("#d8b060"), "key", Rgb::Hex("#8a6a2a")));
    atlas.Add("quest_ho",
              PlateWithItem(kIcon, Rgb::Hex("#a8c8e8"), "glasses", Rgb::Hex("#3a5a8a")));
    atlas.Add("quest_collection",
              PlateWithItem(kIcon, Rgb::Hex("#e8c8a0"), "clock", Rgb::Hex("#a06a38")));
    atlas.Add("quest_flying_object",
              PlateWithItem(kIcon, Rgb::Hex("#b8e0f0"), "umbrella", Rgb::Hex("#d05a4a")));
    atlas.Add("quest_map_decoration",
              PlateWithItem(kIcon, Rgb::Hex("#c8e8b0"), "flower", Rgb::Hex("#d060a0")));
    atlas.Add("quest_green_book", PlateWithItem(kIcon, cream, "book", Rgb::Hex("#3a9a40")));
    atlas.Add("quest_purple_book", PlateWithItem(kIcon, cream, "book", Rgb::Hex("#8a40b0")));
    {
        Canvas c(kIcon, kIcon);
        Plate(c, cream);
        // The heap is 92 wide (92.16 cut down) and is set in by 17.92, which leaves almost the
        // same margin on the far side.
        Overlay(c, Heap(static_cast<int>(kIcon * 0.72), "", Rgb::Hex("#3a9a40"), true),
                kIcon * 0.14);
        atlas.Add("quest_books", std::move(c));
    }
    atlas.Add("quest_watch_video", PlateWithIcon(kIcon, cream, "play", Rgb::Hex("#e05050")));
    {
        // The reward pictures are 160 wide and have no plate, unlike the icons above.
        Canvas c(160, 160);
        Painter::DrawIcon(c, "bolt", Rgb::Hex("#60c040"));
        atlas.Add("reward_energy", std::move(c));
    }
    atlas.Add("reward_gems", Heap(160, "gem", Rgb::Hex("#40a0e0"), false));
    atlas.Add("reward_coins", Heap(160, "coin", Rgb::Hex("#e8b830"), false));
    atlas.Add("reward_books", Heap(160, "", Rgb::Hex("#8a40b0"), true));
    return atlas;
}

AtlasBuilder QuestArt::DailyQuestAtlas() {
    AtlasBuilder atlas("DAILY_QUEST");
    // The last argument is the seed; a different one for each backdrop moves its hills and clouds.
    atlas.Add(kBackgrounds[0], DailyBackground(Rgb::Hex("#9cc8ea"), Rgb::Hex("#7ab060"), 1));
    atlas.Add(kBackgrounds[1], DailyBackground(Rgb::Hex("#e8b890"), Rgb::Hex("#a07860"), 2));
    atlas.Add(kBackgrounds[2], DailyBackground(Rgb::Hex("#a8d4dc"), Rgb::Hex("#5a8aa0"), 3));
    return atlas;
}

void QuestArt::AddRewardPictures(AtlasBuilder& collection, const Json& map) {
    for (const Json& q : List(map, "quests")) {
        const Json& reward = Field(q, "Reward");
        const std::string id = Text(reward, "ImageId");
        // A picture already in the atlas is kept, so finished art must be added before this call.
        // Quests that share an ImageId get a single gift box.
        if (!id.empty() && !collection.Has(id)) {
            collection.Add(id, Pack(128));
        }
    }
}

void QuestArt::AddHudSprites(AtlasBuilder& hud) {
    hud.Add("icon_quests", QuestButtonIcon());
}

void QuestArt::CheckArt(const Json& map, const HasSprite& has, std::vector<std::string>& problems) {
    for (const std::string& sprite : QuestSprites()) {
        if (!has("QUEST", sprite)) {
            problems.push_back(
                fmt::format("the quest window's sprite \"{}\" is not in QUEST", sprite));
        }
    }
    if (!has("DAILY_QUEST", kBackgrounds[0])) {
        problems.push_back("the daily quest slot has no background in DAILY_QUEST");
    }
    // AddHudSprites draws only the first of these; the other two must reach MAP_HUD by another
    // way.
    for (const char* sprite : {"icon_quests", "hud_count_badge", "hud_round_green"}) {
        if (!has("MAP_HUD", sprite)) {
            problems.push_back(
                fmt::format("the quest button's sprite \"{}\" is not in MAP_HUD", sprite));
        }
    }
    const std::vector<std::string>& characters = Characters();
    for (const Json& q : List(map, "quests")) {
        const std::string id = Text(q, "Id");
        const Json& reward = Field(q, "Reward");
        const std::string image = Text(reward, "ImageId");
        // Only a reward of several resources needs the picture. An empty name is passed over here
        // because CheckReward in QuestContent.cpp reports it.
        if (List(reward, "Resources").size() > 1 && !image.empty() && !has("COLLECTION", image)) {
            problems.push_back(fmt::format(
                "quest \"{}\": its reward picture \"{}\" is not in COLLECTION", id, image));
        }
        const Json& isDaily = Field(q, "IsDaily");
        // A missing or non-boolean flag means a regular quest, as in CheckQuests. The type is
        // tested first because get<bool> throws on other types.
        if (!isDaily.is_boolean() || !isDaily.get<bool>()) {
            continue;
        }
        const std::string character = Text(Field(q, "DailyRequirement"), "Character");
        // CheckDaily already reports a daily quest without a character.
        if (character.empty()) {
            continue;
        }
        // An unknown character isn't looked up in DIALOG as well, so a wrong name gives one
        // problem, not two.
        if (std::find(characters.begin(), characters.end(), character) == characters.end()) {
            problems.push_back(
                fmt::format("daily quest \"{}\": the daily slot has no picture of character \"{}\"",
                            id, character));
        } else if (!has("DIALOG", character + "_smile")) {
            problems.push_back(
                fmt::format("daily quest \"{}\": \"{}_smile\" is not in DIALOG", id, character));
        }
    }
}

}  // namespace contentgen
