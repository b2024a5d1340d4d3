/*
 * Draws a handful of small scenes and props, chosen by a kind name, onto a canvas that the caller
 * has made. Draw picks the matching helper, and the helpers place their shapes mostly as fractions
 * of the canvas size, painting from back to front, so the order of the steps decides what covers
 * what. The room and the shelf items build on the shared Painter drawings.
 */
#include "tools/contentgen/CellarArt.h"

#include <cairo.h>
#include <nlohmann/json.hpp>

#include <string>

namespace contentgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

void SetRgb(cairo_t* cr, const Rgb& c, double a = 1.0) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

// Stone vaults in warm lamplight, shelves along the back wall.
void Room(Canvas& c, const Rgb& tint) {
    Painter::DrawBackdrop(c, "attic", tint, false);
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    for (int i = 0; i < 3; ++i) {
        // Centres at 0.2, 0.5 and 0.8 of the width with a radius of 0.16, so neighbouring arches
        // overlap slightly.
        const double cx = w * (0.2 + 0.3 * i);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, h * 0.34, w * 0.16, kPi, 2 * kPi);
        SetRgb(cr, Rgb::Hex("#2a1c14"), 0.35);
        cairo_set_line_width(cr, 18);
        cairo_stroke(cr);
    }
    for (double y : {0.38, 0.55}) {
        cairo_rectangle(cr, w * 0.05, h * y, w * 0.9, h * 0.02);
        SetRgb(cr, Rgb::Hex("#5a3a22"));
        cairo_fill(cr);
    }
    // Painted last so that it also tones the arches and shelves: warm in the middle, fading to
    // dark at the edges.
    cairo_pattern_t* g = cairo_pattern_create_radial(w * 0.5, h * 0.45, 10, w * 0.5, h * 0.45, w * 0.7);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.85, 0.5, 0.18);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.45);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void Box(Canvas& c, const Rgb& color) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    cairo_rectangle(cr, w * 0.08, h * 0.35, w * 0.84, h * 0.58);
    SetRgb(cr, color);
    cairo_fill_preserve(cr);
    SetRgb(cr, Rgb::Hex("#2a180c"));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // The lid reaches down to 0.37 of the height and the body begins at 0.35, so the lid hides the
    // join.
    cairo_rectangle(cr, w * 0.04, h * 0.12, w * 0.92, h * 0.25);
    SetRgb(cr, color.Mix(Rgb::Hex("#ffffff"), 0.15));
    cairo_fill_preserve(cr);
    SetRgb(cr, Rgb::Hex("#2a180c"));
    cairo_stroke(cr);
    cairo_rectangle(cr, w * 0.44, h * 0.3, w * 0.12, h * 0.18);
    SetRgb(cr, Rgb::Hex("#d8b050"));
    cairo_fill(cr);
}

void Cloth(Canvas& c, const Rgb& color) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    cairo_move_to(cr, w * 0.05, h * 0.15);
    cairo_curve_to(cr, w * 0.35, h * 0.05, w * 0.65, h * 0.2, w * 0.95, h * 0.1);
    cairo_line_to(cr, w * 0.9, h * 0.92);
    cairo_curve_to(cr, w * 0.6, h * 0.82, w * 0.4, h * 0.98, w * 0.1, h * 0.88);
    cairo_close_path(cr);
    SetRgb(cr, color);
    cairo_fill_preserve(cr);
    SetRgb(cr, color.Mix(Rgb::Hex("#000000"), 0.4));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    for (double x : {0.3, 0.5, 0.7}) {
        cairo_move_to(cr, w * x, h * 0.16);
        cairo_line_to(cr, w * (x + 0.04), h * 0.86);
        SetRgb(cr, color.Mix(Rgb::Hex("#000000"), 0.25), 0.7);
        cairo_stroke(cr);
    }
}

void Matches(Canvas& c, const Rgb& color) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    cairo_rectangle(cr, w * 0.1, h * 0.4, w * 0.8, h * 0.45);
    SetRgb(cr, color);
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i) {
        const double x = w * (0.25 + 0.16 * i);
        // Sticks end at 0.44 of the height, below the box's top edge at 0.4, so no gap shows
        // between them. Their thickness is in pixels and does not grow with the canvas.
        cairo_rectangle(cr, x - 3, h * 0.12, 6, h * 0.32);
        SetRgb(cr, Rgb::Hex("#f0d8a0"));
        cairo_fill(cr);
        cairo_arc(cr, x, h * 0.12, 7, 0, 2 * kPi);
        SetRgb(cr, Rgb::Hex("#c02820"));
        cairo_fill(cr);
    }
}

}  // namespace

// Keep this list in step with Draw, which leaves the canvas untouched for a kind it has no branch
// for.
bool CellarArt::IsKnownKind(std::string_view kind) {
    return kind == "cellar_room" || kind == "cellar_item" || kind == "cellar_box" ||
           kind == "cellar_cloth" || kind == "cellar_matches";
}

void CellarArt::Draw(Canvas& c, std::string_view kind, const Rgb& color,
                     const nlohmann::ordered_json& recipe) {
    if (kind == "cellar_room") {
        Room(c, color);
    } else if (kind == "cellar_item") {
        // Without a "shape" a bottle is drawn; a shape that is not a string makes value() throw.
        Painter::DrawItem(c, recipe.value("shape", std::string("bottle")), color);
    } else if (kind == "cellar_box") {
        Box(c, color);
    } else if (kind == "cellar_cloth") {
        Cloth(c, color);
    } else if (kind == "cellar_matches") {
        Matches(c, color);
    }
}

}  // namespace contentgen
