/*
 * Draws the bubbles, icons, bars and clouds as cairo canvases and registers them by name with
 * atlas builders. Each picture function makes its own canvas, builds a path, usually fills it
 * through Shade and then outlines the same path, and returns the canvas to one of the three public
 * methods. Cairo's current path, source colour and line width carry over from step to step, so the
 * order of calls inside a picture matters. Most measurements are fractions of the canvas size,
 * which lets one function serve several sizes.
 */
#include "tools/contentgen/SectorProgressionArt.h"

#include <cairo.h>

#include <cmath>
#include <random>
#include <string>

namespace contentgen {
namespace {

constexpr double kPi = 3.14159265358979;

// Replaces the current source. After Shade this is what stops the gradient from being used for the
// outline too.
void SetRgba(cairo_t* cr, const Rgb& c, double a = 1.0) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius cannot exceed half the shorter side, or the corner arcs would overlap: a 112 by 9
    // strip allows at most 4.5.
    r = std::min(r, std::min(w, h) / 2);
    // Without a new sub-path cairo would draw a line from the current point to the first corner.
    // The straight edges come from the lines cairo adds between successive arcs.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// A face lit from above: the colour lighter at the top, darker at the bottom.
void Shade(cairo_t* cr, const Rgb& c, double y0, double y1) {
    // The gradient's ends are in the coordinates in force at the call, so inside a rotated drawing
    // such as Hammer it turns with the shape.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    const Rgb top = c.Lighter(0.25);
    const Rgb bottom = c.Darker(0.12);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    // The path is kept so that the caller can stroke the same outline; a caller that wants no
    // outline must clear it or start a new path.
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so releasing ours here leaves the source
    // valid.
    cairo_pattern_destroy(p);
}

// A speech bubble: a rounded (or round) face over a pointer at the bottom centre.
Canvas Bubble(int w, int h, const Rgb& face, const Rgb& rim, bool round) {
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    // The height is split between face and pointer: for h = 160 the pointer is 25.6 and the face
    // 160 - 25.6 - 6 = 128.4.
    const double pointer = h * 0.16;
    const double faceH = h - pointer - 6;
    cairo_new_path(cr);
    if (round) {
        // The smaller side decides, so the circle stays within the margins: at 150 by 170 the face
        // height of 136.8 is less than 142, giving a radius of 68.4.
        const double r = std::min(w - 8.0, faceH) / 2.0;
        cairo_arc(cr, w / 2.0, 4 + r, r, 0, 2 * kPi);
    } else {
        RoundRect(cr, 4, 4, w - 8, faceH, faceH * 0.28);
    }
    cairo_move_to(cr, w / 2.0 - pointer * 0.8, faceH - 2);
    cairo_line_to(cr, w / 2.0, h - 3);
    cairo_line_to(cr, w / 2.0 + pointer * 0.8, faceH - 2);
    cairo_close_path(cr);
    // Drop shadow, then the face with its rim.
    cairo_save(cr);
    cairo_translate(cr, 0, 3);
    SetRgba(cr, {0, 0, 0}, 0.25);
    cairo_fill_preserve(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    if (round) {
        const double r = std::min(w - 8.0, faceH) / 2.0;
        cairo_arc(cr, w / 2.0, 4 + r, r, 0, 2 * kPi);
    } else {
        RoundRect(cr, 4, 4, w - 8, faceH, faceH * 0.28);
    }
    cairo_move_to(cr, w / 2.0 - pointer * 0.8, faceH - 2);
    cairo_line_to(cr, w / 2.0, h - 8);
    cairo_line_to(cr, w / 2.0 + pointer * 0.8, faceH - 2);
    cairo_close_path(cr);
    Shade(cr, face, 4, faceH);
    // The outline comes after the fill because half of its 5 pixel width lies over the face.
    SetRgba(cr, rim);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // A soft shine on the upper half.
    cairo_new_path(cr);
    if (round) {
        const double r = std::min(w - 8.0, faceH) / 2.0;
        cairo_save(cr);
        cairo_translate(cr, w / 2.0, 4 + r * 0.62);
        // Flattens the circle into an ellipse. With r = 68.4 the shine runs from about y = 19 to y
        // = 73, close to the face's centre at 72.4.
        cairo_scale(cr, 1.0, 0.55);
        cairo_arc(cr, 0, 0, r * 0.72, 0, 2 * kPi);
        cairo_restore(cr);
    } else {
        RoundRect(cr, 16, 10, w - 32, faceH * 0.38, faceH * 0.16);
    }
    SetRgba(cr, {1, 1, 1}, 0.22);
    cairo_fill(cr);
    return c;
}

Canvas Clock(int s) {
    Canvas c(s, s);
    cairo_t* cr = c.Cr();
    const double m = s / 2.0;
    cairo_arc(cr, m, m, s * 0.42, 0, 2 * kPi);
    Shade(cr, Rgb::Hex("#f4efe2"), 0, s);
    SetRgba(cr, Rgb::Hex("#5a4030"));
    cairo_set_line_width(cr, s * 0.07);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 12; ++i) {
        // Twelve marks 30 degrees apart. They gather in one path and are stroked together after
        // the loop, at a thinner width than the hands.
        const double a = i * kPi / 6;
        cairo_move_to(cr, m + std::cos(a) * s * 0.3, m + std::sin(a) * s * 0.3);
        cairo_line_to(cr, m + std::cos(a) * s * 0.35, m + std::sin(a) * s * 0.35);
    }
    cairo_set_line_width(cr, s * 0.03);
    cairo_stroke(cr);
    cairo_set_line_width(cr, s * 0.06);
    cairo_move_to(cr, m, m);
    cairo_line_to(cr, m, m - s * 0.24);
    cairo_move_to(cr, m, m);
    // The second hand starts again from the centre and points about 25 degrees below horizontal, a
    // little before four o'clock.
    cairo_line_to(cr, m + s * 0.17, m + s * 0.08);
    cairo_stroke(cr);
    cairo_arc(cr, m, m, s * 0.05, 0, 2 * kPi);
    cairo_fill(cr);
    return c;
}

Canvas Hammer(int s) {
    Canvas c(s, s);
    cairo_t* cr = c.Cr();
    // Moves the origin to the centre and turns it, so handle and head can be laid out upright; the
    // head ends up at the upper left.
    cairo_translate(cr, s / 2.0, s / 2.0);
    cairo_rotate(cr, -kPi / 4);
    RoundRect(cr, -s * 0.06, -s * 0.1, s * 0.12, s * 0.52, s * 0.04);
    Shade(cr, Rgb::Hex("#a0683a"), -s * 0.1, s * 0.42);
    SetRgba(cr, Rgb::Hex("#4a2a14"));
    cairo_set_line_width(cr, s * 0.03);
    cairo_stroke(cr);
    RoundRect(cr, -s * 0.28, -s * 0.36, s * 0.56, s * 0.22, s * 0.05);
    Shade(cr, Rgb::Hex("#9aa4b0"), -s * 0.36, -s * 0.14);
    SetRgba(cr, Rgb::Hex("#3a4048"));
    // The line width set for the handle still applies here.
    cairo_stroke(cr);
    return c;
}

// The seven points mirror each other around x = 0.5. The outline is derived from the fill, so
// another colour needs no second argument.
Canvas Arrow(int s, const Rgb& color) {
    Canvas c(s, s);
    cairo_t* cr = c.Cr();
    cairo_move_to(cr, s * 0.5, s * 0.06);
    cairo_line_to(cr, s * 0.92, s * 0.5);
    cairo_line_to(cr, s * 0.66, s * 0.5);
    cairo_line_to(cr, s * 0.66, s * 0.94);
    cairo_line_to(cr, s * 0.34, s * 0.94);
    cairo_line_to(cr, s * 0.34, s * 0.5);
    cairo_line_to(cr, s * 0.08, s * 0.5);
    cairo_close_path(cr);
    Shade(cr, color, 0, s);
    SetRgba(cr, color.Darker(0.45));
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke(cr);
    return c;
}

Canvas OpenLock(int s) {
    Canvas c(s, s);
    cairo_t* cr = c.Cr();
    cairo_set_line_width(cr, s * 0.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The shackle swung open.
    cairo_arc(cr, s * 0.62, s * 0.34, s * 0.17, kPi, 2 * kPi);
    cairo_move_to(cr, s * 0.79, s * 0.34);
    // Only the right leg is extended. With its round cap it reaches 0.42 + 0.05 = 0.47, into the
    // body that starts at 0.46, while the left end stops well above it.
    cairo_line_to(cr, s * 0.79, s * 0.42);
    SetRgba(cr, Rgb::Hex("#9aa0a8"));
    cairo_stroke(cr);
    RoundRect(cr, s * 0.14, s * 0.46, s * 0.62, s * 0.44, s * 0.06);
    Shade(cr, Rgb::Hex("#f0c040"), s * 0.46, s * 0.9);
    SetRgba(cr, Rgb::Hex("#8a5a10"));
    cairo_set_line_width(cr, s * 0.04);
    cairo_stroke(cr);
    cairo_arc(cr, s * 0.45, s * 0.64, s * 0.06, 0, 2 * kPi);
    // Circle and slot run in the same direction, so their overlap stays filled when both are
    // painted as one keyhole.
    cairo_rectangle(cr, s * 0.42, s * 0.64, s * 0.06, s * 0.14);
    SetRgba(cr, Rgb::Hex("#4a300c"));
    cairo_fill(cr);
    return c;
}

Canvas Check(int s) {
    Canvas c(s, s);
    cairo_t* cr = c.Cr();
    cairo_arc(cr, s / 2.0, s / 2.0, s * 0.44, 0, 2 * kPi);
    Shade(cr, Rgb::Hex("#58b040"), 0, s);
    SetRgba(cr, Rgb::Hex("#2a6018"));
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Rounds the bend of the tick; the cap setting above only affects its two ends.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, s * 0.28, s * 0.52);
    cairo_line_to(cr, s * 0.44, s * 0.68);
    cairo_line_to(cr, s * 0.74, s * 0.34);
    SetRgba(cr, {1, 1, 1});
    cairo_set_line_width(cr, s * 0.11);
    cairo_stroke(cr);
    return c;
}

// The arc of the speed-up clock: a thick ring the window fills radially.
Canvas Ring(int s) {
    Canvas c(s, s);
    cairo_t* cr = c.Cr();
    cairo_arc(cr, s / 2.0, s / 2.0, s * 0.45, 0, 2 * kPi);
    // Running the inner circle backwards cancels the outer one under cairo's default winding rule,
    // which leaves the middle open. At 256 pixels the ring lies between radii of about 92 and 115.
    cairo_arc_negative(cr, s / 2.0, s / 2.0, s * 0.36, 2 * kPi, 0);
    Shade(cr, Rgb::Hex("#4a8ad0"), 0, s);
    // Shade kept the path and the ring has no outline, so it is dropped.
    cairo_new_path(cr);
    return c;
}

Canvas Bar(const Rgb& color) {
    Canvas c(128, 32);
    cairo_t* cr = c.Cr();
    RoundRect(cr, 2, 2, 124, 28, 13);
    Shade(cr, color, 2, 30);
    SetRgba(cr, color.Darker(0.35));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    RoundRect(cr, 8, 5, 112, 9, 4);
    SetRgba(cr, {1, 1, 1}, 0.3);
    cairo_fill(cr);
    return c;
}

// A cloud of overlapping puffs, white on top and bluish grey below.
Canvas Cloud(int w, int h, unsigned seed) {
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    // A fixed seed makes the same cloud come out on every run.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    struct Puff {
        double x, y, r;
    };
    std::vector<Puff> puffs;
    const int n = 7;
    for (int i = 0; i < n; ++i) {
        const double t = (i + 0.5) / n;
        // Zero at the ends and 1 in the middle, so the central puffs sit higher and are larger.
        // For 360 by 200 the middle puff has x = 180, y from 84 to 96 and a radius from 72 to 82,
        // so its top stays inside the canvas.
        const double bulge = std::sin(t * kPi);
        // Braces evaluate from left to right, so the random number for the height is always drawn
        // before the one for the radius.
        puffs.push_back({w * (0.12 + 0.76 * t), h * (0.62 - 0.2 * bulge + 0.06 * u(rng)),
                         h * (0.2 + 0.16 * bulge + 0.05 * u(rng))});
    }
    // Collects puffs and base in one path. A single fill then covers overlaps once, which keeps
    // the half-transparent shadow even.
    auto body = [&](double dy) {
        cairo_new_path(cr);
        for (const Puff& p : puffs) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, p.x, p.y + dy, p.r, 0, 2 * kPi);
        }
        cairo_new_sub_path(cr);
        RoundRect(cr, w * 0.1, h * 0.52 + dy, w * 0.8, h * 0.3, h * 0.15);
    };
    // The lowered shadow is painted first, so only its bottom edge shows beneath the white body.
    body(h * 0.05);
    SetRgba(cr, Rgb::Hex("#8090a8"), 0.5);
    cairo_fill(cr);
    body(0);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, h * 0.1, 0, h * 0.85);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 0.6, 0.93, 0.95, 0.98);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.76, 0.8, 0.88);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    return c;
}

}  // namespace

void SectorProgressionArt::AddTooltipSprites(AtlasBuilder& ui) {
    const Rgb cream = Rgb::Hex("#fff4d8");
    const Rgb brown = Rgb::Hex("#8a5230");
    const Rgb green = Rgb::Hex("#6cc04a");
    ui.Add("tooltip_round", Bubble(150, 170, cream, brown, true));
    ui.Add("tooltip_round_green", Bubble(150, 170, green, Rgb::Hex("#2e6a1c"), true));
    ui.Add("tooltip_wide", Bubble(310, 160, cream, brown, false));
    {
        // The finished countdown's face: a green plate the bubble's rim frames.
        Canvas c(296, 128);
        cairo_t* cr = c.Cr();
        // Slightly smaller than the wide bubble's face, which is 302 by 128.4 with corners of
        // about 36.
        RoundRect(cr, 2, 2, 292, 124, 34);
        Shade(cr, green, 2, 126);
        ui.Add("tooltip_wide_face_green", std::move(c));
    }
    ui.Add("icon_clock", Clock(96));
    ui.Add("clock_face", Clock(256));
    ui.Add("clock_arc", Ring(256));
    ui.Add("icon_hammer", Hammer(96));
    ui.Add("icon_arrow_up", Arrow(64, green));
    ui.Add("icon_unlock", OpenLock(96));
    ui.Add("icon_check", Check(96));
}

AtlasBuilder SectorProgressionArt::OtherAtlas() {
    AtlasBuilder other("OTHER");
    // Both bars share one geometry, so a full bar matches one in progress in everything but
    // colour.
    other.Add("item_slot_1_progress", Bar(Rgb::Hex("#f0a030")), {0.5, 0.5}, {14, 14, 14, 14});
    other.Add("item_slot_1_full_green", Bar(Rgb::Hex("#5cb040")), {0.5, 0.5}, {14, 14, 14, 14});
    return other;
}

// Size and seed together fix each cloud's outline; changing either gives a different picture.
void SectorProgressionArt::AddCloudSprites(AtlasBuilder& sectors) {
    sectors.Add("cloud_1", Cloud(360, 200, 11));
    sectors.Add("cloud_2", Cloud(300, 180, 23));
    sectors.Add("cloud_3", Cloud(400, 230, 37));
}

}  // namespace contentgen
