/*
 * Draws the pictures of two kinds of book, with a few shared pieces around them, using cairo paths
 * and gradients, and puts them into the atlases the caller passes in. Small helpers add one
 * element each to a context; the functions that return a Canvas layer them from back to front and
 * hand over the finished picture. The book pictures share one canvas size and one board position,
 * so the closed, opened and underlying parts of a book line up when laid over each other.
 */
#include "tools/contentgen/BookContent.h"

#include "tools/contentgen/AtlasBuilder.h"
#include "tools/contentgen/Painter.h"

#include <cairo.h>

#include <array>
#include <cmath>
#include <string>

namespace contentgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
// One page of a book, as the books window lays it out.
constexpr int kPageW = 440;
constexpr int kPageH = 540;

// `name` is the prefix of the sprite names; `special` swaps the emblem's star for a gem and adds
// three beads to the cover.
struct Kind {
    const char* name;
    Rgb cover;
    Rgb trim;
    bool special;
};

void Rgba(cairo_t* cr, const Rgb& c, double a) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

// Only builds the path; the caller fills or strokes it. Cairo joins the four arcs, run clockwise
// from the top right, with the straight sides, so `r` must not exceed half the shorter side.
// Starting a new sub-path keeps a line from being drawn from an earlier point.
void Rounded(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// A board of the kind's colour, lit from the top left.
void Board(cairo_t* cr, const Kind& k, double x, double y, double w, double h) {
    Rounded(cr, x, y, w, h, 22);
    cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x + w, y + h);
    cairo_pattern_add_color_stop_rgb(p, 0, k.cover.Lighter(0.18).r, k.cover.Lighter(0.18).g,
                                     k.cover.Lighter(0.18).b);
    cairo_pattern_add_color_stop_rgb(p, 1, k.cover.Darker(0.25).r, k.cover.Darker(0.25).g,
                                     k.cover.Darker(0.25).b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context keeps its own reference to the pattern, so this one can be given up.
    cairo_pattern_destroy(p);
    Rgba(cr, k.cover.Darker(0.5), 1);
    // Half of the stroke, 3 pixels, falls outside the path; the callers' inset of 4 keeps it on
    // the canvas.
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

// A parchment page inside a board's rim; the spine lies on `spineLeft`'s side.
void Page(cairo_t* cr, double x, double y, double w, double h, bool spineLeft) {
    Rounded(cr, x, y, w, h, 12);
    cairo_pattern_t* p =
        cairo_pattern_create_linear(spineLeft ? x : x + w, 0, spineLeft ? x + w : x, 0);
    // Offset 0 lies at the spine whichever side that is, so the darkest tone is in the fold and
    // fades within 12% of the width.
    cairo_pattern_add_color_stop_rgb(p, 0, 0.80, 0.72, 0.56);
    cairo_pattern_add_color_stop_rgb(p, 0.12, 0.96, 0.91, 0.78);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.99, 0.96, 0.87);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Faint ruled lines, as a page of a ledger.
    Rgba(cr, Rgb::Hex("#c8b48a"), 0.35);
    cairo_set_line_width(cr, 2);
    // For the books' pages (y 22, h 496) this gives ten lines, from 72 to 468; the next, 512,
    // would pass the limit of 488.
    for (double ly = y + 50; ly < y + h - 30; ly += 44) {
        cairo_move_to(cr, x + 30, ly);
        cairo_line_to(cr, x + w - 30, ly);
    }
    cairo_stroke(cr);
}

void Emblem(cairo_t* cr, const Kind& k, double cx, double cy, double r) {
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    Rgba(cr, k.trim, 1);
    cairo_fill_preserve(cr);
    Rgba(cr, k.trim.Darker(0.4), 1);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // With r 92 the inner disc is about 72, which leaves a ring of trim some 20 pixels wide.
    cairo_arc(cr, cx, cy, r * 0.78, 0, 2 * kPi);
    Rgba(cr, k.cover.Darker(0.15), 1);
    cairo_fill(cr);
    // A star for the normal book, a cut gem for the special one.
    cairo_new_path(cr);
    if (k.special) {
        // Half the gem's width; the tip lies a full `s` below the centre, about 51 of the inner
        // disc's 72 pixels at r 92.
        const double s = r * 0.55;
        cairo_move_to(cr, cx - s, cy - s * 0.25);
        cairo_line_to(cr, cx - s * 0.5, cy - s * 0.8);
        cairo_line_to(cr, cx + s * 0.5, cy - s * 0.8);
        cairo_line_to(cr, cx + s, cy - s * 0.25);
        cairo_line_to(cr, cx, cy + s);
        cairo_close_path(cr);
        Rgba(cr, Rgb::Hex("#9ee6ff"), 1);
        cairo_fill_preserve(cr);
        Rgba(cr, Rgb::Hex("#2a6a8a"), 1);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_move_to(cr, cx - s, cy - s * 0.25);
        cairo_line_to(cr, cx + s, cy - s * 0.25);
        cairo_stroke(cr);
    } else {
        // Ten corners 36 degrees apart, alternately far and near. The first is at -90 degrees,
        // which is straight up because y grows downwards.
        for (int i = 0; i < 10; ++i) {
            const double a = -kPi / 2 + i * kPi / 5;
            const double rr = (i % 2 == 0) ? r * 0.6 : r * 0.26;
            const double px = cx + rr * std::cos(a);
            const double py = cy + rr * std::sin(a);
            if (i == 0) {
                cairo_move_to(cr, px, py);
            } else {
                cairo_line_to(cr, px, py);
            }
        }
        cairo_close_path(cr);
        Rgba(cr, k.trim.Lighter(0.3), 1);
        cairo_fill(cr);
    }
}

void Corners(cairo_t* cr, const Kind& k, double x, double y, double w, double h) {
    Rgba(cr, k.trim, 1);
    const double s = 46;
    // Each row is a corner and the directions that lead into the frame: at the bottom right, -1
    // and -1 take the triangle's legs 46 pixels left and up.
    for (auto [cx, cy, dx, dy] : {std::array<double, 4>{x, y, 1, 1},
                                  {x + w, y, -1, 1},
                                  {x, y + h, 1, -1},
                                  {x + w, y + h, -1, -1}}) {
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + dx * s, cy);
        cairo_line_to(cr, cx, cy + dy * s);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

// The closed book from the front; the spine on the left.
Canvas Cover(const Kind& k) {
    Canvas c(kPageW, kPageH);
    cairo_t* cr = c.Cr();
    Board(cr, k, 4, 4, kPageW - 8, kPageH - 8);
    // The spine's fold.
    cairo_rectangle(cr, 10, 10, 34, kPageH - 20);
    Rgba(cr, k.cover.Darker(0.35), 1);
    cairo_fill(cr);
    for (double sy : {70.0, kPageH - 70.0}) {
        cairo_rectangle(cr, 10, sy - 8, 34, 16);
        Rgba(cr, k.trim, 1);
        cairo_fill(cr);
    }
    // A gilt frame and the emblem.
    Rounded(cr, 76, 44, kPageW - 116, kPageH - 88, 16);
    Rgba(cr, k.trim, 1);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    Corners(cr, k, 76, 44, kPageW - 116, kPageH - 88);
    // Moved 20 pixels right of the canvas centre, to 240, because the gilt frame runs from 76 to
    // 400 beside the spine.
    Emblem(cr, k, kPageW * 0.5 + 20, kPageH * 0.45, 92);
    if (k.special) {
        for (int i = 0; i < 3; ++i) {
            cairo_arc(cr, kPageW * 0.5 + 20 + (i - 1) * 56, kPageH - 110, 12, 0, 2 * kPi);
            Rgba(cr, Rgb::Hex("#e04a6a"), 1);
            cairo_fill(cr);
        }
    }
    return c;
}

// The inside of the front cover, which becomes the left page once turned;
// drawn mirrored so that the turned cover reads the right way round.
Canvas CoverInside(const Kind& k) {
    Canvas c(kPageW, kPageH);
    cairo_t* cr = c.Cr();
    Board(cr, k, 4, 4, kPageW - 8, kPageH - 8);
    cairo_save(cr);
    // Together the two steps turn x into 440 - x. The page drawn from 22 to 434, its fold on the
    // right, thus lands on 6 to 418 with the fold on the left, just as in PagesOpen.
    cairo_translate(cr, kPageW, 0);
    cairo_scale(cr, -1, 1);
    Page(cr, 22, 22, kPageW - 22 - 6, kPageH - 44, false);
    cairo_restore(cr);
    return c;
}

// What lies under the closed cover: the back board and the edges of the pages.
Canvas Pages(const Kind& k) {
    Canvas c(kPageW, kPageH);
    cairo_t* cr = c.Cr();
    Board(cr, k, 4, 4, kPageW - 8, kPageH - 8);
    cairo_rectangle(cr, 8, 20, kPageW - 30, kPageH - 40);
    Rgba(cr, Rgb::Hex("#efe3c4"), 1);
    cairo_fill(cr);
    Rgba(cr, Rgb::Hex("#cdbb92"), 1);
    cairo_set_line_width(cr, 2);
    // Five lines, at 410 down to 386, near the side away from the spine, where a closed book shows
    // its leaves.
    for (double x = kPageW - 30; x > kPageW - 60; x -= 6) {
        cairo_move_to(cr, x, 24);
        cairo_line_to(cr, x, kPageH - 24);
    }
    cairo_stroke(cr);
    return c;
}

// The right page of the open book, the spine on its left.
Canvas PagesOpen(const Kind& k) {
    Canvas c(kPageW, kPageH);
    cairo_t* cr = c.Cr();
    Board(cr, k, 4, 4, kPageW - 8, kPageH - 8);
    Page(cr, 6, 22, kPageW - 22 - 6, kPageH - 44, true);
    return c;
}

Canvas CountFace(const Rgb& color) {
    Canvas c(120, 120);
    cairo_t* cr = c.Cr();
    cairo_arc(cr, 60, 60, 56, 0, 2 * kPi);
    Rgba(cr, Rgb{1, 1, 1}, 1);
    cairo_fill(cr);
    cairo_arc(cr, 60, 60, 49, 0, 2 * kPi);
    // The inner circle sits up and to the left of the disc's centre, which moves the highlight
    // there and makes the face look domed.
    cairo_pattern_t* p = cairo_pattern_create_radial(48, 44, 6, 60, 60, 52);
    cairo_pattern_add_color_stop_rgb(p, 0, color.Lighter(0.35).r, color.Lighter(0.35).g,
                                     color.Lighter(0.35).b);
    cairo_pattern_add_color_stop_rgb(p, 1, color.r, color.g, color.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    return c;
}

Canvas Glow() {
    Canvas c(256, 256);
    cairo_t* cr = c.Cr();
    cairo_pattern_t* p = cairo_pattern_create_radial(128, 128, 10, 128, 128, 126);
    cairo_pattern_add_color_stop_rgba(p, 0, 1.0, 0.93, 0.6, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1.0, 0.82, 0.35, 0.45);
    // Fully clear at radius 126, inside the canvas's 128, so no edge of the frame shows.
    cairo_pattern_add_color_stop_rgba(p, 1, 1.0, 0.75, 0.2, 0.0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    return c;
}

Canvas Shelf() {
    Canvas c(512, 70);
    cairo_t* cr = c.Cr();
    // Nothing here varies along x, so the sprite can be stretched sideways without showing it.
    cairo_rectangle(cr, 0, 8, 512, 50);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 8, 0, 58);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.62, 0.42, 0.24);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.38, 0.24, 0.13);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_rectangle(cr, 0, 58, 512, 10);
    Rgba(cr, Rgb::Hex("#2a1a0e"), 0.5);
    cairo_fill(cr);
    return c;
}

// A reading room's wall: panelled wood with shelves of books in the dark.
Canvas Wall() {
    const int w = 960;
    const int h = 540;
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    cairo_pattern_t* p =
        cairo_pattern_create_radial(w / 2.0, h * 0.45, 60, w / 2.0, h / 2.0, w * 0.7);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.46, 0.31, 0.19);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.16, 0.10, 0.07);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    const Rgb spines[] = {Rgb::Hex("#6a2a24"), Rgb::Hex("#2a4a6a"), Rgb::Hex("#3a5a2a"),
                          Rgb::Hex("#6a5a2a"), Rgb::Hex("#4a2a5a")};
    int n = 0;
    for (double shelfY : {120.0, 260.0, 400.0}) {
        for (double x = 12; x < w - 20;) {
            // Sizes come from the running count and not from chance, so each run draws the same
            // wall: the first books are 14x70, 21x81 and 15x92.
            const double bw = 14 + (n * 7) % 13;
            const double bh = 70 + (n * 11) % 36;
            // Books stand on the shelf and grow upwards; the greatest height, 105, still leaves 15
            // pixels above the top row.
            cairo_rectangle(cr, x, shelfY - bh, bw, bh);
            Rgba(cr, spines[n % 5].Darker(0.35), 0.55);
            cairo_fill(cr);
            x += bw + 3;
            ++n;
        }
        cairo_rectangle(cr, 0, shelfY, w, 14);
        Rgba(cr, Rgb::Hex("#1e130b"), 0.6);
        cairo_fill(cr);
    }
    return c;
}

Canvas BooksIcon() {
    Canvas c(96, 96);
    cairo_t* cr = c.Cr();
    // Two books, the special one leaning on the normal one.
    cairo_save(cr);
    // Moving the origin first makes the book tilt about its own middle, by about 14 degrees. It is
    // drawn before the upright book, which covers part of it.
    cairo_translate(cr, 54, 50);
    cairo_rotate(cr, 0.25);
    Rounded(cr, -18, -30, 36, 60, 6);
    Rgba(cr, Rgb::Hex("#c08a2a"), 1);
    cairo_fill_preserve(cr);
    Rgba(cr, Rgb::Hex("#6a4a10"), 1);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
    Rounded(cr, 18, 18, 38, 62, 6);
    Rgba(cr, Rgb::Hex("#4a7ac0"), 1);
    cairo_fill_preserve(cr);
    Rgba(cr, Rgb::Hex("#203a60"), 1);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_rectangle(cr, 22, 22, 7, 54);
    Rgba(cr, Rgb::Hex("#203a60"), 1);
    cairo_fill(cr);
    cairo_arc(cr, 40, 46, 8, 0, 2 * kPi);
    Rgba(cr, Rgb::Hex("#f0c040"), 1);
    cairo_fill(cr);
    return c;
}

}  // namespace

void BookContent::AddSprites(AtlasBuilder& other) {
    const Kind kinds[] = {
        {"normal_book", Rgb::Hex("#3f6fb8"), Rgb::Hex("#e8c25a"), false},
        {"special_book", Rgb::Hex("#8a2a4a"), Rgb::Hex("#f0cc60"), true},
    };
    for (const Kind& k : kinds) {
        const std::string name = k.name;
        other.Add(name + "_cover", Cover(k));
        other.Add(name + "_cover_open", CoverInside(k));
        other.Add(name + "_pages", Pages(k));
        other.Add(name + "_pages_open", PagesOpen(k));
    }
    other.Add("books_count_have", CountFace(Rgb::Hex("#4ea83a")));
    other.Add("books_count_empty", CountFace(Rgb::Hex("#8a8a8a")));
    other.Add("books_glow", Glow());
    // The border is left, bottom, right, top: the 24 pixels at either end keep their size while
    // the middle stretches.
    other.Add("books_shelf", Shelf(), {0.5, 0.5}, {24, 0, 24, 0});
    // Drawn at half size; it is stretched over the whole window.
    other.Add("books_window_background", Wall());
}

void BookContent::AddHudSprites(AtlasBuilder& hud) {
    hud.Add("icon_books", BooksIcon());
}

}  // namespace contentgen
