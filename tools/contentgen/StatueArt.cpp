/*
 * Draws a sprite and shop pictures for the statues listed in the map's decoration data. Atlas
 * walks the rows, keeps the first one for each sector, picks a stone colour and draws the same
 * figure at two sizes: alone for the map and in front of a small scene for the shop. The figure is
 * laid out in fractions of its box, so both sizes come from one routine. The crystal icon is
 * separate and goes into an atlas the caller passes in.
 */
#include "tools/contentgen/StatueArt.h"

#include "tools/contentgen/ContentSources.h"
#include "tools/contentgen/Painter.h"

#include <cairo.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <set>
#include <string>

namespace contentgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A figure on a plinth, drawn into the box (x, y, w, h) with its base on the bottom edge.
void DrawStatue(cairo_t* cr, double x, double y, double w, double h, const Rgb& stone) {
    const double baseH = h * 0.22;
    // The gradient spans the whole box and is reused for plinth, body, arm and head, so they look
    // lit from one direction.
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, stone.Darker(0.25).r, stone.Darker(0.25).g,
                                     stone.Darker(0.25).b);
    cairo_pattern_add_color_stop_rgb(p, 0.45, stone.Lighter(0.25).r, stone.Lighter(0.25).g,
                                     stone.Lighter(0.25).b);
    cairo_pattern_add_color_stop_rgb(p, 1, stone.Darker(0.35).r, stone.Darker(0.35).g,
                                     stone.Darker(0.35).b);
    // The plinth, a step wider at the foot.
    cairo_rectangle(cr, x, y + h - baseH * 0.35, w, baseH * 0.35);
    // The two plinth blocks are 0.35 and 0.7 of baseH high, 1.05 together; the small overlap
    // prevents a seam between them.
    cairo_rectangle(cr, x + w * 0.1, y + h - baseH, w * 0.8, baseH * 0.7);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The figure: body, arms raised with a lantern, head.
    const double cx = x + w / 2;
    const double top = y + h * 0.12;
    const double bodyTop = top + h * 0.14;
    cairo_move_to(cr, cx - w * 0.22, y + h - baseH);
    cairo_line_to(cr, cx - w * 0.13, bodyTop);
    cairo_line_to(cr, cx + w * 0.13, bodyTop);
    cairo_line_to(cr, cx + w * 0.22, y + h - baseH);
    cairo_close_path(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_set_line_width(cr, w * 0.07);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx + w * 0.1, bodyTop + h * 0.04);
    cairo_line_to(cr, cx + w * 0.3, top);
    cairo_stroke(cr);
    cairo_arc(cr, cx, top + h * 0.06, w * 0.1, 0, 2 * kPi);
    cairo_fill(cr);
    // This drops only the local reference; cairo keeps its own while the pattern is the current
    // source.
    cairo_pattern_destroy(p);
    // The lantern glows warm.
    cairo_arc(cr, cx + w * 0.32, top - h * 0.02, w * 0.07, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1.0, 0.82, 0.35, 1.0);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, 0.35);
    cairo_set_line_width(cr, 2);
    // The outline is inset by 1 because a 2-pixel stroke reaches 1 pixel to either side; its sides
    // and bottom then end exactly on the box edge.
    cairo_rectangle(cr, x + 1, y + h - baseH * 0.35, w - 2, baseH * 0.35 - 1);
    cairo_stroke(cr);
}

Rgb StoneOf(size_t index) {
    return Rgb::Hex(index % 2 == 0 ? "#b8b0a0" : "#9aa6b4");
}

}  // namespace

AtlasBuilder StatueArt::Atlas(const ContentSources& src) {
    AtlasBuilder atlas("STATUE", 1.0);
    std::set<std::string> done;
    size_t n = 0;
    const auto& map = *src.map;
    // The map is const, and operator[] on a const object must not be given a missing key, so both
    // levels are checked first. A map without decorations yields an empty atlas.
    if (!map.contains("mapDecorations") || !map["mapDecorations"].contains("Data")) {
        return atlas;
    }
    for (const auto& statue : map["mapDecorations"]["Data"]) {
        const std::string sector = statue.value("SectorId", "");
        // Rows without a sector and repeats of one are dropped here, before n advances, so the two
        // stone colours alternate over the statues actually drawn.
        if (sector.empty() || !done.insert(sector).second) {
            continue;
        }
        const Rgb stone = StoneOf(n++);
        {
            // Small beside the district's buildings, which it stands among.
            Canvas c(60, 100);
            DrawStatue(c.Cr(), 3, 3, 54, 96, stone);
            // The pivot is the middle of the bottom edge, so the sprite is placed by its foot.
            atlas.Add(sector + "_statue", std::move(c), {0.5, 0.0});
        }
        // The shop picture: the statue in a small square before the sky. The
        // challenge rewards name it by the statue's id, the shop by its sector.
        const auto picture = [&stone] {
            Canvas c(300, 220);
            cairo_t* cr = c.Cr();
            cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 220);
            cairo_pattern_add_color_stop_rgb(sky, 0, 0.55, 0.75, 0.95);
            cairo_pattern_add_color_stop_rgb(sky, 1, 0.92, 0.9, 0.8);
            cairo_rectangle(cr, 0, 0, 300, 220);
            cairo_set_source(cr, sky);
            cairo_fill(cr);
            cairo_pattern_destroy(sky);
            cairo_rectangle(cr, 0, 170, 300, 50);
            cairo_set_source_rgb(cr, 0.62, 0.55, 0.45);
            cairo_fill(cr);
            // Slabs 50 wide at steps of 52 leave 2-pixel joints of the ground colour; the sixth
            // runs from 260 to 310 and is cut by the canvas edge.
            for (int i = 0; i < 6; ++i) {
                cairo_rectangle(cr, i * 52.0, 170, 50, 24);
            }
            cairo_set_source_rgb(cr, 0.7, 0.63, 0.52);
            cairo_fill(cr);
            // The base lands at y = 20 + 175 = 195, inside the ground band that starts at 170.
            DrawStatue(cr, 105, 20, 90, 175, stone);
            return c;
        };
        // Add takes the canvas by move, so the picture is drawn anew for the second name below.
        atlas.Add(sector + "_bg_img", picture());
        const std::string id = statue.value("Id", "");
        // When the id equals the sector the name is already in the atlas, so it isn't added again.
        if (!id.empty() && id != sector) {
            atlas.Add(id + "_bg_img", picture());
        }
    }
    return atlas;
}

void StatueArt::AddCrystalSprite(AtlasBuilder& resource) {
    Canvas c(96, 96);
    Painter::DrawIcon(c, "gem", Rgb::Hex("#40b8e8"));
    resource.Add("crystal", std::move(c));
}

}  // namespace contentgen
