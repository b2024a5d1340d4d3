/*
 * Draws the airship pictures with cairo: a background field, and single parts chosen by the
 * "shape" entry of a recipe. Draw picks the routine and hands it the canvas size and the base
 * colour, from which lighter and darker shades are made. Positions are mostly fractions of width
 * and height, so a picture follows its canvas, while line widths stay fixed. The routines share
 * cairo's current path: FillShaded leaves it in place and Outline uses it up, so the two are
 * called in that order.
 */
#include "tools/contentgen/AirshipArt.h"

#include <cairo.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

namespace contentgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

void SetRgb(cairo_t* cr, const Rgb& c, double a = 1.0) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

// Strokes the current path in a much darker shade of the part's own colour. The stroke clears the
// path, so the next shape starts clean.
void Outline(cairo_t* cr, const Rgb& color, double width) {
    SetRgb(cr, color.Darker(0.55));
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Fills the current path with a gradient from a lighter shade at the first point to a darker one
// at the second. The path is kept so that Outline can trace the same shape; a caller that wants no
// outline must call cairo_new_path before drawing on.
void FillShaded(cairo_t* cr, double x0, double y0, double x1, double y1, const Rgb& color) {
    cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
    const Rgb light = color.Lighter(0.3);
    const Rgb dark = color.Darker(0.25);
    cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // Drops only this function's reference. Cairo holds its own for as long as the gradient is the
    // source.
    cairo_pattern_destroy(g);
}

// Open sky with a few clouds over a meadow, a mooring mast at the right.
void Field(Canvas& c, const Rgb& sky) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    cairo_rectangle(cr, 0, 0, w, h);
    FillShaded(cr, 0, 0, 0, h * 0.7, sky);
    // The sky rectangle is still the current path after the shaded fill. Without this, the first
    // cloud's fill would cover it too and whiten the sky.
    cairo_new_path(cr);
    for (const auto& [cx, cy, r] : {std::tuple{0.18, 0.16, 0.05}, std::tuple{0.62, 0.1, 0.04},
                                    std::tuple{0.85, 0.24, 0.045}}) {
        for (int i = -1; i <= 1; ++i) {
            // Three circles make a cloud, the middle one larger and slightly raised. For the first
            // cloud, i = -1 gives a centre at 0.18 - 0.05 * 0.9 = 0.135 of the width and a radius
            // of 0.05 * 0.75 = 0.0375 of it.
            cairo_arc(cr, w * (cx + i * r * 0.9), h * (cy + (i == 0 ? -0.02 : 0.0)),
                      w * r * (i == 0 ? 1.0 : 0.75), 0, 2 * kPi);
            SetRgb(cr, Rgb::Hex("#ffffff"), 0.85);
            cairo_fill(cr);
        }
    }
    cairo_move_to(cr, 0, h * 0.68);
    cairo_curve_to(cr, w * 0.3, h * 0.6, w * 0.6, h * 0.72, w, h * 0.64);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    // The gradient starts at 0.6 of the height, the level of the curve's highest control point, so
    // the whole light-to-dark range falls on the meadow.
    FillShaded(cr, 0, h * 0.6, 0, h, Rgb::Hex("#6ea050"));
    cairo_new_path(cr);
    // The mooring mast.
    cairo_rectangle(cr, w * 0.9, h * 0.3, w * 0.012, h * 0.4);
    SetRgb(cr, Rgb::Hex("#6a5038"));
    cairo_fill(cr);
    cairo_move_to(cr, w * 0.906, h * 0.3);
    cairo_line_to(cr, w * 0.86, h * 0.7);
    cairo_move_to(cr, w * 0.906, h * 0.3);
    cairo_line_to(cr, w * 0.95, h * 0.7);
    SetRgb(cr, Rgb::Hex("#4a3828"));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int i = 0; i < 40; ++i) {
        // Scatters the grass by remainders instead of random numbers, so the picture is the same
        // on every run. Blade 1 stands at 0.37 of the width and 0.75 + 0.03 = 0.78 of the height,
        // blade 2 at 0.74 and 0.81. Since 37 and 100 share no factor, all 40 blades get different
        // x positions.
        const double x = w * ((i * 37 % 100) / 100.0);
        const double y = h * (0.75 + (i * 53 % 25) / 100.0);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 4, y - 12);
        SetRgb(cr, Rgb::Hex("#4c7a36"), 0.8);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

void Gondola(cairo_t* cr, double w, double h, const Rgb& color) {
    cairo_move_to(cr, w * 0.02, h * 0.12);
    cairo_line_to(cr, w * 0.98, h * 0.12);
    cairo_line_to(cr, w * 0.86, h * 0.92);
    cairo_line_to(cr, w * 0.14, h * 0.92);
    cairo_close_path(cr);
    SetRgb(cr, color.Darker(0.35));
    // Keeps the hull's path so that the outline below traces the same shape.
    cairo_fill_preserve(cr);
    Outline(cr, color, 5);
    // The rim is drawn after the hull and covers its top edge. It spans 0.04 to 0.14 of the
    // height, and its gradient ends at that same 0.14.
    cairo_rectangle(cr, 0, h * 0.04, w, h * 0.1);
    FillShaded(cr, 0, 0, 0, h * 0.14, color);
    Outline(cr, color, 3);
}

void Ropes(cairo_t* cr, double w, double h, const Rgb& color) {
    // The ropes fan out downwards: the outer pair moves 0.18 of the width away from the middle,
    // the inner pair 0.1. The four lines form one path and are stroked together.
    for (const auto& [top, bottom] : {std::pair{0.2, 0.02}, std::pair{0.4, 0.3},
                                      std::pair{0.6, 0.7}, std::pair{0.8, 0.98}}) {
        cairo_move_to(cr, w * top, 0);
        cairo_line_to(cr, w * bottom, h);
    }
    SetRgb(cr, color);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void Side(cairo_t* cr, double w, double h, const Rgb& color) {
    cairo_rectangle(cr, w * 0.04, h * 0.06, w * 0.92, h * 0.88);
    FillShaded(cr, 0, 0, w, h, color);
    Outline(cr, color, 4);
    for (double y : {0.36, 0.64}) {
        cairo_move_to(cr, w * 0.06, h * y);
        cairo_line_to(cr, w * 0.94, h * y);
    }
    SetRgb(cr, color.Darker(0.4), 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (double x : {0.14, 0.86}) {
        for (double y : {0.18, 0.82}) {
            // Each stud is filled before the next arc begins. Arcs added to one open path would be
            // joined by straight lines.
            cairo_arc(cr, w * x, h * y, 4, 0, 2 * kPi);
            SetRgb(cr, Rgb::Hex("#d8c070"));
            cairo_fill(cr);
        }
    }
}

void Nose(cairo_t* cr, double w, double h, const Rgb& color) {
    cairo_move_to(cr, w * 0.04, h * 0.08);
    // The two curves meet at the tip, at 0.98 of the width and half the height. The control points
    // on either side lie straight above and below it, so the tip is round and not pointed.
    cairo_curve_to(cr, w * 0.7, h * 0.1, w * 0.98, h * 0.35, w * 0.98, h * 0.5);
    cairo_curve_to(cr, w * 0.98, h * 0.65, w * 0.7, h * 0.9, w * 0.04, h * 0.92);
    cairo_close_path(cr);
    FillShaded(cr, 0, 0, 0, h, color);
    Outline(cr, color, 4);
    cairo_arc(cr, w * 0.86, h * 0.5, w * 0.06, 0, 2 * kPi);
    SetRgb(cr, Rgb::Hex("#b08840"));
    cairo_fill(cr);
}

void Porthole(cairo_t* cr, double w, double h, const Rgb& color) {
    // Taking the shorter side keeps the ring round and inside a canvas that is not square. At 100
    // by 80 the radius is 36, and the glass inside it is 25.92.
    const double r = std::min(w, h) * 0.45;
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * kPi);
    SetRgb(cr, Rgb::Hex("#c8a040"));
    cairo_fill(cr);
    cairo_arc(cr, w / 2, h / 2, r * 0.72, 0, 2 * kPi);
    FillShaded(cr, 0, 0, w, h, color);
    Outline(cr, color, 3);
    cairo_move_to(cr, w * 0.36, h * 0.34);
    cairo_line_to(cr, w * 0.5, h * 0.3);
    SetRgb(cr, Rgb::Hex("#ffffff"), 0.8);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void Balloon(cairo_t* cr, double w, double h, const Rgb& color) {
    // The unit circle becomes an ellipse through the scale, which is undone before filling and
    // stroking. The path keeps its stretched shape, while the gradient uses plain canvas
    // coordinates and the outline keeps an even width.
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_scale(cr, w * 0.48, h * 0.46);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    FillShaded(cr, 0, 0, 0, h, color);
    Outline(cr, color, 5);
    for (double y : {0.3, 0.5, 0.7}) {
        cairo_move_to(cr, w * 0.06, h * y);
        // The seams bend away from the middle to suggest roundness. At 0.3 the control points sit
        // at 0.24, at 0.7 they sit at 0.76, and at 0.5 the line stays straight.
        cairo_curve_to(cr, w * 0.35, h * (y + (y - 0.5) * 0.3), w * 0.65,
                       h * (y + (y - 0.5) * 0.3), w * 0.94, h * y);
    }
    SetRgb(cr, color.Darker(0.3), 0.7);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_rectangle(cr, w * 0.4, h * 0.42, w * 0.2, h * 0.16);
    SetRgb(cr, Rgb::Hex("#a03030"));
    cairo_fill(cr);
}

void Propeller(cairo_t* cr, double w, double h, const Rgb& color) {
    cairo_rectangle(cr, w * 0.55, h * 0.44, w * 0.43, h * 0.12);
    SetRgb(cr, color.Darker(0.3));
    cairo_fill(cr);
    for (double dir : {-1.0, 1.0}) {
        cairo_save(cr);
        cairo_translate(cr, w * 0.5, h * 0.5);
        cairo_scale(cr, w * 0.16, h * 0.24);
        // The offset of 0.95 is slightly less than the radius of 1, so the upper and lower blades
        // overlap a little at the centre. The hub is drawn last and covers the join.
        cairo_arc(cr, 0, dir * 0.95, 1, 0, 2 * kPi);
        cairo_restore(cr);
        FillShaded(cr, 0, 0, w, 0, color);
        Outline(cr, color, 3);
    }
    cairo_arc(cr, w * 0.5, h * 0.5, w * 0.1, 0, 2 * kPi);
    SetRgb(cr, Rgb::Hex("#c8a040"));
    cairo_fill(cr);
}

}  // namespace

// These are the kinds Draw is meant for. Draw itself compares only with "airship_field" and treats
// any other kind as a part, so a new kind needs a change in both places.
bool AirshipArt::IsKnownKind(std::string_view kind) {
    return kind == "airship_field" || kind == "airship_part";
}

// For the field, color is the sky and the recipe is not read. For a part it is the base colour of
// the shape.
void AirshipArt::Draw(Canvas& c, std::string_view kind, const Rgb& color,
                      const nlohmann::ordered_json& recipe) {
    if (kind == "airship_field") {
        Field(c, color);
        return;
    }
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    // The recipe must be a JSON object, as value() throws on other types. A missing shape means
    // "side", and an unknown name also ends in Side through the last branch, so a misspelt shape
    // draws a panel and raises no error.
    const std::string shape = recipe.value("shape", std::string("side"));
    if (shape == "gondola") {
        Gondola(cr, w, h, color);
    } else if (shape == "ropes") {
        Ropes(cr, w, h, color);
    } else if (shape == "nose") {
        Nose(cr, w, h, color);
    } else if (shape == "porthole") {
        Porthole(cr, w, h, color);
    } else if (shape == "balloon") {
        Balloon(cr, w, h, color);
    } else if (shape == "propeller") {
        Propeller(cr, w, h, color);
    } else {
        Side(cr, w, h, color);
    }
}

}  // namespace contentgen
