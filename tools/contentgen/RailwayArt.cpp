/*
 * Paints the railway tower scene and its props as vector shapes on a canvas, one picture per kind
 * string. Draw picks a painter by name and hands it the canvas and one colour, and IsKnownKind
 * answers beforehand whether a name is on the list. The painters place shapes by fractions of the
 * canvas size, so a picture scales with it, though line widths given as plain numbers do not. They
 * work back to front through the canvas's cairo context, whose path, source and line width carry
 * over from one call to the next.
 */
#include "tools/contentgen/RailwayArt.h"

#include <cairo.h>

#include <cmath>

namespace contentgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

void SetRgb(cairo_t* cr, const Rgb& c, double a = 1.0) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

// Strokes the current path and uses it up, so a shape that is also filled must be filled with
// cairo_fill_preserve first; a plain cairo_fill would leave nothing here to stroke.
void Outline(cairo_t* cr, double width) {
    SetRgb(cr, Rgb::Hex("#22160e"));
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// The foot of a brick signal tower beside the tracks, in evening light.
void Yard(Canvas& c, const Rgb& tint) {
    Painter::DrawBackdrop(c, "tower", tint, false);
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    // The tower's wall with its brick courses.
    cairo_rectangle(cr, w * 0.3, 0, w * 0.4, h * 0.82);
    SetRgb(cr, Rgb::Hex("#8a4a36").Mix(tint, 0.2));
    cairo_fill(cr);
    SetRgb(cr, Rgb::Hex("#5a2e20"), 0.5);
    cairo_set_line_width(cr, 2);
    // The courses are gathered into one path and stroked once after the loop, with the colour and
    // width set above.
    for (double y = h * 0.02; y < h * 0.82; y += h * 0.035) {
        cairo_move_to(cr, w * 0.3, y);
        cairo_line_to(cr, w * 0.7, y);
    }
    cairo_stroke(cr);
    // Tracks along the bottom.
    cairo_rectangle(cr, 0, h * 0.82, w, h * 0.18);
    SetRgb(cr, Rgb::Hex("#4a4238"));
    cairo_fill(cr);
    // Sleepers are half a step wide, so the gaps match them: at w = 1000 one starts every 50 and
    // is 25 wide.
    for (double x = 0; x < w; x += w * 0.05) {
        cairo_rectangle(cr, x, h * 0.86, w * 0.025, h * 0.1);
        SetRgb(cr, Rgb::Hex("#5a3a22"));
        cairo_fill(cr);
    }
    // Both rails lie within the sleepers' span of 0.86h to 0.96h and are drawn later, so they
    // cross on top of them.
    for (double y : {0.88, 0.94}) {
        cairo_rectangle(cr, 0, h * y, w, h * 0.012);
        SetRgb(cr, Rgb::Hex("#a8a8b0"));
        cairo_fill(cr);
    }
    // A faint warm centre fading to a dark rim. It covers the whole canvas and so must come last,
    // or later shapes would miss the evening light.
    cairo_pattern_t* g = cairo_pattern_create_radial(w * 0.5, h * 0.5, 10, w * 0.5, h * 0.5, w * 0.7);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.8, 0.5, 0.12);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.4);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // This drops only the creator's reference; the context holds its own until another source is
    // set.
    cairo_pattern_destroy(g);
}

void Door(Canvas& c, const Rgb& color, bool open) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    // The arched frame.
    cairo_move_to(cr, w * 0.05, h);
    cairo_line_to(cr, w * 0.05, h * 0.3);
    // From kPi to 2 * kPi the arc runs over the top, because y grows downwards. Its radius of
    // 0.45w meets the sides at 0.05w and 0.95w. The crown is at 0.3h - 0.45w, so the canvas must
    // be at least 1.5 times as high as wide to show it whole: 200 by 300 puts it exactly at 0.
    cairo_arc(cr, w * 0.5, h * 0.3, w * 0.45, kPi, 2 * kPi);
    cairo_line_to(cr, w * 0.95, h);
    cairo_close_path(cr);
    // An open door shows a dark opening here, and the door's own colour goes to the leaf instead.
    SetRgb(cr, open ? Rgb::Hex("#140c08") : color);
    cairo_fill_preserve(cr);
    Outline(cr, 6);
    if (open) {
        // The leaf swung inwards, seen edge-on at the side.
        cairo_rectangle(cr, w * 0.78, h * 0.18, w * 0.14, h * 0.82);
        SetRgb(cr, color.Darker(0.3));
        cairo_fill_preserve(cr);
        Outline(cr, 4);
        // Leaving here keeps the seams, bands and knob of the closed door off the dark opening.
        return;
    }
    for (double x : {0.28, 0.5, 0.72}) {
        cairo_move_to(cr, w * x, h * 0.12);
        cairo_line_to(cr, w * x, h);
        SetRgb(cr, color.Darker(0.35));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    for (double y : {0.35, 0.8}) {
        cairo_rectangle(cr, w * 0.08, h * y, w * 0.84, h * 0.05);
        SetRgb(cr, Rgb::Hex("#3a3a40"));
        cairo_fill(cr);
    }
    cairo_arc(cr, w * 0.8, h * 0.6, w * 0.04, 0, 2 * kPi);
    SetRgb(cr, Rgb::Hex("#c8a040"));
    cairo_fill(cr);
}

void Chain(Canvas& c, const Rgb& color) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    // Links across the door and a padlock in the middle.
    for (int i = 0; i < 9; ++i) {
        const double t = i / 8.0;
        const double x = w * (0.06 + 0.88 * t);
        // The sine makes the chain sag: the end links sit at 0.3h and the middle one, i = 4 with t
        // = 0.5, at 0.55h, behind the padlock drawn afterwards.
        const double y = h * (0.3 + 0.25 * std::sin(t * kPi));
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 1.0, 0.6);
        cairo_arc(cr, 0, 0, w * 0.05, 0, 2 * kPi);
        // The squeeze is undone before stroking, so the link is an ellipse but its line keeps an
        // even width.
        cairo_restore(cr);
        SetRgb(cr, color);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
    }
    cairo_rectangle(cr, w * 0.42, h * 0.5, w * 0.16, h * 0.3);
    SetRgb(cr, Rgb::Hex("#c8a040"));
    cairo_fill_preserve(cr);
    Outline(cr, 4);
    cairo_arc(cr, w * 0.5, h * 0.5, w * 0.06, kPi, 2 * kPi);
    SetRgb(cr, color);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

void Crowbar(Canvas& c, const Rgb& color) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, w * 0.2, h * 0.85);
    cairo_line_to(cr, w * 0.75, h * 0.22);
    cairo_curve_to(cr, w * 0.85, h * 0.1, w * 0.95, h * 0.2, w * 0.88, h * 0.3);
    SetRgb(cr, Rgb::Hex("#22160e"));
    cairo_set_line_width(cr, w * 0.12);
    // The same path is stroked twice, dark and wide, then narrower in colour. At w = 100 the
    // widths are 12 and 8, which leaves a dark rim of 2 on either side.
    cairo_stroke_preserve(cr);
    SetRgb(cr, color);
    cairo_set_line_width(cr, w * 0.08);
    cairo_stroke(cr);
    cairo_move_to(cr, w * 0.2, h * 0.85);
    cairo_line_to(cr, w * 0.1, h * 0.8);
    SetRgb(cr, color.Darker(0.3));
    cairo_set_line_width(cr, w * 0.07);
    cairo_stroke(cr);
}

void Rake(Canvas& c, const Rgb& color) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, w * 0.15, h * 0.9);
    cairo_line_to(cr, w * 0.7, h * 0.3);
    SetRgb(cr, color);
    cairo_set_line_width(cr, w * 0.06);
    cairo_stroke(cr);
    // The head across the handle's end, with its tines.
    cairo_save(cr);
    cairo_translate(cr, w * 0.72, h * 0.28);
    cairo_rotate(cr, -kPi / 4);
    cairo_rectangle(cr, -w * 0.25, -h * 0.03, w * 0.5, h * 0.06);
    SetRgb(cr, Rgb::Hex("#6a6a74"));
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) {
        // Six tines spread evenly about the origin, from -0.23w at i = 0 to 0.23w at i = 5, just
        // inside the head's ends at 0.25w.
        const double x = -w * 0.23 + i * w * 0.092;
        cairo_move_to(cr, x, -h * 0.03);
        cairo_line_to(cr, x, -h * 0.16);
    }
    // No colour is set for the tines: they use the grey left from filling the head.
    cairo_set_line_width(cr, w * 0.025);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void WoodStack(Canvas& c, const Rgb& color, bool moved) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    const int rows = moved ? 1 : 4;
    for (int r = 0; r < rows; ++r) {
        const double y = h * (0.78 - r * 0.2);
        const double inset = r * w * 0.05;
        // Each higher row is inset by 0.05w on both sides, so row 3 starts at 0.2w and is 0.6w
        // wide. The moved beam runs from 0.55w to 0.95w, ending where the full bottom row ends.
        cairo_rectangle(cr, w * 0.05 + inset + (moved ? w * 0.5 : 0), y,
                        (moved ? w * 0.4 : w * 0.9 - 2 * inset), h * 0.18);
        SetRgb(cr, color.Mix(Rgb::Hex("#000000"), 0.08 * r));
        cairo_fill_preserve(cr);
        Outline(cr, 3);
        // Testing moved in the condition ends the loop before its first pass, so the moved beam
        // gets no circles. The bottom row gets four, at 0.15w, 0.37w, 0.59w and 0.81w.
        for (double x = w * 0.15 + inset; x < w * 0.9 - inset && !moved; x += w * 0.22) {
            cairo_arc(cr, x, y + h * 0.09, h * 0.05, 0, 2 * kPi);
            SetRgb(cr, color.Mix(Rgb::Hex("#f0d8a0"), 0.4));
            cairo_fill(cr);
        }
    }
}

void Cobweb(Canvas& c, const Rgb& color) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    const double cx = w * 0.5;
    const double cy = h * 0.45;
    // Taking the smaller side keeps the web round and inside the canvas at other proportions.
    const double r = std::min(w, h) * 0.45;
    SetRgb(cr, color, 0.85);
    cairo_set_line_width(cr, 2.5);
    for (int i = 0; i < 10; ++i) {
        const double a = i * 2 * kPi / 10;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_stroke(cr);
    // Steps of 0.25 are exact in binary, so k reaches 1.0 and the fourth ring joins the spokes'
    // tips.
    for (double k = 0.25; k <= 1.0; k += 0.25) {
        // Running to 10 inclusive repeats the first point and so closes the ring.
        for (int i = 0; i <= 10; ++i) {
            const double a = i * 2 * kPi / 10;
            const double x = cx + r * k * std::cos(a);
            const double y = cy + r * k * std::sin(a);
            if (i == 0) {
                cairo_move_to(cr, x, y);
            } else {
                cairo_line_to(cr, x, y);
            }
        }
        cairo_stroke(cr);
    }
    cairo_arc(cr, cx + r * 0.3, cy - r * 0.1, r * 0.08, 0, 2 * kPi);
    SetRgb(cr, Rgb::Hex("#1a1a1a"));
    cairo_fill(cr);
}

}  // namespace

// Keep this list in step with the branches of Draw: a name found only here would be accepted and
// then paint nothing.
bool RailwayArt::IsKnownKind(std::string_view kind) {
    return kind == "tower_yard" || kind == "tower_door" || kind == "tower_door_open" ||
           kind == "door_chain" || kind == "crowbar" || kind == "rake" || kind == "wood_stack" ||
           kind == "wood_moved" || kind == "cobweb";
}

// An unknown kind leaves the canvas untouched and reports nothing, so callers should ask
// IsKnownKind first.
void RailwayArt::Draw(Canvas& c, std::string_view kind, const Rgb& color) {
    if (kind == "tower_yard") {
        Yard(c, color);
    } else if (kind == "tower_door" || kind == "tower_door_open") {
        Door(c, color, kind == "tower_door_open");
    } else if (kind == "door_chain") {
        Chain(c, color);
    } else if (kind == "crowbar") {
        Crowbar(c, color);
    } else if (kind == "rake") {
        Rake(c, color);
    } else if (kind == "wood_stack" || kind == "wood_moved") {
        WoodStack(c, color, kind == "wood_moved");
    } else if (kind == "cobweb") {
        Cobweb(c, color);
    }
}

}  // namespace contentgen
