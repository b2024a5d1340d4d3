/*
 * Draws the sprites of a story recipe with cairo and adds them to an atlas. AddSprites reads the
 * recipe's rows, checks the kind, makes a canvas of the requested size and passes it to the class
 * that knows the kind; seven kinds are drawn here and the others by the sibling art classes. The
 * drawing routines place shapes mostly in fractions of the canvas, so a recipe can change the size
 * freely. They paint from back to front, so the order of the shapes within a routine matters.
 */
#include "tools/contentgen/StoryArt.h"

#include "tools/contentgen/AirshipArt.h"
#include "tools/contentgen/AtlasBuilder.h"
#include "tools/contentgen/CellarArt.h"
#include "tools/contentgen/RailwayArt.h"
#include "tools/contentgen/RiverArt.h"
#include "tools/contentgen/WellArt.h"

#include <cairo.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <random>

namespace contentgen {
namespace {

using Json = nlohmann::ordered_json;
constexpr double kPi = 3.14159265358979323846;

void SetRgb(cairo_t* cr, const Rgb& c, double a = 1.0) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

// Fills the path the caller has already laid out, and consumes it. The colours hold their end
// values outside y0 to y1, so the path may be shorter or longer than the gradient.
void Vertical(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Lays its own circle, so no path may be pending when it is called, or that path would be filled
// too. An alpha of 0.8 falls to 0.44 at 35% of the radius and to 0 at the rim, which leaves no
// visible edge.
void Glow(cairo_t* cr, double x, double y, double radius, const Rgb& c, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.35, c.r, c.g, c.b, alpha * 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_arc(cr, x, y, radius, 0, 2 * kPi);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A lane at dusk: a deep sky with a moon and stars, a row of gabled houses
// with a few lit windows, and cobbles in the foreground.
void NightStreet(Canvas& c, const Rgb& tint) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    // The fixed seed makes the street come out the same on each run. Stars, roof heights and lit
    // windows draw from it in turn, so an extra draw changes whatever follows.
    std::mt19937 rng(46);
    std::uniform_real_distribution<double> u(0, 1);
    cairo_rectangle(cr, 0, 0, w, h * 0.7);
    Vertical(cr, 0, h * 0.7, Rgb::Hex("#141a3c"), tint.Mix(Rgb::Hex("#6a4a78"), 0.5));
    for (int i = 0; i < 70; ++i) {
        cairo_arc(cr, u(rng) * w, u(rng) * h * 0.4, 0.6 + 1.4 * u(rng), 0, 2 * kPi);
        SetRgb(cr, {1, 1, 0.9}, 0.4 + 0.5 * u(rng));
        cairo_fill(cr);
    }
    Glow(cr, w * 0.8, h * 0.16, h * 0.16, Rgb::Hex("#fff4c8"), 0.35);
    cairo_arc(cr, w * 0.8, h * 0.16, h * 0.055, 0, 2 * kPi);
    SetRgb(cr, Rgb::Hex("#fdf2cf"));
    cairo_fill(cr);
    // Houses.
    const int houses = 7;
    for (int i = 0; i < houses; ++i) {
        // Houses are a little wider than their share so that no sky shows between them. At w = 700
        // the first spans -7 to 107 and the second 93 to 207, an overlap of 14; the outer two run
        // off the canvas.
        double x = w * i / houses - w * 0.01;
        double hw = w / houses + w * 0.02;
        double top = h * (0.3 + 0.08 * u(rng));
        Rgb wall = Rgb::Hex(i % 2 ? "#3a3458" : "#453a60").Mix(tint, 0.15);
        cairo_rectangle(cr, x, top, hw, h * 0.7 - top);
        SetRgb(cr, wall);
        cairo_fill(cr);
        cairo_move_to(cr, x - hw * 0.05, top);
        cairo_line_to(cr, x + hw * 0.5, top - h * 0.09);
        cairo_line_to(cr, x + hw * 1.05, top);
        cairo_close_path(cr);
        SetRgb(cr, wall.Darker(0.35));
        cairo_fill(cr);
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 2; ++col) {
                double wx = x + hw * (0.2 + 0.38 * col);
                // The lower window ends at top + 0.27h. With the lowest possible top, 0.38h, that
                // is 0.65h, still above the cobbles at 0.7h.
                double wy = top + h * (0.06 + 0.13 * row);
                bool lit = u(rng) < 0.45;
                cairo_rectangle(cr, wx, wy, hw * 0.22, h * 0.08);
                SetRgb(cr, lit ? Rgb::Hex("#f6c668") : Rgb::Hex("#1c1c34"));
                cairo_fill(cr);
                if (lit) {
                    Glow(cr, wx + hw * 0.11, wy + h * 0.04, h * 0.07, Rgb::Hex("#ffcf70"), 0.25);
                }
            }
        }
    }
    // Cobbles.
    cairo_rectangle(cr, 0, h * 0.7, w, h * 0.3);
    Vertical(cr, h * 0.7, h, Rgb::Hex("#4a4258"), Rgb::Hex("#241f30"));
    for (int row = 0; row < 9; ++row) {
        double y = h * (0.72 + row * 0.032);
        double size = 14 + row * 5;
        // Stones are 2 * size wide and 2.2 * size apart, and the start shifts with the row so the
        // joints don't line up. Row 2 has size 24, starts at x = 34 and steps by 52.8, leaving
        // gaps of 4.8.
        for (double x = std::fmod(row * 17.0, size * 2); x < w; x += size * 2.2) {
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, size, size * 0.35);
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            // The path survives the restore, as cairo doesn't save it with the graphics state.
            // Only the scale is undone, and the flattened ellipse is filled below.
            cairo_restore(cr);
            SetRgb(cr, Rgb::Hex("#5c536c"), 0.55);
            cairo_fill(cr);
        }
    }
}

// The lamplighter seen from the side: boots, long coat, cap, and the pole
// with its hook and taper held up in front.
void Lamplighter(Canvas& c, const Rgb& coat) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    // The figure stands left of the middle to leave room for the pole, which leans out to 0.9w.
    const double cx = w * 0.42;
    // Pole.
    cairo_set_line_width(cr, w * 0.035);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx + w * 0.12, h * 0.62);
    cairo_line_to(cr, w * 0.9, h * 0.03);
    SetRgb(cr, Rgb::Hex("#6a4a2c"));
    cairo_stroke(cr);
    Glow(cr, w * 0.9, h * 0.03, w * 0.1, Rgb::Hex("#ffd070"), 0.9);
    // Boots and legs.
    for (int leg = 0; leg < 2; ++leg) {
        double lx = cx + (leg == 0 ? -w * 0.1 : w * 0.04);
        // The legs start at 0.74h, above the coat's hem at 0.8h, so the coat drawn later covers
        // their tops.
        cairo_rectangle(cr, lx, h * 0.74, w * 0.09, h * 0.22);
        SetRgb(cr, Rgb::Hex("#2c2a34"));
        cairo_fill(cr);
        cairo_rectangle(cr, lx - w * 0.02, h * 0.93, w * 0.15, h * 0.07);
        SetRgb(cr, Rgb::Hex("#1a1410"));
        cairo_fill(cr);
    }
    // Coat.
    cairo_move_to(cr, cx - w * 0.14, h * 0.3);
    cairo_line_to(cr, cx + w * 0.14, h * 0.3);
    cairo_line_to(cr, cx + w * 0.2, h * 0.8);
    cairo_line_to(cr, cx - w * 0.2, h * 0.8);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(cx - w * 0.2, 0, cx + w * 0.2, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, coat.r, coat.g, coat.b);
    Rgb dark = coat.Darker(0.4);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    for (int b = 0; b < 4; ++b) {
        cairo_arc(cr, cx + w * 0.02, h * (0.36 + b * 0.1), w * 0.015, 0, 2 * kPi);
        SetRgb(cr, Rgb::Hex("#e0c060"));
        cairo_fill(cr);
    }
    // Arm holding the pole.
    cairo_set_line_width(cr, w * 0.07);
    cairo_move_to(cr, cx + w * 0.05, h * 0.36);
    // The hand ends at 0.58w, 0.55h, which is where the pole passes at that height; moving either
    // one separates them. The round line cap set for the pole still applies and shapes the hand.
    cairo_line_to(cr, cx + w * 0.16, h * 0.55);
    SetRgb(cr, coat.Darker(0.2));
    cairo_stroke(cr);
    // Head, beard and cap.
    cairo_arc(cr, cx, h * 0.22, w * 0.11, 0, 2 * kPi);
    SetRgb(cr, Rgb::Hex("#f0c8a0"));
    cairo_fill(cr);
    // With y pointing down, the arc from 0 to pi is the lower half of the circle, so this fills
    // only a beard below the face.
    cairo_arc(cr, cx + w * 0.02, h * 0.27, w * 0.085, 0, kPi);
    SetRgb(cr, Rgb::Hex("#d8d4cc"));
    cairo_fill(cr);
    cairo_arc(cr, cx + w * 0.06, h * 0.2, w * 0.014, 0, 2 * kPi);
    SetRgb(cr, Rgb::Hex("#2a2020"));
    cairo_fill(cr);
    cairo_rectangle(cr, cx - w * 0.13, h * 0.1, w * 0.26, h * 0.05);
    SetRgb(cr, Rgb::Hex("#2a2a3c"));
    cairo_fill(cr);
    // The crown reaches 0.01h into the brim, so no gap shows between them.
    cairo_rectangle(cr, cx - w * 0.1, h * 0.04, w * 0.2, h * 0.07);
    SetRgb(cr, Rgb::Hex("#34344a"));
    cairo_fill(cr);
}

// A cast-iron lamp post with its glass lantern on top (unlit).
void LampPost(Canvas& c) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    const double cx = w / 2;
    cairo_rectangle(cr, cx - w * 0.3, h * 0.94, w * 0.6, h * 0.06);
    SetRgb(cr, Rgb::Hex("#1e2230"));
    cairo_fill(cr);
    // The column runs to 0.96h, slightly into the foot that starts at 0.94h. The gradient goes on
    // to the bottom, so the column stops just short of its darkest shade.
    cairo_rectangle(cr, cx - w * 0.07, h * 0.22, w * 0.14, h * 0.74);
    Vertical(cr, h * 0.22, h, Rgb::Hex("#3a4058"), Rgb::Hex("#1e2230"));
    cairo_move_to(cr, cx - w * 0.32, h * 0.08);
    cairo_line_to(cr, cx + w * 0.32, h * 0.08);
    cairo_line_to(cr, cx + w * 0.24, h * 0.22);
    cairo_line_to(cr, cx - w * 0.24, h * 0.22);
    cairo_close_path(cr);
    SetRgb(cr, Rgb::Hex("#6a7488"), 0.9);
    // The path is kept so that the same outline can be stroked as the lantern's frame.
    cairo_fill_preserve(cr);
    SetRgb(cr, Rgb::Hex("#1e2230"));
    cairo_set_line_width(cr, w * 0.04);
    cairo_stroke(cr);
    // The roof is drawn last and is wider than the glass, 0.38w against 0.32w to either side, so
    // it covers the frame's upper edge.
    cairo_move_to(cr, cx - w * 0.38, h * 0.08);
    cairo_line_to(cr, cx, 0);
    cairo_line_to(cr, cx + w * 0.38, h * 0.08);
    cairo_close_path(cr);
    SetRgb(cr, Rgb::Hex("#2a3044"));
    cairo_fill(cr);
}

// The light of a lit lamp: a warm flame in a wide halo.
void LampGlow(Canvas& c) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    // Centre and radius come from the width alone, so the halo is centred only on a square canvas.
    Glow(cr, w / 2, w / 2, w / 2, Rgb::Hex("#ffcf6a"), 0.8);
    Glow(cr, w / 2, w / 2, w * 0.12, Rgb::Hex("#fff6d0"), 1.0);
}

// The text plate: a dark, slightly see-through rounded panel with a thin gold rim.
void StoryPanel(Canvas& c) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    const double r = 24;
    // Starts a fresh outline, so no line is drawn from an earlier point. The four arcs run
    // clockwise from the top right, and cairo joins them with the straight sides.
    cairo_new_sub_path(cr);
    // The inset of 3 leaves room for the 3-pixel rim, which reaches 1.5 pixels outwards. A corner
    // takes 27 pixels, so the canvas needs at least 54 in both directions for the arcs not to
    // cross.
    cairo_arc(cr, w - r - 3, r + 3, r, -kPi / 2, 0);
    cairo_arc(cr, w - r - 3, h - r - 3, r, 0, kPi / 2);
    cairo_arc(cr, r + 3, h - r - 3, r, kPi / 2, kPi);
    cairo_arc(cr, r + 3, r + 3, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
    SetRgb(cr, Rgb::Hex("#14102a"), 0.82);
    cairo_fill_preserve(cr);
    SetRgb(cr, Rgb::Hex("#d8b060"));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// The plate behind a speaker's name: a rounded ribbon in the colour with a
// lighter top edge and a thin dark rim (drawn to be sliced).
void NamePlate(Canvas& c, const Rgb& color) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double h = c.Height();
    // A corner takes r + 2 pixels: at h = 60 that is 24.8, so a slice border of 25 keeps the
    // corners out of the stretched part. Below a height of about 17 the corners would meet.
    const double r = h * 0.38;
    cairo_new_sub_path(cr);
    cairo_arc(cr, w - r - 2, r + 2, r, -kPi / 2, 0);
    cairo_arc(cr, w - r - 2, h - r - 2, r, 0, kPi / 2);
    cairo_arc(cr, r + 2, h - r - 2, r, kPi / 2, kPi);
    cairo_arc(cr, r + 2, r + 2, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
    // The gradient changes only from top to bottom, so stretching the middle sideways leaves no
    // bands.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    const Rgb light = color.Mix(Rgb::Hex("#fff0c8"), 0.35);
    const Rgb dark = color.Darker(0.3);
    cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetRgb(cr, Rgb::Hex("#3a2410"));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// The dialog's advance button: a round coin in the colour with a raised rim
// and a white chevron pointing on.
void ConfirmButton(Canvas& c, const Rgb& color) {
    cairo_t* cr = c.Cr();
    const double w = c.Width();
    const double cx = w / 2;
    const double r = w * 0.46;
    // The shadow is the same disc 3 pixels lower, drawn first so that only its lower edge shows.
    // At w = 100 it ends at 50 + 3 + 46 = 99, just inside the canvas.
    cairo_arc(cr, cx, cx + 3, r, 0, 2 * kPi);
    SetRgb(cr, Rgb::Hex("#000000"), 0.35);
    cairo_fill(cr);
    cairo_arc(cr, cx, cx, r, 0, 2 * kPi);
    cairo_pattern_t* g =
        cairo_pattern_create_radial(cx - r * 0.3, cx - r * 0.3, r * 0.1, cx, cx, r);
    const Rgb light = color.Mix(Rgb::Hex("#fff4d0"), 0.45);
    const Rgb dark = color.Darker(0.35);
    cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetRgb(cr, Rgb::Hex("#5a3a14"));
    cairo_set_line_width(cr, w * 0.04);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, w * 0.1);
    // The middle point lies to the right of the two ends, so the chevron points right; the round
    // caps and joins set above soften its tips.
    cairo_move_to(cr, cx - r * 0.25, cx - r * 0.42);
    cairo_line_to(cr, cx + r * 0.25, cx);
    cairo_line_to(cr, cx - r * 0.25, cx + r * 0.42);
    SetRgb(cr, Rgb::Hex("#fffaf0"));
    cairo_stroke(cr);
}

}  // namespace

// Covers the kinds drawn here and those of the sibling classes, and decides which rows AddSprites
// accepts. A new kind drawn here needs a branch in Draw as well, or its sprite stays blank.
bool StoryArt::IsKnownKind(std::string_view kind) {
    return kind == "night_street" || kind == "lamplighter" || kind == "lamp_post" ||
           kind == "lamp_glow" || kind == "story_panel" || kind == "name_plate" ||
           kind == "confirm_button" || WellArt::IsKnownKind(kind) || CellarArt::IsKnownKind(kind) ||
           RailwayArt::IsKnownKind(kind) || RiverArt::IsKnownKind(kind) ||
           AirshipArt::IsKnownKind(kind);
}

// Handles only the kinds drawn in this class. Any other kind, including one that IsKnownKind
// accepts for a sibling class, leaves the canvas untouched and reports nothing.
void StoryArt::Draw(Canvas& c, std::string_view kind, const Rgb& color) {
    if (kind == "night_street") {
        NightStreet(c, color);
    } else if (kind == "lamplighter") {
        Lamplighter(c, color);
    } else if (kind == "lamp_post") {
        LampPost(c);
    } else if (kind == "lamp_glow") {
        LampGlow(c);
    } else if (kind == "story_panel") {
        StoryPanel(c);
    } else if (kind == "name_plate") {
        NamePlate(c, color);
    } else if (kind == "confirm_button") {
        ConfirmButton(c, color);
    }
}

void StoryArt::AddSprites(AtlasBuilder& atlas, const Json& recipe,
                          std::vector<std::string>& problems) {
    // A recipe without sprites is valid and adds nothing.
    auto it = recipe.find("sprites");
    if (it == recipe.end()) {
        return;
    }
    for (const Json& s : *it) {
        const std::string name = s.value("name", "");
        const std::string kind = s.value("kind", "");
        // A bad row is reported and skipped, so one pass can collect the problems of several rows
        // while the good ones are still drawn.
        if (name.empty() || !IsKnownKind(kind)) {
            problems.push_back("story sprite \"" + name + "\": unknown kind \"" + kind + "\"");
            continue;
        }
        // A missing size means 128 by 128. A size that is given needs two entries, since at()
        // throws on a shorter array; pivot and border below follow the same rule with two and
        // four.
        const Json size = s.value("size", Json::array({128, 128}));
        Canvas canvas(size.at(0).get<int>(), size.at(1).get<int>());
        // The classes are asked in turn and the first that knows the kind draws it, so a kind
        // claimed by two would go to the earlier one. Most of them also get the whole row and can
        // read further settings from it.
        if (RiverArt::IsKnownKind(kind)) {
            RiverArt::Draw(canvas, kind, Rgb::Hex(s.value("color", "#606080")), s);
        } else if (AirshipArt::IsKnownKind(kind)) {
            AirshipArt::Draw(canvas, kind, Rgb::Hex(s.value("color", "#606080")), s);
        } else if (CellarArt::IsKnownKind(kind)) {
            CellarArt::Draw(canvas, kind, Rgb::Hex(s.value("color", "#606080")), s);
        } else if (RailwayArt::IsKnownKind(kind)) {
            RailwayArt::Draw(canvas, kind, Rgb::Hex(s.value("color", "#606080")));
        } else if (WellArt::IsKnownKind(kind)) {
            WellArt::Draw(canvas, kind, Rgb::Hex(s.value("color", "#606080")), s);
        } else {
            // The kind passed IsKnownKind and no sibling class claimed it, so it must be one of
            // the seven that Draw handles.
            Draw(canvas, kind, Rgb::Hex(s.value("color", "#606080")));
        }
        const Json pivot = s.value("pivot", Json::array({0.5, 0.5}));
        const Json border = s.value("border", Json::array({0, 0, 0, 0}));
        // The canvas is moved into the atlas, so the drawing has to be finished by now. Without
        // settings in the row, the pivot is the centre and the border is zero on all four sides.
        atlas.Add(name, std::move(canvas), {pivot.at(0).get<double>(), pivot.at(1).get<double>()},
                  {border.at(0).get<int>(), border.at(1).get<int>(), border.at(2).get<int>(),
                   border.at(3).get<int>()},
                  s.value("pixelsPerUnit", 0.0));
    }
}

}  // namespace contentgen
