/*
 * Paints the sprites of the well scene and its puzzles with Cairo, choosing the drawing by the
 * name of its kind. Draw passes the caller's canvas to one drawing function; some of these also
 * take the recipe's colour, and the ring piece and lock symbol read further settings from the
 * sprite's JSON. Shapes are mostly placed as fractions of the canvas size, so they scale with it,
 * while some line widths are fixed in pixels. Painting runs from back to front, so the order of
 * the steps decides what covers what. A new kind needs both a branch in Draw and an entry in
 * IsKnownKind.
 */
#include "tools/contentgen/WellArt.h"

#include <cairo.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <random>
#include <string>

namespace contentgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

void SetRgb(cairo_t* cr, const Rgb& c, double a = 1.0) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

// Fills the current path and clears it, so a shape that also needs a rim cannot use this helper.
// y0 and y1 are canvas positions, not offsets within the shape.
void Vertical(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// The new sub-path keeps Cairo from connecting the first corner to an earlier point, and the arcs
// are joined by straight edges on their own. r should not exceed half the shorter side.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// A hue around the colour wheel, soft enough for a painted medallion.
Rgb Hue(double turn) {
    // One turn is the whole wheel, split into six sectors, and x is the channel that rises or
    // falls within a sector. For a turn of 0.25, h is 1.5 and x is 0.5, which gives {0.5, 1, 0}, a
    // yellow-green, before the mixing. Turns above 1 wrap around, so 1.08 equals 0.08; negative
    // turns do not wrap and must not be passed.
    const double h = std::fmod(turn, 1.0) * 6.0;
    const double x = 1.0 - std::fabs(std::fmod(h, 2.0) - 1.0);
    Rgb c{0, 0, 0};
    if (h < 1) {
        c = {1, x, 0};
    } else if (h < 2) {
        c = {x, 1, 0};
    } else if (h < 3) {
        c = {0, 1, x};
    } else if (h < 4) {
        c = {0, x, 1};
    } else if (h < 5) {
        c = {x, 0, 1};
    } else {
        c = {1, 0, x};
    }
    // Mixing in a tan tone takes the harshness out of the pure colours and ties the pieces
    // together.
    return c.Mix(Rgb::Hex("#c8a878"), 0.45);
}

// A farmyard at the end of the day: a warm sky, a low hill with a barn, a
// fence, and a yard of trodden earth.
void WellYard(Canvas& c) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    // The fixed seed puts the specks of the yard in the same places on each run, so the picture
    // does not change between builds of the content.
    std::mt19937 rng(41);
    std::uniform_real_distribution<double> u(0, 1);
    cairo_rectangle(cr, 0, 0, w, h * 0.6);
    Vertical(cr, 0, h * 0.6, Rgb::Hex("#3c4c8a"), Rgb::Hex("#f0a868"));
    cairo_arc(cr, w * 0.22, h * 0.42, h * 0.07, 0, 2 * kPi);
    SetRgb(cr, Rgb::Hex("#ffe0a0"), 0.9);
    cairo_fill(cr);
    // Hill.
    cairo_move_to(cr, 0, h * 0.6);
    cairo_curve_to(cr, w * 0.3, h * 0.42, w * 0.7, h * 0.46, w, h * 0.55);
    // The hill reaches down to 0.62 while the yard starts at 0.6. The yard is painted later and
    // covers the overlap, so no gap can show between them.
    cairo_line_to(cr, w, h * 0.62);
    cairo_line_to(cr, 0, h * 0.62);
    cairo_close_path(cr);
    SetRgb(cr, Rgb::Hex("#4a6a3a"));
    cairo_fill(cr);
    // Barn.
    const double bx = w * 0.66;
    const double by = h * 0.36;
    cairo_rectangle(cr, bx, by, w * 0.2, h * 0.22);
    SetRgb(cr, Rgb::Hex("#8a3a2a"));
    cairo_fill(cr);
    cairo_move_to(cr, bx - w * 0.015, by);
    cairo_line_to(cr, bx + w * 0.1, by - h * 0.1);
    cairo_line_to(cr, bx + w * 0.215, by);
    cairo_close_path(cr);
    SetRgb(cr, Rgb::Hex("#5a2a20"));
    cairo_fill(cr);
    cairo_rectangle(cr, bx + w * 0.075, by + h * 0.09, w * 0.05, h * 0.13);
    SetRgb(cr, Rgb::Hex("#3a1a14"));
    cairo_fill(cr);
    // Yard.
    cairo_rectangle(cr, 0, h * 0.6, w, h * 0.4);
    Vertical(cr, h * 0.6, h, Rgb::Hex("#8a7050"), Rgb::Hex("#4a3a2a"));
    for (int i = 0; i < 140; ++i) {
        // The specks stay between 0.62 and 1.0 of the height, just below the horizon, with radii
        // from 1 to 3.5 pixels whatever the canvas size.
        cairo_arc(cr, u(rng) * w, h * (0.62 + 0.38 * u(rng)), 1 + 2.5 * u(rng), 0, 2 * kPi);
        SetRgb(cr, Rgb::Hex("#3a2c20"), 0.35);
        cairo_fill(cr);
    }
    // Fence.
    cairo_set_line_width(cr, h * 0.012);
    // Stroking and filling clear the path but keep the colour, so this one call serves both the
    // rails and the posts.
    SetRgb(cr, Rgb::Hex("#5a4430"));
    for (int row = 0; row < 2; ++row) {
        cairo_move_to(cr, 0, h * (0.57 + row * 0.03));
        cairo_line_to(cr, w, h * (0.57 + row * 0.03));
        cairo_stroke(cr);
    }
    // The posts stand 5% of the width apart from 2% on, which makes 20 of them, and they reach a
    // little above and below the two rails.
    for (double x = w * 0.02; x < w; x += w * 0.05) {
        cairo_rectangle(cr, x, h * 0.55, w * 0.008, h * 0.07);
        cairo_fill(cr);
    }
}

// A round stone well with a little roof on two posts and a winch.
void StoneWell(Canvas& c) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    // Posts and roof.
    SetRgb(cr, Rgb::Hex("#5a4028"));
    cairo_rectangle(cr, w * 0.14, h * 0.14, w * 0.05, h * 0.5);
    cairo_rectangle(cr, w * 0.81, h * 0.14, w * 0.05, h * 0.5);
    cairo_fill(cr);
    cairo_move_to(cr, w * 0.02, h * 0.2);
    cairo_line_to(cr, w * 0.5, h * 0.02);
    cairo_line_to(cr, w * 0.98, h * 0.2);
    cairo_close_path(cr);
    SetRgb(cr, Rgb::Hex("#7a3a2a"));
    cairo_fill_preserve(cr);
    SetRgb(cr, Rgb::Hex("#3a1a10"));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_set_line_width(cr, w * 0.025);
    cairo_move_to(cr, w * 0.16, h * 0.3);
    cairo_line_to(cr, w * 0.84, h * 0.3);
    SetRgb(cr, Rgb::Hex("#6a4a2c"));
    cairo_stroke(cr);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, w * 0.5, h * 0.3);
    cairo_line_to(cr, w * 0.5, h * 0.5);
    SetRgb(cr, Rgb::Hex("#c8b890"));
    cairo_stroke(cr);
    // The stone ring: a dark mouth above a wall of stones.
    cairo_save(cr);
    // An ellipse is drawn as a unit circle under a scaled transform. The path keeps its shape
    // after the restore, and restoring before painting means that later line widths are not
    // stretched.
    cairo_translate(cr, w * 0.5, h * 0.58);
    cairo_scale(cr, w * 0.46, h * 0.07);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    SetRgb(cr, Rgb::Hex("#1a1a24"));
    cairo_fill(cr);
    // The wall starts at the middle of the mouth's ellipse and covers its lower half, so the dark
    // opening seems to lie behind the front edge.
    cairo_rectangle(cr, w * 0.04, h * 0.58, w * 0.92, h * 0.34);
    SetRgb(cr, Rgb::Hex("#7a7480"));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, w * 0.5, h * 0.92);
    cairo_scale(cr, w * 0.46, h * 0.07);
    // With y pointing down, 0 to pi is the lower half of the ellipse; it rounds off the foot of
    // the wall. The colour set for the wall is still in force for it.
    cairo_arc(cr, 0, 0, 1, 0, kPi);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 2.5);
    SetRgb(cr, Rgb::Hex("#4a4450"));
    for (int row = 0; row < 4; ++row) {
        const double y = h * (0.62 + row * 0.085);
        cairo_move_to(cr, w * 0.04, y);
        cairo_line_to(cr, w * 0.96, y);
        cairo_stroke(cr);
        for (int col = 0; col < 6; ++col) {
            // Odd rows shift by half a stone for a brick pattern. Stones are 0.16 of the width:
            // the joints of row 0 start at 0.04, 0.20 and so on, those of row 1 at 0.12, 0.28 and
            // so on.
            const double x = w * (0.04 + (col + (row % 2) * 0.5) * 0.16);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y + h * 0.085);
            cairo_stroke(cr);
        }
    }
}

// A wooden bucket with iron hoops and a rope handle.
void Bucket(Canvas& c) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    cairo_set_line_width(cr, w * 0.04);
    // The handle comes first, so that the body painted next hides its two ends.
    cairo_arc(cr, w * 0.5, h * 0.38, w * 0.32, kPi, 2 * kPi);
    SetRgb(cr, Rgb::Hex("#c8b080"));
    cairo_stroke(cr);
    cairo_move_to(cr, w * 0.14, h * 0.36);
    cairo_line_to(cr, w * 0.86, h * 0.36);
    cairo_line_to(cr, w * 0.76, h * 0.96);
    cairo_line_to(cr, w * 0.24, h * 0.96);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(w * 0.14, 0, w * 0.86, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.45, 0.28, 0.14);
    // The brightest stop lies left of the middle, with darker wood at both sides, which makes the
    // flat shape look round.
    cairo_pattern_add_color_stop_rgb(g, 0.45, 0.72, 0.5, 0.28);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.38, 0.22, 0.1);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    SetRgb(cr, Rgb::Hex("#3a3a44"));
    cairo_set_line_width(cr, h * 0.05);
    for (double y : {0.46, 0.84}) {
        // Follows the slanted sides so that a hoop ends at the edge of the wood. The side moves in
        // from 0.14 at height 0.36 to 0.24 at height 0.96; the hoop at 0.46 gets about 0.157 and
        // the one at 0.84 gets 0.22. A change to the body's corners has to be repeated in this
        // formula.
        const double inset = 0.14 + (y - 0.36) / 0.6 * 0.1;
        cairo_move_to(cr, w * inset, h * y);
        cairo_line_to(cr, w * (1 - inset), h * y);
        cairo_stroke(cr);
    }
    // The opening is painted last, over the straight upper edge of the body; its half width of
    // 0.36 matches the body's corners at 0.14 and 0.86.
    cairo_save(cr);
    cairo_translate(cr, w * 0.5, h * 0.36);
    cairo_scale(cr, w * 0.36, h * 0.05);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    SetRgb(cr, Rgb::Hex("#2a1a10"));
    cairo_fill(cr);
}

void Rock(Canvas& c) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    cairo_move_to(cr, w * 0.06, h * 0.95);
    // Two curves meet at the top near the middle. A Bezier curve stays within the hull of its
    // control points, so control points on the canvas edge still keep the outline inside the
    // canvas.
    cairo_curve_to(cr, w * 0.0, h * 0.5, w * 0.25, h * 0.1, w * 0.52, h * 0.12);
    cairo_curve_to(cr, w * 0.85, h * 0.1, w * 1.0, h * 0.55, w * 0.94, h * 0.95);
    cairo_close_path(cr);
    cairo_pattern_t* g =
        cairo_pattern_create_radial(w * 0.4, h * 0.35, w * 0.05, w * 0.5, h * 0.6, w * 0.6);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.66, 0.64, 0.62);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.3, 0.29, 0.3);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetRgb(cr, Rgb::Hex("#2a2a30"));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// A crow sitting sideways: body, tail, head and beak.
void Crow(Canvas& c) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    SetRgb(cr, Rgb::Hex("#1c1c26"));
    cairo_save(cr);
    // The body is an ellipse from 0.15 to 0.75 of the width. The tail is attached at its left and
    // the head overlaps its upper right, so the bird looks to the right.
    cairo_translate(cr, w * 0.45, h * 0.6);
    cairo_scale(cr, w * 0.3, h * 0.24);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_move_to(cr, w * 0.2, h * 0.6);
    cairo_line_to(cr, w * 0.0, h * 0.85);
    cairo_line_to(cr, w * 0.22, h * 0.78);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_arc(cr, w * 0.72, h * 0.36, w * 0.14, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_move_to(cr, w * 0.84, h * 0.32);
    cairo_line_to(cr, w * 1.0, h * 0.4);
    cairo_line_to(cr, w * 0.84, h * 0.44);
    cairo_close_path(cr);
    SetRgb(cr, Rgb::Hex("#e0b040"));
    cairo_fill(cr);
    cairo_arc(cr, w * 0.76, h * 0.33, w * 0.025, 0, 2 * kPi);
    SetRgb(cr, Rgb::Hex("#f0f0f0"));
    cairo_fill(cr);
    SetRgb(cr, Rgb::Hex("#e0b040"));
    cairo_set_line_width(cr, w * 0.03);
    for (double x : {0.4, 0.52}) {
        // The legs start at 0.82, slightly inside the lower edge of the body at about 0.83, so
        // there is no gap between them.
        cairo_move_to(cr, w * x, h * 0.82);
        cairo_line_to(cr, w * x, h * 0.98);
        cairo_stroke(cr);
    }
}

// The stone disc the medallion's rings lie in, with a sun at its hub.
void RingBoard(Canvas& c) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    // Radius and centre both come from the width, so the canvas is expected to be square.
    const double r = w * 0.5;
    cairo_arc(cr, r, r, r - 2, 0, 2 * kPi);
    SetRgb(cr, Rgb::Hex("#3a3440"));
    cairo_fill_preserve(cr);
    SetRgb(cr, Rgb::Hex("#c8a060"));
    cairo_set_line_width(cr, w * 0.02);
    cairo_stroke(cr);
    // The hub's radius of 0.2 stays below 0.22, where the inner pieces of RingPiece begin, so the
    // sun is not covered by them.
    cairo_arc(cr, r, r, r * 0.2, 0, 2 * kPi);
    SetRgb(cr, Rgb::Hex("#e8c060"));
    cairo_fill(cr);
    for (int i = 0; i < 12; ++i) {
        // Twelve rays stand 30 degrees apart. Each one is a triangle with its point towards the
        // centre and a base about 20 degrees wide at the hub's edge.
        const double a = i * kPi / 6;
        cairo_move_to(cr, r + std::cos(a) * r * 0.1, r + std::sin(a) * r * 0.1);
        cairo_line_to(cr, r + std::cos(a + 0.18) * r * 0.21, r + std::sin(a + 0.18) * r * 0.21);
        cairo_line_to(cr, r + std::cos(a - 0.18) * r * 0.21, r + std::sin(a - 0.18) * r * 0.21);
        cairo_close_path(cr);
        SetRgb(cr, Rgb::Hex("#f6dc90"));
        cairo_fill(cr);
    }
}

// One wedge of the medallion on the whole canvas, always at ring position 0
// (its pivot at the centre turns it to the position it stands at): the slice
// of a hue wheel of the position where it belongs, and as many dots as that
// position's number, so a piece out of place shows at once.
void RingPiece(Canvas& c, const nlohmann::ordered_json& sprite) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double r = w * 0.5;
    const bool outer = sprite.value("ring", std::string("inner")) == "outer";
    // A count below 1 is raised to 1, because the angles and hues below are divided by it. The
    // index is taken as given and is expected to lie between 0 and count - 1.
    const int count = std::max(1, sprite.value("count", 4));
    const int index = sprite.value("index", 0);
    // The bands leave a narrow space between them: the inner ring covers 0.22 to 0.58 of the
    // radius and the outer one 0.6 to 0.97.
    const double r0 = outer ? r * 0.6 : r * 0.22;
    const double r1 = outer ? r * 0.97 : r * 0.58;
    // Position 0 spans one turn of the count counter-clockwise from the right
    // as the world turns (y up); cairo's y points down, so its angles run the
    // other way.
    const double a0 = -2 * kPi / count;
    const double a1 = 0.0;
    // In radians, taken off at both ends, so neighbouring wedges keep a thin line between them.
    const double gap = 0.012;
    cairo_new_path(cr);
    cairo_arc(cr, r, r, r1, a0 + gap, a1 - gap);
    // The outer arc runs forwards and the inner one backwards, which closes the outline into a
    // ring segment. Running both the same way would make the edges cross.
    cairo_arc_negative(cr, r, r, r0, a1 - gap, a0 + gap);
    cairo_close_path(cr);
    const double mid = (a0 + a1) / 2;
    cairo_pattern_t* g = cairo_pattern_create_linear(r + std::cos(a0) * r1, r + std::sin(a0) * r1,
                                                     r + std::cos(a1) * r1, r + std::sin(a1) * r1);
    // Each position owns an equal share of the hue wheel. With a count of 4, index 1 spans 0.25 to
    // 0.5 on the inner ring, and index 2 goes on from 0.5, so correctly placed pieces blend into
    // each other; the last one ends at 1.0, which Hue wraps to the start. The outer ring is
    // shifted by 0.08 so that the rings differ in tone.
    const double t0 = static_cast<double>(index) / count + (outer ? 0.08 : 0.0);
    const Rgb from = Hue(t0);
    const Rgb to = Hue(t0 + 1.0 / count);
    // The gradient starts at the a0 end, which is the far end of the wedge when going
    // counter-clockwise. The later hue therefore belongs at stop 0; swapping the two would break
    // the blend between neighbours.
    cairo_pattern_add_color_stop_rgb(g, 0, to.r, to.g, to.b);
    cairo_pattern_add_color_stop_rgb(g, 1, from.r, from.g, from.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetRgb(cr, Rgb::Hex("#3a2410"));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Marks: index + 1 dots along the middle of the wedge.
    const double rm = (r0 + r1) / 2;
    const int dots = index + 1;
    for (int d = 0; d < dots; ++d) {
        const double spread = (a1 - a0) * 0.5;
        // Spreads the dots evenly around the middle, within half of the wedge. For a count of 4
        // and index 2 there are three dots over 45 degrees, at -60, -45 and -30.
        const double a = mid + (dots == 1 ? 0 : spread * ((d + 0.5) / dots - 0.5));
        cairo_arc(cr, r + std::cos(a) * rm, r + std::sin(a) * rm, w * 0.018, 0, 2 * kPi);
        SetRgb(cr, Rgb::Hex("#fff6e0"));
        cairo_fill(cr);
    }
}

void LockPlate(Canvas& c) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    // The shackle is painted before the plate, whose upper edge at 0.22 then covers the shackle's
    // ends at 0.24.
    cairo_arc(cr, w * 0.5, h * 0.24, w * 0.26, kPi, 2 * kPi);
    SetRgb(cr, Rgb::Hex("#8a8a94"));
    cairo_set_line_width(cr, w * 0.07);
    cairo_stroke(cr);
    RoundRect(cr, w * 0.04, h * 0.22, w * 0.92, h * 0.76, w * 0.08);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, h * 0.22, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.85, 0.66, 0.32);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.5, 0.34, 0.14);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetRgb(cr, Rgb::Hex("#3a2410"));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// A wheel's face showing one symbol.
void LockSymbol(Canvas& c, const std::string& symbol, const Rgb& color) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    RoundRect(cr, w * 0.05, h * 0.04, w * 0.9, h * 0.92, w * 0.12);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.2, 0.18, 0.22);
    // Light in the middle and dark at the top and bottom makes the flat face look like the front
    // of a turning cylinder.
    cairo_pattern_add_color_stop_rgb(g, 0.5, 0.42, 0.4, 0.46);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.2, 0.18, 0.22);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetRgb(cr, Rgb::Hex("#e0c080"));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    const double cx = w / 2;
    const double cy = h / 2;
    // The common measure of the symbols: the moon and the star have this radius, and the sun's
    // rays reach 1.05 times as far.
    const double s = w * 0.3;
    SetRgb(cr, color);
    if (symbol == "sun") {
        cairo_arc(cr, cx, cy, s * 0.55, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_set_line_width(cr, w * 0.05);
        for (int i = 0; i < 8; ++i) {
            const double a = i * kPi / 4;
            cairo_move_to(cr, cx + std::cos(a) * s * 0.75, cy + std::sin(a) * s * 0.75);
            cairo_line_to(cr, cx + std::cos(a) * s * 1.05, cy + std::sin(a) * s * 1.05);
            cairo_stroke(cr);
        }
    } else if (symbol == "moon") {
        // A disc with a disc of the face's colour bitten out of it.
        cairo_save(cr);
        cairo_arc(cr, cx, cy, s, 0, 2 * kPi);
        // The clip limits the second disc to the moon, so its flat grey cannot paint over the
        // shaded face beyond it. The path is preserved because the fill that follows still needs
        // it, and the restore removes the clip again.
        cairo_clip_preserve(cr);
        cairo_fill(cr);
        cairo_arc(cr, cx + s * 0.45, cy - s * 0.2, s * 0.85, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 0.36, 0.34, 0.4);
        cairo_fill(cr);
        cairo_restore(cr);
    } else {
        // Handles "star" and also names that are neither "sun" nor "moon". Ten corners 36 degrees
        // apart alternate between the full radius and 0.42 of it, starting straight up at -90
        // degrees, which gives five points.
        for (int i = 0; i < 10; ++i) {
            const double a = -kPi / 2 + i * kPi / 5;
            const double rr = i % 2 == 0 ? s : s * 0.42;
            const double x = cx + std::cos(a) * rr;
            const double y = cy + std::sin(a) * rr;
            i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

// A square place of the item bar: a framed well in the colour.
void ItemSlot(Canvas& c, const Rgb& color) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    // The height is taken from the width as well. The inset of 4 pixels leaves room for the outer
    // half of the frame's stroke, which is 0.03 of the width: 3 pixels at a width of 100.
    RoundRect(cr, 4, 4, w - 8, w - 8, w * 0.16);
    SetRgb(cr, Rgb::Hex("#1a1424"), 0.75);
    cairo_fill_preserve(cr);
    SetRgb(cr, color);
    cairo_set_line_width(cr, w * 0.06);
    cairo_stroke(cr);
}

// The round hint button with a lens in it.
void HintButton(Canvas& c, const Rgb& color) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double cx = w / 2;
    cairo_arc(cr, cx, cx, w * 0.42, 0, 2 * kPi);
    // The inner circle of the gradient is moved up and to the left of the centre, so the light
    // seems to fall from there and the button looks domed.
    cairo_pattern_t* g =
        cairo_pattern_create_radial(cx * 0.8, cx * 0.7, w * 0.05, cx, cx, w * 0.42);
    const Rgb light = color.Mix(Rgb::Hex("#f0f6ff"), 0.5);
    const Rgb dark = color.Darker(0.4);
    cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetRgb(cr, Rgb::Hex("#1a2440"));
    cairo_set_line_width(cr, w * 0.03);
    cairo_stroke(cr);
    cairo_arc(cr, cx - w * 0.05, cx - w * 0.05, w * 0.16, 0, 2 * kPi);
    SetRgb(cr, Rgb::Hex("#fffaf0"));
    cairo_set_line_width(cr, w * 0.06);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The lens is centred 0.05 up and left, so its ring crosses the diagonal at about 0.06 down
    // and right of the middle. The handle starts there and continues outwards.
    cairo_move_to(cr, cx + w * 0.07, cx + w * 0.07);
    cairo_line_to(cr, cx + w * 0.2, cx + w * 0.2);
    cairo_set_line_width(cr, w * 0.08);
    cairo_stroke(cr);
}

// The refill ring around the hint button.
void HintRing(Canvas& c, const Rgb& color) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    // Half the stroke lies outside the path: 0.46 plus 0.035 is 0.495 of the width, just inside
    // the canvas edge.
    cairo_arc(cr, w / 2, w / 2, w * 0.46, 0, 2 * kPi);
    SetRgb(cr, color);
    cairo_set_line_width(cr, w * 0.07);
    cairo_stroke(cr);
}

void Spark(Canvas& c, const Rgb& color) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    // Runs from a white core through the colour at 30% of the radius to full transparency at the
    // rim, so the circle shows no edge.
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, w / 2, 0, w / 2, w / 2, w / 2);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.3, color.r, color.g, color.b, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 1, color.r, color.g, color.b, 0);
    cairo_arc(cr, w / 2, w / 2, w / 2, 0, 2 * kPi);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Covers the whole canvas with the opaque colour; the drawing itself contains no transparency.
void Solid(Canvas& c, const Rgb& color) {
    cairo_t* cr = c.Cr();
    cairo_rectangle(cr, 0, 0, c.Width(), c.Height());
    SetRgb(cr, color);
    cairo_fill(cr);
}

// A small arrow pointing down at a wheel.
void HintArrow(Canvas& c, const Rgb& color) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    cairo_move_to(cr, w * 0.1, h * 0.1);
    cairo_line_to(cr, w * 0.9, h * 0.1);
    cairo_line_to(cr, w * 0.5, h * 0.9);
    cairo_close_path(cr);
    SetRgb(cr, color);
    cairo_fill(cr);
}

}  // namespace

// The comparison is exact, including case. The list has to match the branches of Draw: a name
// found here without a branch there would be accepted and leave the canvas blank.
bool WellArt::IsKnownKind(std::string_view kind) {
    for (std::string_view k : {"well_yard", "stone_well", "bucket", "rock", "crow", "ring_board",
                               "ring_piece", "lock_plate", "lock_symbol", "item_slot",
                               "hint_button", "hint_ring", "spark", "fade", "hint_arrow"}) {
        if (k == kind) {
            return true;
        }
    }
    return false;
}

// A kind without a branch leaves the canvas as it was and gives no sign of it, so unknown names
// have to be caught with IsKnownKind beforehand.
void WellArt::Draw(Canvas& c, std::string_view kind, const Rgb& color,
                   const nlohmann::ordered_json& sprite) {
    if (kind == "well_yard") {
        WellYard(c);
    } else if (kind == "stone_well") {
        StoneWell(c);
    } else if (kind == "bucket") {
        Bucket(c);
    } else if (kind == "rock") {
        Rock(c);
    } else if (kind == "crow") {
        Crow(c);
    } else if (kind == "ring_board") {
        RingBoard(c);
    } else if (kind == "ring_piece") {
        RingPiece(c, sprite);
    } else if (kind == "lock_plate") {
        LockPlate(c);
    } else if (kind == "lock_symbol") {
        // A sprite without a "symbol" entry gets a star.
        LockSymbol(c, sprite.value("symbol", std::string("star")), color);
    } else if (kind == "item_slot") {
        ItemSlot(c, color);
    } else if (kind == "hint_button") {
        HintButton(c, color);
    } else if (kind == "hint_ring") {
        HintRing(c, color);
    } else if (kind == "spark") {
        Spark(c, color);
    } else if (kind == "fade") {
        Solid(c, color);
    } else if (kind == "hint_arrow") {
        HintArrow(c, color);
    }
}

}  // namespace contentgen
