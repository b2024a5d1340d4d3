/*
 * Turns the content sources into what the game and its server read: sprite atlases, asset bundles,
 * map records, sounds, videos and remote files. ContentGen::RunSteps loads the sources, lets
 * Generator build bundles and atlases in memory, runs the validators over the sources and the
 * names Generator recorded in its art member, and touches the disk only when no problem was found.
 * Problems collect in one list shared by the steps, so a run reports as many as it can before the
 * next gate stops it. A check run takes the same path but skips the bundles' page pictures and
 * stops before writing.
 */
#include "tools/contentgen/ContentGen.h"

#include "engine/io/AssetBundleWriter.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Crc32.h"
#include "engine/io/JsonUtil.h"
#include "tools/contentgen/AtlasBuilder.h"
#include "tools/contentgen/BookContent.h"
#include "tools/contentgen/ChallengeContent.h"
#include "tools/contentgen/CollectionContent.h"
#include "tools/contentgen/ContentSources.h"
#include "tools/contentgen/ContentValidator.h"
#include "tools/contentgen/DailyContent.h"
#include "tools/contentgen/EventContent.h"
#include "tools/contentgen/IntroTimings.h"
#include "tools/contentgen/LeaderboardContent.h"
#include "tools/contentgen/LibraryContent.h"
#include "tools/contentgen/MapSceneGen.h"
#include "tools/contentgen/MemoryCardArt.h"
#include "tools/contentgen/MonetizrContent.h"
#include "tools/contentgen/NewsContent.h"
#include "tools/contentgen/NewsletterArt.h"
#include "tools/contentgen/OfferContent.h"
#include "tools/contentgen/Painter.h"
#include "tools/contentgen/PromotionContent.h"
#include "tools/contentgen/PuzzleArt.h"
#include "tools/contentgen/QuestArt.h"
#include "tools/contentgen/ReturnGiftContent.h"
#include "tools/contentgen/SafeContent.h"
#include "tools/contentgen/SectorProgressionArt.h"
#include "tools/contentgen/ShopContent.h"
#include "tools/contentgen/SoundSynth.h"
#include "tools/contentgen/StatueArt.h"
#include "tools/contentgen/StoryArt.h"
#include "tools/contentgen/StoryContent.h"
#include "tools/contentgen/TutorialArt.h"
#include "tools/contentgen/VideoEncoder.h"
#include "tools/contentgen/WheelContent.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <numeric>
#include <random>

namespace contentgen {
namespace {

using Json = nlohmann::ordered_json;

// The map's records as the game reads them, built in and in the content bundle.
std::string PublishedMap(const Json& map) {
    // PublishRounds changes the records it is given, so it works on a copy. The sources' own map
    // stays as it was for the art and the validators, which read it after the content bundle has
    // been built.
    Json published = map;
    EventContent::PublishRounds(published);
    return published.dump(1);
}

namespace fs = std::filesystem;

// The UTF-8 byte order mark. WithBom puts these three bytes before JSON files of the server tree;
// the built-in JSON that RunSteps writes itself goes out without them.
constexpr std::string_view kBom = "\xEF\xBB\xBF";
// Hidden-object pictures are 2220 x 1440 world units, map pictures 2048 x 2048;
// one world unit is one pixel of the full-size art.
constexpr double kSceneWidth = 2220;
constexpr double kSceneHeight = 1440;
constexpr double kMapSize = 2048;

// A bundle being assembled: named assets in insertion order.
struct BundleData {
    // Also the bundle's file name on the server and its key in the version list, so two bundles
    // must not share a name.
    std::string name;
    std::vector<std::pair<std::string, engine::Bytes>> assets;

    void Add(std::string asset, std::string_view text) {
        assets.emplace_back(std::move(asset), engine::Bytes(text.begin(), text.end()));
    }
    void Add(std::string asset, engine::Bytes bytes) {
        assets.emplace_back(std::move(asset), std::move(bytes));
    }
    // Stable across runs for the same content, so the game's cache keeps what did not change.
    int32_t Version() const {
        // Names and bytes both go into the checksum, in insertion order, so renaming or reordering
        // assets gives a new version just as a changed picture does. The last step maps the
        // checksum to 1 through 2147483646, which fits a signed 32-bit value and is never 0 or
        // negative: a checksum of 0 becomes 1, and 4294967295 leaves a remainder of 3 and becomes
        // 4.
        uint32_t crc = 0;
        for (const auto& [n, b] : assets) {
            crc = engine::Crc32::Update(crc, engine::AsBytes(n));
            crc = engine::Crc32::Update(crc, b);
        }
        return static_cast<int32_t>(crc % 2147483646u) + 1;
    }
};

// Without `pages` the bundle gets no page pictures: a check only needs the
// names, and encoding the pages is most of what a check would cost.
void AddAtlas(BundleData& bundle, const AtlasBuilder& atlas, std::vector<std::string>& problems,
              GeneratedArt& art, bool pages) {
    std::string error;
    // If packing fails, the bundle gets neither frame table nor pages and the atlas is not
    // recorded in art, only the error is kept. On success the sprite names are recorded whether or
    // not pages were drawn, which is what lets a check validate the same names as a full run.
    auto packed = atlas.Pack(&error, pages);
    if (!packed) {
        problems.push_back(error);
        return;
    }
    bundle.Add(atlas.Name() + ".atlas.json", packed->frameTable);
    // The loop counts the encoded pages, not the page names, so it adds nothing when the pages
    // were left out.
    for (size_t i = 0; i < packed->pagePngs.size(); ++i) {
        bundle.Add(packed->pageNames[i], std::move(packed->pagePngs[i]));
    }
    art.atlasSprites[atlas.Name()] = atlas.Names();
}

std::string Str(const Json& j, const char* key, const char* fallback = "") {
    // The fallback stands in for a missing key and for a value that is not a string. An empty
    // string in the data is returned as it is, so callers that need a real name must test for
    // empty themselves.
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// One picture entry of a layout file. Positions are rounded to whole world units, so 612.4 is
// written as 612. HoBundle uses type 1 for the picture in the scene, 2 for the item panel's and 0
// for the one shown while an item is taken.
Json Image(int type, const std::string& name, double x, double y) {
    Json j;
    j["type"] = type;
    j["name"] = name;
    j["x"] = std::round(x);
    j["y"] = std::round(y);
    return j;
}
// One layer entry of a layout file, in the same form for maps, locations and puzzles. Type 0 is
// used here for backdrops, scenery and buildings, 1 for items and the puzzle, and 2 for the
// ambient effects.
Json Layer(int type, const std::string& name, Json images) {
    Json j;
    j["type"] = type;
    j["name"] = name;
    j["images"] = std::move(images);
    return j;
}

Canvas DrawnItem(const Json& recipe, int size) {
    Canvas c(size, size);
    Painter::DrawItem(c, Str(recipe, "shape", "box"), Rgb::Hex(Str(recipe, "color", "#a08060")));
    return c;
}

Canvas Backdrop(const std::string& theme, const std::string& tint, bool dark,
                std::string_view label) {
    // Half resolution: the frame's pixelsPerUnit of 0.5 stretches it over the picture.
    Canvas c(static_cast<int>(kSceneWidth / 2), static_cast<int>(kSceneHeight / 2));
    // The canvas is 1110 x 720 pixels. Callers must add it with 0.5 pixels per unit, as 1110 / 0.5
    // gives back the 2220 units of the scene; with the atlas's usual 1.0 it would cover a quarter
    // of the picture.
    Painter::DrawBackdrop(c, theme, Rgb::Hex(tint), dark);
    if (!label.empty()) {
        Painter::DrawLabel(c.Cr(), label, c.Width() / 2.0, c.Height() * 0.08, 30, {1, 0.97, 0.9});
    }
    return c;
}

// The main shop's gold price button (blue in promotion is the location list's).
void AddMainShopSprites(AtlasBuilder& ui) {
    Canvas gold(192, 80);
    // The corner radius of 26 lies inside the 32 pixel borders passed to Add, so the round corners
    // stay out of the part that stretches. The same holds for the other stretchable panels: a
    // larger radius needs a larger border.
    Painter::DrawPanel(gold, Rgb::Hex("#e0a82a"), 26);
    ui.Add("gold_button", std::move(gold), {0.5, 0.5}, {32, 32, 32, 32});
}

// The main shop's video and wheel rows: each picture carries a red play
// badge; the wheel rows show a prize wheel with a coin or a hammer hub.
void AddVideoPackSprites(AtlasBuilder& shop) {
    struct PackDef {
        const char* name;
        const char* glyph;
        const char* color;
        bool wheel;
    };
    for (const auto& p : {PackDef{"main_currency_shop_ad", "coin", "#e0b040", false},
                          PackDef{"special_currency_shop_ad", "gem", "#4ab0e0", false},
                          PackDef{"books_ad", "book", "#9a5ad0", false},
                          PackDef{"special_currency_wof_ad", "gem", "#4ab0e0", true},
                          PackDef{"tools_ad", "hammer", "#a07040", true}}) {
        Canvas c(160, 160);
        cairo_t* cr = c.Cr();
        if (p.wheel) {
            const char* tints[] = {"#e85a4a", "#f0c040", "#4ea83a", "#3f86d8"};
            // Eight slices of 45 degrees take the four tints in turn, so slices i and i + 4, which
            // face each other, have the same colour. Each starts with a move to the centre,
            // because Cairo joins the current point to the start of an arc with a line and so
            // closes the wedge.
            for (int i = 0; i < 8; ++i) {
                const Rgb t = Rgb::Hex(tints[i % 4]);
                cairo_move_to(cr, 76, 76);
                cairo_arc(cr, 76, 76, 68, i * M_PI / 4.0, (i + 1) * M_PI / 4.0);
                cairo_close_path(cr);
                cairo_set_source_rgb(cr, t.r, t.g, t.b);
                cairo_fill(cr);
            }
            cairo_arc(cr, 76, 76, 68, 0, 2 * M_PI);
            cairo_set_source_rgb(cr, 0.45, 0.3, 0.15);
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
            // The hub icon is 64 wide and painted at 44, which puts its middle at 44 + 32 = 76,
            // the centre of the wheel. The pale disc under it must be filled first, or the icon
            // would sit straight on the coloured slices.
            Canvas hub(64, 64);
            Painter::DrawIcon(hub, p.glyph, Rgb::Hex(p.color));
            cairo_arc(cr, 76, 76, 30, 0, 2 * M_PI);
            cairo_set_source_rgb(cr, 1, 0.97, 0.9);
            cairo_fill(cr);
            cairo_set_source_surface(cr, hub.Surface(), 44, 44);
            cairo_paint(cr);
        } else {
            Canvas icon(136, 136);
            Painter::DrawIcon(icon, p.glyph, Rgb::Hex(p.color));
            cairo_set_source_surface(cr, icon.Surface(), 4, 4);
            cairo_paint(cr);
        }
        // The badge comes last so that it lies over the icon or wheel. Its edge reaches 126 + 28
        // plus half the 4 pixel line, 156, and so stays inside the 160 pixel canvas. The play
        // triangle is filled with the white still set for the rim.
        cairo_arc(cr, 126, 126, 28, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.85, 0.2, 0.18);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        cairo_move_to(cr, 117, 112);
        cairo_line_to(cr, 141, 126);
        cairo_line_to(cr, 117, 140);
        cairo_close_path(cr);
        cairo_fill(cr);
        shop.Add(p.name, std::move(c));
    }
}

// The location list's art: the play buttons (green, blue while energy is
// cheaper), the reward slots and the padlock of a locked row.
void AddLocationListSprites(AtlasBuilder& ui) {
    struct PanelDef {
        const char* name;
        const char* color;
        int w, h;
        double radius;
    };
    for (const auto& p : {PanelDef{"green_button", "#4ea83a", 192, 80, 26},
                          PanelDef{"blue_button", "#3f86d8", 192, 80, 26},
                          PanelDef{"basic_item_slot", "#cbb894", 128, 128, 20},
                          PanelDef{"special_item_slot", "#f0c860", 128, 128, 20}}) {
        Canvas c(p.w, p.h);
        Painter::DrawPanel(c, Rgb::Hex(p.color), p.radius);
        ui.Add(p.name, std::move(c), {0.5, 0.5}, {32, 32, 32, 32});
    }
    Canvas lock(96, 96);
    cairo_t* cr = lock.Cr();
    cairo_set_line_width(cr, 10);
    // Angles run clockwise because y points down, so going from pi to 2 pi draws the upper half of
    // the circle, the shackle. Its legs end at y 50, two pixels below the top of the body at 48,
    // and the body is painted over them so that no gap shows.
    cairo_arc(cr, 48, 40, 18, M_PI, 2 * M_PI);
    cairo_move_to(cr, 30, 40);
    cairo_line_to(cr, 30, 50);
    cairo_move_to(cr, 66, 40);
    cairo_line_to(cr, 66, 50);
    cairo_set_source_rgb(cr, 0.55, 0.55, 0.6);
    cairo_stroke(cr);
    cairo_rectangle(cr, 18, 48, 60, 40);
    cairo_set_source_rgb(cr, 0.85, 0.68, 0.25);
    cairo_fill(cr);
    // The round and the slot of the keyhole form one path and are filled together. The rectangle
    // begins its own subpath, so no stray line joins the two.
    cairo_arc(cr, 48, 64, 6, 0, 2 * M_PI);
    cairo_rectangle(cr, 45, 64, 6, 14);
    cairo_set_source_rgb(cr, 0.3, 0.2, 0.1);
    cairo_fill(cr);
    ui.Add("icon_lock", std::move(lock));
}

// The top bar's buttons and badges: settings gear, close cross, the shop's
// plus, the infinity mark of endless energy and the tooltip bubble.
void AddTopBarSprites(AtlasBuilder& ui) {
    const Rgb gold = Rgb::Hex("#f0c040");
    {
        Canvas c(96, 96);
        cairo_t* cr = c.Cr();
        const double cx = 48, cy = 48;
        // Cairo transforms points as they are added, and restoring the state keeps the path. The
        // eight turned teeth therefore stay where they are and are filled in one go with the disc.
        // A tooth spans radius 24 to 44 and the disc 32, so it stands out by 12 and has no seam at
        // its foot.
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4.0;
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, a);
            cairo_rectangle(cr, -9, -44, 18, 20);
            cairo_restore(cr);
        }
        cairo_arc(cr, cx, cy, 32, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, gold.r, gold.g, gold.b);
        cairo_fill(cr);
        // The hole is painted, not cut out: its brown is that of the top_bar panel, #5a4030, where
        // 0x5a / 255 is 0.35. If the bar's colour changes, this one has to follow for the gear to
        // look pierced.
        cairo_arc(cr, cx, cy, 13, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.35, 0.25, 0.19);
        cairo_fill(cr);
        ui.Add("icon_settings", std::move(c));
    }
    {
        Canvas c(96, 96);
        cairo_t* cr = c.Cr();
        cairo_arc(cr, 48, 48, 44, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.82, 0.31, 0.25);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.5, 0.16, 0.12);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 12);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_move_to(cr, 31, 31);
        cairo_line_to(cr, 65, 65);
        cairo_move_to(cr, 65, 31);
        cairo_line_to(cr, 31, 65);
        cairo_stroke(cr);
        ui.Add("icon_close", std::move(c));
    }
    for (const char* name : {"top_panel_plus", "top_panel_infinity"}) {
        Canvas c(64, 64);
        cairo_t* cr = c.Cr();
        cairo_arc(cr, 32, 32, 29, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.36, 0.69, 0.25);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.2, 0.42, 0.14);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 8);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The name is wrapped in a string_view because comparing two char pointers would compare
        // addresses, not text. Both sprites share the green disc and differ in the white mark
        // alone.
        if (std::string_view(name) == "top_panel_plus") {
            cairo_move_to(cr, 32, 17);
            cairo_line_to(cr, 32, 47);
            cairo_move_to(cr, 17, 32);
            cairo_line_to(cr, 47, 32);
        } else {
            cairo_set_line_width(cr, 6);
            // Two loops, right and left, both start and end at the middle, 32, 32, so one stroke
            // gives the lying eight. It uses a line of 6 instead of 8 to keep the loops open at
            // this size.
            cairo_move_to(cr, 32, 32);
            cairo_curve_to(cr, 40, 20, 52, 22, 52, 32);
            cairo_curve_to(cr, 52, 42, 40, 44, 32, 32);
            cairo_curve_to(cr, 24, 20, 12, 22, 12, 32);
            cairo_curve_to(cr, 12, 42, 24, 44, 32, 32);
        }
        cairo_stroke(cr);
        ui.Add(name, std::move(c));
    }
    // Flat, so its stretched middle shows no seams.
    Canvas bubble(96, 96);
    cairo_t* cr = bubble.Cr();
    const double r = 24, x0 = 3, y0 = 3, x1 = 93, y1 = 93;
    // The four corner arcs run clockwise from the top right, and Cairo adds the straight edges
    // between them by itself. The outline starts 3 pixels in, so half of the 4 pixel line still
    // fits, and a corner ends at 3 + 24 = 27, inside the border of 32.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1 - r, y0 + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x1 - r, y1 - r, r, 0, M_PI / 2);
    cairo_arc(cr, x0 + r, y1 - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x0 + r, y0 + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1.0, 0.96, 0.85);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.55, 0.32, 0.18);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    ui.Add("tooltip_bubble", std::move(bubble), {0.5, 0.5}, {32, 32, 32, 32});
}

// Hidden-object pictures: items stay inside HoVisibleArea.
constexpr int kHoItemSize = 120;
constexpr double kHoAreaLeft = HoVisibleArea::left;
constexpr double kHoAreaRight = HoVisibleArea::right;
constexpr double kHoAreaBottom = HoVisibleArea::bottom;
constexpr double kHoAreaTop = HoVisibleArea::top;

// Spots for the items of one layout version: a jittered 7 x 4 grid over the
// visible area, its cells shuffled per version.
std::vector<std::pair<double, double>> HoItemSpots(const std::string& id, int version,
                                                   size_t count) {
    constexpr int kCols = 7, kRows = 4;
    // The generator is seeded from the id and the version alone, so a rerun puts the items in the
    // same places while each version has its own seed. The hash, shuffle and distribution belong
    // to the standard library, so a build with another library may give other places.
    std::vector<int> cells(kCols * kRows);
    std::iota(cells.begin(), cells.end(), 0);
    std::mt19937 rng(static_cast<unsigned>(std::hash<std::string>{}(id)) +
                     static_cast<unsigned>(version) * 7919u);
    std::shuffle(cells.begin(), cells.end(), rng);
    std::uniform_real_distribution<double> jitter(-0.2, 0.2);
    const double cw = (kHoAreaRight - kHoAreaLeft) / kCols;
    const double ch = (kHoAreaTop - kHoAreaBottom) / kRows;
    std::vector<std::pair<double, double>> spots;
    // The jitter keeps an item between 0.3 and 0.7 of its cell across and 0.35 and 0.65 down, so
    // items in different cells do not share a spot. Cell 16, for example, is column 16 % 7 = 2 and
    // row 16 / 7 = 2. Beyond 28 items the cells are used again from the first, with fresh jitter,
    // and pictures may then overlap.
    for (size_t k = 0; k < count; ++k) {
        const int c = cells[k % cells.size()];
        // The draw for x comes before the draw for y from the same generator. Swapping these
        // lines, or drawing one more number, moves the items of every layout.
        const double x = kHoAreaLeft + cw * ((c % kCols) + 0.5 + jitter(rng));
        // Rows are counted down from the top edge, since y grows upwards in the scene.
        const double y = kHoAreaTop - ch * ((c / kCols) + 0.5 + jitter(rng) * 0.75);
        spots.emplace_back(std::round(x), std::round(y));
    }
    return spots;
}

// A scenery piece of a picture: its layer and sprite share the name.
struct HoScenery {
    std::string name;
    std::string kind;
    double x;
    double y;
};

std::vector<HoScenery> HoSceneryOf(const std::string& id, const std::string& theme) {
    // The theme decides between the indoor and the outdoor set, and with it the sprite names: a
    // greenhouse has a banner and a path where a house has a frame and a rug. The names start with
    // the location's id, and HoBundle uses them for the sprite and for its layer.
    const bool outdoor =
        theme == "fair" || theme == "greenhouse" || theme == "port" || theme == "tower";
    // Off both axes, so a split picture mirrors them like the rest.
    return {{id + "_" + (outdoor ? "banner" : "frame"), outdoor ? "banner" : "frame", -620, 420},
            {id + "_rug", outdoor ? "path" : "rug", 180, -560},
            {id + "_plant", "plant", 930, -360}};
}

Canvas PaintHoScenery(const std::string& kind, const Rgb& tint) {
    if (kind == "frame" || kind == "banner") {
        Canvas c(300, 220);
        cairo_t* cr = c.Cr();
        const Rgb wood = Rgb::Hex("#7a4e2a");
        if (kind == "frame") {
            cairo_rectangle(cr, 10, 10, 280, 200);
            cairo_set_source_rgb(cr, wood.r, wood.g, wood.b);
            cairo_fill(cr);
            cairo_rectangle(cr, 32, 32, 236, 156);
            cairo_pattern_t* sky = cairo_pattern_create_linear(0, 32, 0, 188);
            cairo_pattern_add_color_stop_rgb(sky, 0, 0.55, 0.75, 0.95);
            cairo_pattern_add_color_stop_rgb(sky, 1, 0.95, 0.9, 0.75);
            cairo_set_source(cr, sky);
            cairo_fill(cr);
            cairo_pattern_destroy(sky);
            cairo_move_to(cr, 32, 188);
            cairo_curve_to(cr, 90, 110, 150, 170, 268, 120);
            cairo_line_to(cr, 268, 188);
            cairo_close_path(cr);
            const Rgb hill = tint.Darker(0.35);
            cairo_set_source_rgb(cr, hill.r, hill.g, hill.b);
            cairo_fill(cr);
        } else {
            cairo_move_to(cr, 10, 20);
            // The cord's six points are 48 apart and alternate between y 40 and 48, which makes it
            // sag. The flags below use the same step; the last one ends at 56 + 5 * 48 = 296,
            // inside the canvas of 300.
            for (int i = 0; i < 6; ++i) {
                cairo_line_to(cr, 30 + i * 48, 40 + (i % 2) * 8);
            }
            cairo_set_source_rgb(cr, wood.r, wood.g, wood.b);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            for (int i = 0; i < 6; ++i) {
                const Rgb flag = i % 2 ? Rgb::Hex("#e05a4a") : Rgb::Hex("#f0c040");
                cairo_move_to(cr, 16 + i * 48, 30 + (i % 2) * 4);
                cairo_line_to(cr, 56 + i * 48, 34 + (i % 2) * 4);
                cairo_line_to(cr, 36 + i * 48, 110);
                cairo_close_path(cr);
                cairo_set_source_rgb(cr, flag.r, flag.g, flag.b);
                cairo_fill(cr);
            }
        }
        return c;
    }
    if (kind == "plant") {
        Canvas c(200, 280);
        cairo_t* cr = c.Cr();
        const Rgb leaf = Rgb::Hex("#4f8a3c");
        for (int i = 0; i < 7; ++i) {
            const double a = -2.6 + i * 0.35;
            cairo_save(cr);
            cairo_translate(cr, 100, 170);
            cairo_rotate(cr, a + M_PI / 2);
            // The scale flattens a circle of radius 60 to a leaf of 120 by 42. As its centre is 60
            // along the turned axis, one end of each leaf stays on the point 100, 170 where the
            // leaves meet.
            cairo_scale(cr, 1.0, 0.35);
            cairo_arc(cr, 60, 0, 60, 0, 2 * M_PI);
            cairo_restore(cr);
            const Rgb l = leaf.Lighter(0.08 * (i % 3));
            cairo_set_source_rgb(cr, l.r, l.g, l.b);
            cairo_fill(cr);
        }
        // The pot is drawn after the leaves so that its rim covers the place where they meet.
        cairo_move_to(cr, 55, 180);
        cairo_line_to(cr, 145, 180);
        cairo_line_to(cr, 130, 270);
        cairo_line_to(cr, 70, 270);
        cairo_close_path(cr);
        const Rgb pot = Rgb::Hex("#b8643a");
        cairo_set_source_rgb(cr, pot.r, pot.g, pot.b);
        cairo_fill(cr);
        return c;
    }
    // A rug indoors, a flagstone path outdoors.
    Canvas c(560, 170);
    cairo_t* cr = c.Cr();
    cairo_save(cr);
    cairo_translate(cr, 280, 85);
    cairo_scale(cr, 270, 78);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    // This part is reached by any kind that is not a frame, banner or plant. Only a rug takes its
    // colour from the location's tint, darkened and mixed with red; a path is the same grey
    // everywhere.
    const Rgb base =
        kind == "path" ? Rgb::Hex("#a89c88") : tint.Darker(0.45).Mix({0.6, 0.15, 0.15}, 0.4);
    cairo_set_source_rgb(cr, base.r, base.g, base.b);
    cairo_fill(cr);
    for (int ring = 1; ring <= 2; ++ring) {
        // The state is restored before the stroke because the line width would otherwise be scaled
        // too, and unevenly, as 210 across and 56 down for the first ring. Restored, the line is 8
        // pixels wide all round. The second ring measures 150 by 34.
        cairo_save(cr);
        cairo_translate(cr, 280, 85);
        cairo_scale(cr, 270 - ring * 60, 78 - ring * 22);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        const Rgb band = base.Lighter(0.18 * ring);
        cairo_set_source_rgb(cr, band.r, band.g, band.b);
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
    }
    return c;
}

// An item while it is being taken: the item on a warm glow.
Canvas PaintCaught(const Json& recipe) {
    Canvas c(kHoItemSize + 24, kHoItemSize + 24);
    cairo_t* cr = c.Cr();
    // The canvas is 144 wide, 12 more than the item on each side, so the item is centred in it.
    // The layout puts this picture on the item's own spot, and thanks to the equal margins the
    // item does not jump when the two are swapped.
    const double m = (kHoItemSize + 24) / 2.0;
    cairo_pattern_t* glow = cairo_pattern_create_radial(m, m, 4, m, m, m);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.6, 0.9);
    // The last stop has to be fully clear. A gradient goes on with its last colour beyond its
    // radius, so any rest of opacity here would fill the corners of the square and show its edges.
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.85, 0.3, 0.0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    Canvas item = DrawnItem(recipe, kHoItemSize);
    cairo_set_source_surface(cr, item.Surface(), 12, 12);
    cairo_paint(cr);
    return c;
}

// The hidden-object scene's interface art: the item panel's wooden bar and
// the soft dot of its sparks and ambient effects.
void AddHiddenObjectUiSprites(AtlasBuilder& ui) {
    {
        Canvas c(192, 96);
        cairo_t* cr = c.Cr();
        cairo_pattern_t* wood = cairo_pattern_create_linear(0, 0, 0, 96);
        cairo_pattern_add_color_stop_rgb(wood, 0, 0.52, 0.34, 0.20);
        cairo_pattern_add_color_stop_rgb(wood, 0.5, 0.42, 0.27, 0.16);
        cairo_pattern_add_color_stop_rgb(wood, 1, 0.30, 0.19, 0.11);
        cairo_rectangle(cr, 0, 6, 192, 90);
        cairo_set_source(cr, wood);
        cairo_fill(cr);
        cairo_pattern_destroy(wood);
        // The golden edge overlaps the wood, which begins at y 6, by two pixels, so no clear line
        // can show between them.
        cairo_rectangle(cr, 0, 0, 192, 8);
        cairo_set_source_rgb(cr, 0.78, 0.58, 0.30);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 0.2, 0.12, 0.06, 0.35);
        cairo_set_line_width(cr, 2);
        for (int i = 0; i < 4; ++i) {
            cairo_move_to(cr, 0, 28 + i * 18);
            cairo_curve_to(cr, 60, 24 + i * 18, 130, 34 + i * 18, 192, 28 + i * 18);
            cairo_stroke(cr);
        }
        ui.Add("ho_panel", std::move(c), {0.5, 0.5}, {24, 24, 24, 24});
    }
    Canvas dot(48, 48);
    cairo_t* cr = dot.Cr();
    // White throughout, with only the opacity falling off: 1 in the middle, 0.7 at 35 percent of
    // the radius, 0 at the rim. The corners outside the circle stay clear because the gradient
    // ends at 0.
    cairo_pattern_t* glow = cairo_pattern_create_radial(24, 24, 0, 24, 24, 24);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(glow, 0.35, 1, 1, 1, 0.7);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    ui.Add("ho_particle", std::move(dot));
}

// A five-pointed star path centred in a square canvas of `size`.
void StarPath(cairo_t* cr, double size, double inset) {
    // Adds the path only; the caller fills or strokes it. Ten points, 36 degrees apart from
    // straight up, alternate between the outer radius and 0.45 of it. For size 192 and inset 10
    // these are 86 and 38.7, around a centre moved down by 3 percent to 101.76, since a star's
    // points reach less far below its centre than above.
    const double cx = size / 2.0, cy = size / 2.0 + size * 0.03;
    const double outer = size / 2.0 - inset, inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = -M_PI / 2.0 + i * M_PI / 5.0;
        if (i == 0) {
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        } else {
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
    }
    cairo_close_path(cr);
}

// The summary's art: the plates behind a reward and a collection item, and
// the grey button of something not on offer now.
void AddSummarySprites(AtlasBuilder& ui) {
    struct PanelDef {
        const char* name;
        const char* color;
    };
    // These plates are added without borders, unlike the grey button below, because their round
    // shine would be distorted by stretching.
    for (const auto& p : {PanelDef{"summary_reward_slot_bg", "#e8d6ae"},
                          PanelDef{"summary_collection_slot_bg", "#b9d4f0"}}) {
        Canvas c(160, 160);
        Painter::DrawPanel(c, Rgb::Hex(p.color), 26);
        cairo_t* cr = c.Cr();
        cairo_pattern_t* shine = cairo_pattern_create_radial(80, 70, 4, 80, 80, 76);
        cairo_pattern_add_color_stop_rgba(shine, 0, 1, 1, 1, 0.55);
        cairo_pattern_add_color_stop_rgba(shine, 1, 1, 1, 1, 0);
        cairo_arc(cr, 80, 80, 70, 0, 2 * M_PI);
        cairo_set_source(cr, shine);
        cairo_fill(cr);
        cairo_pattern_destroy(shine);
        ui.Add(p.name, std::move(c));
    }
    Canvas grey(192, 80);
    Painter::DrawPanel(grey, Rgb::Hex("#9a9a9a"), 24);
    ui.Add("grey_button", std::move(grey), {0.5, 0.5}, {32, 32, 32, 32});
}

// The summary's big star outlines: empty, and ringed in gold where the star
// brings a special object.
void AddSummaryStarSprites(AtlasBuilder& other) {
    for (const bool special : {false, true}) {
        Canvas c(192, 192);
        cairo_t* cr = c.Cr();
        if (special) {
            cairo_arc(cr, 96, 96, 92, 0, 2 * M_PI);
            cairo_pattern_t* halo = cairo_pattern_create_radial(96, 96, 40, 96, 96, 92);
            cairo_pattern_add_color_stop_rgba(halo, 0, 1.0, 0.85, 0.35, 0.75);
            cairo_pattern_add_color_stop_rgba(halo, 1, 1.0, 0.85, 0.35, 0.0);
            cairo_set_source(cr, halo);
            cairo_fill(cr);
            cairo_pattern_destroy(halo);
        }
        // The halo, when there is one, is already painted, so the star covers its middle. The star
        // is filled at 35 percent opacity, which lets what lies behind show through, and the inset
        // of 10 leaves room for half of the 8 pixel outline at the tip.
        StarPath(cr, 192, 10);
        cairo_set_source_rgba(cr, 0.30, 0.22, 0.16, 0.35);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 8);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        if (special) {
            cairo_set_source_rgb(cr, 0.95, 0.70, 0.15);
        } else {
            cairo_set_source_rgb(cr, 0.55, 0.40, 0.26);
        }
        cairo_stroke(cr);
        if (special) {
            // The object's sparkle in the middle.
            cairo_arc(cr, 96, 104, 16, 0, 2 * M_PI);
            cairo_set_source_rgb(cr, 1.0, 0.95, 0.7);
            cairo_fill(cr);
        }
        other.Add(special ? "big_star_special_object" : "big_star_empty", std::move(c));
    }
}

// Builds bundles and built-in atlases in memory and writes no file. BuildAll fills art, bundles
// and freeJigsawLayouts, and the caller reads them afterwards. Errors in the data are added to the
// problem list and the faulty piece is left out, so one run can name several.
class Generator {
public:
    // Both arguments are kept as references, so the sources and the problem list must outlive the
    // generator. The caller may assign new contents to the list, as RunSteps does, because the
    // list itself stays the same object.
    Generator(const ContentSources& src, std::vector<std::string>& problems)
        : src_(src), problems_(problems) {}

    // What was drawn, by name: atlas sprites, sprite sizes, layouts, bundles and sounds. The
    // validators compare the records with it, so a new sprite or bundle that records refer to has
    // to be entered here.
    GeneratedArt art;
    std::vector<BundleData> bundles;
    // The free jigsaws' layouts, which the game ships among its own assets.
    std::vector<std::pair<std::string, std::string>> freeJigsawLayouts;
    // Off for a check that writes nothing: the bundles get no page pictures.
    bool drawPages = true;

    // Call this once, after drawPages has been set. The order of the steps is the order of the
    // bundles and so of the version list. Sounds are not drawn here; their names are noted so that
    // the validators can look them up.
    void BuildAll() {
        MapBundles();
        LocationBundles();
        FlyingObjects();
        LibraryBundles();
        ContentBundle();
        for (const auto& s : List(*src_.sounds, "sounds")) {
            art.sounds.insert(Str(s, "name"));
        }
    }

    // Built-in sprite lists, one atlas per loader type.
    std::vector<AtlasBuilder> BuiltInAtlases() {
        std::vector<AtlasBuilder> out;
        AtlasBuilder resource("RESOURCE");
        const Json& icons = (*src_.resources)["art"];
        for (const auto& r : List(*src_.resources, "resources")) {
            std::string image = Str(r, "image");
            const Json& recipe = icons.contains(image) ? icons[image] : Json::object();
            // Each resource is drawn twice, under its image name and under its id, so either finds
            // it. Without a recipe it appears as a grey question mark instead of stopping the
            // build.
            for (const std::string& name : {image, Str(r, "id")}) {
                Canvas c(96, 96);
                Painter::DrawIcon(c, Str(recipe, "glyph", "?"),
                                  Rgb::Hex(Str(recipe, "color", "#909090")));
                resource.Add(name, std::move(c));
            }
        }
        Canvas ad(96, 96);
        Painter::DrawIcon(ad, "play", Rgb::Hex("#e05050"));
        resource.Add("video_ad", std::move(ad));
        StatueArt::AddCrystalSprite(resource);
        out.push_back(std::move(resource));
        out.push_back(StatueArt::Atlas(src_));

        AtlasBuilder specials("SPECIAL_OBJECTS");
        for (const auto& [id, recipe] : Obj((*src_.art), "specialObjects").items()) {
            Canvas c(128, 128);
            if (Str(recipe, "shape") == "crest") {
                Painter::DrawIcon(c, "crest", Rgb::Hex(Str(recipe, "color")));
            } else {
                Painter::DrawItem(c, Str(recipe, "shape"), Rgb::Hex(Str(recipe, "color")));
            }
            specials.Add(id, std::move(c));
        }
        out.push_back(std::move(specials));

        AtlasBuilder collection("COLLECTION");
        for (const auto& [id, recipe] : Obj((*src_.art), "collectionItems").items()) {
            collection.Add(id, DrawnItem(recipe, 128));
        }
        // The collection items are already in the atlas at this point. AddRewardSprites skips
        // names it finds there, so an item's own picture wins over a resource icon with the same
        // id.
        CollectionContent::AddRewardSprites(collection, *src_.map, src_.resources.get());
        QuestArt::AddRewardPictures(collection, *src_.map);
        out.push_back(std::move(collection));

        AtlasBuilder dialog("DIALOG");
        // A set, so a background shared by several locations is drawn once. It is also sorted, and
        // the two looks alternate in that order: bg_dialog_1 is an attic, bg_dialog_2 a house. A
        // new name that sorts between others changes the look of those after it.
        std::set<std::string> backgrounds = {"bg_dialog_1", "bg_dialog_2"};
        for (const auto& sector : List(*src_.map, "sectors")) {
            for (const auto& loc : List(sector, "locations")) {
                if (loc.value("isHO", false)) {
                    backgrounds.insert(Str(loc["hoLocation"], "dialogBackgroundId"));
                }
            }
        }
        // Locations without a dialog background put an empty name into the set, which must not
        // become a sprite.
        backgrounds.erase("");
        int n = 0;
        for (const auto& b : backgrounds) {
            Canvas c(510, 331);
            Painter::DrawBackdrop(c, n % 2 ? "house" : "attic",
                                  Rgb::Hex(n % 2 ? "#a0b0d0" : "#d0b090"), false);
            dialog.Add(b, std::move(c));
            ++n;
        }
        DialogPortraits(dialog);
        out.push_back(std::move(dialog));

        AtlasBuilder ui("UI_ELEMENTS");
        LibraryContent::AddUiSprites(ui);
        // The library's person circles.
        for (const char* person : {"lucy", "henry"}) {
            Canvas c(256, 256);
            PaintPerson(c, person, "_smile");
            ui.Add(std::string("library_person_") + person, std::move(c));
        }
        struct PanelDef {
            const char* name;
            const char* color;
            int w, h;
            double radius;
            std::array<int, 4> border;
        };
        // The last four numbers are the borders that keep their size when the panel is stretched,
        // and no radius here is larger than its border. On top_bar the borders above and below, 36
        // each, use up the full height of 72, so that bar leaves only its width to stretch.
        for (const auto& p :
             {PanelDef{"window_frame", "#f0e2c0", 192, 192, 28, {48, 48, 48, 48}},
              PanelDef{"button_green", "#5cb040", 192, 80, 24, {32, 32, 32, 32}},
              PanelDef{"button_blue", "#4a8ad0", 192, 80, 24, {32, 32, 32, 32}},
              PanelDef{"button_red", "#d05040", 192, 80, 24, {32, 32, 32, 32}},
              PanelDef{"slot", "#d8c8a8", 128, 128, 18, {24, 24, 24, 24}},
              PanelDef{"top_bar", "#5a4030", 256, 72, 30, {36, 36, 36, 36}},
              PanelDef{"progress_bar", "#3a3a48", 128, 32, 14, {14, 14, 14, 14}},
              PanelDef{"progress_fill", "#f0c040", 128, 32, 14, {14, 14, 14, 14}}}) {
            Canvas c(p.w, p.h);
            Painter::DrawPanel(c, Rgb::Hex(p.color), p.radius);
            ui.Add(p.name, std::move(c), {0.5, 0.5}, p.border);
        }
        for (const char* glyph : {"star", "coin", "gem", "bolt", "play", "crest"}) {
            Canvas c(96, 96);
            Painter::DrawIcon(c, glyph, Rgb::Hex("#f0c040"));
            ui.Add(std::string("icon_") + glyph, std::move(c));
        }
        AddTopBarSprites(ui);
        AddLocationListSprites(ui);
        AddHiddenObjectUiSprites(ui);
        AddSummarySprites(ui);
        SectorProgressionArt::AddTooltipSprites(ui);
        OfferContent::AddIconSprites(ui);
        SafeContent::AddPanelSprites(ui);
        PromotionContent::AddIconSprites(ui);
        EventContent::AddIconSprites(ui);
        ReturnGiftContent::AddUiSprites(ui);
        AddMainShopSprites(ui);
        TutorialArt::AddUiSprites(ui);
        NewsletterArt::AddUiSprites(ui);
        out.push_back(std::move(ui));
        AtlasBuilder other = SectorProgressionArt::OtherAtlas();
        AddSummaryStarSprites(other);
        // The special book of the shop's rows and of the offers' popup.
        OfferContent::AddBookSprites(other);
        BookContent::AddSprites(other);
        AddPortPictures(other);
        TutorialArt::AddOtherSprites(other);
        NewsContent::AddOtherSprites(other);
        MemoryCardArt::AddOtherSprites(other);
        out.push_back(std::move(other));
        out.push_back(NewsContent::VideoAtlas(src_));
        AtlasBuilder wheel = OfferContent::WheelOfFortuneAtlas();
        WheelContent::AddSprites(wheel, src_);
        out.push_back(std::move(wheel));
        out.push_back(PromotionContent::SpecialPromotionsAtlas());
        out.push_back(ChallengeContent::Atlas());
        out.push_back(QuestArt::QuestAtlas(src_.resources.get()));
        out.push_back(QuestArt::DailyQuestAtlas());
        out.push_back(EventContent::GameEventsAtlas(*src_.map));
        {
            // The calendar's art, and the hint pack the challenges' rewards show.
            AtlasBuilder daily = DailyContent::Atlas(src_);
            ChallengeContent::AddDailyRewardSprites(daily);
            out.push_back(std::move(daily));
        }

        out.push_back(LocationPictures());
        out.push_back(BuildingUpgradePictures());

        AtlasBuilder shop("SHOP");
        for (const auto& item : List(Obj(*src_.map, "shop"), "items")) {
            // A shop item without a category counts as 6, which ShopGlyph draws as the box.
            Canvas c(160, 160);
            Painter::DrawIcon(c, ShopGlyph(item.value("category", 6)), Rgb::Hex("#e0b040"));
            shop.Add(Str(item, "imageId"), std::move(c));
        }
        AddFlyingObjectShopSprites(shop);
        AddVideoPackSprites(shop);
        out.push_back(std::move(shop));
        return out;
    }

private:
    // The location list's pictures: "{id}_unlocked" of every hidden-object and
    // story location, one "minigra_unlocked" for every puzzle.
    AtlasBuilder LocationPictures() {
        AtlasBuilder atlas("CHANGING");
        const Json& hoArt = Obj(*src_.art, "locations");
        const Json& storyArt = Obj(*src_.art, "cutscenes");
        for (const auto& sector : List(*src_.map, "sectors")) {
            for (const auto& loc : List(sector, "locations")) {
                const std::string id = Str(loc, "id");
                // Points at the recipe in the sources instead of copying it, and stays null for
                // puzzles and for locations without art. Those are passed over silently here,
                // because LocationBundles has already reported a missing recipe as a problem.
                const Json* recipe = nullptr;
                if (loc.value("isHO", false) && hoArt.contains(id)) {
                    recipe = &hoArt[id];
                } else if (loc.value("isCutscene", false) && storyArt.contains(id)) {
                    recipe = &storyArt[id];
                }
                if (recipe == nullptr) {
                    continue;
                }
                Canvas c(320, 212);
                Painter::DrawBackdrop(c, Str(*recipe, "theme", "house"),
                                      Rgb::Hex(Str(*recipe, "tint", "#c0a080")), false);
                atlas.Add(id + "_unlocked", std::move(c));
            }
        }
        // Every puzzle row shows the same picture: a board of pieces.
        Canvas puzzle(320, 212);
        Painter::DrawBackdrop(puzzle, "fair", Rgb::Hex("#d8b070"), false);
        cairo_t* cr = puzzle.Cr();
        cairo_set_source_rgba(cr, 0.25, 0.15, 0.08, 0.8);
        cairo_set_line_width(cr, 4);
        // Three upright lines and two level ones cut the picture into 4 by 3 pieces. The lines
        // stop short of the right and bottom edges: 71 is a third of 212 rounded up, so the next
        // after 142 would be 213, outside the picture.
        for (int x = 80; x < 320; x += 80) {
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x, 212);
        }
        for (int y = 71; y < 212; y += 71) {
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, 320, y);
        }
        cairo_stroke(cr);
        atlas.Add("minigra_unlocked", std::move(puzzle));
        return atlas;
    }

    // The port popup's pictures "{sector}_port": the port's building at its
    // first level before a waterside or a garden.
    void AddPortPictures(AtlasBuilder& other) {
        const Json& places = Obj(Obj(*src_.art, "map"), "sectors");
        const std::pair<const char*, const char*> ports[] = {{"sector_3", "port"},
                                                             {"sector_16", "greenhouse"}};
        // The two ports are fixed here by sector id, together with the backdrop behind them. Style
        // and colour of the building come from the map art, with defaults where the sector has no
        // entry.
        for (const auto& [id, theme] : ports) {
            const Json& place = Obj(places, id);
            Canvas c(640, 360);
            Painter::DrawBackdrop(c, theme, Rgb::Hex("#8ab0d0"), false);
            Canvas building(360, 300);
            Painter::DrawBuilding(building, Str(place, "style", "port"),
                                  Rgb::Hex(Str(place, "color", "#b0c0d0")), 1);
            cairo_t* cr = c.Cr();
            // Centred across: (640 - 360) / 2 = 140. The building ends at y 350, ten pixels above
            // the lower edge.
            cairo_set_source_surface(cr, building.Surface(), 140, 50);
            cairo_paint(cr);
            other.Add(std::string(id) + "_port", std::move(c));
        }
    }

    // The building window's level strip: "{sector}_{level}" of every building
    // sector and level, the sector's building on a light ground.
    AtlasBuilder BuildingUpgradePictures() {
        AtlasBuilder atlas("BUILDING_UPGRADE");
        const Json& places = Obj(Obj(*src_.art, "map"), "sectors");
        for (const auto& sector : List(*src_.map, "sectors")) {
            if (!sector.value("isBuildingUpgrade", false)) {
                continue;
            }
            const std::string id = Str(sector, "id");
            const Json& place = Obj(places, id.c_str());
            for (const auto& upgrade : List(sector, "upgrades")) {
                // The level comes from the upgrade's own record, not from its place in the list,
                // and it goes into the sprite name: level 2 of sector_3 becomes sector_3_2. Two
                // upgrades with the same level would therefore claim one name.
                const int level = upgrade.value("level", 0);
                Canvas c(240, 200);
                Painter::DrawPanel(c, Rgb::Hex("#efe2c4"), 22);
                Canvas building(220, 180);
                Painter::DrawBuilding(building, Str(place, "style", "house"),
                                      Rgb::Hex(Str(place, "color", "#d0c0a0")), level);
                cairo_t* cr = c.Cr();
                cairo_set_source_surface(cr, building.Surface(), 10, 10);
                cairo_paint(cr);
                atlas.Add(id + "_" + std::to_string(level), std::move(c));
            }
        }
        return atlas;
    }

    // A missing key or a value of another type gives a shared empty list, so callers can loop
    // without checks. The result is a reference into j, which must therefore outlive its use; do
    // not pass a temporary.
    static const Json& List(const Json& j, const char* key) {
        static const Json kEmpty = Json::array();
        auto it = j.find(key);
        return it != j.end() && it->is_array() ? *it : kEmpty;
    }
    // The counterpart of List for objects, which lets lookups be nested: if "map" is missing, the
    // search for "sectors" in the empty object gives an empty object again. Callers that need the
    // entry test it with empty().
    static const Json& Obj(const Json& j, const char* key) {
        static const Json kEmpty = Json::object();
        auto it = j.find(key);
        return it != j.end() && it->is_object() ? *it : kEmpty;
    }
    static const char* ShopGlyph(int category) {
        switch (category) {
            case 0:
                return "coin";
            case 1:
                return "gem";
            case 2:
                return "bolt";
            case 3:
                return "book";
            case 4:
                return "lantern";
            default:
                return "box";
        }
    }

    // Every person drawn for the dialogs ("dialogPersons" of the art) in each
    // expression ("<id>_normal", "_smile", "_surprise") and bare, and the
    // speaker's cloud.
    void DialogPortraits(AtlasBuilder& dialog) const {
        for (const auto& [person, recipe] : Obj(*src_.art, "dialogPersons").items()) {
            const Rgb coat = Rgb::Hex(Str(recipe, "coat", "#4a6a9a"));
            const Rgb hair = Rgb::Hex(Str(recipe, "hair", "#5a4030"));
            // The bare name and "_normal" give the same picture, since PaintPerson only treats
            // "_smile" and "_surprise" in a special way. Both names exist so that a line without
            // an expression finds a portrait too.
            for (const char* mood : {"", "_normal", "_smile", "_surprise"}) {
                Canvas c(256, 384);
                PaintPerson(c, coat, hair, mood);
                dialog.Add(person + mood, std::move(c));
            }
        }
        Canvas cloud(340, 140);
        PaintCloud(cloud);
        dialog.Add("dialog_cloud", std::move(cloud));
    }

    // A speech bubble whose tail points down at the speaker.
    static void PaintCloud(Canvas& c) {
        cairo_t* cr = c.Cr();
        // The lowest 30 pixels are kept for the tail. On the 340 by 140 canvas the bubble's body
        // ends at y 110 and the tail runs from there to its tip at 136.
        const double w = c.Width();
        const double h = c.Height() - 30.0;
        const double r = 40.0;
        const double x = 6.0;
        const double y = 6.0;
        cairo_new_path(cr);
        cairo_arc(cr, w - x - r, y + r, r, -1.5708, 0);
        cairo_arc(cr, w - x - r, h - r, r, 0, 1.5708);
        // The outline runs clockwise, so the lower edge is drawn from right to left and the tail's
        // three points, at x 194, 170 and 146, must come in that order between the two lower
        // corners. Otherwise the outline would cross itself.
        cairo_line_to(cr, w / 2 + 24, h);
        cairo_line_to(cr, w / 2, c.Height() - 4.0);
        cairo_line_to(cr, w / 2 - 24, h);
        cairo_arc(cr, x + r, h - r, r, 1.5708, 3.1416);
        cairo_arc(cr, x + r, y + r, r, 3.1416, 4.7124);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 1.0, 0.99, 0.95);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 5);
        cairo_set_source_rgb(cr, 0.55, 0.32, 0.18);
        cairo_stroke(cr);
    }

    // The variant for a person known by id alone, used for the library's circles. Any id other
    // than lucy gets the blue coat and brown hair.
    static void PaintPerson(Canvas& c, const std::string& person, const std::string& mood) {
        PaintPerson(c, person == "lucy" ? Rgb::Hex("#c04a5a") : Rgb::Hex("#4a6a9a"),
                    person == "lucy" ? Rgb::Hex("#d08a3a") : Rgb::Hex("#5a4030"), mood);
    }

    // Shoulders, head, hair, eyes and mouth are painted in this order, each over the last. Most
    // measures are shares of the canvas, so one drawing serves the square library circle and the
    // taller dialog portrait. The size of the eyes and the line width are in pixels and suit the
    // width of 256 that both use.
    static void PaintPerson(Canvas& c, const Rgb& coat, const Rgb& hair, const std::string& mood) {
        cairo_t* cr = c.Cr();
        const double w = c.Width();
        cairo_move_to(cr, w * 0.1, c.Height());
        cairo_curve_to(cr, w * 0.1, c.Height() * 0.55, w * 0.9, c.Height() * 0.55, w * 0.9,
                       c.Height());
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, coat.r, coat.g, coat.b);
        cairo_fill(cr);
        cairo_arc(cr, w / 2, c.Height() * 0.35, w * 0.26, 0, 6.2832);
        cairo_set_source_rgb(cr, 0.98, 0.84, 0.72);
        cairo_fill(cr);
        // An open arc over the top of the head, from 3.3 to 6.1 radians. Filling closes it with a
        // straight line, which gives the hairline across the forehead.
        cairo_arc(cr, w / 2, c.Height() * 0.3, w * 0.28, 3.3, 6.1);
        cairo_set_source_rgb(cr, hair.r, hair.g, hair.b);
        cairo_fill(cr);
        for (int eye = -1; eye <= 1; eye += 2) {
            cairo_arc(cr, w / 2 + eye * w * 0.09, c.Height() * 0.35, mood == "_surprise" ? 9 : 6, 0,
                      6.2832);
            cairo_set_source_rgb(cr, 0.15, 0.1, 0.1);
            cairo_fill(cr);
        }
        // Sets no colour of its own: the mouth uses the dark one left by the eyes. The arc from
        // 0.4 to 2.74 radians is the lower part of a circle, because y points down, and so curves
        // as a smile. At width 256 its radius is about 31 for "_smile" and 18 otherwise.
        if (mood == "_surprise") {
            cairo_arc(cr, w / 2, c.Height() * 0.44, 10, 0, 6.2832);
            cairo_fill(cr);
        } else {
            cairo_arc(cr, w / 2, c.Height() * 0.41, w * (mood == "_smile" ? 0.12 : 0.07), 0.4,
                      2.74);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
        }
    }

    // The number of map bundles to build. Without a value there is one, map_0; RunSteps uses the
    // same default when it publishes the number, and the two must agree.
    int MaxUpgrades() const { return Obj(*src_.art, "map").value("maxUpgrades", 1); }

    void MapBundles() {
        const Json& placements = Obj(Obj(*src_.art, "map"), "sectors");
        // One bundle per building level. A bundle holds the sectors that have this level, so a
        // sector with three upgrades appears in map_0, map_1 and map_2. Only map_0 carries the
        // ground.
        for (int level = 0; level < MaxUpgrades(); ++level) {
            std::string name = "map_" + std::to_string(level);
            BundleData bundle{name, {}};
            AtlasBuilder atlas(name, 1.0);
            Json layers = Json::array();
            if (level == 0) {
                Canvas ground(static_cast<int>(kMapSize / 2), static_cast<int>(kMapSize / 2));
                Painter::DrawMapGround(ground);
                // The ground is drawn at 1024 pixels and given 0.5 pixels per unit, which spreads
                // it over the map's 2048 units. It goes in as the first layer, ahead of the
                // buildings.
                atlas.Add("map_ground", std::move(ground), {0.5, 0.5}, {0, 0, 0, 0}, 0.5);
                layers.push_back(Layer(0, "ground", Json::array({Image(1, "map_ground", 0, 0)})));
            }
            for (const auto& sector : List(*src_.map, "sectors")) {
                std::string id = Str(sector, "id");
                const Json& upgrades = List(sector, "upgrades");
                if (static_cast<size_t>(level) >= upgrades.size()) {
                    continue;
                }
                // Pictures follow the art's naming; the records must name them the same.
                std::string image = id + "_lvl" + std::to_string(level);
                const Json& place = Obj(placements, id.c_str());
                // No place means no position, so the sector is left out and reported. The message
                // comes once for each level the sector has, since this check is inside the level
                // loop.
                if (place.empty()) {
                    problems_.push_back("sector \"" + id + "\": no place on the map in art.json");
                    continue;
                }
                Canvas c(MapSceneGen::PICTURE_WIDTH, MapSceneGen::PICTURE_HEIGHT);
                Painter::DrawBuilding(c, Str(place, "style", "house"),
                                      Rgb::Hex(Str(place, "color", "#d0c0a0")), level);
                atlas.Add(image, std::move(c), {MapSceneGen::PIVOT_X, MapSceneGen::PIVOT_Y});
                layers.push_back(Layer(
                    0, id,
                    Json::array({Image(1, image, place.value("x", 0.0), place.value("y", 0.0))})));
            }
            Json layout;
            layout["layers"] = std::move(layers);
            bundle.Add(name + "_v0.json", layout.dump(1));
            AddAtlas(bundle, atlas, problems_, art, drawPages);
            art.bundles.insert(name);
            bundles.push_back(std::move(bundle));
        }
    }

    void LocationBundles() {
        const Json& recipes = Obj(*src_.art, "locations");
        const Json& itemArt = Obj(*src_.art, "items");
        const Json& specialArt = Obj(*src_.art, "specialObjects");
        for (const auto& sector : List(*src_.map, "sectors")) {
            for (const auto& loc : List(sector, "locations")) {
                std::string id = Str(loc, "id");
                // The flags are tested in this order and the first that is set decides, so a
                // location gets at most one bundle. The bundle takes the location's id as its
                // name. A location with none of the three flags gets none.
                if (loc.value("isHO", false)) {
                    const Json* recipe = recipes.contains(id) ? &recipes[id] : nullptr;
                    if (recipe == nullptr) {
                        problems_.push_back("location \"" + id + "\": no art recipe in art.json");
                        continue;
                    }
                    HoBundle(id, loc["hoLocation"], *recipe, itemArt, specialArt,
                             loc.value("postprocessType", 0) == 1);
                } else if (loc.value("isCutscene", false)) {
                    SceneBundle(id, Obj(Obj(*src_.art, "cutscenes"), id.c_str()), "cutscene");
                } else if (loc.value("isMiniGame", false)) {
                    SceneBundle(id, Obj(Obj(*src_.art, "puzzles"), id.c_str()), "puzzle");
                }
            }
        }
    }

    void HoBundle(const std::string& id, const Json& ho, const Json& recipe, const Json& itemArt,
                  const Json& specialArt, bool sepia) {
        BundleData bundle{id, {}};
        AtlasBuilder atlas(id, 1.0);
        // Sprite sizes in world units, for the checks. The reference stays valid while the sprites
        // are added.
        auto& sizes = art.spriteSizes[id];
        auto add = [&](const std::string& name, Canvas c, double ppu = 1.0) {
            // The size is taken before the canvas is moved into the atlas. It is pixels divided by
            // pixels per unit, so the backdrop of 1110 pixels at 0.5 counts as 2220 units wide
            // while an item of 120 pixels at 1.0 counts as 120.
            sizes[name] = {c.Width() / ppu, c.Height() / ppu};
            atlas.Add(name, std::move(c), {0.5, 0.5}, {0, 0, 0, 0}, ppu == 1.0 ? 0.0 : ppu);
        };
        // The backdrop's layer is named after its sprite, so the copy of a split
        // picture finds it by the layer's name.
        const std::string bg = id + "_bg";
        add(bg,
            Backdrop(Str(recipe, "theme", "house"), Str(recipe, "tint", "#c0a080"),
                     ho.value("useFlashLight", false), ""),
            0.5);
        (void)sepia;  // Sepia is applied by the scene; the art stays in colour.
        std::vector<HoScenery> scenery = HoSceneryOf(id, Str(recipe, "theme", "house"));
        for (const HoScenery& piece : scenery) {
            add(piece.name, PaintHoScenery(piece.kind, Rgb::Hex(Str(recipe, "tint", "#c0a080"))));
        }
        std::vector<std::string> items;
        for (const auto& i : List(recipe, "items")) {
            items.push_back(i.get<std::string>());
        }
        // An item without art is reported and gets no sprite, but the loop goes on so that the
        // remaining ones are reported too. The layouts below ask the atlas for each name, which
        // keeps such an item out of them.
        for (const auto& i : items) {
            if (!itemArt.contains(i)) {
                problems_.push_back("item \"" + i + "\" of \"" + id + "\": no art in art.json");
                continue;
            }
            add(i, DrawnItem(itemArt[i], kHoItemSize));
            add(i + "_hud", DrawnItem(itemArt[i], 128));
        }
        // The first item shows a picture of its own while it is being taken.
        const std::string caught = !items.empty() && atlas.Has(items.front()) ? items.front() : "";
        if (!caught.empty()) {
            add(caught + "_catch", PaintCaught(itemArt[caught]));
        }
        std::vector<std::string> specials;
        for (const auto& s : List(ho, "specialObjects")) {
            std::string sid = s.is_string() ? s.get<std::string>() : "";
            // An object may be listed more than once. It is drawn and placed once, as a second
            // round would add the same sprite name to the atlas again.
            if (sid.empty() || std::find(specials.begin(), specials.end(), sid) != specials.end()) {
                continue;
            }
            specials.push_back(sid);
            // An object without an art recipe is not an error here: the empty recipe draws it as a
            // brown box. The conditional makes a copy, and binding it to the reference keeps that
            // copy alive to the end of the loop body.
            const Json& a = specialArt.contains(sid) ? specialArt[sid] : Json::object();
            Canvas c(110, 110);
            if (Str(a, "shape") == "crest") {
                Painter::DrawIcon(c, "crest", Rgb::Hex(Str(a, "color", "#3050a0")));
            } else {
                Painter::DrawItem(c, Str(a, "shape", "box"), Rgb::Hex(Str(a, "color", "#a08060")));
            }
            add(sid, std::move(c));
            Canvas hud(128, 128);
            Painter::DrawIcon(hud, Str(a, "shape") == "crest" ? "crest" : Str(a, "shape", "box"),
                              Rgb::Hex(Str(a, "color", "#a08060")));
            add(sid + "_hud", std::move(hud));
        }
        // Only filled-in versions count, and the layouts are numbered from 0 without gaps. A list
        // of three entries whose second is empty gives two layouts, _v0 and _v1.
        int versions = 0;
        for (const auto& v : List(ho, "versions")) {
            if (v.is_string() && !v.get<std::string>().empty()) {
                ++versions;
            }
        }
        // Kept beside the bundle for the validators: the names of the items in each version, and
        // the complete layers. Both lists get one entry per version, in version order.
        auto& layoutItems = art.layoutItems[id];
        auto& layouts = art.hoLayouts[id];
        for (int v = 0; v < versions; ++v) {
            std::vector<GeneratedArt::LayoutLayer> layers;
            // The layers are first built as plain structs and turned into JSON afterwards. File
            // and checks thus come from the same data and cannot drift apart.
            layers.push_back({0, bg, {{1, bg, 0, 0}}});
            for (const HoScenery& piece : scenery) {
                layers.push_back({0, piece.name, {{1, piece.name, piece.x, piece.y}}});
            }
            std::vector<std::string> names;
            for (const auto& i : items) {
                if (atlas.Has(i)) {
                    names.push_back(i);
                }
            }
            names.insert(names.end(), specials.begin(), specials.end());
            // One spot per name and in the same order, so the index k joins the two lists. Items
            // come before special objects, and all of them share one grid.
            std::vector<std::pair<double, double>> spots = HoItemSpots(id, v, names.size());
            for (size_t k = 0; k < names.size(); ++k) {
                const std::string& name = names[k];
                // The panel's picture has no place in the scene and sits at 0, 0. The first item
                // gets a third picture on the same spot as its normal one, shown while it is being
                // taken.
                std::vector<GeneratedArt::LayoutImage> images = {
                    {1, name, spots[k].first, spots[k].second}, {2, name + "_hud", 0, 0}};
                if (name == caught) {
                    images.push_back({0, caught + "_catch", spots[k].first, spots[k].second});
                }
                layers.push_back({1, name, std::move(images)});
            }
            // A layer without pictures, named for the effects that play over the scene. It closes
            // each layout.
            layers.push_back({2, "ambient_anim", {}});
            Json json = Json::array();
            for (const auto& layer : layers) {
                Json images = Json::array();
                for (const auto& image : layer.images) {
                    images.push_back(Image(image.type, image.name, image.x, image.y));
                }
                json.push_back(Layer(layer.type, layer.name, std::move(images)));
            }
            Json layout;
            layout["layers"] = std::move(json);
            bundle.Add(id + "_v" + std::to_string(v) + ".json", layout.dump(1));
            // The names and layers are moved away here, so nothing after this point in the loop
            // may use them.
            layoutItems.push_back(std::move(names));
            layouts.push_back(std::move(layers));
        }
        AddAtlas(bundle, atlas, problems_, art, drawPages);
        art.bundles.insert(id);
        bundles.push_back(std::move(bundle));
    }

    // Cutscene and puzzle bundles: a picture, its parts and one layout.
    void SceneBundle(const std::string& id, const Json& recipe, const std::string& kind) {
        // Obj hands over an empty object when the art has no entry for the id, so this one test
        // covers a missing and an empty recipe. No bundle is made for it.
        if (recipe.empty()) {
            problems_.push_back(kind + " \"" + id + "\": no art recipe in art.json");
            return;
        }
        BundleData bundle{id, {}};
        AtlasBuilder atlas(id, 1.0);
        atlas.Add(
            id + "_picture",
            Backdrop(Str(recipe, "theme", "house"), Str(recipe, "tint", "#c0a080"), false, ""),
            {0.5, 0.5}, {0, 0, 0, 0}, 0.5);
        if (kind == "cutscene") {
            StoryArt::AddSprites(atlas, recipe, problems_);
        }
        Json layers = Json::array();
        // A free jigsaw differs twice: its first layer has a name of its own, and its piece layout
        // goes to the game's assets through freeJigsawLayouts instead of into this bundle. Other
        // puzzles keep their template in the bundle and get a second layer for the picture that is
        // cut up.
        const bool free = kind == "puzzle" && Str(recipe, "kind") == "free";
        // A free jigsaw finds its layout by the name of the first layer.
        layers.push_back(Layer(0, free ? id + ".background" : "picture",
                               Json::array({Image(1, id + "_picture", 0, 0)})));
        if (free) {
            Json layout = PuzzleArt::AddFreeJigsaw(atlas, id, recipe, problems_);
            if (!layout.is_null()) {
                freeJigsawLayouts.emplace_back(id, layout.dump(1));
            }
        } else if (kind == "puzzle") {
            // The pieces are cut from their own picture by the template's masks.
            Json pieces = PuzzleArt::AddPuzzle(atlas, id, recipe, problems_);
            if (!pieces.is_null()) {
                // The template is checked against the atlas after AddPuzzle has added the pieces
                // to it; before that their names would be missing.
                PuzzleArt::ValidateTemplate(id, Str(recipe, "kind"), pieces, atlas.Names(),
                                            problems_);
                bundle.Add(id + "_template.json", pieces.dump(1));
            }
            layers.push_back(
                Layer(1, "puzzle", Json::array({Image(1, PuzzleArt::PictureName(id), 0, 0)})));
        }
        Json layout;
        layout["layers"] = std::move(layers);
        bundle.Add(id + "_v0.json", layout.dump(1));
        AddAtlas(bundle, atlas, problems_, art, drawPages);
        art.bundles.insert(id);
        bundles.push_back(std::move(bundle));
    }

    // A flying object's picture: a diamond kite with its tail, or a balloon.
    static void DrawFlyingObject(Canvas& c, const std::string& id) {
        // Shape and colour are read from words inside the id: "kite" makes a kite, anything else a
        // balloon; "gem" turns a kite blue, "gold" a balloon golden. Renaming an object can thus
        // change its picture. The points are fixed for a canvas of 160 by 160, which both callers
        // use.
        bool kite = id.find("kite") != std::string::npos;
        if (kite) {
            cairo_t* cr = c.Cr();
            cairo_move_to(cr, 80, 8);
            cairo_line_to(cr, 140, 70);
            cairo_line_to(cr, 80, 130);
            cairo_line_to(cr, 20, 70);
            cairo_close_path(cr);
            Rgb col =
                id.find("gem") != std::string::npos ? Rgb::Hex("#40a0e0") : Rgb::Hex("#e04a4a");
            cairo_set_source_rgb(cr, col.r, col.g, col.b);
            cairo_fill(cr);
            cairo_move_to(cr, 80, 130);
            cairo_curve_to(cr, 60, 145, 100, 150, 80, 158);
            cairo_set_source_rgb(cr, 0.3, 0.2, 0.1);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        } else {
            Painter::DrawItem(
                c, "ball",
                id.find("gold") != std::string::npos ? Rgb::Hex("#e8c040") : Rgb::Hex("#b0b8c8"));
        }
    }

    // The hangar's pictures of the flying objects: by id, and by name text for
    // an object of a game event.
    void AddFlyingObjectShopSprites(AtlasBuilder& shop) {
        for (const auto& fo : List(Obj(*src_.map, "flyingObjects"), "objects")) {
            const std::string id = Str(fo, "id");
            std::vector<std::string> names{id};
            const std::string lockit = Str(fo, "lockitId");
            // The second name is added only if the object belongs to a game event and has a name
            // text. The picture is drawn from the id both times, so the two sprites look the same.
            if (!Str(fo, "gameEventId").empty() && !lockit.empty()) {
                names.push_back(lockit);
            }
            for (const std::string& name : names) {
                Canvas c(160, 160);
                DrawFlyingObject(c, id);
                shop.Add(name, std::move(c));
            }
        }
    }

    void FlyingObjects() {
        BundleData bundle{"flyingobjects", {}};
        // One pixel per map unit, as the town's own pictures.
        AtlasBuilder atlas("flyingobjects", 1.0);
        for (const auto& fo : List(Obj(*src_.map, "flyingObjects"), "objects")) {
            std::string id = Str(fo, "id");
            Canvas c(160, 160);
            DrawFlyingObject(c, id);
            std::string sprite = "fo_" + id;
            atlas.Add(sprite, std::move(c));
            // A template object: the flight on the root, the body (what turns and
            // swings) as its first child.
            Json tpl;
            // The file name, the template's name and the sprite reference are all made from the
            // id. The reference has the form atlas name, slash, sprite, so the text
            // "flyingobjects/" below has to match the name given to the atlas above.
            tpl["name"] = "FO_" + id;
            tpl["active"] = true;
            tpl["transform"] = {{"position", {0, 0}}, {"scale", {1, 1}}};
            tpl["components"] =
                Json::array({{{"type", "MapFlyingObject"}, {"fields", Json::object()}}});
            // Json::array is written out so that a single child or component stays a list with one
            // entry, and an object without children keeps an empty list.
            tpl["children"] =
                Json::array({{{"name", "Body"},
                              {"active", true},
                              {"transform", {{"position", {0, 0}}, {"scale", {1, 1}}}},
                              {"components", Json::array({{{"type", "SpriteRenderer"},
                                                           {"fields",
                                                            {{"sprite", "flyingobjects/" + sprite},
                                                             {"sortingOrder", 50}}}}})},
                              {"children", Json::array()}}});
            bundle.Add("FO_" + id + ".json", tpl.dump(1));
        }
        Canvas reward(72, 72);
        Painter::DrawIcon(reward, "coin", Rgb::Hex("#e8b830"));
        atlas.Add("fo_reward", std::move(reward));
        AddAtlas(bundle, atlas, problems_, art, drawPages);
        art.bundles.insert("flyingobjects");
        bundles.push_back(std::move(bundle));
    }

    // A bundle per person of the catalogue: the chapter pictures in its "images"
    // atlas and a text per part and language.
    void LibraryBundles() {
        for (const auto& [path, text] : src_.remoteFiles) {
            if (path != LibraryContent::REMOTE_LIBRARY) {
                continue;
            }
            // Parsing without exceptions gives a discarded value for broken text. List finds no
            // "Persons" in it, so the loop below does nothing.
            Json lib = Json::parse(engine::JsonUtil::StripBom(text), nullptr, false);
            for (const auto& person : List(lib, "Persons")) {
                const std::string pid = Str(person, "Id");
                BundleData bundle{"library_" + pid, {}};
                const Json& texts = src_.libraryStories->contains(pid) ? (*src_.libraryStories)[pid]
                                                                       : Json::object();
                AtlasBuilder images("images", 100.0);
                for (const auto& chapter : List(person, "Chapters")) {
                    const std::string cid = Str(chapter, "Id");
                    const Json color = chapter.value("RibbonColor", Json::object());
                    images.Add(Str(chapter, "Image"),
                               LibraryContent::ChapterPicture(pid + cid, color.value("r", 1.0),
                                                              color.value("g", 1.0),
                                                              color.value("b", 1.0)));
                    for (const auto& part : List(chapter, "Parts")) {
                        // Texts are filed under chapter and part, and the asset's name adds the
                        // language: chapter 3, part 2 in "en" becomes 3_2_en. Parts without a text
                        // and values that are not strings are passed over.
                        const std::string key = cid + "_" + Str(part, "Id");
                        if (!texts.contains(key)) {
                            continue;
                        }
                        for (const auto& [language, story] : texts[key].items()) {
                            if (story.is_string()) {
                                bundle.Add(key + "_" + language, story.get<std::string>());
                            }
                        }
                    }
                }
                // Each person's atlas is called "images", so in the shared art they would
                // overwrite one another under that key. The names go into a throwaway object
                // instead; only the bundle's name is recorded.
                GeneratedArt scratch;
                AddAtlas(bundle, images, problems_, scratch, drawPages);
                art.bundles.insert(bundle.name);
                bundles.push_back(std::move(bundle));
            }
        }
    }

    // The same map text that RunSteps writes among the built-in assets, so a game that has not
    // fetched the bundle starts from equal records. This bundle's version goes into
    // ContentData.json instead of the version list.
    void ContentBundle() {
        BundleData bundle{"content", {}};
        bundle.Add("Map_0.json", PublishedMap(*src_.map));
        bundles.push_back(std::move(bundle));
    }

    const ContentSources& src_;
    std::vector<std::string>& problems_;
};

std::string WithBom(std::string_view text) {
    return std::string(kBom) + std::string(text);
}

// A failed write becomes a problem and does not stop the run. The callers here rely on that list
// and ignore the result, so one run shows all the paths that could not be written.
bool Write(const fs::path& path, std::string_view text, std::vector<std::string>& problems) {
    auto r = engine::AtomicFile::Write(path, text);
    if (!r) {
        problems.push_back("cannot write " + path.string() + ": " + r.error);
    }
    return r.ok;
}
bool Write(const fs::path& path, const engine::Bytes& bytes, std::vector<std::string>& problems) {
    auto r = engine::AtomicFile::Write(path, engine::ByteView(bytes));
    if (!r) {
        problems.push_back("cannot write " + path.string() + ": " + r.error);
    }
    return r.ok;
}

void WriteAtlasFiles(const fs::path& folder, const AtlasBuilder& atlas,
                     std::vector<std::string>& problems) {
    std::string error;
    // Unlike AddAtlas this writes straight to a folder and records nothing in art; RunSteps has
    // noted the names of the built-in atlases before. If packing fails, neither table nor pages
    // are written.
    auto packed = atlas.Pack(&error);
    if (!packed) {
        problems.push_back(error);
        return;
    }
    Write(folder / (atlas.Name() + ".atlas.json"), packed->frameTable, problems);
    for (size_t i = 0; i < packed->pageNames.size(); ++i) {
        Write(folder / packed->pageNames[i], packed->pagePngs[i], problems);
    }
}

Json LockitDatabase(const ContentSources& src) {
    Json db = Json::array();
    for (const auto& lang : src.languages) {
        Json rec;
        rec["languageId"] = lang.languageId;
        rec["languageName"] = lang.languageName;
        rec["languageExportName"] = lang.languageExportName;
        Json rows = Json::array();
        // The rows follow the language's order list, which keeps the output steady between builds.
        // Each id in that list needs a text, because at() throws for an unknown one.
        for (const auto& id : lang.order) {
            rows.push_back({{"lockitId", id}, {"lockitValue", lang.texts.at(id)}});
        }
        rec["lockits"] = std::move(rows);
        db.push_back(std::move(rec));
    }
    Json out;
    out["db"] = std::move(db);
    return out;
}

// Errors are dropped on purpose of the error_code overload: a path that does not exist yet, as on
// a first run, is no failure, and nothing is thrown.
void RemoveGenerated(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
}

// Every sound as a clip, and the index the audio manager reads them by.
void WriteBuiltInSounds(const ContentSources& sources, const fs::path& folder,
                        std::vector<std::string>& problems) {
    Json soundIndex;
    soundIndex["data"] = Json::array();
    for (const auto& s : sources.sounds->value("sounds", Json::array())) {
        std::string name = Str(s, "name");
        // The seed comes from the sound's name, cut to 16 bits, so each sound keeps its own
        // variation and does not depend on its place in the list.
        unsigned seed = static_cast<unsigned>(std::hash<std::string>{}(name)&0xffff);
        Write(folder / (name + ".wav"),
              SoundSynth::Make(Str(s, "kind", "tone"), seed, s.value("seconds", 0.3)), problems);
        // Type 0 loops unless the record says otherwise, and the other types play once. A sound
        // without a type counts as 1, so it does not loop by default. The clip path is written
        // without the .wav ending.
        const int type = s.value("type", 1);
        soundIndex["data"].push_back({{"name", name},
                                      {"clip", "Sounds/" + name},
                                      {"type", type},
                                      {"loop", s.value("loop", type == 0)}});
    }
    soundIndex["mapMusic"] = sources.sounds->value("mapMusic", Json::array());
    Write(folder / "Sounds.json", soundIndex.dump(1), problems);
}

}  // namespace

// The work sits in RunSteps so that its canvases and surfaces are gone, whichever return it took,
// before the caches are released: Cairo must have no live objects when its static data is reset.
// Fontconfig goes last because Cairo's font cache refers to it. No other thread may use either
// library during this call.
ContentGen::Report ContentGen::Run(const Options& options) {
    Report report = RunSteps(options);
    // Cairo and fontconfig keep font caches for the process; release them so
    // leak checks in tests and tools stay clean.
    cairo_debug_reset_static_data();
    FcFini();
    return report;
}

// Loads, checks the records, draws, checks records against art and then writes, with a return
// after each stage that found problems. Later stages rely on this: the drawing code reads records
// that the first checks have passed. Nothing in the server or asset folders is touched before the
// last check.
ContentGen::Report ContentGen::RunSteps(const Options& options) {
    Report report;
    auto sources = ContentSources::Load(options.source, report.problems);
    StoryContent story = StoryContent::Load(options.source, report.problems);
    const IntroTimings timings = IntroTimings::Load(options.source, report.problems);
    ShopContent shop = ShopContent::Load(options.source, report.problems);
    const LeaderboardContent leaderboard =
        LeaderboardContent::Load(options.source, report.problems);
    const MonetizrContent monetizr = MonetizrContent::Load(options.source, report.problems);
    if (!report.problems.empty()) {
        return report;
    }
    // This assignment replaces the list, which is possible because it is known to be empty here.
    // The leaderboard's check appends, so it has to come second.
    report.problems = ContentValidator::ValidateRecords(sources);
    leaderboard.Validate(report.problems);
    if (!report.problems.empty()) {
        return report;
    }
    // The generator keeps a reference to the report's problem list, so what it finds while
    // building shows up at the next test. drawPages must be set before BuildAll, as the bundles
    // are packed there.
    Generator gen(sources, report.problems);
    gen.drawPages = !options.validateOnly;
    gen.BuildAll();
    auto builtIn = gen.BuiltInAtlases();
    // Two modules add sprites to atlases that already exist, found by name. If one of these
    // atlases is renamed, its sprites are silently left out, so the names here have to follow.
    for (auto& atlas : builtIn) {
        if (atlas.Name() == "UI_ELEMENTS") {
            leaderboard.AddSprites(atlas);
        }
        if (atlas.Name() == "OTHER") {
            monetizr.AddSprites(atlas);
        }
    }
    builtIn.push_back(MapSceneGen::SectorsAtlas(sources));
    // The interface atlas must be the last one added, because the calls below reach it through
    // back(). Another push_back between them would send their sprites to the wrong atlas.
    builtIn.push_back(MapSceneGen::HudAtlas());
    MonetizrContent::AddHudSprites(builtIn.back());
    BookContent::AddHudSprites(builtIn.back());
    DailyContent::AddHudSprites(builtIn.back());
    CollectionContent::AddHudSprites(builtIn.back());
    QuestArt::AddHudSprites(builtIn.back());
    NewsletterArt::AddHudSprites(builtIn.back());
    LibraryContent::AddHudSprites(builtIn.back());
    ReturnGiftContent::AddHudSprites(builtIn.back());
    const Json mapScene = MapSceneGen::Record(sources, report.problems);
    // The names are recorded only now that the atlases are complete. A sprite added after this
    // loop would be written but be unknown to the validators.
    for (const auto& a : builtIn) {
        gen.art.atlasSprites[a.Name()] = a.Names();
    }
    if (!report.problems.empty()) {
        return report;
    }
    // Again an assignment to an empty list, so it must stay ahead of the other checks, which
    // append. From here on problems no longer stop the run one by one: all the validators have
    // their say before the next test.
    report.problems = ContentValidator::Validate(sources, gen.art);
    story.Validate(sources, gen.art, report.problems);
    timings.Validate(sources, report.problems);
    shop.Validate(sources, report.problems, &report.warnings);
    monetizr.Validate(sources, report.problems);
    ChallengeContent::Validate(sources, gen.art, report.problems);
    DailyContent::Validate(sources, gen.art, report.problems);
    NewsContent::Validate(sources, gen.art, report.problems);
    LibraryContent::Validate(sources, gen.art, report.problems);
    // The last point at which the old output is intact. A check ends here in any case, and a full
    // run goes on only without problems, so faulty sources do not cost the files of the last good
    // build.
    if (!report.problems.empty() || options.validateOnly) {
        report.ok = report.problems.empty();
        return report;
    }

    // The server tree, laid out as the real one.
    const fs::path site = options.server / "lanternhall";
    // The tree is rebuilt from nothing, so bundles and pages that no longer exist in the sources
    // do not linger on the server.
    RemoveGenerated(site);
    const fs::path platforms = site / "Platforms";
    Json versions;
    versions["maxUpgrades"] = Json(sources.art->at("map").value("maxUpgrades", 1));
    versions["versions"] = Json::array();
    uint32_t contentVersion = 0;
    for (const auto& b : gen.bundles) {
        engine::AssetBundleWriter writer;
        for (const auto& [asset, bytes] : b.assets) {
            writer.Add(asset, engine::ByteView(bytes));
        }
        auto written = writer.Write(platforms / kPlatform / (b.name + kBundleExtension));
        // A bundle that could not be written stays out of the version list, so the list does not
        // promise a file that is not there. The others are still written, and the problem makes
        // the run fail at the end.
        if (!written) {
            report.problems.push_back("cannot write bundle " + b.name + ": " + written.error);
            continue;
        }
        report.bundles.push_back(b.name);
        if (b.name == "content") {
            contentVersion = static_cast<uint32_t>(b.Version());
            continue;  // versioned by ContentData.json
        }
        versions["versions"].push_back(
            {{"assetBundleName", b.name}, {"assetBundleVersion", b.Version()}});
    }
    Write(platforms / "AssetBundleAndroidVersion.json", WithBom(versions.dump(1)), report.problems);
    Write(platforms / "ContentData.json", WithBom(Json({{"version", contentVersion}}).dump(1)),
          report.problems);
    // The remote shop's timed promotion runs from before this build to well after it.
    const int64_t buildTime = std::chrono::duration_cast<std::chrono::seconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count();
    for (const auto& [path, text] : sources.remoteFiles) {
        // The newsletter switch is read from its first byte; every other file carries the mark.
        bool bom =
            path != "Newsletter.json" && path.size() > 5 && path.substr(path.size() - 5) == ".json";
        // The body starts as the source text and is replaced for three files whose dates depend on
        // the build or on published rounds. The mark is added last, because those steps should see
        // the plain text.
        std::string body = text;
        // Promotion and offer times are set relative to the build time, in seconds since 1970, so
        // these files differ from one build to the next even when the sources have not changed.
        if (path == ShopContent::REMOTE_SHOP) {
            body = ShopContent::StampRemoteShop(text, buildTime, report.problems);
        } else if (path == OfferContent::REMOTE_OFFERS) {
            body = OfferContent::StampOffers(text, buildTime, report.problems);
        } else if (path == ChallengeContent::REMOTE_CHALLENGES) {
            body = ChallengeContent::PublishRounds(text, report.problems);
        }
        Write(site / path, bom ? WithBom(body) : body, report.problems);
    }
    // Each news item's picture beside the feed.
    for (const auto& [name, png] : NewsContent::Pictures(sources)) {
        Write(site / "News" / (name + ".png"),
              std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
              report.problems);
    }
    // The sources' help page wins; the short built-in one makes sure that the address leads to a
    // page when there is none.
    Write(
        site / "help" / "index.html",
        sources.helpHtml.empty()
            ? "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Lanternhall "
              "help</title></head>"
              "<body><h1>Lanternhall</h1><p>Find the listed items in each picture, earn stars and "
              "restore the town sector by sector.</p></body></html>\n"
            : sources.helpHtml,
        report.problems);
    for (const auto& v : sources.videos->value("dialog", Json::array())) {
        VideoEncoder::Clip clip{Str(v, "title"), Str(v, "color", "#406080"),
                                v.value("seconds", 2.0)};
        std::string error;
        // Failure to encode one clip is noted under its name, and the next clip is still tried.
        if (!VideoEncoder::Encode(clip, site / "DialogVideo" / (Str(v, "name") + ".m4v"), &error)) {
            report.problems.push_back("dialog video " + Str(v, "name") + ": " + error);
        }
    }
    StoryContent::WriteVideos(sources, site, report.problems);

    // The game's built-in assets.
    const fs::path assets = options.assets;
    // These folders belong to the generator: whatever else lies in them is deleted. A step that
    // writes to a new folder should have it listed here, or files from earlier builds stay behind
    // in it.
    for (const char* folder :
         {"Maps", "ResourceMaterials", "Language", "Credits", "Video", "Sounds", "Sprites",
          "MapScene", "Cutscene", "Store", "Leaderboard", "Monetizr", "Puzzles"}) {
        RemoveGenerated(assets / folder);
    }
    Json materials;
    // Only the resource records are shipped. The "art" recipes next to them are needed for drawing
    // alone and stay in the sources.
    materials["resources"] = sources.resources->value("resources", Json::array());
    Write(assets / "ResourceMaterials" / "Resource_Materials_Orvo.json", materials.dump(1),
          report.problems);
    Write(assets / "Maps" / "Map_0_Orvo.json", PublishedMap(*sources.map), report.problems);
    Write(assets / MapSceneGen::RECORD_PATH, mapScene.dump(1), report.problems);
    Write(assets / "Language" / "Lockits.json", LockitDatabase(sources).dump(1), report.problems);
    timings.WriteAssets(assets, report.problems);
    Write(assets / "Credits" / "Credits.json", sources.credits->dump(1), report.problems);
    Write(assets / ShopContent::PRODUCTS_ASSET, shop.ProductsText(), report.problems);
    // The atlases are packed and written in one step here, after the extra sprites of the
    // leaderboard, the monetizr part and the map have gone in.
    for (const auto& a : builtIn) {
        WriteAtlasFiles(assets / "Sprites", a, report.problems);
    }
    WriteBuiltInSounds(sources, assets / "Sounds", report.problems);
    for (auto& [path, bytes] : PuzzleArt::BuiltInSet(report.problems)) {
        Write(assets / "Puzzles" / path, bytes, report.problems);
    }
    // These were set aside by SceneBundle, which keeps them out of the downloaded bundles; the
    // file is named after the location's id.
    for (const auto& [id, layout] : gen.freeJigsawLayouts) {
        Write(assets / "Puzzles" / "layouts" / (id + ".json"), layout, report.problems);
    }
    story.WriteAssets(assets, report.problems);
    leaderboard.WriteAssets(assets, report.problems);
    monetizr.WriteAssets(assets, report.problems);
    for (const auto& v : sources.videos->value("builtIn", Json::array())) {
        VideoEncoder::Clip clip{Str(v, "title"), Str(v, "color", "#406080"),
                                v.value("seconds", 2.0)};
        std::string error;
        if (!VideoEncoder::Encode(clip, assets / "Video" / (Str(v, "name") + ".mp4"), &error)) {
            report.problems.push_back("video " + Str(v, "name") + ": " + error);
        }
    }
    // Writing problems count as well, so a run can fail after most of its files are on disk. The
    // report then names what is missing.
    report.ok = report.problems.empty();
    return report;
}

}  // namespace contentgen
