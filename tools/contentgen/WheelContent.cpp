/*
 * Paints the wheel's pictures with cairo and hands the finished canvases to an atlas builder under
 * the names the sprites are looked up by. The drawing helpers work from scratch on a fresh canvas
 * and share no state, so they can be changed one at a time. AddSprites adds the fixed parts first,
 * then walks the rewards in the map data and paints an icon for each named picture that has a
 * recipe in the art table and is not in the atlas yet.
 */
#include "tools/contentgen/WheelContent.h"

#include "tools/contentgen/AtlasBuilder.h"
#include "tools/contentgen/ContentSources.h"
#include "tools/contentgen/Painter.h"

#include <cairo.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace contentgen {
namespace {

using Json = nlohmann::ordered_json;
constexpr double kTau = 6.283185307179586;

// cairo_fill also clears the current path, so the next cairo_arc starts a new shape instead of
// being joined to the old one by a line.
void Fill(cairo_t* cr, const Rgb& c, double a = 1.0) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
    cairo_fill(cr);
}

Canvas Rim() {
    Canvas c(512, 512);
    cairo_t* cr = c.Cr();
    const Rgb wood = Rgb::Hex("#6a3a1c");
    // Inside radius 200 the gradient pads with plain wood, so the darkening shows only in the
    // outer band.
    cairo_pattern_t* g = cairo_pattern_create_radial(256, 256, 200, 256, 256, 256);
    cairo_pattern_add_color_stop_rgb(g, 0, wood.r, wood.g, wood.b);
    const Rgb dark = wood.Darker(0.45);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
    cairo_arc(cr, 256, 256, 254, 0, kTau);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // cairo_set_source took its own reference, so this gives up only the local one.
    cairo_pattern_destroy(g);
    const Rgb gold = Rgb::Hex("#e8c050");
    cairo_set_line_width(cr, 5);
    cairo_arc(cr, 256, 256, 250, 0, kTau);
    cairo_set_source_rgb(cr, gold.r, gold.g, gold.b);
    cairo_stroke(cr);
    // Small lamps around the rim.
    for (int i = 0; i < 24; ++i) {
        // Lamps sit 15 degrees apart. Cairo's y axis points down, so i = 6 lands at the bottom,
        // (256, 499). A lamp reaches radius 246.5, just inside the gold line, which covers 247.5
        // to 252.5.
        const double a = kTau * i / 24.0;
        cairo_arc(cr, 256 + 243 * std::cos(a), 256 + 243 * std::sin(a), 3.5, 0, kTau);
        Fill(cr, Rgb::Hex("#fff2b0"));
    }
    return c;
}

// Both variants fill the same circle, so they line up when stacked. The top one must stay
// translucent or it would hide the base.
Canvas Disc(bool top) {
    Canvas c(512, 512);
    cairo_t* cr = c.Cr();
    cairo_pattern_t* g = cairo_pattern_create_radial(256, 256, 40, 256, 256, 256);
    if (top) {
        // A light sheen towards the rim, drawn over the tinted base.
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.0);
        cairo_pattern_add_color_stop_rgba(g, 0.75, 1, 1, 1, 0.08);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.28);
    } else {
        cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.82, 0.82, 0.82);
    }
    cairo_arc(cr, 256, 256, 255, 0, kTau);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    return c;
}

Canvas Hub() {
    Canvas c(256, 256);
    cairo_t* cr = c.Cr();
    const Rgb gold = Rgb::Hex("#e0b040");
    cairo_arc(cr, 128, 128, 124, 0, kTau);
    Fill(cr, gold.Darker(0.3));
    cairo_arc(cr, 128, 128, 108, 0, kTau);
    Fill(cr, gold);
    // A five-pointed star: ten corners 36 degrees apart, starting at the upper tip. Odd corners
    // use the inner radius 36 and even ones the outer 88, so i = 1 is a notch at about (149, 99).
    cairo_move_to(cr, 128, 40);
    for (int i = 1; i < 10; ++i) {
        const double a = -kTau / 4 + kTau * i / 10.0;
        const double r = i % 2 == 1 ? 36 : 88;
        cairo_line_to(cr, 128 + r * std::cos(a), 128 + r * std::sin(a));
    }
    cairo_close_path(cr);
    Fill(cr, gold.Lighter(0.55));
    return c;
}

// The pivot sits 70 % up the picture; the tip points down at the rim.
Canvas Pointer() {
    // The round cap's centre (64, 55) is the pivot: 1 - 55/184 is about 0.7, the anchor AddSprites
    // passes. Moving the cap or resizing the canvas means changing that anchor too.
    Canvas c(128, 184);
    cairo_t* cr = c.Cr();
    const Rgb red = Rgb::Hex("#c8302a");
    cairo_move_to(cr, 34, 50);
    cairo_line_to(cr, 64, 180);
    cairo_line_to(cr, 94, 50);
    cairo_close_path(cr);
    Fill(cr, red);
    cairo_arc(cr, 64, 55, 36, 0, kTau);
    Fill(cr, red.Darker(0.15));
    cairo_arc(cr, 64, 55, 14, 0, kTau);
    Fill(cr, Rgb::Hex("#f0d070"));
    return c;
}

Canvas Stud() {
    Canvas c(64, 64);
    cairo_t* cr = c.Cr();
    // The inner circle is off centre, which puts the highlight at the upper left.
    cairo_pattern_t* g = cairo_pattern_create_radial(26, 24, 4, 32, 32, 30);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.97, 0.8);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.75, 0.55, 0.15);
    cairo_arc(cr, 32, 32, 30, 0, kTau);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    return c;
}

Canvas Marker() {
    Canvas c(16, 256);
    cairo_t* cr = c.Cr();
    cairo_rectangle(cr, 4, 0, 8, 256);
    Fill(cr, Rgb::Hex("#f4e0a0"), 0.9);
    return c;
}

// A finger with a curved arrow: drag to spin.
Canvas Hand() {
    Canvas c(160, 160);
    cairo_t* cr = c.Cr();
    const Rgb arrow = Rgb::Hex("#f0c040");
    cairo_set_line_width(cr, 12);
    // Runs from 198 to 342 degrees, which passes over the top because y points down.
    cairo_arc(cr, 80, 96, 56, kTau * 0.55, kTau * 0.95);
    cairo_set_source_rgb(cr, arrow.r, arrow.g, arrow.b);
    cairo_stroke(cr);
    // The arrowhead is placed around the arc's end point, about (133, 79), so this angle must
    // match the arc's end.
    const double a = kTau * 0.95;
    const double x = 80 + 56 * std::cos(a);
    const double y = 96 + 56 * std::sin(a);
    cairo_move_to(cr, x + 16, y - 2);
    cairo_line_to(cr, x - 8, y - 18);
    cairo_line_to(cr, x - 4, y + 14);
    cairo_close_path(cr);
    Fill(cr, arrow);
    const Rgb skin = Rgb::Hex("#f4c8a0");
    cairo_arc(cr, 80, 120, 22, 0, kTau);
    Fill(cr, skin);
    cairo_rectangle(cr, 70, 70, 20, 50);
    Fill(cr, skin);
    cairo_arc(cr, 80, 70, 10, 0, kTau);
    Fill(cr, skin);
    return c;
}

// A prize icon: a glyph or an item on a round plate.
Canvas Prize(std::string_view glyph, const Rgb& color, bool item) {
    Canvas c(160, 160);
    cairo_t* cr = c.Cr();
    const Rgb plate = color.Lighter(0.75);
    cairo_arc(cr, 80, 80, 76, 0, kTau);
    Fill(cr, plate);
    // The fill used up the path, so the circle is laid down again for the outline.
    cairo_arc(cr, 80, 80, 76, 0, kTau);
    const Rgb edge = color.Darker(0.2);
    cairo_set_source_rgb(cr, edge.r, edge.g, edge.b);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // The glyph gets its own canvas, then is pasted at 24, which centres it: 24 + 112 + 24 = 160.
    Canvas inner(112, 112);
    if (item) {
        Painter::DrawItem(inner, glyph, color);
    } else {
        Painter::DrawIcon(inner, glyph, color);
    }
    cairo_set_source_surface(cr, inner.Surface(), 24, 24);
    cairo_paint(cr);
    return c;
}

}  // namespace

// Both src.resources and src.map are dereferenced unchecked, so they must be loaded before this
// call.
void WheelContent::AddSprites(AtlasBuilder& wheel, const ContentSources& src) {
    wheel.Add("wof_rim", Rim());
    wheel.Add("wof_sector", Disc(false));
    wheel.Add("wof_sector_top", Disc(true));
    wheel.Add("wof_hub", Hub());
    wheel.Add("wof_pointer", Pointer(), {0.5, 0.7});
    wheel.Add("wof_stud", Stud());
    wheel.Add("wof_marker", Marker());
    wheel.Add("wof_hand", Hand());
    // Every other picture a wheel names: a resource's glyph, points, a collection item.
    const Json& art = (*src.resources)["art"];
    // A picture already in the atlas under this name wins over the drawn default.
    if (!wheel.Has("wheel_points")) {
        wheel.Add("wheel_points", Prize("star", Rgb::Hex("#e0a020"), false));
    }
    if (!wheel.Has("wheel_collection")) {
        wheel.Add("wheel_collection", Prize("box", Rgb::Hex("#b05030"), true));
    }
    for (const auto& w : (*src.map)["wheelsOfFortune"]) {
        for (const auto& r : w["Rewards"]) {
            const std::string image = r.value("Image", std::string());
            // Rewards may share a picture, so it is painted once. A name without a recipe is
            // skipped silently here.
            if (image.empty() || wheel.Has(image) || !art.contains(image)) {
                continue;
            }
            const Json& recipe = art[image];
            // The glyph string is a temporary that lives until this statement ends, long enough
            // for the view Prize takes.
            wheel.Add(image, Prize(recipe.value("glyph", std::string("?")),
                                   Rgb::Hex(recipe.value("color", std::string("#909090"))), false));
        }
    }
}

}  // namespace contentgen
