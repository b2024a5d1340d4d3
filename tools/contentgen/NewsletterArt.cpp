#include "tools/contentgen/NewsletterArt.h"

#include "tools/contentgen/AtlasBuilder.h"
#include "tools/contentgen/Painter.h"

#include <cairo.h>

#include <cmath>

namespace contentgen {
namespace {

constexpr double kPi = 3.14159265358979;

// A sealed letter with a red wax seal, drawn on a 96-unit grid.
void Letter(cairo_t* cr) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_rectangle(cr, 10, 24, 76, 52);
    cairo_set_source_rgb(cr, 1.0, 0.97, 0.88);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    cairo_set_source_rgb(cr, 0.55, 0.36, 0.18);
    cairo_stroke(cr);
    // The flap.
    cairo_move_to(cr, 10, 24);
    cairo_line_to(cr, 48, 54);
    cairo_line_to(cr, 86, 24);
    cairo_stroke(cr);
    // The lower folds.
    cairo_set_line_width(cr, 2.5);
    cairo_move_to(cr, 10, 76);
    cairo_line_to(cr, 38, 50);
    cairo_move_to(cr, 86, 76);
    cairo_line_to(cr, 58, 50);
    cairo_stroke(cr);
    cairo_arc(cr, 48, 54, 11, 0, 2 * kPi);
    cairo_pattern_t* g = cairo_pattern_create_radial(45, 51, 1, 48, 54, 12);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.96, 0.36, 0.30);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.70, 0.10, 0.10);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A money box with a coin dropping into its slot.
void MoneyBox(cairo_t* cr) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The box.
    cairo_rectangle(cr, 14, 44, 68, 40);
    cairo_set_source_rgb(cr, 0.62, 0.38, 0.20);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    cairo_set_source_rgb(cr, 0.36, 0.20, 0.10);
    cairo_stroke(cr);
    // Its bands and the slot.
    cairo_set_source_rgb(cr, 0.86, 0.68, 0.26);
    cairo_rectangle(cr, 14, 58, 68, 6);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.20, 0.12, 0.06);
    cairo_rectangle(cr, 36, 44, 24, 6);
    cairo_fill(cr);
    // The coin.
    cairo_arc(cr, 48, 26, 15, 0, 2 * kPi);
    cairo_pattern_t* g = cairo_pattern_create_radial(43, 21, 2, 48, 26, 16);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.92, 0.50);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.86, 0.62, 0.12);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgb(cr, 0.62, 0.42, 0.08);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, 48, 18);
    cairo_line_to(cr, 48, 34);
    cairo_stroke(cr);
}

using Drawing = void (*)(cairo_t*);

Canvas Draw(Drawing drawing, int size, bool backdrop) {
    Canvas c(size, size);
    cairo_t* cr = c.Cr();
    const double scale = size / 96.0;
    if (backdrop) {
        // A soft round glow behind the window's pictures.
        cairo_arc(cr, size / 2.0, size / 2.0, size * 0.48, 0, 2 * kPi);
        cairo_pattern_t* g = cairo_pattern_create_radial(size / 2.0, size / 2.0, 0, size / 2.0,
                                                         size / 2.0, size / 2.0);
        cairo_pattern_add_color_stop_rgba(g, 0, 1.0, 0.94, 0.70, 0.95);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.96, 0.80, 0.50, 0.0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    drawing(cr);
    cairo_restore(cr);
    return c;
}

}  // namespace

void NewsletterArt::AddHudSprites(AtlasBuilder& hud) {
    hud.Add("icon_newsletter", Draw(&Letter, 96, false));
    hud.Add("icon_campaign", Draw(&MoneyBox, 96, false));
}

void NewsletterArt::AddUiSprites(AtlasBuilder& ui) {
    ui.Add("newsletter_picture", Draw(&Letter, 256, true));
    ui.Add("campaign_picture", Draw(&MoneyBox, 256, true));
}

}  // namespace contentgen
