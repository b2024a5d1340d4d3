/*
 * Paints the library's pictures and checks its remote description before it ships. The sprite
 * methods put small cairo drawings into the UI and HUD atlases, and ChapterPicture makes a
 * repeatable street scene from a chapter's name and a tint. Validate finds Library.json among the
 * remote files and walks persons, chapters and parts, comparing them with the map's sectors, the
 * resource numbers, the story texts and the player's starting currency. A missing or unreadable
 * file ends the check early; other faults are collected and the walk goes on.
 */
#include "tools/contentgen/LibraryContent.h"

#include "engine/io/JsonUtil.h"
#include "engine/io/NameValidator.h"
#include "game/core/Config.h"
#include "tools/contentgen/AtlasBuilder.h"
#include "tools/contentgen/ContentSources.h"
#include "tools/contentgen/JsonFields.h"
#include "tools/contentgen/Painter.h"

#include <cairo.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <set>
#include <string>

namespace contentgen {
namespace {

using Json = nlohmann::ordered_json;
constexpr double kPi = 3.14159265358979;
constexpr int kNone = static_cast<int>(game::Config::Resources::NONE);
constexpr int kStars = static_cast<int>(game::Config::Resources::STARS);

// Centred on x, y with a body s high; the other measures are multiples of s. The roof is filled
// with the dark colour left over from the outline.
void Lantern(cairo_t* cr, double x, double y, double s) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, s * 0.1, x, y, s * 1.6);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1.0, 0.88, 0.45, 0.8);
    // The glow reaches zero opacity at 1.6 s, the radius of the circle it fills, so no edge shows.
    cairo_pattern_add_color_stop_rgba(glow, 1, 1.0, 0.88, 0.45, 0.0);
    cairo_arc(cr, x, y, s * 1.6, 0, 2 * kPi);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_rectangle(cr, x - s * 0.35, y - s * 0.5, s * 0.7, s);
    cairo_set_source_rgb(cr, 1.0, 0.85, 0.4);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, s * 0.1);
    cairo_set_source_rgb(cr, 0.25, 0.2, 0.15);
    cairo_stroke(cr);
    cairo_move_to(cr, x - s * 0.45, y - s * 0.5);
    cairo_line_to(cr, x, y - s * 0.85);
    cairo_line_to(cr, x + s * 0.45, y - s * 0.5);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// A ribbon banner with folded tails, drawn white so the row can tint it.
Canvas Ribbon() {
    Canvas c(420, 76);
    cairo_t* cr = c.Cr();
    // One set of points serves both tails: with side -1 the inner edge is at 0 + 50 = 50, with
    // side 1 at 420 - 50 = 370. The band drawn afterwards spans 30 to 390 and covers those inner
    // edges.
    for (const int side : {-1, 1}) {
        const double x = side < 0 ? 0 : 420;
        cairo_move_to(cr, x, 14);
        cairo_line_to(cr, x - side * 50, 14);
        cairo_line_to(cr, x - side * 50, 70);
        cairo_line_to(cr, x, 70);
        cairo_line_to(cr, x - side * 18, 42);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.78, 0.78, 0.78);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 30, 4, 360, 60);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_rectangle(cr, 36, 10, 348, 48);
    cairo_stroke(cr);
    return c;
}

// A ring above 0 draws an outline of that width, and 0 draws a filled disc.
Canvas Disc(int size, double r, double g, double b, double ring) {
    Canvas c(size, size);
    cairo_t* cr = c.Cr();
    const double h = size / 2.0;
    // Half the line width and one more pixel are taken off, so a disc and a ring of one size share
    // their outer edge: at size 150 the disc has radius 74, and a ring of 8 runs at 70 and reaches
    // 74.
    cairo_arc(cr, h, h, h - ring / 2 - 1, 0, 2 * kPi);
    if (ring > 0) {
        cairo_set_line_width(cr, ring);
        cairo_set_source_rgb(cr, r, g, b);
        cairo_stroke(cr);
    } else {
        cairo_set_source_rgb(cr, r, g, b);
        cairo_fill(cr);
    }
    return c;
}

// An open book under a lantern.
Canvas LibraryIcon(int size) {
    Canvas c(size, size);
    cairo_t* cr = c.Cr();
    // The shapes are laid out on a 96 pixel grid and scaled, so the 300 pixel sprite uses a factor
    // of 3.125.
    const double s = size / 96.0;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Each page is the other's mirror image about x = 48, the book's spine.
    for (const int side : {-1, 1}) {
        cairo_move_to(cr, 48 * s, 44 * s);
        cairo_curve_to(cr, (48 + side * 14) * s, 36 * s, (48 + side * 30) * s, 36 * s,
                       (48 + side * 40) * s, 40 * s);
        cairo_line_to(cr, (48 + side * 40) * s, 84 * s);
        cairo_curve_to(cr, (48 + side * 30) * s, 80 * s, (48 + side * 14) * s, 80 * s, 48 * s,
                       88 * s);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 1.0, 0.98, 0.92);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 3 * s);
        cairo_set_source_rgb(cr, 0.45, 0.28, 0.14);
        cairo_stroke(cr);
        for (int line = 0; line < 3; ++line) {
            const double y = (52 + line * 9) * s;
            cairo_move_to(cr, (48 + side * 8) * s, y);
            cairo_line_to(cr, (48 + side * 32) * s, y - 2 * s);
        }
        // All three text lines of the page are in one path by now, so one stroke draws them, still
        // in the outline's brown.
        cairo_set_line_width(cr, 2 * s);
        cairo_stroke(cr);
    }
    Lantern(cr, 48 * s, 20 * s, 12 * s);
    return c;
}

}  // namespace

// The tint only shifts fixed base colours, so the scene keeps its night-to-dusk look under any r,
// g and b from 0 to 1.
Canvas LibraryContent::ChapterPicture(const std::string& name, double r, double g, double b) {
    Canvas c(400, 400);
    cairo_t* cr = c.Cr();
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 400);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.10 + r * 0.2, 0.12 + g * 0.2, 0.30 + b * 0.2);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.55 + r * 0.3, 0.45 + g * 0.3, 0.50 + b * 0.2);
    cairo_rectangle(cr, 0, 0, 400, 400);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    // The name decides the skyline, so each chapter has its own picture.
    unsigned seed = 0;
    for (char ch : name) {
        // Unsigned arithmetic wraps by definition, and the cast gives non-ASCII bytes the same
        // value whether char is signed or not, so a name always leads to the same picture.
        seed = seed * 31 + static_cast<unsigned char>(ch);
    }
    for (int i = 0; i < 6; ++i) {
        seed = seed * 1103515245u + 12345u;
        // The shifts skip the generator's lowest bits, which repeat after very few steps. Widths
        // come out as 50 to 89 and heights as 90 to 219.
        const double w = 50 + (seed >> 8) % 40;
        const double h = 90 + (seed >> 12) % 130;
        // Houses start 68 apart, from -10 to 330, so the first is cut by the left edge and wide
        // ones overlap the next.
        const double x = i * 68.0 - 10;
        // The wall runs to the bottom of the canvas. At the greatest height, 219, it starts at y =
        // 121 and the roof's peak is at 86, still well inside the picture.
        cairo_rectangle(cr, x, 400 - h - 60, w, h + 60);
        cairo_set_source_rgb(cr, 0.22 + r * 0.25, 0.18 + g * 0.2, 0.20 + b * 0.2);
        cairo_fill(cr);
        cairo_move_to(cr, x - 4, 400 - h - 60);
        cairo_line_to(cr, x + w / 2, 400 - h - 95);
        cairo_line_to(cr, x + w + 4, 400 - h - 60);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.45 + r * 0.3, 0.25, 0.2);
        cairo_fill(cr);
        cairo_rectangle(cr, x + w * 0.35, 400 - h - 30, w * 0.3, w * 0.3);
        cairo_set_source_rgb(cr, 1.0, 0.86, 0.45);
        cairo_fill(cr);
    }
    // The street is painted after the houses to cover their lower ends, and before the lamp post,
    // which stands on it at y = 360.
    cairo_rectangle(cr, 0, 360, 400, 40);
    cairo_set_source_rgb(cr, 0.35, 0.30, 0.26);
    cairo_fill(cr);
    cairo_move_to(cr, 330, 360);
    cairo_line_to(cr, 330, 250);
    cairo_set_line_width(cr, 8);
    cairo_set_source_rgb(cr, 0.15, 0.12, 0.1);
    cairo_stroke(cr);
    Lantern(cr, 330, 230, 26);
    cairo_arc(cr, 70, 70, 34, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 0.9, 0.9);
    cairo_fill(cr);
    return c;
}

void LibraryContent::AddUiSprites(AtlasBuilder& ui) {
    ui.Add("library_ribbon", Ribbon());
    // The disc and its frame have the same canvas size, so their outer edges match when one is
    // laid over the other.
    ui.Add("library_circle", Disc(150, 0.93, 0.84, 0.66, 0));
    ui.Add("library_circle_frame", Disc(150, 0.55, 0.34, 0.18, 8));
    ui.Add("library_red_dot", Disc(40, 0.88, 0.18, 0.18, 0));
    Canvas pink(192, 80);
    Painter::DrawPanel(pink, Rgb::Hex("#d8609a"), 26);
    ui.Add("pink_button", std::move(pink), {0.5, 0.5}, {32, 32, 32, 32});
    ui.Add("library_locked", LibraryIcon(300));
}

void LibraryContent::AddHudSprites(AtlasBuilder& hud) {
    hud.Add("icon_library", LibraryIcon(96));
}

void LibraryContent::Validate(const ContentSources& src, const GeneratedArt&,
                              std::vector<std::string>& problems) {
    const std::string* text = nullptr;
    for (const auto& [path, body] : src.remoteFiles) {
        if (path == REMOTE_LIBRARY) {
            // Points into src instead of copying the text. The loop does not stop at a match, so
            // the last entry with this path would count.
            text = &body;
        }
    }
    if (text == nullptr) {
        problems.push_back(std::string("library: no remote ") + REMOTE_LIBRARY);
        return;
    }
    Json lib = Json::parse(engine::JsonUtil::StripBom(*text), nullptr, false);
    // Malformed text parses to a discarded value instead of throwing, so it ends up here too.
    if (!lib.is_object()) {
        problems.push_back("library: Library.json is not a JSON object");
        return;
    }
    std::set<std::string> sectors;
    for (const Json& sector : List(*src.map, "sectors")) {
        sectors.insert(Text(sector, "id"));
    }
    // Text returns its own string, so the temporary object may go away after this line. The
    // missing requirement reads as an empty id.
    const std::string opener = Text(lib.value("UnlockRequirements", Json::object()), "SectorId");
    if (sectors.count(opener) == 0) {
        problems.push_back("library: UnlockRequirements.SectorId \"" + opener +
                           "\" names no sector of the map");
    }
    const Json& stories = *src.libraryStories;
    auto checkId = [&](const std::string& id, const std::string& what) {
        if (!engine::NameValidator::IsSafeName(id)) {
            problems.push_back("library: " + what + " id \"" + id + "\" is not a usable name");
        }
    };
    auto checkResource = [&](const Json& part, const char* key, const std::string& where) {
        // A missing key reads as NONE, the highest number accepted here, and passes: a part need
        // not use all three resources. That it has a price is checked separately.
        const int r = Int(part, key, kNone);
        if (r < 0 || r > kNone) {
            problems.push_back("library: " + where + " " + key + " " + std::to_string(r) +
                               " names no resource");
        }
    };
    if (List(lib, "Persons").empty()) {
        problems.push_back("library: Library.json has no persons");
    }
    // Covers the whole library: a single suitable part under any person is enough.
    bool firstBuyable = false;
    for (const Json& person : List(lib, "Persons")) {
        const std::string pid = Text(person, "Id");
        checkId(pid, "person");
        const Json personTexts = stories.value(pid, Json::object());
        // Started afresh for each person, as partIds is for each chapter, so ids need to be unique
        // only within their parent.
        std::set<std::string> chapterIds;
        for (const Json& chapter : List(person, "Chapters")) {
            const std::string cid = Text(chapter, "Id");
            checkId(cid, "chapter");
            if (!chapterIds.insert(cid).second) {
                problems.push_back("library: " + pid + " has chapter " + cid + " twice");
            }
            if (Text(chapter, "Image").empty()) {
                problems.push_back("library: " + pid + "/" + cid + " has no picture");
            }
            std::set<std::string> partIds;
            for (const Json& part : List(chapter, "Parts")) {
                const std::string id = Text(part, "Id");
                const std::string where = pid + "/" + cid + "/" + id;
                checkId(id, "part");
                if (!partIds.insert(id).second) {
                    problems.push_back("library: " + where + " appears twice");
                }
                for (const char* key :
                     {"UnlockResource", "BuyResource", "RewardForReadingResource"}) {
                    checkResource(part, key, where);
                }
                // A price of 0 is accepted. A missing value reads as -1 and is reported.
                if (Int(part, "BuyResource", kNone) == kNone || Int(part, "BuyValue", -1) < 0) {
                    problems.push_back("library: " + where + " has no price");
                }
                // Looks for a part open from the start: its unlock must be counted in stars and
                // ask for none. A part without an unlock resource reads as NONE and does not
                // count.
                if (Int(part, "UnlockResource", kNone) == kStars &&
                    Int(part, "UnlockValue", -1) <= 0 &&
                    Int(part, "BuyValue", -1) <= game::Config::START_SPECIAL_CURRENCY) {
                    firstBuyable = true;
                }
                // Story texts are filed under the person, then under chapter and part joined by an
                // underscore: person "a", chapter "c1" and part "p2" lead to "a", then "c1_p2",
                // then the language.
                const Json texts = personTexts.value(cid + "_" + id, Json::object());
                for (const char* language : LANGUAGES) {
                    // The order matters: indexing a const JSON object with an absent key is
                    // undefined, so contains has to be tested first. It is also false when the
                    // value is not an object.
                    if (!texts.contains(language) || !texts[language].is_string() ||
                        texts[language].get<std::string>().empty()) {
                        problems.push_back("library: " + where + " has no " + language + " text");
                    }
                }
            }
        }
    }
    if (!firstBuyable) {
        problems.push_back(
            "library: no part a new player can buy (0 stars, within the starting crystals)");
    }
}

}  // namespace contentgen
