/*
 * Draws generated pictures with cairo: items, backdrops, buildings, the map ground, icons, panels
 * and labels. RoundRect, Ellipse and StarPath build paths; Shade or a plain fill or stroke then
 * paints them and empties the path for the next shape. Item functions draw in a 100 by 100 box,
 * which DrawItem and DrawIcon find through FindItem and scale to the canvas; the other Painter
 * methods that take a canvas use fractions of its size mixed with fixed pixel sizes. Later
 * painting covers earlier painting, so the order of the steps is part of the picture. Canvas owns
 * the cairo surface and context they draw on.
 */
#include "tools/contentgen/Painter.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

namespace contentgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

void SetRgb(cairo_t* cr, const Rgb& c, double a = 1.0) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

// Fill the current path with a top-light gradient and a darker outline.
void Shade(cairo_t* cr, const Rgb& c, double x0, double y0, double x1, double y1,
           double line = 3.0) {
    // The gradient runs from the light colour at (x0, y0) to the dark one at (x1, y1), so equal x
    // values shade downwards and equal y values shade sideways. The points are in the same units
    // as the path and should span the shape, since beyond them cairo just continues the end
    // colours.
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    Rgb hi = c.Lighter(0.35);
    Rgb lo = c.Darker(0.3);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    // The path must survive the fill because the stroke below outlines the same shape; that stroke
    // then clears it, so callers can start the next shape at once.
    cairo_fill_preserve(cr);
    // Cairo's context holds its own reference to the pattern while it is the source, so this drops
    // just the local one.
    cairo_pattern_destroy(p);
    SetRgb(cr, c.Darker(0.55));
    cairo_set_line_width(cr, line);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Adds a closed rounded rectangle to the path without painting it. The corners are four quarter
// arcs, and cairo joins them with the straight sides.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the arcs overlap. For example, w 10, h 40
    // and r 8 give r 5, so the short ends become half circles.
    r = std::min({r, w / 2, h / 2});
    // Without a new subpath, cairo would draw a line from the current point of an earlier shape to
    // the first arc. This is what lets several shapes share one path.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// Adds an ellipse to the path as a unit circle under a stretched transform. The radii must not be
// zero, as cairo puts the context into an error state when asked to scale by zero.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    // Cairo stores the path already transformed, so restoring here keeps the ellipse but drops the
    // stretch. A later stroke therefore has an even width instead of a squashed one.
    cairo_restore(cr);
}

// Adds a closed star with its first tip pointing straight up. Tips and notches alternate, so there
// are twice as many corners as points.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double r = (i % 2 == 0) ? outer : inner;
        // Y grows downwards, so -pi/2 is up. With 5 points the step is pi/5, or 36 degrees: i = 0
        // is the top tip, i = 1 the notch at -54 degrees, i = 2 the next tip at -18.
        double a = -kPi / 2 + i * kPi / points;
        double x = cx + r * std::cos(a);
        double y = cy + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

// Paints a pale gloss spot over what is already there, so it is called after the surface it lies
// on has been filled.
void Highlight(cairo_t* cr, double cx, double cy, double rx, double ry) {
    Ellipse(cr, cx, cy, rx, ry);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
}

using ItemFn = void (*)(cairo_t*, const Rgb&, double);  // drawn in a 100x100 box, line width

void Key(cairo_t* cr, const Rgb& c, double) {
    cairo_new_path(cr);
    Ellipse(cr, 28, 50, 20, 20);
    Ellipse(cr, 28, 50, 8, 8);
    // With the even-odd rule the inner circle becomes a hole in the outer one, showing what lies
    // behind. Shade's stroke ignores the fill rule and outlines both circles.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Shade(cr, c, 0, 30, 0, 70);
    // The fill rule is context state and stays set, so it goes back to winding before the next
    // shape; otherwise overlapping parts of later paths would turn into holes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_rectangle(cr, 46, 45, 48, 10);
    cairo_rectangle(cr, 78, 55, 7, 14);
    cairo_rectangle(cr, 88, 55, 6, 10);
    Shade(cr, c, 0, 45, 0, 70);
}

void Cup(cairo_t* cr, const Rgb& c, double) {
    cairo_new_path(cr);
    // The handle comes before the body because it spans x 62 to 90 and the body, which reaches x
    // 76 at the rim, has to cover its left part.
    Ellipse(cr, 76, 48, 14, 16);
    Ellipse(cr, 76, 48, 7, 9);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Shade(cr, c, 0, 30, 0, 70);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_move_to(cr, 14, 26);
    cairo_line_to(cr, 76, 26);
    cairo_curve_to(cr, 76, 70, 64, 82, 45, 82);
    cairo_curve_to(cr, 26, 82, 14, 70, 14, 26);
    cairo_close_path(cr);
    Shade(cr, c, 0, 26, 0, 82);
    Ellipse(cr, 45, 26, 31, 6);
    SetRgb(cr, Rgb::Hex("#5a3418"));
    cairo_fill(cr);
    Ellipse(cr, 45, 88, 30, 6);
    Shade(cr, c.Lighter(0.2), 0, 82, 0, 94, 2);
    Highlight(cr, 28, 48, 4, 12);
}

void Book(cairo_t* cr, const Rgb& c, double) {
    cairo_new_path(cr);
    RoundRect(cr, 18, 14, 64, 76, 6);
    Shade(cr, c, 18, 0, 82, 0);
    cairo_rectangle(cr, 26, 82, 56, 6);
    SetRgb(cr, Rgb::Hex("#f4ecd8"));
    cairo_fill(cr);
    cairo_rectangle(cr, 22, 14, 6, 76);
    SetRgb(cr, c.Darker(0.4));
    cairo_fill(cr);
    RoundRect(cr, 38, 30, 34, 14, 3);
    SetRgb(cr, Rgb::Hex("#e8c870"));
    cairo_fill(cr);
}

void Apple(cairo_t* cr, const Rgb& c, double) {
    cairo_new_path(cr);
    cairo_move_to(cr, 50, 30);
    // The two halves mirror each other about x = 50: a control point at 20 on the left has its
    // partner at 80 on the right. Move both together to keep the outline even.
    cairo_curve_to(cr, 20, 14, 6, 50, 22, 76);
    cairo_curve_to(cr, 32, 94, 44, 88, 50, 84);
    cairo_curve_to(cr, 56, 88, 68, 94, 78, 76);
    cairo_curve_to(cr, 94, 50, 80, 14, 50, 30);
    cairo_close_path(cr);
    Shade(cr, c, 20, 20, 80, 90);
    cairo_move_to(cr, 50, 30);
    cairo_curve_to(cr, 50, 20, 54, 12, 58, 8);
    SetRgb(cr, Rgb::Hex("#5a3a1a"));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    Ellipse(cr, 66, 16, 12, 6);
    Shade(cr, Rgb::Hex("#58a040"), 0, 10, 0, 22, 2);
    Highlight(cr, 34, 46, 6, 10);
}

void Bottle(cairo_t* cr, const Rgb& c, double) {
    cairo_new_path(cr);
    cairo_move_to(cr, 42, 8);
    cairo_line_to(cr, 58, 8);
    cairo_line_to(cr, 58, 32);
    cairo_curve_to(cr, 76, 40, 76, 50, 76, 60);
    cairo_line_to(cr, 76, 88);
    cairo_curve_to(cr, 76, 94, 24, 94, 24, 88);
    cairo_line_to(cr, 24, 60);
    cairo_curve_to(cr, 24, 50, 24, 40, 42, 32);
    cairo_close_path(cr);
    Shade(cr, c, 24, 0, 76, 0);
    cairo_rectangle(cr, 40, 4, 20, 8);
    SetRgb(cr, Rgb::Hex("#8a5a30"));
    cairo_fill(cr);
    RoundRect(cr, 30, 56, 40, 22, 3);
    SetRgb(cr, Rgb::Hex("#f0e6c8"));
    cairo_fill(cr);
    Highlight(cr, 34, 70, 3, 14);
}

void Clock(cairo_t* cr, const Rgb& c, double) {
    cairo_new_path(cr);
    Ellipse(cr, 50, 52, 40, 40);
    Shade(cr, c, 0, 12, 0, 92);
    Ellipse(cr, 50, 52, 31, 31);
    SetRgb(cr, Rgb::Hex("#fbf6e6"));
    cairo_fill(cr);
    SetRgb(cr, Rgb::Hex("#3a2a1a"));
    for (int i = 0; i < 12; ++i) {
        // Ticks sit 30 degrees apart and run from radius 25 to 29, inside the face of radius 31.
        // All twelve are gathered in one path and stroked once after the loop.
        double a = i * kPi / 6;
        cairo_move_to(cr, 50 + 25 * std::cos(a), 52 + 25 * std::sin(a));
        cairo_line_to(cr, 50 + 29 * std::cos(a), 52 + 29 * std::sin(a));
    }
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_move_to(cr, 50, 52);
    cairo_line_to(cr, 50, 30);
    cairo_move_to(cr, 50, 52);
    cairo_line_to(cr, 66, 58);
    cairo_set_line_width(cr, 4);
    // Round caps are set after the tick stroke, so just the hands get them. They stay set on the
    // context until the caller restores it.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void Hat(cairo_t* cr, const Rgb& c, double) {
    cairo_new_path(cr);
    Ellipse(cr, 50, 76, 44, 12);
    Shade(cr, c, 0, 64, 0, 88);
    cairo_move_to(cr, 26, 76);
    cairo_line_to(cr, 30, 22);
    cairo_curve_to(cr, 40, 16, 60, 16, 70, 22);
    cairo_line_to(cr, 74, 76);
    cairo_close_path(cr);
    Shade(cr, c, 26, 0, 74, 0);
    cairo_rectangle(cr, 28, 60, 44, 9);
    SetRgb(cr, Rgb::Hex("#c83a3a"));
    cairo_fill(cr);
}

void Candle(cairo_t* cr, const Rgb& c, double) {
    cairo_new_path(cr);
    RoundRect(cr, 36, 34, 28, 58, 4);
    Shade(cr, c, 36, 0, 64, 0);
    cairo_move_to(cr, 50, 6);
    cairo_curve_to(cr, 62, 20, 58, 30, 50, 30);
    cairo_curve_to(cr, 42, 30, 38, 20, 50, 6);
    // A radial glow replaces Shade here, so the flame has no dark outline. Its outer circle,
    // centred at y 22 with radius 16, just reaches the tip at y 6.
    cairo_pattern_t* p = cairo_pattern_create_radial(50, 24, 2, 50, 22, 16);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 0.8);
    cairo_pattern_add_color_stop_rgb(p, 1, 1, 0.55, 0.1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Umbrella(cairo_t* cr, const Rgb& c, double) {
    cairo_new_path(cr);
    cairo_move_to(cr, 6, 48);
    cairo_curve_to(cr, 10, 10, 90, 10, 94, 48);
    for (int i = 0; i < 4; ++i) {
        // Four scallops, each 22 wide, lead back along the lower edge: they start at x 94, 72, 50
        // and 28, and the last ends at 6, where the canopy began. Count times width must stay 88
        // for the outline to meet itself.
        double x0 = 94 - i * 22;
        cairo_curve_to(cr, x0 - 6, 40, x0 - 16, 40, x0 - 22, 48);
    }
    cairo_close_path(cr);
    Shade(cr, c, 0, 10, 0, 50);
    cairo_move_to(cr, 50, 18);
    cairo_line_to(cr, 50, 84);
    cairo_curve_to(cr, 50, 96, 34, 96, 34, 84);
    SetRgb(cr, Rgb::Hex("#4a3220"));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

void Vase(cairo_t* cr, const Rgb& c, double) {
    cairo_new_path(cr);
    cairo_move_to(cr, 36, 8);
    cairo_line_to(cr, 64, 8);
    cairo_curve_to(cr, 60, 24, 90, 44, 80, 72);
    cairo_curve_to(cr, 74, 90, 26, 90, 20, 72);
    cairo_curve_to(cr, 10, 44, 40, 24, 36, 8);
    cairo_close_path(cr);
    Shade(cr, c, 10, 0, 90, 0);
    cairo_move_to(cr, 24, 56);
    cairo_curve_to(cr, 40, 64, 60, 48, 76, 56);
    SetRgb(cr, Rgb::Hex("#fff0c0"), 0.8);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void StarItem(cairo_t* cr, const Rgb& c, double) {
    cairo_new_path(cr);
    StarPath(cr, 50, 54, 44, 19, 5);
    Shade(cr, c, 0, 10, 0, 95);
}

void Shell(cairo_t* cr, const Rgb& c, double) {
    cairo_new_path(cr);
    cairo_move_to(cr, 50, 90);
    cairo_curve_to(cr, 0, 60, 10, 10, 50, 10);
    cairo_curve_to(cr, 90, 10, 100, 60, 50, 90);
    cairo_close_path(cr);
    Shade(cr, c, 0, 10, 0, 90);
    SetRgb(cr, c.Darker(0.45));
    cairo_set_line_width(cr, 2.5);
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, 50, 86);
        // The ribs fan out from one foot to x 16, 33, 50, 67 and 84, with tops at y 28, 22, 16, 22
        // and 28. Lowering each by 6 per step from the middle follows the rounded top.
        cairo_line_to(cr, 50 + i * 17, 16 + std::abs(i) * 6);
    }
    cairo_stroke(cr);
}

void Coin(cairo_t* cr, const Rgb& c, double) {
    cairo_new_path(cr);
    Ellipse(cr, 50, 50, 42, 42);
    Shade(cr, c, 0, 8, 0, 92);
    Ellipse(cr, 50, 50, 30, 30);
    SetRgb(cr, c.Darker(0.25));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    StarPath(cr, 50, 52, 18, 8, 5);
    SetRgb(cr, c.Lighter(0.4));
    cairo_fill(cr);
}

void Feather(cairo_t* cr, const Rgb& c, double) {
    cairo_new_path(cr);
    cairo_move_to(cr, 16, 92);
    cairo_curve_to(cr, 20, 40, 50, 10, 86, 6);
    cairo_curve_to(cr, 84, 40, 60, 80, 16, 92);
    cairo_close_path(cr);
    Shade(cr, c, 16, 92, 86, 6);
    cairo_move_to(cr, 10, 96);
    // The quill starts at (10, 96), outside the vane's corner at (16, 92), so a bare stem shows at
    // the lower end.
    cairo_curve_to(cr, 30, 60, 56, 30, 84, 8);
    SetRgb(cr, c.Darker(0.5));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

void Bell(cairo_t* cr, const Rgb& c, double) {
    cairo_new_path(cr);
    cairo_move_to(cr, 14, 78);
    cairo_curve_to(cr, 24, 70, 22, 20, 50, 16);
    cairo_curve_to(cr, 78, 20, 76, 70, 86, 78);
    cairo_close_path(cr);
    Shade(cr, c, 14, 0, 86, 0);
    Ellipse(cr, 50, 84, 9, 8);
    Shade(cr, c.Darker(0.2), 0, 76, 0, 92, 2);
    Ellipse(cr, 50, 12, 6, 6);
    Shade(cr, c, 0, 6, 0, 18, 2);
    Highlight(cr, 36, 44, 4, 14);
}

void Lamp(cairo_t* cr, const Rgb& c, double) {
    cairo_new_path(cr);
    cairo_move_to(cr, 30, 10);
    cairo_line_to(cr, 70, 10);
    cairo_line_to(cr, 84, 48);
    cairo_line_to(cr, 16, 48);
    cairo_close_path(cr);
    Shade(cr, c, 0, 10, 0, 48);
    cairo_rectangle(cr, 46, 48, 8, 34);
    SetRgb(cr, Rgb::Hex("#6a5030"));
    cairo_fill(cr);
    Ellipse(cr, 50, 86, 24, 8);
    Shade(cr, Rgb::Hex("#8a6a40"), 0, 78, 0, 94, 2);
}

void Glasses(cairo_t* cr, const Rgb& c, double) {
    cairo_new_path(cr);
    Ellipse(cr, 28, 56, 20, 16);
    Ellipse(cr, 72, 56, 20, 16);
    // The lenses are partly transparent so the background shows through. Shade would fill them
    // solid, hence the separate fill and stroke of one kept path.
    SetRgb(cr, Rgb::Hex("#bfe4ff"), 0.6);
    cairo_fill_preserve(cr);
    SetRgb(cr, c);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // The bridge is stroked with the colour and width still set from the rims. It runs from x 46
    // to 54, overlapping the rims that end at 48 and start at 52.
    cairo_move_to(cr, 46, 52);
    cairo_curve_to(cr, 48, 46, 52, 46, 54, 52);
    cairo_stroke(cr);
}

void Ring(cairo_t* cr, const Rgb& c, double) {
    cairo_new_path(cr);
    Ellipse(cr, 50, 60, 34, 30);
    Ellipse(cr, 50, 60, 24, 20);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Shade(cr, c, 0, 30, 0, 90);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // The stone is drawn after the band because it reaches down to y 38 and must cover the band's
    // top, which starts at y 30.
    cairo_move_to(cr, 50, 8);
    cairo_line_to(cr, 64, 22);
    cairo_line_to(cr, 50, 38);
    cairo_line_to(cr, 36, 22);
    cairo_close_path(cr);
    Shade(cr, Rgb::Hex("#9ee0ff"), 0, 8, 0, 38, 2);
}

void Crown(cairo_t* cr, const Rgb& c, double) {
    cairo_new_path(cr);
    cairo_move_to(cr, 10, 80);
    cairo_line_to(cr, 8, 28);
    cairo_line_to(cr, 30, 50);
    cairo_line_to(cr, 50, 18);
    cairo_line_to(cr, 70, 50);
    cairo_line_to(cr, 92, 28);
    cairo_line_to(cr, 90, 80);
    cairo_close_path(cr);
    Shade(cr, c, 0, 18, 0, 80);
    for (int i = 0; i < 3; ++i) {
        Ellipse(cr, 28 + i * 22, 68, 6, 6);
        SetRgb(cr, i == 1 ? Rgb::Hex("#e03040") : Rgb::Hex("#3080e0"));
        cairo_fill(cr);
    }
}

void Fish(cairo_t* cr, const Rgb& c, double) {
    cairo_new_path(cr);
    cairo_move_to(cr, 8, 50);
    cairo_curve_to(cr, 30, 18, 64, 18, 76, 50);
    cairo_curve_to(cr, 64, 82, 30, 82, 8, 50);
    cairo_close_path(cr);
    Shade(cr, c, 0, 20, 0, 80);
    // The tail starts at x 72 while the body ends at 76, so the two overlap and leave no gap
    // between them.
    cairo_move_to(cr, 72, 50);
    cairo_line_to(cr, 96, 30);
    cairo_line_to(cr, 96, 70);
    cairo_close_path(cr);
    Shade(cr, c.Darker(0.1), 0, 30, 0, 70);
    Ellipse(cr, 24, 46, 4, 4);
    SetRgb(cr, Rgb::Hex("#101010"));
    cairo_fill(cr);
}

void Flower(cairo_t* cr, const Rgb& c, double) {
    cairo_new_path(cr);
    cairo_move_to(cr, 50, 50);
    cairo_curve_to(cr, 48, 70, 54, 84, 50, 98);
    SetRgb(cr, Rgb::Hex("#3a8a30"));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i) {
        // Petal centres are 60 degrees apart at radius 20, so neighbours are 20 apart and overlap
        // with their radius of 14. The stem is already drawn and the centre disc follows, which
        // hides the joints.
        double a = i * kPi / 3;
        Ellipse(cr, 50 + 20 * std::cos(a), 40 + 20 * std::sin(a), 14, 14);
        Shade(cr, c, 0, 10, 0, 70, 2);
    }
    Ellipse(cr, 50, 40, 12, 12);
    Shade(cr, Rgb::Hex("#f0c030"), 0, 28, 0, 52, 2);
}

void Mushroom(cairo_t* cr, const Rgb& c, double) {
    cairo_new_path(cr);
    RoundRect(cr, 38, 48, 24, 42, 8);
    Shade(cr, Rgb::Hex("#f2e6cc"), 38, 0, 62, 0);
    cairo_move_to(cr, 6, 56);
    cairo_curve_to(cr, 10, 6, 90, 6, 94, 56);
    cairo_close_path(cr);
    Shade(cr, c, 0, 10, 0, 56);
    for (int i = 0; i < 3; ++i) {
        // The spots land at (30, 34), (50, 26) and (70, 34): the middle one is raised by 8 to
        // follow the curve of the cap.
        Ellipse(cr, 30 + i * 20, 34 - (i % 2) * 8, 6, 5);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_fill(cr);
    }
}

void Anchor(cairo_t* cr, const Rgb& c, double) {
    cairo_new_path(cr);
    Ellipse(cr, 50, 14, 8, 8);
    cairo_move_to(cr, 50, 22);
    cairo_line_to(cr, 50, 88);
    cairo_move_to(cr, 32, 34);
    cairo_line_to(cr, 68, 34);
    cairo_move_to(cr, 14, 62);
    cairo_curve_to(cr, 18, 84, 36, 90, 50, 88);
    cairo_curve_to(cr, 64, 90, 82, 84, 86, 62);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetRgb(cr, c.Darker(0.5));
    // The outline is made by stroking the same lines twice. The 7 wide colour on top of the 12
    // wide dark stroke leaves a rim of 2.5 on each side, and because all parts share one path no
    // rim cuts through the crossings.
    cairo_set_line_width(cr, 12);
    cairo_stroke_preserve(cr);
    SetRgb(cr, c);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
}

void Lantern(cairo_t* cr, const Rgb& c, double) {
    cairo_new_path(cr);
    RoundRect(cr, 26, 26, 48, 58, 8);
    cairo_pattern_t* p = cairo_pattern_create_radial(50, 56, 4, 50, 56, 30);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.95, 0.6);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.95, 0.6, 0.2);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetRgb(cr, c);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_rectangle(cr, 22, 18, 56, 10);
    cairo_rectangle(cr, 22, 82, 56, 10);
    Shade(cr, c, 0, 18, 0, 92, 2);
    // In cairo's downward y axis, pi to 2 pi is the upper half of the circle, so this gives the
    // carrying loop. The Shade before it emptied the path, so no line leads into the arc.
    cairo_arc(cr, 50, 16, 10, kPi, 2 * kPi);
    SetRgb(cr, c.Darker(0.3));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void Teapot(cairo_t* cr, const Rgb& c, double) {
    cairo_new_path(cr);
    cairo_move_to(cr, 20, 56);
    cairo_curve_to(cr, 8, 46, 4, 34, 2, 28);
    cairo_curve_to(cr, 12, 34, 18, 42, 26, 48);
    cairo_close_path(cr);
    Shade(cr, c, 0, 28, 0, 56, 2);
    Ellipse(cr, 82, 58, 12, 16);
    Ellipse(cr, 82, 58, 6, 10);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Shade(cr, c, 0, 40, 0, 76, 2);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // The body covers x 16 to 84 and is painted over the inner ends of the spout and the handle,
    // so it has to follow both.
    Ellipse(cr, 50, 62, 34, 28);
    Shade(cr, c, 0, 34, 0, 90);
    Ellipse(cr, 50, 34, 16, 6);
    Shade(cr, c.Lighter(0.2), 0, 28, 0, 40, 2);
    Ellipse(cr, 50, 26, 5, 5);
    Shade(cr, c, 0, 21, 0, 31, 2);
    Highlight(cr, 36, 54, 6, 10);
}

void Ball(cairo_t* cr, const Rgb& c, double) {
    cairo_new_path(cr);
    Ellipse(cr, 50, 50, 42, 42);
    Shade(cr, c, 10, 10, 90, 90);
    cairo_move_to(cr, 8, 50);
    cairo_curve_to(cr, 30, 36, 70, 64, 92, 50);
    SetRgb(cr, Rgb::Hex("#ffffff"), 0.85);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    Highlight(cr, 36, 30, 10, 6);
}

void Scissors(cairo_t* cr, const Rgb& c, double) {
    cairo_new_path(cr);
    cairo_move_to(cr, 40, 60);
    cairo_line_to(cr, 92, 12);
    cairo_move_to(cr, 60, 60);
    cairo_line_to(cr, 8, 12);
    SetRgb(cr, Rgb::Hex("#b8c0c8"));
    cairo_set_line_width(cr, 8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    Ellipse(cr, 30, 76, 14, 14);
    Ellipse(cr, 70, 76, 14, 14);
    SetRgb(cr, c);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
}

void Heart(cairo_t* cr, const Rgb& c, double) {
    cairo_new_path(cr);
    cairo_move_to(cr, 50, 88);
    cairo_curve_to(cr, 0, 56, 10, 8, 50, 30);
    cairo_curve_to(cr, 90, 8, 100, 56, 50, 88);
    cairo_close_path(cr);
    Shade(cr, c, 0, 14, 0, 88);
    Highlight(cr, 30, 36, 8, 6);
}

void Leaf(cairo_t* cr, const Rgb& c, double) {
    cairo_new_path(cr);
    cairo_move_to(cr, 10, 90);
    cairo_curve_to(cr, 10, 30, 50, 8, 92, 8);
    cairo_curve_to(cr, 92, 50, 70, 90, 10, 90);
    cairo_close_path(cr);
    Shade(cr, c, 10, 90, 92, 8);
    cairo_move_to(cr, 10, 90);
    cairo_curve_to(cr, 40, 60, 60, 40, 86, 14);
    SetRgb(cr, c.Darker(0.45));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// Draws three faces that meet at (50, 48): a lighter lid, a left side in the given colour and a
// darker right side. DrawItem also uses it for shape names that FindItem does not know.
void Box(cairo_t* cr, const Rgb& c, double) {
    cairo_new_path(cr);
    cairo_move_to(cr, 14, 34);
    cairo_line_to(cr, 50, 20);
    cairo_line_to(cr, 86, 34);
    cairo_line_to(cr, 50, 48);
    cairo_close_path(cr);
    Shade(cr, c.Lighter(0.2), 0, 20, 0, 48);
    cairo_move_to(cr, 14, 34);
    cairo_line_to(cr, 50, 48);
    cairo_line_to(cr, 50, 92);
    cairo_line_to(cr, 14, 76);
    cairo_close_path(cr);
    Shade(cr, c, 0, 34, 0, 92);
    cairo_move_to(cr, 86, 34);
    cairo_line_to(cr, 50, 48);
    cairo_line_to(cr, 50, 92);
    cairo_line_to(cr, 86, 76);
    cairo_close_path(cr);
    Shade(cr, c.Darker(0.2), 0, 34, 0, 92);
}

// Ties a lower-case shape name to the function that draws it. The name is a view, so it must refer
// to text that outlives the table, as string literals do.
struct ItemShape {
    std::string_view name;
    ItemFn fn;
};

// The size must follow the list: one entry too many fails to compile, while one too few leaves an
// unfilled slot with a null function. Three further shapes are matched by FindItem itself and are
// not in this table.
constexpr std::array<ItemShape, 27> kItemShapes = {{
    {"key", Key},           {"cup", Cup},           {"book", Book},         {"apple", Apple},
    {"bottle", Bottle},     {"clock", Clock},       {"hat", Hat},           {"candle", Candle},
    {"umbrella", Umbrella}, {"vase", Vase},         {"star", StarItem},     {"shell", Shell},
    {"coin", Coin},         {"feather", Feather},   {"bell", Bell},         {"lamp", Lamp},
    {"glasses", Glasses},   {"ring", Ring},         {"crown", Crown},       {"fish", Fish},
    {"flower", Flower},     {"mushroom", Mushroom}, {"anchor", Anchor},     {"lantern", Lantern},
    {"teapot", Teapot},     {"ball", Ball},         {"scissors", Scissors},
}};

// Looks for an exact, case-sensitive match in the table, then among the three extra names. It
// returns null for an unknown name, and each caller decides what that means: DrawItem draws a box,
// DrawIcon a letter token, and IsKnownItemShape reports false.
ItemFn FindItem(std::string_view shape) {
    for (const auto& s : kItemShapes) {
        if (s.name == shape) {
            return s.fn;
        }
    }
    if (shape == "heart")
        return Heart;
    if (shape == "leaf")
        return Leaf;
    if (shape == "box")
        return Box;
    return nullptr;
}

// Draws a framed pane with a cross bar, glowing when lit and flat dark otherwise. The pane's path
// is kept through either fill so that the frame stroke can reuse it.
void Window(cairo_t* cr, double x, double y, double w, double h, bool lit) {
    RoundRect(cr, x, y, w, h, w * 0.15);
    if (lit) {
        cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x, y + h);
        cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.93, 0.6);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.95, 0.7, 0.3);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
    } else {
        SetRgb(cr, Rgb::Hex("#2a3440"));
        cairo_fill_preserve(cr);
    }
    SetRgb(cr, Rgb::Hex("#f2ead8"));
    // The lower limits keep frame and bars visible on small pictures. A window 50 wide gets a
    // frame of 4 and bars of 2.5, while one 20 wide would get 1.6 and 1 and is raised to 2 and
    // 1.5.
    cairo_set_line_width(cr, std::max(2.0, w * 0.08));
    cairo_stroke(cr);
    cairo_move_to(cr, x + w / 2, y);
    cairo_line_to(cr, x + w / 2, y + h);
    cairo_move_to(cr, x, y + h / 2);
    cairo_line_to(cr, x + w, y + h / 2);
    cairo_set_line_width(cr, std::max(1.5, w * 0.05));
    cairo_stroke(cr);
}

// Fills the area from the top left corner down to h with a vertical gradient. Callers pass part of
// the canvas height and paint the ground or floor below it.
void Sky(cairo_t* cr, double w, double h, const Rgb& top, const Rgb& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

}  // namespace

// Reads "#rrggbb" into channels from 0 to 1; "#ff8000" gives 1, about 0.502 and 0. Text of another
// length or without the leading # gives mid grey instead of an error.
Rgb Rgb::Hex(std::string_view hex) {
    if (hex.size() != 7 || hex[0] != '#') {
        return {0.5, 0.5, 0.5};
    }
    auto part = [&](size_t i) {
        // The two digits are copied because strtol needs terminated text. It stops at the first
        // character that is not a hex digit, so "zz" gives 0 and "1z" gives 1/255.
        return std::strtol(std::string(hex.substr(i, 2)).c_str(), nullptr, 16) / 255.0;
    };
    return {part(1), part(3), part(5)};
}

Rgb Rgb::Mix(const Rgb& o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t};
}

// Creates a surface that starts fully transparent, so whatever a drawing leaves unpainted stays
// see-through. The context is made from surface_, and since members are initialised in the order
// the class declares them, surface_ has to be declared before cr_.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

// Takes over the surface and context and clears the source's pointers, so its destructor releases
// nothing. The source keeps its width and height but can no longer be drawn on.
Canvas::Canvas(Canvas&& other) noexcept
    : width_(other.width_), height_(other.height_), surface_(other.surface_), cr_(other.cr_) {
    other.surface_ = nullptr;
    other.cr_ = nullptr;
}

Canvas::~Canvas() {
    // Both pointers are null after the canvas has been moved from, and then there is nothing to
    // release.
    if (cr_ != nullptr) {
        cairo_destroy(cr_);
    }
    if (surface_ != nullptr) {
        cairo_surface_destroy(surface_);
    }
}

// True for the 27 table shapes plus heart, leaf and box. Glyphs that exist just in DrawIcon, such
// as gem or bolt, give false.
bool Painter::IsKnownItemShape(std::string_view shape) {
    return FindItem(shape) != nullptr;
}

// Fits the 100 unit box into the canvas and centres it. An unknown shape still produces a picture,
// so a caller who wants to catch bad names has to ask IsKnownItemShape.
void Painter::DrawItem(Canvas& c, std::string_view shape, const Rgb& color) {
    cairo_t* cr = c.Cr();
    cairo_save(cr);
    // The shorter side sets the scale so the item keeps its proportions. On a 300 by 200 canvas s
    // is 2, the box takes 200 by 200, and the shift is 50 in x and 0 in y.
    double s = std::min(c.Width(), c.Height()) / 100.0;
    cairo_translate(cr, (c.Width() - 100 * s) / 2, (c.Height() - 100 * s) / 2);
    cairo_scale(cr, s, s);
    // A soft shadow keeps light items readable on light backdrops.
    Ellipse(cr, 52, 94, 34, 5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
    cairo_fill(cr);
    ItemFn fn = FindItem(shape);
    if (fn == nullptr) {
        fn = Box;
    }
    fn(cr, color, 3);
    // Undoes the scaling along with the line caps, widths and colours that the shape function left
    // set.
    cairo_restore(cr);
}

// Paints from back to front: sky or wall, scenery for the theme, scattered blobs, then the
// optional night tint. It covers the whole canvas and does not save the context, so line settings
// remain changed afterwards.
void Painter::DrawBackdrop(Canvas& c, std::string_view theme, const Rgb& tint, bool dark) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    // Seeding from the theme name gives a theme the same clutter on each call within a run. The
    // value of std::hash depends on the standard library, so a build with another library may
    // scatter it differently.
    std::mt19937 rng(static_cast<unsigned>(std::hash<std::string_view>{}(theme)));
    std::uniform_real_distribution<double> u(0, 1);
    // Any theme outside these four, including an unknown one, gets the indoor room.
    bool outdoor = theme == "fair" || theme == "greenhouse" || theme == "port" || theme == "tower";
    if (outdoor) {
        Sky(cr, w, h * 0.65, tint.Mix({0.55, 0.78, 1.0}, 0.7), Rgb{1.0, 0.92, 0.78});
        // Distant hills.
        for (int layer = 0; layer < 2; ++layer) {
            cairo_move_to(cr, 0, h * (0.52 + layer * 0.06));
            for (int i = 0; i <= 8; ++i) {
                double x = w * i / 8.0;
                // The far ridge stays between 0.41 and 0.51 of the height and the near one between
                // 0.48 and 0.58. Both end above 0.62, where the ground starts, so the ground
                // covers their lower edges without a gap.
                cairo_line_to(cr, x, h * (0.46 + layer * 0.07 + 0.05 * std::sin(i * 1.7 + layer)));
            }
            cairo_line_to(cr, w, h);
            cairo_line_to(cr, 0, h);
            cairo_close_path(cr);
            SetRgb(cr, Rgb::Hex(layer == 0 ? "#8fb8a0" : "#6ea070"));
            cairo_fill(cr);
        }
        cairo_pattern_t* g = cairo_pattern_create_linear(0, h * 0.6, 0, h);
        Rgb grass = theme == "port" ? Rgb::Hex("#3a78b0") : Rgb::Hex("#5c9a48");
        cairo_pattern_add_color_stop_rgb(g, 0, grass.r, grass.g, grass.b);
        Rgb deep = grass.Darker(0.35);
        cairo_pattern_add_color_stop_rgb(g, 1, deep.r, deep.g, deep.b);
        cairo_rectangle(cr, 0, h * 0.62, w, h * 0.38);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        if (theme == "fair") {
            for (int i = 0; i < 4; ++i) {
                // Tents start at 0.1, 0.34, 0.58 and 0.82 of the width and are 0.18 wide, so the
                // last one ends exactly at the right edge.
                double x = w * (0.1 + i * 0.24);
                cairo_move_to(cr, x, h * 0.62);
                cairo_line_to(cr, x + w * 0.09, h * 0.34);
                cairo_line_to(cr, x + w * 0.18, h * 0.62);
                cairo_close_path(cr);
                Shade(cr, i % 2 ? Rgb::Hex("#d84848") : Rgb::Hex("#f0d050"), x, 0, x + w * 0.18, 0,
                      2);
            }
            cairo_move_to(cr, 0, h * 0.2);
            cairo_curve_to(cr, w * 0.3, h * 0.3, w * 0.7, h * 0.3, w, h * 0.2);
            SetRgb(cr, Rgb::Hex("#604020"));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            for (int i = 1; i < 12; ++i) {
                double x = w * i / 12.0;
                // The flags approximate the rope curve above. Its ends are at 0.2 and its control
                // points at 0.3, so it sags by three quarters of 0.1 in the middle, hence 0.075.
                // Changing the rope means changing this factor as well.
                double y = h * (0.2 + 0.075 * std::sin(kPi * i / 12.0));
                cairo_move_to(cr, x - 10, y);
                cairo_line_to(cr, x + 10, y);
                cairo_line_to(cr, x, y + 24);
                cairo_close_path(cr);
                SetRgb(cr, i % 3 == 0 ? Rgb::Hex("#3aa0e0")
                                      : (i % 3 == 1 ? Rgb::Hex("#e05050") : Rgb::Hex("#f0c030")));
                cairo_fill(cr);
            }
        } else if (theme == "greenhouse") {
            cairo_set_line_width(cr, 6);
            SetRgb(cr, Rgb::Hex("#f4f4ee"), 0.85);
            for (int i = 0; i <= 8; ++i) {
                cairo_move_to(cr, w * i / 8.0, 0);
                cairo_line_to(cr, w * i / 8.0, h * 0.62);
            }
            cairo_move_to(cr, 0, h * 0.3);
            cairo_line_to(cr, w, h * 0.3);
            cairo_stroke(cr);
            for (int i = 0; i < 10; ++i) {
                double x = w * (0.05 + 0.1 * i);
                RoundRect(cr, x, h * 0.66, w * 0.06, h * 0.08, 6);
                Shade(cr, Rgb::Hex("#c06a3a"), 0, h * 0.66, 0, h * 0.74, 2);
                // The plant reaches down to 0.68 of the height while the pot starts at 0.66, so
                // drawing it second makes it spill over the rim.
                Ellipse(cr, x + w * 0.03, h * 0.63, w * 0.04, h * 0.05);
                SetRgb(cr, Rgb::Hex("#3c8a3a"));
                cairo_fill(cr);
            }
        } else if (theme == "tower" || theme == "port") {
            RoundRect(cr, w * 0.44, h * 0.08, w * 0.12, h * 0.56, 8);
            Shade(cr, Rgb::Hex("#b06848"), w * 0.44, 0, w * 0.56, 0);
            Window(cr, w * 0.475, h * 0.18, w * 0.05, h * 0.08, true);
            Window(cr, w * 0.475, h * 0.36, w * 0.05, h * 0.08, false);
        }
    } else {
        // Indoors: wallpaper, floor boards, a window and some furniture.
        Rgb wall = tint.Mix(Rgb::Hex("#e8d4b0"), 0.6);
        Sky(cr, w, h * 0.7, wall.Lighter(0.15), wall.Darker(0.15));
        SetRgb(cr, wall.Darker(0.08));
        for (int i = 0; i < 24; ++i) {
            // There are 24 stripes at a spacing of w/24, each w/96 wide, so they cover a quarter
            // of the wall. They do not overlap and are filled together after the loop.
            cairo_rectangle(cr, w * i / 24.0, 0, w / 96.0, h * 0.7);
        }
        cairo_fill(cr);
        cairo_pattern_t* f = cairo_pattern_create_linear(0, h * 0.7, 0, h);
        cairo_pattern_add_color_stop_rgb(f, 0, 0.55, 0.36, 0.2);
        cairo_pattern_add_color_stop_rgb(f, 1, 0.36, 0.22, 0.12);
        cairo_rectangle(cr, 0, h * 0.7, w, h * 0.3);
        cairo_set_source(cr, f);
        cairo_fill(cr);
        cairo_pattern_destroy(f);
        SetRgb(cr, Rgb::Hex("#2e1c10"), 0.5);
        cairo_set_line_width(cr, 2);
        for (int i = 1; i < 6; ++i) {
            cairo_move_to(cr, 0, h * (0.7 + i * 0.05));
            cairo_line_to(cr, w, h * (0.7 + i * 0.05));
        }
        cairo_stroke(cr);
        Window(cr, w * 0.62, h * 0.12, w * 0.16, h * 0.3, true);
        // Shelf and chest.
        cairo_rectangle(cr, w * 0.06, h * 0.2, w * 0.3, h * 0.5);
        Shade(cr, Rgb::Hex("#7a4e2c"), w * 0.06, 0, w * 0.36, 0);
        for (int i = 1; i < 4; ++i) {
            cairo_rectangle(cr, w * 0.07, h * (0.2 + i * 0.12), w * 0.28, h * 0.015);
            SetRgb(cr, Rgb::Hex("#4a2c18"));
            cairo_fill(cr);
        }
        RoundRect(cr, w * 0.4, h * 0.58, w * 0.2, h * 0.16, 10);
        Shade(cr, theme == "attic" ? Rgb::Hex("#8a5a34") : Rgb::Hex("#5a6a8a"), 0, h * 0.58, 0,
              h * 0.74);
        if (theme == "attic") {
            // The two roof slopes form one path with one gradient. They come after the furniture,
            // so the left slope cuts across the shelf: at x 0.06w it reaches down to about 0.27h,
            // and the shelf starts at 0.2h.
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, w * 0.25, 0);
            cairo_line_to(cr, 0, h * 0.35);
            cairo_close_path(cr);
            cairo_move_to(cr, w, 0);
            cairo_line_to(cr, w * 0.75, 0);
            cairo_line_to(cr, w, h * 0.35);
            cairo_close_path(cr);
            Shade(cr, Rgb::Hex("#5a3a22"), 0, 0, 0, h * 0.35);
        }
    }
    // Scattered clutter so items have places to hide.
    for (int i = 0; i < 30; ++i) {
        // Each draw from the generator shifts the ones after it, so adding or removing a u(rng)
        // call rearranges the rest of the clutter. Centres fall in the lower 45 percent of the
        // picture.
        double x = u(rng) * w;
        double y = h * (0.55 + 0.45 * u(rng));
        Ellipse(cr, x, y, 10 + 30 * u(rng), 6 + 14 * u(rng));
        SetRgb(cr, tint.Mix({u(rng), u(rng), u(rng)}, 0.3).Darker(0.2), 0.5);
        cairo_fill(cr);
    }
    if (dark) {
        cairo_rectangle(cr, 0, 0, w, h);
        // Painted last so it dims the whole scene: 55 percent of each colour remains and a little
        // blue is added. A full red channel of 1.0 becomes 0.55 + 0.45 * 0.02, about 0.56.
        cairo_set_source_rgba(cr, 0.02, 0.03, 0.08, 0.45);
        cairo_fill(cr);
    }
}

// Builds the picture up by level: 0 is a ruin, 1 a plain house, 2 adds a tower and lights every
// window, and 3 adds flowers and trim. The "decoration" style ignores both colour and level and
// returns early.
void Painter::DrawBuilding(Canvas& c, std::string_view style, const Rgb& color, int level) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    Ellipse(cr, w / 2, h * 0.9, w * 0.46, h * 0.08);
    cairo_set_source_rgba(cr, 0.1, 0.2, 0.05, 0.3);
    cairo_fill(cr);
    if (style == "decoration") {
        // A park: trees and a fountain, no house.
        for (int i = 0; i < 3; ++i) {
            double x = w * (0.2 + 0.3 * i);
            cairo_rectangle(cr, x - 6, h * 0.55, 12, h * 0.3);
            SetRgb(cr, Rgb::Hex("#6a4a2a"));
            cairo_fill(cr);
            Ellipse(cr, x, h * 0.45, w * 0.13, h * 0.2);
            Shade(cr, Rgb::Hex("#4a9a40"), 0, h * 0.25, 0, h * 0.65);
        }
        Ellipse(cr, w / 2, h * 0.8, w * 0.18, h * 0.07);
        Shade(cr, Rgb::Hex("#7ab8e8"), 0, h * 0.73, 0, h * 0.87, 2);
        return;
    }
    const bool ruined = level == 0;
    // A ruin keeps just 30 percent of its own colour, so it looks faded but still belongs to the
    // same building.
    Rgb wall = ruined ? color.Mix(Rgb::Hex("#8a8078"), 0.7) : color;
    // These four values frame the front wall, and the roof, windows, door and tower are placed
    // relative to them. Changing them moves the house as a whole.
    double bx = w * 0.18;
    double bw = w * 0.64;
    double by = h * 0.42;
    double bh = h * 0.46;
    if (style == "port") {
        // Pier and warehouse over water.
        cairo_rectangle(cr, 0, h * 0.8, w, h * 0.2);
        SetRgb(cr, Rgb::Hex("#3a78b0"), 0.8);
        cairo_fill(cr);
        cairo_rectangle(cr, w * 0.05, h * 0.78, w * 0.9, h * 0.05);
        Shade(cr, Rgb::Hex("#8a6038"), 0, h * 0.78, 0, h * 0.83, 2);
        by = h * 0.46;
        // The wall now ends at 0.46 + 0.32 = 0.78 of the height, which is the top of the pier, so
        // the warehouse stands on it.
        bh = h * 0.32;
    }
    cairo_rectangle(cr, bx, by, bw, bh);
    Shade(cr, wall, bx, 0, bx + bw, 0);
    // Roof: broken at level 0, tiled afterwards, with a tower from level 2.
    if (ruined) {
        cairo_move_to(cr, bx - 10, by);
        cairo_line_to(cr, bx + bw * 0.3, by - h * 0.18);
        cairo_line_to(cr, bx + bw * 0.45, by - h * 0.08);
        cairo_line_to(cr, bx + bw * 0.55, by - h * 0.16);
        cairo_line_to(cr, bx + bw + 10, by);
        cairo_close_path(cr);
        Shade(cr, Rgb::Hex("#6a5040"), 0, by - h * 0.18, 0, by);
        // Boarded windows and scaffolding.
        for (int i = 0; i < 2; ++i) {
            double x = bx + bw * (0.15 + 0.5 * i);
            cairo_rectangle(cr, x, by + bh * 0.2, bw * 0.2, bh * 0.3);
            SetRgb(cr, Rgb::Hex("#2a2420"));
            cairo_fill(cr);
            cairo_move_to(cr, x - 4, by + bh * 0.22);
            cairo_line_to(cr, x + bw * 0.2 + 4, by + bh * 0.45);
            SetRgb(cr, Rgb::Hex("#a07848"));
            cairo_set_line_width(cr, 7);
            cairo_stroke(cr);
        }
        SetRgb(cr, Rgb::Hex("#b08858"));
        cairo_set_line_width(cr, 4);
        cairo_move_to(cr, bx - 14, h * 0.88);
        cairo_line_to(cr, bx - 14, by - 10);
        cairo_move_to(cr, bx + bw + 14, h * 0.88);
        cairo_line_to(cr, bx + bw + 14, by - 10);
        cairo_move_to(cr, bx - 20, by + bh * 0.5);
        cairo_line_to(cr, bx + bw + 20, by + bh * 0.5);
        cairo_stroke(cr);
        // The ruin is complete here; the whole roof, lit windows and door below belong to level 1
        // and up.
        return;
    }
    Rgb roof = style == "port" ? Rgb::Hex("#4a6a8a") : Rgb::Hex("#b8483a");
    cairo_move_to(cr, bx - 16, by);
    cairo_line_to(cr, bx + bw / 2, by - h * 0.26);
    cairo_line_to(cr, bx + bw + 16, by);
    cairo_close_path(cr);
    Shade(cr, roof, 0, by - h * 0.26, 0, by);
    SetRgb(cr, roof.Darker(0.35), 0.6);
    cairo_set_line_width(cr, 2);
    for (int i = 1; i < 5; ++i) {
        double t = i / 5.0;
        // Here t runs from the ridge at 0 to the eaves at 1, and a row's half width is t times
        // that of the roof. The row at t = 0.2 is thus a fifth as wide as the eaves, and both ends
        // lie on the sloping edges.
        cairo_move_to(cr, bx - 16 + (bw / 2 + 16) * (1 - t), by - h * 0.26 * (1 - t));
        cairo_line_to(cr, bx + bw + 16 - (bw / 2 + 16) * (1 - t), by - h * 0.26 * (1 - t));
    }
    cairo_stroke(cr);
    // Level 1 has three windows, and level 2 and above have four.
    int windows = 2 + std::min(level, 2);
    for (int i = 0; i < windows; ++i) {
        // Each window gets a slot twice its own width, which leaves half a window at both walls
        // and a full one between neighbours. With three windows, ww is bw/6 and they start at 0.5,
        // 2.5 and 4.5 times ww.
        double ww = bw / (windows * 2.0);
        Window(cr, bx + ww * (0.5 + 2 * i), by + bh * 0.15, ww, bh * 0.28,
               level >= 2 || i % 2 == 0);
    }
    RoundRect(cr, bx + bw * 0.42, by + bh * 0.55, bw * 0.16, bh * 0.45, 8);
    Shade(cr, Rgb::Hex("#6a3e22"), 0, by + bh * 0.55, 0, by + bh);
    if (level >= 2) {
        // The tower's foot is 0.04h above the eaves, within the roof's slope, so it must be drawn
        // after the roof to appear in front of it. Its flag tops out at by - 0.4h, which is 0.02h
        // for a normal house, so there is hardly room to raise it.
        cairo_rectangle(cr, bx + bw * 0.72, by - h * 0.34, bw * 0.14, h * 0.3);
        Shade(cr, wall.Lighter(0.1), bx + bw * 0.72, 0, bx + bw * 0.86, 0);
        cairo_move_to(cr, bx + bw * 0.79, by - h * 0.34);
        cairo_line_to(cr, bx + bw * 0.79, by - h * 0.4);
        SetRgb(cr, Rgb::Hex("#3a3a3a"));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_move_to(cr, bx + bw * 0.79, by - h * 0.4);
        cairo_line_to(cr, bx + bw * 0.88, by - h * 0.38);
        cairo_line_to(cr, bx + bw * 0.79, by - h * 0.36);
        SetRgb(cr, Rgb::Hex("#e04040"));
        cairo_fill(cr);
    }
    if (level >= 3) {
        // Flower beds and a golden trim for the finished building.
        for (int i = 0; i < 6; ++i) {
            Ellipse(cr, bx + bw * (0.05 + 0.18 * i), by + bh, 10, 8);
            SetRgb(cr, i % 2 ? Rgb::Hex("#f06080") : Rgb::Hex("#f0d040"));
            cairo_fill(cr);
        }
        // The trim straddles the line where wall and roof meet, 4 pixels on either side, and
        // covers both outlines there.
        cairo_rectangle(cr, bx, by - 4, bw, 8);
        SetRgb(cr, Rgb::Hex("#e8c040"));
        cairo_fill(cr);
    }
}

// Paints grass, river, roads and trees over the whole canvas, in that order. It leaves round line
// caps and the road width set on the context.
void Painter::DrawMapGround(Canvas& c) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    // On a square canvas the corners are about 0.71w from the centre, so the outer radius of 0.75w
    // carries the gradient into them.
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, w * 0.1, w / 2, h / 2, w * 0.75);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.56, 0.74, 0.4);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.34, 0.55, 0.3);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // River along one side, roads between the districts.
    cairo_move_to(cr, w * 0.85, 0);
    cairo_curve_to(cr, w * 0.7, h * 0.3, w * 0.98, h * 0.6, w * 0.8, h);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, w, 0);
    cairo_close_path(cr);
    SetRgb(cr, Rgb::Hex("#4a88c0"));
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetRgb(cr, Rgb::Hex("#d8c8a0"));
    cairo_set_line_width(cr, w * 0.025);
    // Both roads go into one path and are stroked together. The crossing road ends at 0.78w, short
    // of the river bank, which lies near 0.84w at that height.
    cairo_move_to(cr, w * 0.05, h * 0.5);
    cairo_curve_to(cr, w * 0.3, h * 0.42, w * 0.5, h * 0.58, w * 0.78, h * 0.5);
    cairo_move_to(cr, w * 0.45, h * 0.05);
    cairo_curve_to(cr, w * 0.4, h * 0.35, w * 0.55, h * 0.7, w * 0.45, h * 0.95);
    cairo_stroke(cr);
    // The fixed seed gives the same trees on each call, so the generated map does not change from
    // run to run with the same library.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < 90; ++i) {
        // Tree centres stop at 0.75w and the largest radius is 0.02w, so they reach 0.77w at most
        // and keep clear of the river, whose bank stays at about 0.8w or more. They can still land
        // on a road.
        double x = u(rng) * w * 0.75;
        double y = u(rng) * h;
        double r = w * (0.008 + 0.012 * u(rng));
        Ellipse(cr, x, y, r, r);
        SetRgb(cr, Rgb::Hex("#3e7a34").Mix({0, 0.3, 0}, u(rng) * 0.4));
        cairo_fill(cr);
    }
}

// Tries its own glyphs first, then the item shapes, and finally a lettered disc, so an unknown
// name still gives an icon. Its own star is slightly larger than the item star, which is why the
// order matters.
void Painter::DrawIcon(Canvas& c, std::string_view glyph, const Rgb& color) {
    cairo_t* cr = c.Cr();
    const double s = std::min(c.Width(), c.Height()) / 100.0;
    cairo_save(cr);
    // Unlike DrawItem this scales without centring, so on a canvas that is not square the icon
    // sits at the top left.
    cairo_scale(cr, s, s);
    if (glyph == "star") {
        StarPath(cr, 50, 54, 46, 20, 5);
        Shade(cr, color, 0, 8, 0, 96);
    } else if (glyph == "coin") {
        Coin(cr, color, 3);
    } else if (glyph == "gem") {
        cairo_move_to(cr, 20, 36);
        cairo_line_to(cr, 34, 14);
        cairo_line_to(cr, 66, 14);
        cairo_line_to(cr, 80, 36);
        cairo_line_to(cr, 50, 90);
        cairo_close_path(cr);
        Shade(cr, color, 20, 14, 80, 90);
        cairo_move_to(cr, 20, 36);
        cairo_line_to(cr, 80, 36);
        SetRgb(cr, color.Lighter(0.5));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else if (glyph == "bolt") {
        cairo_move_to(cr, 58, 4);
        cairo_line_to(cr, 22, 56);
        cairo_line_to(cr, 46, 56);
        cairo_line_to(cr, 38, 96);
        cairo_line_to(cr, 78, 40);
        cairo_line_to(cr, 54, 40);
        cairo_close_path(cr);
        Shade(cr, color, 0, 4, 0, 96);
    } else if (glyph == "play") {
        Ellipse(cr, 50, 50, 44, 44);
        Shade(cr, color, 0, 6, 0, 94);
        cairo_move_to(cr, 40, 30);
        cairo_line_to(cr, 72, 50);
        cairo_line_to(cr, 40, 70);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    } else if (glyph == "crest") {
        cairo_move_to(cr, 14, 12);
        cairo_line_to(cr, 86, 12);
        cairo_curve_to(cr, 86, 60, 70, 80, 50, 94);
        cairo_curve_to(cr, 30, 80, 14, 60, 14, 12);
        cairo_close_path(cr);
        Shade(cr, color, 0, 12, 0, 94);
        StarPath(cr, 50, 44, 18, 8, 5);
        SetRgb(cr, Rgb::Hex("#f0d060"));
        cairo_fill(cr);
    } else if (FindItem(glyph) != nullptr) {
        FindItem(glyph)(cr, color, 3);
    } else {
        // Generic token: a disc with the first letter of the glyph name.
        Ellipse(cr, 50, 50, 44, 44);
        Shade(cr, color, 0, 6, 0, 94);
        // Takes one byte, which is a whole letter for ASCII names. An empty glyph gives an empty
        // string here and so a disc without a letter.
        std::string letter(glyph.substr(0, 1));
        for (auto& ch : letter) {
            // The cast to unsigned char is needed because toupper is undefined for negative
            // values, which a plain char may hold.
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
        DrawLabel(cr, letter, 50, 52, 46, {1, 1, 1});
    }
    cairo_restore(cr);
}

void Painter::DrawPanel(Canvas& c, const Rgb& color, double radius) {
    cairo_t* cr = c.Cr();
    // The inset of 3 leaves room for the outline: it is 4 wide, so half of it reaches outwards and
    // still ends 1 pixel inside the canvas.
    RoundRect(cr, 3, 3, c.Width() - 6, c.Height() - 6, radius);
    Shade(cr, color, 0, 0, 0, c.Height(), 4);
    // The gloss covers the upper part inside the outline. Its corners use a smaller radius because
    // it lies further in than the panel's own edge.
    RoundRect(cr, 8, 8, c.Width() - 16, c.Height() * 0.4, radius * 0.7);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_fill(cr);
}

// Centres the text on (cx, cy) and gives it a dark outline. It works in the units of the current
// transform, which lets DrawIcon call it inside its scaled box, and it restores the context when
// done.
void Painter::DrawLabel(cairo_t* cr, std::string_view text, double cx, double cy, double size,
                        const Rgb& color) {
    // Cairo expects terminated text, which a string_view does not promise.
    std::string t(text);
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, t.c_str(), &ext);
    // Cairo places text by its origin, not by its visible edge, so the bearings are taken off as
    // well. With cx 50, width 30 and x_bearing 2 the origin is 33, and the ink runs from 35 to 65.
    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
    cairo_text_path(cr, t.c_str());
    cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
    cairo_set_line_width(cr, size * 0.12);
    // The outline is stroked before the fill, so the fill covers its inner half and the letters
    // keep their full weight. At size 46 the stroke is 5.52 wide and about 2.76 of it stays
    // visible.
    cairo_stroke_preserve(cr);
    SetRgb(cr, color);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace contentgen
