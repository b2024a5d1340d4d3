/*
 * Paints the pieces of a riverside scene, from the whole bank down to a single plank, choosing the
 * painter by a kind string. Draw passes on the colour and, for some kinds, reads a mood, a count
 * or a shape from the JSON recipe, so one painter can show several states of the same thing.
 * Positions are fractions of the canvas size and shapes are layered back to front. The painters
 * work on the canvas's cairo context, so the path, colour, line width and line cap set by one step
 * stay in force until another changes them.
 */
#include "tools/contentgen/RiverArt.h"

#include <cairo.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

namespace contentgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

void SetRgb(cairo_t* cr, const Rgb& c, double a = 1.0) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

// Fills the current path and uses it up. The colours are tied to y0 and y1 in canvas coordinates,
// not to the shape's own bounds, so callers pass the span the shape covers.
void Vertical(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Consumes the path like any plain stroke: fill with cairo_fill_preserve before calling this, or
// there is no outline left to draw.
void Outline(cairo_t* cr, const Rgb& c, double width) {
    SetRgb(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Sky, hills, the near bank on the left, the stream down the middle and the
// far bank on the right where the garden grows.
void Bank(Canvas& c, const Rgb& tint) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    cairo_rectangle(cr, 0, 0, w, h * 0.45);
    Vertical(cr, 0, h * 0.45, Rgb::Hex("#8cc4e8"), Rgb::Hex("#e8f0e0"));
    // Three ridges from back to front, each starting 0.02h lower and darkened more. They are
    // closed at 0.55h, and the meadow drawn next from 0.5h hides that straight lower edge.
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 0, h * (0.42 + 0.02 * i));
        cairo_curve_to(cr, w * 0.3, h * (0.3 + 0.03 * i), w * 0.6, h * (0.48 - 0.02 * i), w,
                       h * (0.36 + 0.03 * i));
        cairo_line_to(cr, w, h * 0.55);
        cairo_line_to(cr, 0, h * 0.55);
        cairo_close_path(cr);
        SetRgb(cr, Rgb::Hex("#6a9a58").Mix(tint, 0.2).Darker(0.12 * i));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 0, h * 0.5, w, h * 0.5);
    Vertical(cr, h * 0.5, h, Rgb::Hex("#7ab25a"), Rgb::Hex("#4e7a38"));
    // The stream.
    cairo_move_to(cr, w * 0.47, h * 0.5);
    // The outline goes down the left side and back up the right. It is 0.08w wide at the top and
    // 0.2w at the bottom, which makes the stream seem to come nearer.
    cairo_curve_to(cr, w * 0.44, h * 0.65, w * 0.52, h * 0.8, w * 0.46, h);
    cairo_line_to(cr, w * 0.66, h);
    cairo_curve_to(cr, w * 0.7, h * 0.8, w * 0.6, h * 0.65, w * 0.55, h * 0.5);
    cairo_close_path(cr);
    cairo_pattern_t* water = cairo_pattern_create_linear(0, h * 0.5, 0, h);
    cairo_pattern_add_color_stop_rgb(water, 0, 0.45, 0.7, 0.85);
    cairo_pattern_add_color_stop_rgb(water, 1, 0.2, 0.45, 0.7);
    cairo_set_source(cr, water);
    cairo_fill_preserve(cr);
    // The context keeps its own reference to the pattern, and the path was preserved, so the
    // outline can still follow.
    cairo_pattern_destroy(water);
    Outline(cr, Rgb::Hex("#3a5a2a"), 4);
    // A fixed seed gives the same picture on each run with the same standard library. Ripples and
    // tufts draw from one sequence, so changing the number of ripples also moves the tufts.
    std::mt19937 rng(45);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < 14; ++i) {
        const double y = h * (0.55 + 0.42 * u(rng));
        // The last term shifts ripples to the right the lower they lie, following the stream: at h
        // = 1000 and y = 900 it adds 32.
        const double x = w * (0.5 + 0.08 * (u(rng) - 0.3)) + (y - h * 0.5) * 0.08;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + w * 0.025, y);
        SetRgb(cr, {1, 1, 1}, 0.55);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 40; ++i) {
        const double x = u(rng) * w;
        const double y = h * (0.55 + 0.45 * u(rng));
        // Tufts that would land in the water are dropped, not moved, so fewer than 40 may appear.
        // The band covers the stream, whose curves have their control points between 0.44w and
        // 0.7w. A dropped tuft uses two random numbers and a drawn one three, so changing the band
        // also shifts the tufts that follow.
        if (x > w * 0.42 && x < w * 0.7) {
            continue;
        }
        cairo_arc(cr, x, y, 3 + 5 * u(rng), 0, 2 * kPi);
        SetRgb(cr, Rgb::Hex("#3e6a2c"), 0.5);
        cairo_fill(cr);
    }
}

// Head, ears, body and tail; angry shows teeth and raised brows, eating holds
// the sausage in its mouth.
void Dog(Canvas& c, const Rgb& color, bool angry) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    const Rgb dark = color.Darker(0.45);
    cairo_save(cr);
    cairo_translate(cr, w * 0.55, h * 0.62);
    // A unit circle is scaled into the body's ellipse. The restore comes before the outline, since
    // stroking under this scale would stretch the line as well.
    cairo_scale(cr, w * 0.32, h * 0.2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    SetRgb(cr, color);
    cairo_fill_preserve(cr);
    Outline(cr, dark, 4);
    for (double x : {0.32, 0.44, 0.66, 0.78}) {
        cairo_rectangle(cr, w * x, h * 0.7, w * 0.07, h * 0.24);
        SetRgb(cr, color.Darker(0.1));
        cairo_fill_preserve(cr);
        Outline(cr, dark, 3);
    }
    cairo_move_to(cr, w * 0.86, h * 0.55);
    cairo_curve_to(cr, w * 0.97, h * 0.45, w * 0.95, h * 0.3, w * 0.9, h * 0.28);
    // The tail has no filled shape; the wide stroke itself is the tail.
    Outline(cr, dark, 10);
    cairo_arc(cr, w * 0.27, h * 0.4, w * 0.2, 0, 2 * kPi);
    SetRgb(cr, color.Lighter(0.08));
    cairo_fill_preserve(cr);
    Outline(cr, dark, 4);
    // The side factor mirrors the parts about the head's centre at 0.27w: ears at 0.11w and 0.43w,
    // and eyes below at 0.2w and 0.34w.
    for (double side : {-1.0, 1.0}) {
        cairo_save(cr);
        cairo_translate(cr, w * (0.27 + side * 0.16), h * 0.28);
        cairo_scale(cr, w * 0.06, h * 0.14);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        SetRgb(cr, dark);
        cairo_fill(cr);
    }
    for (double side : {-1.0, 1.0}) {
        cairo_arc(cr, w * (0.27 + side * 0.07), h * 0.36, w * 0.025, 0, 2 * kPi);
        SetRgb(cr, Rgb::Hex("#1a1410"));
        cairo_fill(cr);
        if (angry) {
            // The outer end is higher than the inner one, 0.29h against 0.33h, so the brows slope
            // down to the nose in a frown.
            cairo_move_to(cr, w * (0.27 + side * 0.12), h * 0.29);
            cairo_line_to(cr, w * (0.27 + side * 0.03), h * 0.33);
            Outline(cr, Rgb::Hex("#1a1410"), 5);
        }
    }
    cairo_arc(cr, w * 0.27, h * 0.45, w * 0.035, 0, 2 * kPi);
    SetRgb(cr, Rgb::Hex("#1a1410"));
    cairo_fill(cr);
    if (angry) {
        cairo_rectangle(cr, w * 0.17, h * 0.5, w * 0.2, h * 0.06);
        SetRgb(cr, Rgb::Hex("#6a1a1a"));
        cairo_fill(cr);
        for (int i = 0; i < 5; ++i) {
            // Each tooth is 0.04w wide and starts where the last one ended: 0.18w, 0.22w and so
            // on. The fill closes the triangle, so no third side is drawn.
            const double x = w * (0.18 + 0.04 * i);
            cairo_move_to(cr, x, h * 0.5);
            cairo_line_to(cr, x + w * 0.02, h * 0.54);
            cairo_line_to(cr, x + w * 0.04, h * 0.5);
            SetRgb(cr, {1, 1, 1});
            cairo_fill(cr);
        }
    } else {
        cairo_move_to(cr, w * 0.08, h * 0.52);
        cairo_line_to(cr, w * 0.46, h * 0.52);
        SetRgb(cr, Rgb::Hex("#b0503a"));
        // The round cap stays set on the context after this function, so later strokes on the same
        // canvas get it too unless they set their own.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, h * 0.06);
        cairo_stroke(cr);
    }
}

// Takes a context and a rectangle instead of a canvas, so that bridge, pile and flower bed can
// each place several boards in one picture.
void Plank(cairo_t* cr, double x, double y, double w, double h, const Rgb& color) {
    cairo_rectangle(cr, x, y, w, h);
    SetRgb(cr, color);
    cairo_fill_preserve(cr);
    Outline(cr, color.Darker(0.5), 3);
    for (double t : {0.3, 0.6}) {
        cairo_move_to(cr, x + w * 0.05, y + h * t);
        cairo_line_to(cr, x + w * 0.95, y + h * t);
        SetRgb(cr, color.Darker(0.25), 0.7);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    for (double t : {0.08, 0.92}) {
        // The nail size follows the shorter side, so nails also fit the bridge's narrow upright
        // boards.
        cairo_arc(cr, x + w * t, y + h * 0.5, std::min(w, h) * 0.08, 0, 2 * kPi);
        SetRgb(cr, Rgb::Hex("#404040"));
        cairo_fill(cr);
    }
}

// Rope rails and the deck; broken leaves a gap of missing boards.
void Bridge(Canvas& c, const Rgb& color, bool broken) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    for (double x : {0.04, 0.96}) {
        cairo_rectangle(cr, w * x - 8, h * 0.2, 16, h * 0.6);
        SetRgb(cr, color.Darker(0.35));
        cairo_fill(cr);
    }
    const int boards = 9;
    for (int i = 0; i < boards; ++i) {
        // Leaves out boards 3, 4 and 5 of 0 to 8, a hole from about 0.35w to 0.65w. The other
        // boards stand exactly where the whole bridge has them, so the two pictures line up.
        if (broken && i >= 3 && i <= 5) {
            continue;
        }
        // The 4 taken off the width is the gap between boards. At w = 450 a slot is 46 and the
        // board 42; a canvas must be wider than about 39 for the boards to have any width.
        const double bw = w * 0.92 / boards;
        Plank(cr, w * 0.04 + i * bw, h * 0.5, bw - 4, h * 0.22, color.Mix({1, 1, 1}, 0.05 * (i % 2)));
    }
    cairo_move_to(cr, w * 0.04, h * 0.25);
    if (broken) {
        cairo_curve_to(cr, w * 0.2, h * 0.4, w * 0.3, h * 0.45, w * 0.38, h * 0.62);
        // The new starting point splits the rope, so its two ends hang into the hole without a
        // line between them. Both halves are stroked together below.
        cairo_move_to(cr, w * 0.62, h * 0.66);
        cairo_curve_to(cr, w * 0.7, h * 0.45, w * 0.8, h * 0.4, w * 0.96, h * 0.25);
    } else {
        cairo_curve_to(cr, w * 0.35, h * 0.45, w * 0.65, h * 0.45, w * 0.96, h * 0.25);
    }
    Outline(cr, Rgb::Hex("#c8a870"), 6);
}

void Planks(Canvas& c, const Rgb& color, int count) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    // With no planks yet, a faint shape marks the place instead of an empty picture.
    if (count <= 0) {
        cairo_rectangle(cr, w * 0.15, h * 0.42, w * 0.7, h * 0.16);
        SetRgb(cr, color, 0.35);
        cairo_fill(cr);
        return;
    }
    for (int i = 0; i < count; ++i) {
        // Boards are piled upwards, 0.18h apart and 0.16h high. The fourth starts at 0.08h; a
        // fifth would start at -0.1h, so four is the most that fit whole.
        Plank(cr, w * 0.12, h * (0.62 - 0.18 * i), w * 0.76, h * 0.16, color);
    }
}

void Sausage(Canvas& c, const Rgb& color) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    cairo_move_to(cr, w * 0.2, h * 0.62);
    cairo_curve_to(cr, w * 0.35, h * 0.28, w * 0.65, h * 0.28, w * 0.8, h * 0.62);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetRgb(cr, color.Darker(0.4));
    cairo_set_line_width(cr, h * 0.26);
    // The path is kept for a second, narrower stroke in the sausage's colour, which leaves a dark
    // rim of 0.03h on each side.
    cairo_stroke_preserve(cr);
    SetRgb(cr, color);
    cairo_set_line_width(cr, h * 0.2);
    cairo_stroke(cr);
    cairo_move_to(cr, w * 0.36, h * 0.42);
    cairo_curve_to(cr, w * 0.45, h * 0.36, w * 0.55, h * 0.36, w * 0.64, h * 0.42);
    SetRgb(cr, {1, 1, 1}, 0.45);
    cairo_set_line_width(cr, h * 0.04);
    cairo_stroke(cr);
}

// A folded garden list with a ribbon.
void List(Canvas& c, const Rgb& color) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    cairo_rectangle(cr, w * 0.15, h * 0.12, w * 0.7, h * 0.76);
    SetRgb(cr, color);
    cairo_fill_preserve(cr);
    Outline(cr, color.Darker(0.5), 4);
    for (int i = 0; i < 5; ++i) {
        cairo_move_to(cr, w * 0.25, h * (0.28 + 0.11 * i));
        // Every other line ends at 0.64w instead of 0.7w, so the rows look like writing.
        cairo_line_to(cr, w * (0.7 - 0.06 * (i % 2)), h * (0.28 + 0.11 * i));
        SetRgb(cr, Rgb::Hex("#5a4a3a"), 0.7);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    cairo_rectangle(cr, w * 0.46, h * 0.05, w * 0.08, h * 0.9);
    SetRgb(cr, Rgb::Hex("#b03a3a"));
    cairo_fill(cr);
}

// A dug hole in the soil with a wicker rim.
void Hole(Canvas& c, const Rgb& color) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    cairo_save(cr);
    cairo_translate(cr, w * 0.5, h * 0.55);
    cairo_scale(cr, w * 0.45, h * 0.35);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    SetRgb(cr, color);
    cairo_fill_preserve(cr);
    Outline(cr, color.Lighter(0.35), 10);
    // The inner ellipse is smaller and sits 0.03h lower, so more of the lighter soil shows at the
    // back and the hole seems deep.
    cairo_save(cr);
    cairo_translate(cr, w * 0.5, h * 0.58);
    cairo_scale(cr, w * 0.32, h * 0.2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    SetRgb(cr, color.Darker(0.5));
    cairo_fill(cr);
}

// A raised flower bed framed by boards, bare soil waiting for plants.
void Bed(Canvas& c, const Rgb& color) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    cairo_rectangle(cr, w * 0.05, h * 0.3, w * 0.9, h * 0.55);
    SetRgb(cr, color);
    cairo_fill(cr);
    // The boards come after the soil to cover its upper and lower edges. Their brown is fixed; the
    // colour passed in changes only the soil and its furrows, which lie between the boards from
    // 0.42h to 0.72h.
    Plank(cr, w * 0.02, h * 0.78, w * 0.96, h * 0.16, Rgb::Hex("#a07040"));
    Plank(cr, w * 0.02, h * 0.22, w * 0.96, h * 0.12, Rgb::Hex("#a07040"));
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, w * 0.1, h * (0.42 + 0.1 * i));
        cairo_line_to(cr, w * 0.9, h * (0.42 + 0.1 * i));
        SetRgb(cr, color.Darker(0.3), 0.6);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

void Plants(Canvas& c, const Rgb& color, const std::string& shape, int count) {
    if (count <= 0) {
        cairo_t* cr = c.Cr();
        cairo_arc(cr, c.Width() * 0.5, c.Height() * 0.5, c.Width() * 0.3, 0, 2 * kPi);
        SetRgb(cr, color, 0.3);
        cairo_fill(cr);
        return;
    }
    // Multiplying before dividing matters with integers: a width of 100 gives 66, while 2 / 3 on
    // its own would be 0.
    const int size = c.Width() * 2 / 3;
    for (int i = 0; i < count; ++i) {
        Canvas one(size, size);
        Painter::DrawItem(one, shape, color.Mix({1, 1, 1}, 0.12 * i));
        cairo_t* cr = c.Cr();
        cairo_save(cr);
        // Each further plant stands more to the right and higher, and overlaps the ones before it.
        // At a width of 100 the third starts at 34 and ends at 100, so further ones are cut off at
        // the right edge.
        const double x = c.Width() * (0.02 + 0.16 * i);
        const double y = c.Height() * (0.3 - 0.12 * i);
        cairo_set_source_surface(cr, one.Surface(), x, y);
        cairo_paint(cr);
        // Puts the earlier source back, so the context does not hold on to the surface of the
        // temporary canvas, which ends with this pass.
        cairo_restore(cr);
    }
    // From three plants on, a band across the lower part ties them into a bundle.
    if (count >= 3) {
        cairo_t* cr = c.Cr();
        cairo_rectangle(cr, c.Width() * 0.25, c.Height() * 0.78, c.Width() * 0.5, c.Height() * 0.08);
        SetRgb(cr, Rgb::Hex("#c8a060"));
        cairo_fill(cr);
    }
}

}  // namespace

// These names must match the branches of Draw, which paints nothing for a kind it does not know.
bool RiverArt::IsKnownKind(std::string_view kind) {
    return kind == "river_bank" || kind == "river_dog" || kind == "river_bridge_broken" ||
           kind == "river_bridge" || kind == "river_plank" || kind == "river_planks" ||
           kind == "river_sausage" || kind == "river_list" ||
           kind == "river_hole" || kind == "river_bed" || kind == "river_plant" ||
           kind == "river_plants";
}

// The recipe must be a JSON object for the kinds that read it, since value throws on other types.
// Its defaults stand in for missing keys only; a count given as text, for example, throws too.
void RiverArt::Draw(Canvas& c, std::string_view kind, const Rgb& color,
                    const nlohmann::ordered_json& recipe) {
    if (kind == "river_bank") {
        Bank(c, color);
    } else if (kind == "river_dog") {
        // Only "angry", also the default, gives the snarling dog; any other mood shows it with the
        // sausage.
        Dog(c, color, recipe.value("mood", std::string("angry")) == "angry");
    } else if (kind == "river_bridge_broken") {
        Bridge(c, color, true);
    } else if (kind == "river_bridge") {
        Bridge(c, color, false);
    } else if (kind == "river_plank") {
        Plank(c.Cr(), c.Width() * 0.05, c.Height() * 0.3, c.Width() * 0.9, c.Height() * 0.4, color);
    } else if (kind == "river_planks") {
        // A recipe without a count gets 0 and so the faint placeholder; river_plants below works
        // the same way.
        Planks(c, color, recipe.value("count", 0));
    } else if (kind == "river_sausage") {
        Sausage(c, color);
    } else if (kind == "river_list") {
        List(c, color);
    } else if (kind == "river_hole") {
        Hole(c, color);
    } else if (kind == "river_bed") {
        Bed(c, color);
    } else if (kind == "river_plant") {
        Painter::DrawItem(c, recipe.value("shape", std::string("flower")), color);
    } else if (kind == "river_plants") {
        Plants(c, color, recipe.value("shape", std::string("flower")), recipe.value("count", 0));
    }
}

}  // namespace contentgen
