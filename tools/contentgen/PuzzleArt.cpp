/*
 * Turns a puzzle recipe into a picture, cut piece shapes and a JSON layout, and checks such
 * layouts. GridPieces or WedgePieces first builds Piece records with outline, mask, place and
 * neighbours; TemplateOf writes them as JSON, and AddPieces moves their masks into the atlas along
 * with freshly drawn bevels. Code that reads a piece's canvas therefore has to run before
 * AddPieces, which leaves it null. Outlines are in canvas pixels with y down, while places and
 * pivots have y up. Bad recipes add a line to the problems list and yield null JSON.
 */
#include "tools/contentgen/PuzzleArt.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <random>

namespace contentgen {

namespace {

using Json = PuzzleArt::Json;
using Point = std::array<double, 2>;
using Path = std::vector<Point>;

constexpr double kPi = 3.14159265358979323846;
// A jigsaw tab reaches 0.27 of a cell out; the frame leaves room for it.
constexpr double kMargin = 0.28;

// A key that is absent and a value that is not a string both give the fallback, so a recipe with a
// wrongly typed theme or tint still draws.
std::string Str(const Json& j, const char* key, const char* fallback = "") {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// 32-bit FNV-1a; the unsigned product wraps on purpose. It gives the same number on every
// platform, which std::hash does not promise, so it can seed a repeatable shuffle of tabs.
uint32_t Fnv(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h = (h ^ c) * 16777619u;
    }
    return h;
}

void SetRgb(cairo_t* cr, const Rgb& c, double a = 1.0) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

// Drops whatever path was left before and leaves the new one current, ready for a fill, stroke or
// clip. Those calls consume the path, which is why callers trace it again between them.
void TracePath(cairo_t* cr, const Path& path) {
    cairo_new_path(cr);
    for (size_t i = 0; i < path.size(); ++i) {
        if (i == 0) {
            cairo_move_to(cr, path[i][0], path[i][1]);
        } else {
            cairo_line_to(cr, path[i][0], path[i][1]);
        }
    }
    cairo_close_path(cr);
}

// The tab's profile along an edge: (t along, offset out) in cell units. The
// shape is symmetric, so the neighbour walking the edge the other way round
// traces the same curve as its blank.
const std::vector<Point>& TabProfile() {
    // Built once, on the first call, and shared by reference afterwards.
    static const std::vector<Point> profile = [] {
        std::vector<Point> p;
        // Samples a quadratic curve from a to b with control point c. It starts at k = 1 because a
        // is already the last point of the list; repeating it would add a zero-length segment.
        auto quad = [&p](Point a, Point c, Point b) {
            for (int k = 1; k <= 6; ++k) {
                double t = k / 6.0;
                double u = 1 - t;
                p.push_back({u * u * a[0] + 2 * u * t * c[0] + t * t * b[0],
                             u * u * a[1] + 2 * u * t * c[1] + t * t * b[1]});
            }
        };
        // The knob is a circle whose top lies at 0.155 + 0.115 = 0.27 of a cell. Raising either
        // number calls for a larger kMargin, or tabs get cut off by the frame.
        const double cx = 0.5, cy = 0.155, r = 0.115;
        // The arc falls from 235 to -55 degrees, 290 degrees over the top of the knob. The two
        // ends mirror each other about t = 0.5, at about 0.434 and 0.566, which keeps the profile
        // symmetric.
        const double a0 = 235 * kPi / 180, a1 = -55 * kPi / 180;
        Point neckL{cx + r * std::cos(a0), cy + r * std::sin(a0)};
        Point neckR{cx + r * std::cos(a1), cy + r * std::sin(a1)};
        p.push_back({0.0, 0.0});
        p.push_back({0.37, 0.0});
        quad({0.37, 0.0}, {0.45, 0.0}, neckL);
        for (int k = 1; k <= 28; ++k) {
            double a = a0 + (a1 - a0) * k / 28.0;
            p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
        quad(neckR, {0.55, 0.0}, {0.63, 0.0});
        p.push_back({1.0, 0.0});
        return p;
    }();
    return profile;
}

// Appends an edge from a to b (canvas pixels, y down) without its end point;
// dir +1 puts a tab out of the piece, -1 a blank into it, 0 keeps it flat.
void AddEdge(Path& path, Point a, Point b, int dir, double cell) {
    // For a top edge walked left to right dy is 0 and dx positive, so the normal below is (0, -1),
    // up on the canvas and out of the piece. Walking the outline the other way would turn tabs
    // into blanks. The points a and b must differ when dir is not 0.
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    const double len = std::sqrt(dx * dx + dy * dy);
    // Walking the outline clockwise on screen, the outside is to the left.
    const double nx = dy / len, ny = -dx / len;
    if (dir == 0) {
        path.push_back(a);
        return;
    }
    const auto& profile = TabProfile();
    // Stops before the profile's last point, which is b, because the next edge of the outline
    // begins there.
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        const double t = profile[i][0];
        const double o = profile[i][1] * cell * dir;
        path.push_back({a[0] + dx * t + nx * o, a[1] + dy * t + ny * o});
    }
}

// One cut piece, passed from the cutters to TemplateOf and AddPieces. It owns its mask canvas
// until AddPieces moves that into the atlas; the names, outline and place stay valid afterwards.
// The pivot is a fraction of the canvas, and its default centre suits grid pieces, whose cell sits
// in the middle of the frame.
struct Piece {
    std::string id;
    std::string mask;
    std::string overlay;
    std::unique_ptr<Canvas> canvas;  // the mask
    Path outline;                    // canvas pixels, y down
    std::array<double, 2> pivot{0.5, 0.5};
    double x = 0, y = 0;  // place: pivot offset from the picture's centre, y up
    std::vector<std::string> adjacents;
    bool onEdge = false;
};

// The picture's colours on a piece show through the mask; the mask only needs alpha.
std::unique_ptr<Canvas> MaskOf(int w, int h, const Path& outline) {
    // White inside and transparent outside, with a smoothed rim. The outline has to fit in w by h,
    // since whatever lies beyond the canvas is lost.
    auto c = std::make_unique<Canvas>(w, h);
    TracePath(c->Cr(), outline);
    cairo_set_source_rgb(c->Cr(), 1, 1, 1);
    cairo_fill(c->Cr());
    return c;
}

// Light along the upper left rim, shade along the lower right, a thin dark edge.
Canvas BevelOf(int w, int h, const Path& outline, double width) {
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    TracePath(cr, outline);
    // The clip keeps the strokes inside the piece, so half of a line drawn on the outline is
    // hidden. That is why the width is doubled below.
    cairo_clip(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, width * 2);
    // With a width of 7 the shift is 4.2. Moved up and left, the dark line reaches about 4.2 + 7 =
    // 11.2 pixels in from the lower right rim but 7 - 4.2 = 2.8 from the upper left; the light
    // line does the opposite.
    const double shift = width * 0.6;
    cairo_save(cr);
    cairo_translate(cr, -shift, -shift);
    TracePath(cr, outline);
    cairo_set_source_rgba(cr, 0.08, 0.05, 0.02, 0.45);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, shift, shift);
    TracePath(cr, outline);
    cairo_set_source_rgba(cr, 1, 0.97, 0.88, 0.5);
    cairo_stroke(cr);
    cairo_restore(cr);
    TracePath(cr, outline);
    // The clip hides the outer half, so 1.5 pixels of this edge remain visible.
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 0.15, 0.1, 0.05, 0.7);
    cairo_stroke(cr);
    return c;
}

// Ids and neighbour lists both go through here, which keeps the references between pieces
// matching.
std::string GridId(const std::string& id, int index) {
    return id + "_" + std::to_string(index);
}

// Pieces of a grid: jigsaw pieces (tabs and blanks) or tiles.
std::vector<Piece> GridPieces(const std::string& id, int cols, int rows, double cell, bool tabs) {
    // Seeding from the id gives a puzzle the same tabs on every run. The raw generator output is
    // used instead of a distribution because the standard fixes the former and not the latter.
    // Changing the order of the loops below would reshape existing puzzles.
    std::mt19937 rng(Fnv(id));
    // dirs of the edges inside: the upper piece's bottom edge, the left piece's right edge.
    std::vector<std::vector<int>> down(static_cast<size_t>(rows + 1),
                                       std::vector<int>(static_cast<size_t>(cols), 0));
    // right[r][c] is the edge on the left of column c, as down[r][c] is the edge above row r. The
    // extra row and column stand for the outer border and stay 0, which means flat.
    std::vector<std::vector<int>> right(static_cast<size_t>(rows),
                                        std::vector<int>(static_cast<size_t>(cols + 1), 0));
    for (int r = 1; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            down[r][c] = (rng() & 1u) ? 1 : -1;
        }
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 1; c < cols; ++c) {
            right[r][c] = (rng() & 1u) ? 1 : -1;
        }
    }
    // Rounded up so that a tab fits: a cell of 240 gives 67.2, hence 68, and a frame of 240 + 136
    // = 376. A tab reaches 64.8 pixels out, leaving about 3 free.
    const double margin = tabs ? std::ceil(cell * kMargin) : 0.0;
    const int frame = static_cast<int>(cell + 2 * margin);
    const double width = cols * cell, height = rows * cell;
    std::vector<Piece> pieces;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            Piece p;
            int index = r * cols + c;
            p.id = GridId(id, index);
            p.mask = id + "_mask_" + std::to_string(index);
            p.overlay = id + "_bevel_" + std::to_string(index);
            // In a 3 by 3 grid with cells of 240, the first piece lands at x = -360 + 120 = -240
            // and y = 360 - 120 = 240, the upper left.
            p.x = -width / 2 + cell * (c + 0.5);
            p.y = height / 2 - cell * (r + 0.5);
            p.onEdge = r == 0 || c == 0 || r == rows - 1 || c == cols - 1;
            // Neighbours are listed in the order up, right, down, left, with those beyond the
            // border left out.
            if (r > 0) {
                p.adjacents.push_back(GridId(id, index - cols));
            }
            if (c + 1 < cols) {
                p.adjacents.push_back(GridId(id, index + 1));
            }
            if (r + 1 < rows) {
                p.adjacents.push_back(GridId(id, index + cols));
            }
            if (c > 0) {
                p.adjacents.push_back(GridId(id, index - 1));
            }
            if (tabs) {
                const double m = margin;
                Point a{m, m}, b{m + cell, m}, cc{m + cell, m + cell}, d{m, m + cell};
                // The corners run clockwise on screen, as AddEdge expects. A shared edge is stored
                // once, from the view of the upper or left piece, so the lower and right pieces
                // negate it: a stored 1 is a tab on one side and the matching blank on the other.
                AddEdge(p.outline, a, b, r == 0 ? 0 : -down[r][c], cell);
                AddEdge(p.outline, b, cc, c == cols - 1 ? 0 : right[r][c + 1], cell);
                AddEdge(p.outline, cc, d, r == rows - 1 ? 0 : down[r + 1][c], cell);
                AddEdge(p.outline, d, a, c == 0 ? 0 : -right[r][c], cell);
            } else {
                // A tile with softened corners, a hair inside its cell.
                const double inset = 3, radius = 16;
                // An inset of 3 on both sides leaves a gap of 6 pixels between neighbouring tiles.
                // A cell needs at least 2 x (3 + 16) = 38 pixels, or the rounded corners would
                // cross.
                const double x0 = inset, y0 = inset, x1 = cell - inset, y1 = cell - inset;
                std::array<Point, 4> centres{
                    Point{x1 - radius, y0 + radius}, Point{x1 - radius, y1 - radius},
                    Point{x0 + radius, y1 - radius}, Point{x0 + radius, y0 + radius}};
                // With y down, -90 degrees points up, so the corners follow clockwise from the top
                // right one, in step with the centres above. The straight sides appear by joining
                // one corner's last point to the next corner's first.
                const std::array<double, 4> starts{-90, 0, 90, 180};
                for (int k = 0; k < 4; ++k) {
                    for (int s = 0; s <= 6; ++s) {
                        double a = (starts[k] + 90.0 * s / 6) * kPi / 180;
                        p.outline.push_back({centres[k][0] + radius * std::cos(a),
                                             centres[k][1] + radius * std::sin(a)});
                    }
                }
            }
            p.canvas = MaskOf(frame, frame, p.outline);
            pieces.push_back(std::move(p));
        }
    }
    return pieces;
}

// Wedges of a dial turning about its centre: at rest wedge i stands 360 / n
// x i degrees clockwise of the top one.
std::vector<Piece> WedgePieces(const std::string& id, int count, double radius) {
    std::vector<Piece> pieces;
    const double step = 360.0 / count;
    for (int i = 0; i < count; ++i) {
        // Angles here grow anticlockwise from the right, with 90 at the top, so subtracting goes
        // clockwise. With six wedges the step is 60 and wedge 1 is centred on 30 degrees.
        const double mid = 90.0 - step * i;
        std::vector<Point> up{{0.0, 0.0}};  // y up, about the dial's centre
        for (int s = 0; s <= 24; ++s) {
            double a = (mid + step / 2 - step * s / 24) * kPi / 180;
            up.push_back({radius * std::cos(a), radius * std::sin(a)});
        }
        // Starting from 0 is right because the dial's centre, a corner of the wedge, is at the
        // origin and belongs to the box.
        double minX = 0, maxX = 0, minY = 0, maxY = 0;
        for (const Point& q : up) {
            minX = std::min(minX, q[0]);
            maxX = std::max(maxX, q[0]);
            minY = std::min(minY, q[1]);
            maxY = std::max(maxY, q[1]);
        }
        // Whole numbers plus 2 spare pixels on every side keep the smoothed rim inside the canvas
        // and put the dial's centre on a pixel boundary.
        minX = std::floor(minX) - 2;
        minY = std::floor(minY) - 2;
        maxX = std::ceil(maxX) + 2;
        maxY = std::ceil(maxY) + 2;
        Piece p;
        p.id = GridId(id, i);
        p.mask = id + "_mask_" + std::to_string(i);
        p.overlay = id + "_bevel_" + std::to_string(i);
        for (const Point& q : up) {
            p.outline.push_back({q[0] - minX, maxY - q[1]});
        }
        // The pivot is the dial's centre within the box, measured from the left and the bottom.
        // Four wedges of radius 342 give wedge 0 a box from -244 to 244 and from -2 to 344, so its
        // pivot is 0.5 and 2 / 346. Since x and y stay 0, the wedges share one place and turn
        // about it.
        p.pivot = {-minX / (maxX - minX), -minY / (maxY - minY)};
        p.onEdge = true;
        // Adding count before the modulo keeps the index of wedge 0's predecessor from going
        // negative. With two wedges both entries name the same neighbour.
        p.adjacents = {GridId(id, (i + count - 1) % count), GridId(id, (i + 1) % count)};
        p.canvas = MaskOf(static_cast<int>(maxX - minX), static_cast<int>(maxY - minY), p.outline);
        pieces.push_back(std::move(p));
    }
    return pieces;
}

// A dial face over the tower backdrop, with numerals so every turn shows.
Canvas DialPicture(int size, const Rgb& tint) {
    Canvas c(size, size);
    cairo_t* cr = c.Cr();
    // AddPuzzle asks for a size of 2 x radius + 8, so r comes out as the recipe's radius again.
    const double r = size / 2.0 - 4;
    Canvas back(size, size);
    Painter::DrawBackdrop(back, "tower", tint, false);
    cairo_arc(cr, size / 2.0, size / 2.0, r, 0, 2 * kPi);
    // This clip stays in force for the rest of the function and leaves the corners of the picture
    // transparent.
    cairo_clip(cr);
    cairo_set_source_surface(cr, back.Surface(), 0, 0);
    cairo_paint(cr);
    cairo_pattern_t* face =
        cairo_pattern_create_radial(size / 2.0, size / 2.0, r * 0.1, size / 2.0, size / 2.0, r);
    // The face is partly transparent, more so towards its edge, so the backdrop shows through.
    cairo_pattern_add_color_stop_rgba(face, 0, 1, 0.98, 0.9, 0.85);
    cairo_pattern_add_color_stop_rgba(face, 1, 0.92, 0.86, 0.7, 0.55);
    cairo_arc(cr, size / 2.0, size / 2.0, r * 0.82, 0, 2 * kPi);
    cairo_set_source(cr, face);
    cairo_fill(cr);
    cairo_pattern_destroy(face);
    cairo_set_line_width(cr, 14);
    SetRgb(cr, Rgb::Hex("#6a4a2a"));
    cairo_arc(cr, size / 2.0, size / 2.0, r - 7, 0, 2 * kPi);
    cairo_stroke(cr);
    static const char* kNumerals[12] = {"XII", "I",   "II",   "III", "IIII", "V",
                                        "VI",  "VII", "VIII", "IX",  "X",    "XI"};
    // Numerals go clockwise from the top in steps of 30 degrees. The sine is subtracted because y
    // points down on the canvas.
    for (int h = 0; h < 12; ++h) {
        double a = (90 - 30.0 * h) * kPi / 180;
        Painter::DrawLabel(cr, kNumerals[h], size / 2.0 + r * 0.68 * std::cos(a),
                           size / 2.0 - r * 0.68 * std::sin(a), r * 0.13, Rgb::Hex("#3a2410"));
    }
    // Hands at ten past ten.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    auto hand = [&](double degrees, double length, double width) {
        double a = (90 - degrees) * kPi / 180;
        cairo_move_to(cr, size / 2.0, size / 2.0);
        cairo_line_to(cr, size / 2.0 + length * std::cos(a), size / 2.0 - length * std::sin(a));
        cairo_set_line_width(cr, width);
        SetRgb(cr, Rgb::Hex("#2a1a0a"));
        cairo_stroke(cr);
    };
    // Degrees run clockwise from twelve: the hour hand stands at 10 x 30 + 5 = 305 and the minute
    // hand at 10 x 6 = 60.
    hand(305, r * 0.45, 12);
    hand(60, r * 0.62, 8);
    cairo_arc(cr, size / 2.0, size / 2.0, 12, 0, 2 * kPi);
    SetRgb(cr, Rgb::Hex("#b08030"));
    cairo_fill(cr);
    return c;
}

Canvas ScenePicture(int w, int h, const std::string& theme, const Rgb& tint) {
    Canvas c(w, h);
    Painter::DrawBackdrop(c, theme, tint, false);
    cairo_t* cr = c.Cr();
    // An 8 pixel line centred 4 pixels in covers the outermost 8 pixels of the picture exactly.
    cairo_rectangle(cr, 4, 4, w - 8, h - 8);
    cairo_set_line_width(cr, 8);
    SetRgb(cr, tint.Darker(0.5), 0.8);
    cairo_stroke(cr);
    return c;
}

AtlasBuilder::Outline OutlineOf(const Path& path) {
    AtlasBuilder::Outline out;
    out.push_back(std::vector<std::array<double, 2>>(path.begin(), path.end()));
    return out;
}

Json TemplateOf(const std::string& bundle, double w, double h, const std::vector<Piece>& pieces) {
    Json t;
    // The picture's rectangle as x, y, width and height, centred on the origin that the pieces'
    // positions are measured from.
    t["Rect"] = {-w / 2, -h / 2, w, h};
    t["BundleName"] = bundle;
    t["Templates"] = Json::array();
    for (const Piece& p : pieces) {
        Json row;
        row["Id"] = p.id;
        row["MaskAsset"] = p.mask;
        row["OverlayAsset"] = p.overlay;
        row["Position"] = {p.x, p.y};
        row["Adjacents"] = p.adjacents;
        row["IsOnEdge"] = p.onEdge;
        t["Templates"].push_back(std::move(row));
    }
    return t;
}

// Adds the pieces' masks, outlines and bevels to an atlas.
void AddPieces(AtlasBuilder& atlas, std::vector<Piece>& pieces, double bevel) {
    for (Piece& p : pieces) {
        const int w = p.canvas->Width(), h = p.canvas->Height();
        // The bevel has the mask's size, outline and pivot, so the two sprites line up when drawn
        // at one place.
        atlas.Add(p.overlay, BevelOf(w, h, p.outline, bevel), p.pivot);
        atlas.Add(p.mask, std::move(*p.canvas), p.pivot);
        atlas.SetOutline(p.mask, OutlineOf(p.outline));
        // The canvas was moved from just above; dropping the empty shell makes later use show up
        // as a null pointer.
        p.canvas.reset();
    }
}

// Cairo calls this repeatedly with consecutive chunks of the file, so it has to append to what is
// there. The closure is the Bytes that Png passes in.
cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<engine::Bytes*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

engine::Bytes Png(cairo_surface_t* surface) {
    engine::Bytes png;
    cairo_surface_flush(surface);
    cairo_surface_write_to_png_stream(surface, AppendPng, &png);
    return png;
}

// A normal map of a mask's rim: the blurred alpha's slope tilts the normal.
engine::Bytes NormalMapOf(const Canvas& mask) {
    const int w = mask.Width(), h = mask.Height();
    cairo_surface_t* src = mask.Surface();
    cairo_surface_flush(src);
    const unsigned char* data = cairo_image_surface_get_data(src);
    // Rows are stepped by the stride, since Cairo may pad them beyond w x 4 bytes.
    const int stride = cairo_image_surface_get_stride(src);
    std::vector<double> alpha(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            alpha[static_cast<size_t>(y) * w + x] = data[y * stride + x * 4 + 3] / 255.0;
        }
    }
    // Two box passes soften the rim into a slope a few pixels wide.
    const int radius = 5;
    // A pass averages 11 samples along the row into tmp and then 11 down the column back into
    // alpha. The separate buffer keeps averages from reading values already blurred in the same
    // direction. Clamping repeats the border pixels, so n ends up as 11 there too.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<double> tmp(alpha.size());
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                double s = 0;
                int n = 0;
                for (int k = -radius; k <= radius; ++k) {
                    int xx = std::clamp(x + k, 0, w - 1);
                    s += alpha[static_cast<size_t>(y) * w + xx];
                    ++n;
                }
                tmp[static_cast<size_t>(y) * w + x] = s / n;
            }
        }
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                double s = 0;
                int n = 0;
                for (int k = -radius; k <= radius; ++k) {
                    int yy = std::clamp(y + k, 0, h - 1);
                    s += tmp[static_cast<size_t>(yy) * w + x];
                    ++n;
                }
                alpha[static_cast<size_t>(y) * w + x] = s / n;
            }
        }
    }
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char* dst = cairo_image_surface_get_data(out);
    const int outStride = cairo_image_surface_get_stride(out);
    auto at = [&](int x, int y) {
        return alpha[static_cast<size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)];
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Normals face outward on the rim; y up in the map, as the material reads it.
            double nx = -(at(x + 1, y) - at(x - 1, y)) * 4;
            // On the top rim alpha grows downward, so the difference is positive and the normal
            // points up. The factor 4 sets the steepness: a straight left rim gives nx of about
            // -0.69, which ends as a red of 55 where a flat area has 128.
            double ny = (at(x, y + 1) - at(x, y - 1)) * 4;
            double nz = 1.0;
            double len = std::sqrt(nx * nx + ny * ny + nz * nz);
            // Maps -1..1 to 0..255. A flat area has the normal (0, 0, 1) and is stored as red 128,
            // green 128, blue 255.
            auto byte = [](double v) {
                return static_cast<unsigned char>(
                    std::clamp(std::lround((v * 0.5 + 0.5) * 255), 0L, 255L));
            };
            // Cairo keeps B, G, R, A in memory on little-endian machines.
            unsigned char* px = dst + y * outStride + x * 4;
            px[0] = byte(nz / len);
            px[1] = byte(ny / len);
            px[2] = byte(nx / len);
            // Cairo's colours are premultiplied by alpha; full opacity keeps the stored normal
            // unchanged in the PNG.
            px[3] = 255;
        }
    }
    // Cairo must be told that its memory was written directly before it reads the surface again.
    cairo_surface_mark_dirty(out);
    engine::Bytes png = Png(out);
    cairo_surface_destroy(out);
    return png;
}

}  // namespace

// AddPuzzle cuts "rotate" into wedges and "jigsaw" into tabbed pieces; "swap" and "free" both get
// plain tiles.
bool PuzzleArt::IsKnownKind(const std::string& kind) {
    return kind == "jigsaw" || kind == "swap" || kind == "rotate" || kind == "free";
}

Json PuzzleArt::AddFreeJigsaw(AtlasBuilder& atlas, const std::string& id, const Json& recipe,
                              std::vector<std::string>& problems) {
    const int count = recipe.value("pieces", 6);
    const int cols = recipe.value("columns", static_cast<int>(std::ceil(std::sqrt(count))));
    // Rounds up, so a count that does not fill its last row fails the check below: 7 pieces in 3
    // columns give 3 rows, and 9 is not 7.
    const int rows = cols > 0 ? (count + cols - 1) / cols : 0;
    if (count < 2 || cols * rows != count) {
        problems.push_back("free jigsaw \"" + id + "\": " + std::to_string(count) +
                           " pieces do not fill " + std::to_string(cols) + " columns");
        return Json();
    }
    const double cell = recipe.value("cell", 220.0);
    const int w = static_cast<int>(cols * cell), h = static_cast<int>(rows * cell);
    Canvas picture =
        ScenePicture(w, h, Str(recipe, "theme", "attic"), Rgb::Hex(Str(recipe, "tint", "#c0a080")));
    std::vector<Piece> pieces = GridPieces(id, cols, rows, cell, true);
    Json layout;
    layout["levelName"] = id;
    layout["puzzlePictureName"] = PictureName(id);
    layout["puzzles"] = Json::array();
    for (size_t i = 0; i < pieces.size(); ++i) {
        Piece& p = pieces[i];
        const int frame = p.canvas->Width();
        // Recovers the margin GridPieces used: for a cell of 220 the frame is 344 and the margin
        // 62.
        const double margin = (frame - cell) / 2;
        const int c = static_cast<int>(i) % cols, r = static_cast<int>(i) / cols;
        // The picture under the piece's cell, cut along its outline, with a rim.
        Canvas cut(frame, frame);
        cairo_t* cr = cut.Cr();
        TracePath(cr, p.outline);
        cairo_clip(cr);
        // Shifts the picture so that the piece's own cell starts at the margin. For column 1 with
        // cells of 220 the offset is 62 - 220 = -158, which brings picture column 220 to 62. Tabs
        // show the part of the picture that lies in the neighbouring cell.
        cairo_set_source_surface(cr, picture.Surface(), margin - c * cell, margin - r * cell);
        cairo_paint(cr);
        // Without the clip the full 3 pixel rim is drawn, half of it outside the outline.
        cairo_reset_clip(cr);
        TracePath(cr, p.outline);
        cairo_set_line_width(cr, 3);
        cairo_set_source_rgba(cr, 0.15, 0.1, 0.05, 0.7);
        cairo_stroke(cr);
        const std::string sprite = id + "_piece_" + std::to_string(i);
        atlas.Add(sprite, std::move(cut), p.pivot);
        atlas.SetOutline(sprite, OutlineOf(p.outline));
        Json row;
        // puzzleSprite holds the piece id, the same kind of name the two matching lists use;
        // spriteName is the cut image in the atlas.
        row["puzzleSprite"] = p.id;
        row["spriteName"] = sprite;
        row["puzzlePivotOnPicture"] = {p.x, p.y};
        row["matchingSprites"] = p.adjacents;
        row["matchingSpritesName"] = p.adjacents;
        layout["puzzles"].push_back(std::move(row));
    }
    // Added last because the move empties the canvas the pieces were cut from.
    atlas.Add(PictureName(id), std::move(picture));
    return layout;
}

Json PuzzleArt::AddPuzzle(AtlasBuilder& atlas, const std::string& id, const Json& recipe,
                          std::vector<std::string>& problems) {
    const std::string kind = Str(recipe, "kind");
    const int count = recipe.value("pieces", 9);
    const Rgb tint = Rgb::Hex(Str(recipe, "tint", "#c0a080"));
    const std::string theme = Str(recipe, "theme", "house");
    if (!IsKnownKind(kind)) {
        problems.push_back("puzzle \"" + id + "\": unknown kind \"" + kind + "\"");
        return Json();
    }
    if (count < 2) {
        problems.push_back("puzzle \"" + id + "\": needs two pieces or more");
        return Json();
    }
    if (kind == "rotate") {
        // The count is at least 2 here, so the modulo is defined. Six pieces turn in steps of 60
        // and pass; seven leave a remainder of 3 and are refused.
        if (360 % count != 0) {
            problems.push_back("puzzle \"" + id + "\": " + std::to_string(count) +
                               " pieces do not divide 360, so its places can never all reach 0");
            return Json();
        }
        const double radius = recipe.value("radius", 340.0);
        const int size = static_cast<int>(2 * radius + 8);
        atlas.Add(PictureName(id), DialPicture(size, tint));
        // Two pixels more than the dial's radius, so the wedges' curved edge does not trim the
        // painted rim.
        std::vector<Piece> pieces = WedgePieces(id, count, radius + 2);
        Json t = TemplateOf(id, size, size, pieces);
        AddPieces(atlas, pieces, 6);
        return t;
    }
    const int cols = recipe.value("columns", static_cast<int>(std::ceil(std::sqrt(count))));
    const int rows = (count + cols - 1) / cols;
    if (cols * rows != count) {
        problems.push_back("puzzle \"" + id + "\": " + std::to_string(count) +
                           " pieces do not fill " + std::to_string(cols) + " columns");
        return Json();
    }
    const double cell = recipe.value("cell", 240.0);
    const int w = static_cast<int>(cols * cell), h = static_cast<int>(rows * cell);
    atlas.Add(PictureName(id), ScenePicture(w, h, theme, tint));
    std::vector<Piece> pieces = GridPieces(id, cols, rows, cell, kind == "jigsaw");
    Json t = TemplateOf(id, w, h, pieces);
    AddPieces(atlas, pieces, kind == "jigsaw" ? 7 : 5);
    return t;
}

// Adds one line per fault found and goes on, so a single run reports as much as it can. A null
// template, as AddPuzzle returns on failure, is reported as listing no pieces.
void PuzzleArt::ValidateTemplate(const std::string& id, const std::string& kind, const Json& t,
                                 const std::set<std::string>& sprites,
                                 std::vector<std::string>& problems) {
    const std::string where = "puzzle \"" + id + "\": ";
    auto rows = t.find("Templates");
    if (rows == t.end() || !rows->is_array() || rows->empty()) {
        problems.push_back(where + "its template lists no pieces");
        return;
    }
    // Ids are collected in a pass of their own because a piece may name a neighbour that comes
    // later in the list.
    std::set<std::string> ids;
    for (const Json& row : *rows) {
        ids.insert(Str(row, "Id"));
    }
    if (kind == "rotate" && 360 % static_cast<int>(rows->size()) != 0) {
        problems.push_back(where + std::to_string(rows->size()) +
                           " pieces do not divide 360, so its places can never all reach 0");
    }
    for (const Json& row : *rows) {
        const std::string piece = Str(row, "Id");
        if (piece.empty()) {
            problems.push_back(where + "a piece has no id");
            continue;
        }
        if (sprites.count(Str(row, "MaskAsset")) == 0) {
            problems.push_back(where + "piece \"" + piece + "\": mask \"" + Str(row, "MaskAsset") +
                               "\" is not in the atlas");
        }
        for (const Json& a : row.value("Adjacents", Json::array())) {
            const std::string other = a.is_string() ? a.get<std::string>() : std::string();
            if (ids.count(other) == 0) {
                problems.push_back(where + "piece \"" + piece + "\": neighbour \"" + other +
                                   "\" names no piece");
            }
        }
    }
}

// Makes a 2 by 2 jigsaw and returns it as named files: masks, normal maps, the atlas table and
// pages, and the template.
std::vector<std::pair<std::string, engine::Bytes>> PuzzleArt::BuiltInSet(
    std::vector<std::string>& problems) {
    std::vector<std::pair<std::string, engine::Bytes>> files;
    const std::string name = "sample";
    const double cell = 100;
    AtlasBuilder atlas(name, 1.0, 1024);
    atlas.Add(name + "_picture", ScenePicture(200, 200, "greenhouse", Rgb::Hex("#a0c080")));
    std::vector<Piece> pieces = GridPieces(name, 2, 2, cell, true);
    Json t = TemplateOf(name, 200, 200, pieces);
    // Has to come before AddPieces, which takes the mask canvases away.
    for (const Piece& p : pieces) {
        // The older material reads the mask and its normal map as textures of their own.
        files.emplace_back("masks/" + p.mask + "_d.png", Png(p.canvas->Surface()));
        files.emplace_back("normals/" + p.mask + "_n.png", NormalMapOf(*p.canvas));
    }
    AddPieces(atlas, pieces, 4);
    std::string error;
    auto packed = atlas.Pack(&error);
    // A failed packing returns nothing at all, dropping the masks and normal maps gathered so far.
    // Problems found by ValidateTemplate below are recorded, but the files are still returned.
    if (!packed) {
        problems.push_back(error);
        return {};
    }
    ValidateTemplate(name, "jigsaw", t, atlas.Names(), problems);
    const std::string table = packed->frameTable;
    files.emplace_back(name + ".atlas.json", engine::Bytes(table.begin(), table.end()));
    for (size_t i = 0; i < packed->pageNames.size(); ++i) {
        files.emplace_back(packed->pageNames[i], std::move(packed->pagePngs[i]));
    }
    const std::string text = t.dump(1);
    files.emplace_back(name + "_template.json", engine::Bytes(text.begin(), text.end()));
    return files;
}

}  // namespace contentgen
