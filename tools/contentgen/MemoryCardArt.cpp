#include "tools/contentgen/MemoryCardArt.h"

#include "tools/contentgen/AtlasBuilder.h"
#include "tools/contentgen/Painter.h"

#include <cairo.h>

namespace contentgen {
namespace {

constexpr double kPi = 3.14159265358979;

void Source(cairo_t* cr, const Rgb& c, double a = 1.0) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void Gradient(cairo_t* cr, const Rgb& top, const Rgb& bottom, double y0, double y1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

// The card's body: a soft shadow, a filled rounded square and its rim.
void Body(cairo_t* cr, const Rgb& top, const Rgb& bottom, const Rgb& rim) {
    const double s = MemoryCardArt::CARD_SIZE;
    RoundRect(cr, 8, 10, s - 14, s - 14, 22);
    Source(cr, Rgb{0, 0, 0}, 0.25);
    cairo_fill(cr);
    RoundRect(cr, 5, 5, s - 14, s - 14, 22);
    Gradient(cr, top, bottom, 5, s - 9);
    cairo_set_line_width(cr, 6);
    Source(cr, rim);
    cairo_stroke(cr);
}

// The back: deep green with a gold lattice and a lantern-like diamond.
Canvas Back() {
    const int s = MemoryCardArt::CARD_SIZE;
    Canvas c(s, s);
    cairo_t* cr = c.Cr();
    const Rgb gold = Rgb::Hex("#e6bf5a");
    Body(cr, Rgb::Hex("#2f6b4f"), Rgb::Hex("#1c4434"), Rgb::Hex("#caa24a"));
    cairo_save(cr);
    RoundRect(cr, 20, 20, s - 44, s - 44, 14);
    cairo_clip(cr);
    cairo_set_line_width(cr, 2);
    Source(cr, gold, 0.35);
    for (int k = -s; k < 2 * s; k += 22) {
        cairo_move_to(cr, k, 0);
        cairo_line_to(cr, k + s, s);
        cairo_move_to(cr, k + s, 0);
        cairo_line_to(cr, k, s);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    RoundRect(cr, 20, 20, s - 44, s - 44, 14);
    cairo_set_line_width(cr, 3);
    Source(cr, gold);
    cairo_stroke(cr);
    const double cx = (s - 9) / 2.0 + 2;
    const double cy = cx;
    cairo_move_to(cr, cx, cy - 40);
    cairo_line_to(cr, cx + 30, cy);
    cairo_line_to(cr, cx, cy + 40);
    cairo_line_to(cr, cx - 30, cy);
    cairo_close_path(cr);
    Gradient(cr, Rgb::Hex("#fff0b0"), Rgb::Hex("#e0a030"), cy - 40, cy + 40);
    cairo_set_line_width(cr, 4);
    Source(cr, Rgb::Hex("#7a5218"));
    cairo_stroke(cr);
    return c;
}

// The face: warm paper with a thin inner frame, the item drawn over it.
Canvas Face() {
    const int s = MemoryCardArt::CARD_SIZE;
    Canvas c(s, s);
    cairo_t* cr = c.Cr();
    Body(cr, Rgb::Hex("#fffaf0"), Rgb::Hex("#f1dfba"), Rgb::Hex("#caa24a"));
    RoundRect(cr, 18, 18, s - 40, s - 40, 14);
    cairo_set_line_width(cr, 2);
    Source(cr, Rgb::Hex("#d9bf8a"));
    cairo_stroke(cr);
    return c;
}

}  // namespace

void MemoryCardArt::AddOtherSprites(AtlasBuilder& other) {
    other.Add("memorycard_revers", Back(), {0.5, 0.5}, {0, 0, 0, 0}, 1.0);
    other.Add("memorycard_avers", Face(), {0.5, 0.5}, {0, 0, 0, 0}, 1.0);
}

}  // namespace contentgen
