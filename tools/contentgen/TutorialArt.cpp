/*
 * Paints the tutorial's pictures with Cairo at fixed pixel sizes and hands them to an atlas
 * builder under their sprite names. Each drawing function creates its own canvas, paints from back
 * to front, so that later shapes cover earlier ones, and returns the canvas by value. The
 * coordinates are absolute pixels: changing a canvas size does not scale the picture on it. The
 * two public methods differ in the atlas they fill, and the caller picks the builder for each.
 */
#include "tools/contentgen/TutorialArt.h"

#include "tools/contentgen/AtlasBuilder.h"
#include "tools/contentgen/Painter.h"

#include <cairo.h>

#include <cmath>

namespace contentgen {
namespace {

constexpr double kPi = 3.14159265358979;

void Source(cairo_t* cr, const Rgb& c, double a = 1.0) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

// Adds a closed rounded rectangle to the current path. Cairo joins the four corner arcs with
// straight edges by itself, and the new sub-path stops it from drawing a line from an earlier
// point to the first corner. Several rectangles can therefore share one path, as in PointingHand.
// r should be at most half the shorter side.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// A vertical gradient from `top` to `bottom` over the current path, kept.
void FillGradient(cairo_t* cr, const Rgb& top, const Rgb& bottom, double y0, double y1) {
    // y0 and y1 are the top and bottom of the shape, so that the colours span all of it. The
    // context holds its own reference to the pattern, which is why it can be destroyed here. The
    // path is still there for a rim: the caller strokes it, or it would run into the next shape.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

// The guide's speech bubble: cream paper in a warm wooden rim.
Canvas Bubble() {
    Canvas c(192, 160);
    cairo_t* cr = c.Cr();
    // The shadow has the bubble's size and lies 2 pixels right and 6 down, so it shows along the
    // lower and right edges.
    RoundRect(cr, 8, 10, 176, 144, 38);
    Source(cr, Rgb{0, 0, 0}, 0.22);
    cairo_fill(cr);
    RoundRect(cr, 6, 4, 176, 144, 38);
    FillGradient(cr, Rgb::Hex("#fffaf0"), Rgb::Hex("#f6e6c4"), 4, 148);
    // A stroke is centred on its path, so half of the 7 pixels falls outside the shape. The left
    // edge at 6 puts the rim at 2.5, still on the canvas.
    cairo_set_line_width(cr, 7);
    Source(cr, Rgb::Hex("#9a6434"));
    cairo_stroke(cr);
    RoundRect(cr, 16, 14, 156, 124, 30);
    cairo_set_line_width(cr, 2);
    Source(cr, Rgb::Hex("#e2c89a"));
    cairo_stroke(cr);
    return c;
}

// A fat arrow pointing down, gold with a dark rim.
Canvas PointingArrow() {
    Canvas c(110, 130);
    cairo_t* cr = c.Cr();
    cairo_new_path(cr);
    cairo_move_to(cr, 34, 8);
    cairo_line_to(cr, 76, 8);
    cairo_line_to(cr, 76, 64);
    cairo_line_to(cr, 102, 64);
    cairo_line_to(cr, 55, 122);
    cairo_line_to(cr, 8, 64);
    cairo_line_to(cr, 34, 64);
    cairo_close_path(cr);
    FillGradient(cr, Rgb::Hex("#ffe27a"), Rgb::Hex("#f08c1e"), 8, 122);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 6);
    Source(cr, Rgb::Hex("#6a3a12"));
    cairo_stroke(cr);
    // cairo_stroke has cleared the outline, so the highlight on the shaft starts from an empty
    // path.
    cairo_move_to(cr, 42, 16);
    cairo_line_to(cr, 42, 60);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Source(cr, Rgb{1, 1, 1}, 0.55);
    cairo_stroke(cr);
    return c;
}

// The next arrow: a green disc with a white chevron.
Canvas NextArrow() {
    Canvas c(96, 96);
    cairo_t* cr = c.Cr();
    // The shadow is the same disc 4 pixels lower; the disc itself spans 4 to 88 in height, which
    // are the ends of its gradient.
    cairo_arc(cr, 48, 50, 42, 0, 2 * kPi);
    Source(cr, Rgb{0, 0, 0}, 0.25);
    cairo_fill(cr);
    cairo_arc(cr, 48, 46, 42, 0, 2 * kPi);
    FillGradient(cr, Rgb::Hex("#8ad86a"), Rgb::Hex("#3c8c2c"), 4, 88);
    cairo_set_line_width(cr, 4);
    Source(cr, Rgb::Hex("#25581a"));
    cairo_stroke(cr);
    cairo_move_to(cr, 38, 26);
    cairo_line_to(cr, 60, 46);
    cairo_line_to(cr, 38, 66);
    cairo_set_line_width(cr, 11);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Source(cr, Rgb{1, 1, 1});
    cairo_stroke(cr);
    return c;
}

// A hand whose index finger points up and to the left, for drags.
Canvas PointingHand() {
    Canvas c(160, 200);
    cairo_t* cr = c.Cr();
    const Rgb skin = Rgb::Hex("#f4c9a0");
    const Rgb rim = Rgb::Hex("#7a4a2a");
    cairo_save(cr);
    // The hand is described upright around its own origin and then tilted. Moving before rotating
    // makes (80, 100) the pivot. With y pointing down, a negative angle turns counter-clockwise,
    // so the finger leans about 26 degrees to the left.
    cairo_translate(cr, 80, 100);
    cairo_rotate(cr, -0.45);
    // The finger.
    RoundRect(cr, -14, -92, 30, 100, 15);
    // The fist.
    RoundRect(cr, -34, -10, 84, 86, 26);
    // The thumb.
    RoundRect(cr, -52, 0, 34, 54, 17);
    // Finger, fist and thumb are sub-paths of one path that all run the same way round, so the
    // default winding rule fills their union without holes where they overlap.
    Source(cr, skin);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 5);
    Source(cr, rim);
    cairo_stroke(cr);
    // Knuckle lines and the nail.
    cairo_set_line_width(cr, 3);
    for (double y : {18.0, 40.0}) {
        cairo_move_to(cr, 22, y);
        cairo_line_to(cr, 46, y);
    }
    cairo_stroke(cr);
    RoundRect(cr, -7, -86, 16, 18, 7);
    Source(cr, Rgb::Hex("#fbe4d0"));
    cairo_fill(cr);
    // The sleeve.
    RoundRect(cr, -38, 72, 92, 30, 10);
    // The sleeve starts at 72 and the fist ends at 76, so painting the sleeve last covers the
    // lower edge of the hand.
    Source(cr, Rgb::Hex("#3a6aa8"));
    cairo_fill_preserve(cr);
    Source(cr, rim);
    cairo_stroke(cr);
    cairo_restore(cr);
    return c;
}

// The guide: a smiling lamplighter in a cap, with a lantern, in a round frame.
Canvas Guide() {
    Canvas c(290, 290);
    cairo_t* cr = c.Cr();
    const double cx = 145;
    cairo_arc(cr, cx, 145, 138, 0, 2 * kPi);
    FillGradient(cr, Rgb::Hex("#bfe0f4"), Rgb::Hex("#6aa8d8"), 7, 283);
    cairo_set_line_width(cr, 8);
    Source(cr, Rgb::Hex("#9a6434"));
    cairo_stroke(cr);
    cairo_save(cr);
    // The rim is 8 wide around radius 138 and covers 134 to 142. Clipping at 134 keeps the figure
    // inside it, so the coat can run down to y 300 on a canvas of 290 without spilling over the
    // frame.
    cairo_arc(cr, cx, 145, 134, 0, 2 * kPi);
    cairo_clip(cr);
    // Coat and collar.
    cairo_new_path(cr);
    cairo_move_to(cr, 40, 300);
    cairo_curve_to(cr, 50, 215, 90, 195, cx, 195);
    cairo_curve_to(cr, 200, 195, 240, 215, 250, 300);
    cairo_close_path(cr);
    FillGradient(cr, Rgb::Hex("#2f6b4a"), Rgb::Hex("#1c4430"), 195, 300);
    cairo_new_path(cr);
    cairo_move_to(cr, 112, 198);
    cairo_line_to(cr, cx, 240);
    cairo_line_to(cr, 178, 198);
    Source(cr, Rgb::Hex("#f6e6c4"));
    cairo_fill(cr);
    // Neck and face.
    RoundRect(cr, 128, 172, 34, 34, 10);
    Source(cr, Rgb::Hex("#e6b48a"));
    cairo_fill(cr);
    cairo_arc(cr, cx, 135, 56, 0, 2 * kPi);
    Source(cr, Rgb::Hex("#f4c9a0"));
    cairo_fill(cr);
    // Hair under the cap.
    cairo_arc(cr, cx, 122, 58, kPi * 1.02, kPi * 1.98);
    Source(cr, Rgb::Hex("#8a4a22"));
    cairo_fill(cr);
    // The cap with its brim and badge.
    cairo_new_path(cr);
    cairo_arc(cr, cx, 100, 50, kPi, 2 * kPi);
    cairo_close_path(cr);
    Source(cr, Rgb::Hex("#2a3f6a"));
    cairo_fill(cr);
    RoundRect(cr, 82, 94, 126, 16, 8);
    Source(cr, Rgb::Hex("#1c2c4e"));
    cairo_fill(cr);
    cairo_arc(cr, cx, 76, 9, 0, 2 * kPi);
    Source(cr, Rgb::Hex("#f0c040"));
    cairo_fill(cr);
    // Eyes, cheeks and smile.
    for (double x : {cx - 20, cx + 20}) {
        cairo_arc(cr, x, 132, 6, 0, 2 * kPi);
        Source(cr, Rgb::Hex("#2a1a10"));
        cairo_fill(cr);
        cairo_arc(cr, x + 2, 130, 2, 0, 2 * kPi);
        Source(cr, Rgb{1, 1, 1});
        cairo_fill(cr);
        // The cheeks move outwards from the eyes: the left eye at 125 has its cheek at 115, the
        // right one at 165 has it at 175. The glints above sit on the same side in both eyes.
        cairo_arc(cr, x + (x < cx ? -10 : 10), 152, 9, 0, 2 * kPi);
        Source(cr, Rgb::Hex("#f08a80"), 0.45);
        cairo_fill(cr);
    }
    // Angles grow clockwise on screen, so the arc from 27 to 153 degrees passes through the bottom
    // of the circle and curves up at both ends.
    cairo_arc(cr, cx, 148, 20, 0.15 * kPi, 0.85 * kPi);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Source(cr, Rgb::Hex("#8a3a2a"));
    cairo_stroke(cr);
    // The lantern held up at the right, glowing.
    cairo_pattern_t* glow = cairo_pattern_create_radial(226, 222, 4, 226, 222, 56);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1.0, 0.9, 0.5, 0.9);
    // The glow is fully transparent at radius 56, the radius of the circle filled with it, so no
    // edge shows.
    cairo_pattern_add_color_stop_rgba(glow, 1, 1.0, 0.8, 0.3, 0.0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, 226, 222, 56, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    RoundRect(cr, 208, 200, 36, 46, 8);
    Source(cr, Rgb::Hex("#ffe27a"));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    Source(cr, Rgb::Hex("#4a3020"));
    cairo_stroke(cr);
    cairo_arc(cr, 226, 196, 10, kPi, 2 * kPi);
    cairo_stroke(cr);
    // Ends the clip, and with it the line settings made since the save.
    cairo_restore(cr);
    return c;
}

}  // namespace

void TutorialArt::AddUiSprites(AtlasBuilder& ui) {
    // The bubble is the one sprite here that passes values beyond its name and picture.
    ui.Add("tutorial_bubble", Bubble(), {0.5, 0.5}, {48, 48, 48, 48});
    ui.Add("tutorial_arrow", PointingArrow());
    ui.Add("tutorial_next", NextArrow());
    ui.Add("tutorial_hand", PointingHand());
}

void TutorialArt::AddOtherSprites(AtlasBuilder& other) {
    other.Add("PlayerImage", Guide());
}

}  // namespace contentgen
