/*
 * Turns the map catalogue and its art settings into the map scene's JSON record and two sprite
 * atlases, one for the map and one for the HUD. For the record, each placed sector's levels are
 * drawn, traced into outlines and merged into one tap area, and the tooltips, lanterns and lights
 * are positioned from its extents. Clouds, day segments and flying objects are added afterwards as
 * separate lists. Drawing goes through cairo, whose y runs down, while the record uses map units
 * with y up from a pivot shared by pictures and highlights. The record names sprites such as the
 * lantern and flowers that the map atlas adds, so both sides must keep the same names. Content
 * errors are collected in a list of problems and do not stop the run.
 */
#include "tools/contentgen/MapSceneGen.h"

#include "tools/contentgen/JsonFields.h"
#include "tools/contentgen/Painter.h"
#include "tools/contentgen/SectorProgressionArt.h"

#include <cairo.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace contentgen {
namespace {

using Json = nlohmann::ordered_json;
using Point = std::array<double, 2>;

constexpr double kPi = 3.14159265358979;
// Tooltip kinds as the scene stores them: special objects, upgrade, unlock.
constexpr int kSpecialObjects = 0;
constexpr int kUpgrade = 1;
constexpr int kUnlock = 2;

// Returns a shared empty object when the key is missing or holds something else, so lookups can be
// chained without checks. Otherwise the reference points into j, which must outlive it.
const Json& Obj(const Json& j, const char* key) {
    static const Json kEmpty = Json::object();
    auto it = j.find(key);
    return it != j.end() && it->is_object() ? *it : kEmpty;
}
// A value of another type counts as missing: a number under the key yields the fallback, not its
// text.
std::string Str(const Json& j, const char* key, const char* fallback = "") {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Twice the signed area of the triangle o, a, b: positive for a left turn with y up, zero when the
// three lie on one line. ConvexHull uses the sign and Simplify the size.
double Cross(const Point& o, const Point& a, const Point& b) {
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
}

// Monotone chain: one pass over the sorted points builds one side of the hull, a second pass
// backwards builds the other. Popping on a cross product of zero also removes points in the middle
// of straight edges.
std::vector<Point> ConvexHull(std::vector<Point> pts) {
    // Sorted by x, then y. The passes depend on this order, and it puts equal points next to each
    // other for unique.
    std::sort(pts.begin(), pts.end());
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    // One or two distinct points have no area, and an empty list would make the size_t start index
    // below wrap around.
    if (pts.size() < 3) {
        return pts;
    }
    // Each point is pushed at most once per pass, so twice the count is enough room for both.
    std::vector<Point> hull(2 * pts.size());
    size_t k = 0;
    for (const Point& p : pts) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) {
            --k;
        }
        hull[k++] = p;
    }
    // t keeps the second pass from popping anything of the finished first side: at least k + 1
    // points must be present before one is removed.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) {
            --k;
        }
        hull[k++] = pts[i - 1];
    }
    // The second pass ends on the point the first one started with, so the repeated last entry is
    // cut off.
    hull.resize(k - 1);
    return hull;
}

// Drops points that bend the outline by less than `tolerance` map units, so
// the tap area keeps its shape with a few dozen corners.
std::vector<Point> Simplify(const std::vector<Point>& hull, double tolerance) {
    // Eight corners are the floor: shorter outlines come back unchanged, and the loops below stop
    // removing once they reach it.
    if (hull.size() <= 8) {
        return hull;
    }
    std::vector<Point> out = hull;
    bool changed = true;
    // Removing a point gives its neighbours a new chord, so passes repeat until one removes
    // nothing. Deviation is measured against the current neighbours, not the input outline, so
    // small losses can add up.
    while (changed && out.size() > 8) {
        changed = false;
        for (size_t i = 0; i < out.size() && out.size() > 8; ++i) {
            const Point& a = out[(i + out.size() - 1) % out.size()];
            const Point& b = out[i];
            const Point& c = out[(i + 1) % out.size()];
            double len = std::hypot(c[0] - a[0], c[1] - a[1]);
            // Distance of b from the line through its neighbours. With a = (0,0), c = (10,0) and b
            // = (5,2) the cross product is 20 and the distance 2, so a tolerance of 2.5 drops b.
            // Coinciding neighbours count as distance 0.
            double dist = len > 0 ? std::fabs(Cross(a, c, b)) / len : 0;
            if (dist < tolerance) {
                // a, b and c refer into out and are invalid after the erase, so they must not be
                // read past this point.
                out.erase(out.begin() + static_cast<long>(i));
                changed = true;
                // Stays on the same index, which now holds the next point. At i = 0 the unsigned
                // value wraps and the loop's ++i brings it back to 0.
                --i;
            }
        }
    }
    return out;
}

// Every level is drawn on the same canvas size, which lets Record lay the levels' outlines over
// each other around one pivot. Style and colour have defaults, so a place entry may leave them
// out.
Canvas Picture(const Json& place, int level) {
    Canvas c(MapSceneGen::PICTURE_WIDTH, MapSceneGen::PICTURE_HEIGHT);
    Painter::DrawBuilding(c, Str(place, "style", "house"), Rgb::Hex(Str(place, "color", "#d0c0a0")),
                          level);
    return c;
}

// Whole map units, halves rounded away from zero: (12.5, -3.2) becomes (13, -3).
Json Vec(double x, double y) {
    return Json::array({std::round(x), std::round(y)});
}

void SetRgba(cairo_t* cr, const Rgb& c, double a) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

// Only builds the path; the caller fills or strokes it. The radius is capped at half the shorter
// side so opposite corners cannot overlap, and cairo joins the four arcs with the straight edges.
// The new sub-path avoids a line from an earlier current point to the first arc.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// A glossy pill or disc: darker rim, the face shaded top to bottom, a shine.
void Glossy(Canvas& c, const Rgb& color, bool round) {
    cairo_t* cr = c.Cr();
    const double w = c.Width(), h = c.Height();
    // A disc fills the shorter side; a pill rounds its corners by 42% of its height, 40.32 px for
    // the 96 px high buttons.
    const double r = round ? std::min(w, h) / 2 : h * 0.42;
    // Shrinks the shape by the inset on every side and the radius by the same amount, so rim, face
    // and shine keep parallel edges.
    auto shape = [&](double inset) {
        if (round) {
            cairo_new_path(cr);
            cairo_arc(cr, w / 2, h / 2, r - inset, 0, 2 * kPi);
        } else {
            RoundRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, r - inset);
        }
    };
    shape(1);
    SetRgba(cr, color.Darker(0.45), 1);
    cairo_fill(cr);
    shape(5);
    cairo_pattern_t* face = cairo_pattern_create_linear(0, 0, 0, h);
    Rgb top = color.Lighter(0.25), bottom = color.Darker(0.15);
    cairo_pattern_add_color_stop_rgb(face, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(face, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, face);
    cairo_fill(cr);
    cairo_pattern_destroy(face);
    // The clip holds the shine inside the face, and the restore lifts it again; otherwise later
    // drawing on this canvas would be cut too.
    cairo_save(cr);
    shape(9);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, w, h * 0.45);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_fill(cr);
    cairo_restore(cr);
}

// White glyphs of the HUD, drawn into a square canvas.
void Glyph(Canvas& c, const std::string& name) {
    cairo_t* cr = c.Cr();
    const double s = c.Width();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    auto ink = [&](double a = 1.0) { cairo_set_source_rgba(cr, 1, 0.99, 0.95, a); };
    // Runs the same drawing twice: first shifted down by 4% of the size in translucent black, then
    // in place in white. The drawing must not set a colour of its own, or the shadow would take it
    // on. Line widths are set before the call, so both runs share them.
    auto shadowed = [&](auto draw) {
        cairo_save(cr);
        cairo_translate(cr, 0, s * 0.04);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        draw(true);
        cairo_restore(cr);
        ink();
        draw(false);
    };
    // A name that matches no branch leaves the canvas empty, so a new glyph needs a branch here as
    // well as an entry in HudAtlas's list.
    if (name == "play") {
        shadowed([&](bool) {
            cairo_move_to(cr, s * 0.3, s * 0.18);
            cairo_line_to(cr, s * 0.82, s * 0.5);
            cairo_line_to(cr, s * 0.3, s * 0.82);
            cairo_close_path(cr);
            cairo_fill(cr);
        });
    } else if (name == "close") {
        cairo_set_line_width(cr, s * 0.16);
        shadowed([&](bool) {
            cairo_move_to(cr, s * 0.25, s * 0.25);
            cairo_line_to(cr, s * 0.75, s * 0.75);
            cairo_move_to(cr, s * 0.75, s * 0.25);
            cairo_line_to(cr, s * 0.25, s * 0.75);
            cairo_stroke(cr);
        });
    } else if (name == "anchor") {
        cairo_set_line_width(cr, s * 0.09);
        shadowed([&](bool) {
            cairo_new_path(cr);
            cairo_arc(cr, s * 0.5, s * 0.2, s * 0.08, 0, 2 * kPi);
            cairo_stroke(cr);
            cairo_move_to(cr, s * 0.5, s * 0.28);
            cairo_line_to(cr, s * 0.5, s * 0.86);
            cairo_move_to(cr, s * 0.3, s * 0.4);
            cairo_line_to(cr, s * 0.7, s * 0.4);
            cairo_stroke(cr);
            cairo_new_path(cr);
            // Angles grow clockwise on the canvas, so going down from 0.95 pi to 0.05 pi passes pi
            // / 2, the lowest point. That gives the upward-open hook, and its bottom at 0.56 + 0.3
            // = 0.86 meets the end of the shank.
            cairo_arc_negative(cr, s * 0.5, s * 0.56, s * 0.3, kPi * 0.95, kPi * 0.05);
            cairo_stroke(cr);
        });
    } else if (name == "hammer") {
        shadowed([&](bool) {
            // Handle and head are laid out upright around the centre and tilted together by 45
            // degrees. The inner save and restore keep the tilt within this drawing.
            cairo_save(cr);
            cairo_translate(cr, s * 0.5, s * 0.5);
            cairo_rotate(cr, -kPi / 4);
            RoundRect(cr, -s * 0.06, -s * 0.12, s * 0.12, s * 0.5, s * 0.04);
            cairo_fill(cr);
            RoundRect(cr, -s * 0.26, -s * 0.36, s * 0.52, s * 0.2, s * 0.05);
            cairo_fill(cr);
            cairo_restore(cr);
        });
    } else if (name == "clock") {
        cairo_set_line_width(cr, s * 0.08);
        shadowed([&](bool) {
            cairo_new_path(cr);
            cairo_arc(cr, s * 0.5, s * 0.5, s * 0.36, 0, 2 * kPi);
            cairo_stroke(cr);
            cairo_move_to(cr, s * 0.5, s * 0.5);
            cairo_line_to(cr, s * 0.5, s * 0.28);
            cairo_move_to(cr, s * 0.5, s * 0.5);
            cairo_line_to(cr, s * 0.66, s * 0.58);
            cairo_stroke(cr);
        });
    } else if (name == "prestige") {
        // A laurel crown in gold.
        Rgb gold = Rgb::Hex("#f2c035");
        cairo_move_to(cr, s * 0.16, s * 0.72);
        cairo_line_to(cr, s * 0.1, s * 0.3);
        cairo_line_to(cr, s * 0.32, s * 0.5);
        cairo_line_to(cr, s * 0.5, s * 0.18);
        cairo_line_to(cr, s * 0.68, s * 0.5);
        cairo_line_to(cr, s * 0.9, s * 0.3);
        cairo_line_to(cr, s * 0.84, s * 0.72);
        cairo_close_path(cr);
        SetRgba(cr, gold.Darker(0.4), 1);
        cairo_set_line_width(cr, s * 0.06);
        // The stroke comes before the fill, which covers its inner half. Of the 0.06 line width,
        // 0.03 stays visible as a rim outside the crown.
        cairo_stroke_preserve(cr);
        SetRgba(cr, gold, 1);
        cairo_fill(cr);
        RoundRect(cr, s * 0.16, s * 0.72, s * 0.68, s * 0.12, s * 0.03);
        SetRgba(cr, gold.Darker(0.2), 1);
        cairo_fill(cr);
    } else if (name == "gem") {
        // The icon gets its own colour and skips the white ink and the shadow pass.
        Painter::DrawIcon(c, "gem", Rgb::Hex("#40a8e8"));
    }
}

// Two layers: a flattened disc on the ground under the building, then a larger soft glow behind
// it.
void Highlight(Canvas& c) {
    // Drawn at half size: the sector doubles it behind the lifted building.
    cairo_t* cr = c.Cr();
    const double w = c.Width(), h = c.Height();
    // The pivot is measured from the bottom and canvas y from the top, hence the 1 - PIVOT_Y.
    const double groundY = h * (1.0 - MapSceneGen::PIVOT_Y);
    cairo_save(cr);
    cairo_translate(cr, w / 2, groundY);
    // Squashes the circle and its gradient together into a ground ellipse. The gradient is set as
    // source under this scale, so its transparent end still falls on the ellipse's rim.
    cairo_scale(cr, 1.0, 0.32);
    cairo_pattern_t* disc = cairo_pattern_create_radial(0, 0, 0, 0, 0, w * 0.5);
    cairo_pattern_add_color_stop_rgba(disc, 0, 1.0, 0.95, 0.7, 0.85);
    cairo_pattern_add_color_stop_rgba(disc, 0.75, 1.0, 0.85, 0.45, 0.55);
    cairo_pattern_add_color_stop_rgba(disc, 1, 1.0, 0.8, 0.4, 0.0);
    cairo_arc(cr, 0, 0, w * 0.5, 0, 2 * kPi);
    cairo_set_source(cr, disc);
    cairo_fill(cr);
    cairo_pattern_destroy(disc);
    cairo_restore(cr);
    // An oval glow that fades out before the canvas edge, so no border shows.
    cairo_save(cr);
    cairo_translate(cr, w / 2, h * 0.48);
    // Stretches the circle to the canvas's proportions: the radius of 0.48 h becomes a half width
    // of 0.48 w, leaving 2% of the width free on each side. Vertically it runs from 0 to 0.96 h.
    cairo_scale(cr, w / h, 1.0);
    const double r = h * 0.48;
    cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 0, 0, 0, r);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1.0, 0.95, 0.7, 0.5);
    cairo_pattern_add_color_stop_rgba(glow, 0.6, 1.0, 0.88, 0.5, 0.28);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1.0, 0.85, 0.45, 0.0);
    cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_restore(cr);
}

}  // namespace

// Traces a picture into a simplified convex outline in map units relative to the pivot. For a 100
// by 200 picture with pivot (0.5, 0.1), canvas point (50, 180) becomes (0, 0): 50 - 50 and 200 -
// 180 - 20. A picture without sufficiently opaque pixels gives an empty list.
std::vector<Point> MapSceneGen::Outline(const Canvas& picture, double pivotX, double pivotY) {
    // Cairo may still hold pending drawing, so the surface has to be flushed before its pixels are
    // read directly.
    cairo_surface_flush(picture.Surface());
    const unsigned char* data = cairo_image_surface_get_data(picture.Surface());
    const int stride = cairo_image_surface_get_stride(picture.Surface());
    const int w = picture.Width(), h = picture.Height();
    std::vector<Point> edge;
    for (int y = 0; y < h; ++y) {
        // The first and last opaque pixel of a row are enough, because pixels between them can
        // never be corners of a convex hull.
        int first = -1, last = -1;
        for (int x = 0; x < w; ++x) {
            // ARGB32 in native order: alpha is the high byte of each word.
            uint32_t px = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
            // Pixels up to an alpha of 96 out of 255 are ignored, so faint edges and soft shading
            // don't widen the tap area.
            if ((px >> 24) > 96) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        if (first >= 0) {
            // Takes the pixel's outer edges, not its index, so the hull encloses whole pixels. A
            // lone pixel at (10, 20) gives the corners (10, 20), (11, 20), (10, 21) and (11, 21).
            for (int dy = 0; dy <= 1; ++dy) {
                edge.push_back({static_cast<double>(first), static_cast<double>(y + dy)});
                edge.push_back({static_cast<double>(last + 1), static_cast<double>(y + dy)});
            }
        }
    }
    std::vector<Point> out;
    for (const Point& p : Simplify(ConvexHull(edge), 2.5)) {
        // Canvas pixels (y down) to map units from the pivot (y up).
        out.push_back({p[0] - pivotX * w, (h - p[1]) - pivotY * h});
    }
    // The hull runs clockwise on the canvas; flipping y makes it counter-clockwise.
    return out;
}

// Sectors come from the map catalogue in its order, and their places are looked up by id in the
// art settings. src.art and src.map are dereferenced unchecked, so both must be set.
nlohmann::ordered_json MapSceneGen::Record(const ContentSources& src,
                                           std::vector<std::string>& problems) {
    const Json& placements = Obj(Obj(*src.art, "map"), "sectors");
    Json record;
    record["_mapOffset"] = Json::object({{"x", 0}, {"y", 0}});
    Json sectors = Json::array();
    for (const auto& sector : List(*src.map, "sectors")) {
        std::string id = Str(sector, "id");
        const Json& place = Obj(placements, id.c_str());
        // An empty entry counts as missing too. The sector is left out of the record after being
        // reported; CloudGroups skips it by the same test.
        if (place.empty()) {
            problems.push_back("sector \"" + id + "\": no place on the map in art.json");
            continue;
        }
        // One tap area for every level: the outline around all its pictures.
        std::vector<Point> all;
        double firstTop = 0;
        // The level count is the number of upgrades, with level 0 as the first picture. Without
        // upgrades nothing is drawn, the outline is empty and the extents below stay 0.
        for (size_t level = 0; level < List(sector, "upgrades").size(); ++level) {
            Canvas picture = Picture(place, static_cast<int>(level));
            std::vector<Point> o = Outline(picture, PIVOT_X, PIVOT_Y);
            for (const Point& p : o) {
                // Only level 0 raises firstTop; later levels pass it through unchanged.
                firstTop = level == 0 ? std::max(firstTop, p[1]) : firstTop;
            }
            all.insert(all.end(), o.begin(), o.end());
        }
        // Hulled again over all levels' points, because a later picture may be lower or narrower
        // in places. The points have y up here, so the outline runs counter-clockwise.
        std::vector<Point> outline = Simplify(ConvexHull(all), 2.5);
        // Starting at 0 keeps the pivot inside the extents: left is never positive, and right and
        // top are never negative.
        double top = 0, left = 0, right = 0;
        for (const Point& p : outline) {
            top = std::max(top, p[1]);
            left = std::min(left, p[0]);
            right = std::max(right, p[0]);
        }
        // Tooltips stand on the building, between the first picture's roof and
        // the tallest one's, low enough that a lifted sector's bubbles stay in view.
        top = (top + firstTop) * 0.5;
        Json s;
        s["id"] = id;
        // With a tallest roof of 320 and a first roof of 280, top is 300: the upgrade tooltip
        // stands at 198, the unlock at 150 and the special objects at 255, shifted right by 70% of
        // the right extent.
        s["tooltipsData"] =
            Json::array({{{"Type", kUpgrade}, {"position", Vec(0, top * 0.66)}},
                         {{"Type", kUnlock}, {"position", Vec(0, top * 0.5)}},
                         {{"Type", kSpecialObjects}, {"position", Vec(right * 0.7, top * 0.85)}}});
        Json points = Json::array();
        for (const Point& p : outline) {
            // Outline corners keep one decimal, unlike the whole units of Vec: -12.34 becomes
            // -12.3.
            points.push_back(Json::array({std::round(p[0] * 10) / 10, std::round(p[1] * 10) / 10}));
        }
        s["outline"] = std::move(points);
        // Lanterns at the building's corners; the fireflies on the right one.
        const bool decoration = Str(place, "style") == "decoration";
        Json night = Json::array();
        night.push_back({{"position", Vec(left * 0.82, -6)},
                         {"sprite", decoration ? "night_flowers" : "night_lantern"},
                         {"particles", false}});
        night.push_back({{"position", Vec(right * 0.84, -2)},
                         {"sprite", "night_lantern"},
                         {"particles", true}});
        s["nightObjects"] = std::move(night);
        Json lights = Json::array();
        // The same x positions as the two night objects above, so each light stays over its
        // object; change the factors in both places together.
        for (double x : {left * 0.82, right * 0.84}) {
            lights.push_back({{"position", Vec(x, 80)},
                              {"Size", 170},
                              {"Color", Json::array({1.0, 0.82, 0.5, 0.8})}});
        }
        s["lightingDatas"] = std::move(lights);
        s["statueLightingDatas"] = Json::array({{{"position", Vec(right * 0.45, 40)},
                                                 {"Size", 120},
                                                 {"Color", Json::array({1.0, 0.9, 0.7, 0.7})}}});
        sectors.push_back(std::move(s));
    }
    record["sectors"] = std::move(sectors);
    // The ordered JSON type writes keys in the order they are assigned, so moving these lines
    // changes the order in the output.
    record["clouds"] = CloudGroups(src, problems);
    record["cloudsUnlocker"] = CloudsUnlocker(src);
    record["daySegments"] = DaySegments();
    record["flyingObjects"] = FlyingObjectParams(src);
    record["flyingObjectPaths"] = FlyingObjectPaths(src);
    return record;
}

nlohmann::ordered_json MapSceneGen::FlyingObjectParams(const ContentSources& src) {
    Json out = Json::array();
    for (const auto& fo : List(Obj(*src.map, "flyingObjects"), "objects")) {
        const std::string id = Str(fo, "id");
        // Matches "kite" anywhere in the id, in lower case only. Kites fly faster, slightly
        // smaller and tilted; every other object takes the plain values.
        const bool kite = id.find("kite") != std::string::npos;
        out.push_back({{"id", id},
                       {"velocity", kite ? 90.0 : 60.0},
                       {"mainScale", kite ? 0.9 : 1.0},
                       {"maxScalePercent", 0.3},
                       {"rotationSpeed", 2.0},
                       {"tilt", kite},
                       {"tiltAngle", kite ? 8.0 : 0.0},
                       {"tooltipOffset", Vec(0, 0)},
                       {"tooltipSize", Vec(150, 170)},
                       {"containerOffset", Vec(0, 250)}});
    }
    return out;
}

nlohmann::ordered_json MapSceneGen::FlyingObjectPaths(const ContentSources& src) {
    // One loop per place on the map, above the sectors' rooftops.
    const int count = Obj(*src.map, "flyingObjects").value("maxObjectsOnMap", 0);
    // The number of paths comes from maxObjectsOnMap, with 0 and so an empty list when it is
    // missing. These loops are the shapes the paths share.
    const std::vector<std::vector<std::pair<double, double>>> loops = {
        {{-520, 380}, {-60, 520}, {420, 400}, {160, 160}, {-360, 140}},
        {{520, -160}, {180, -20}, {-240, -200}, {60, -420}},
        {{-700, -300}, {-420, 40}, {-160, -320}},
        {{700, 420}, {420, 700}, {200, 380}}};
    Json out = Json::array();
    for (int i = 0; i < count; ++i) {
        Json points = Json::array();
        // Loops are reused in turn when there are more paths than shapes: path 4 takes loop 0
        // again and path 5 loop 1, while the "path" number stays unique.
        for (const auto& [x, y] : loops[static_cast<size_t>(i) % loops.size()]) {
            points.push_back(Vec(x, y));
        }
        out.push_back({{"path", i}, {"points", std::move(points)}});
    }
    return out;
}

// Collects all placed sectors first, so that a sector can list neighbours that come later in the
// catalogue, then writes a group for each and a last one for the border.
nlohmann::ordered_json MapSceneGen::CloudGroups(const ContentSources& src,
                                                std::vector<std::string>& problems) {
    const Json& placements = Obj(Obj(*src.art, "map"), "sectors");
    struct Place {
        std::string id;
        double x, y;
    };
    std::vector<Place> places;
    for (const auto& sector : List(*src.map, "sectors")) {
        const std::string id = Str(sector, "id");
        const Json& place = Obj(placements, id.c_str());
        // Skipped without a message, since Record already reports sectors that have no place.
        if (!place.empty()) {
            places.push_back({id, place.value("x", 0.0), place.value("y", 0.0)});
        }
    }
    // Puffs over a sector's picture, from its ground point.
    struct Puff {
        double x, y, scale;
        const char* sprite;
    };
    const Puff kPuffs[] = {{0, 120, 1.0, "cloud_3"},
                           {-96, 40, 0.8, "cloud_1"},
                           {104, 56, 0.8, "cloud_2"},
                           {24, 206, 0.72, "cloud_1"}};
    Json groups = Json::array();
    for (const Place& p : places) {
        Json neighbors = Json::array();
        for (const Place& other : places) {
            // The distance is the same both ways, so two sectors always list each other. The id
            // test keeps a sector out of its own list.
            if (other.id != p.id &&
                std::hypot(other.x - p.x, other.y - p.y) <= kCloudNeighbourDistance) {
                neighbors.push_back(other.id);
            }
        }
        // Reported as a problem, but the group is still written with an empty neighbour list.
        if (neighbors.empty()) {
            problems.push_back("sector \"" + p.id + "\": no neighbouring sector for its clouds");
        }
        Json puffs = Json::array();
        for (const Puff& puff : kPuffs) {
            puffs.push_back({{"position", Vec(puff.x, puff.y)},
                             {"sprite", puff.sprite},
                             {"scale", puff.scale}});
        }
        groups.push_back({{"id", p.id},
                          {"position", Vec(p.x, p.y)},
                          {"neighbors", std::move(neighbors)},
                          {"puffs", std::move(puffs)}});
    }
    // The fixed frame round the map's edge.
    Json border = Json::array();
    const double edge = 1024;
    int n = 0;
    // Five steps from -900 to 900, each placing a cloud on all four sides: 20 in all. The step
    // values are exact in a double, so the end value 900 is reached. The sprite alternates per
    // step, so the four sides match.
    for (double t = -900; t <= 900; t += 450) {
        const char* sprite = n++ % 2 == 0 ? "cloud_3" : "cloud_1";
        for (const auto& [x, y] :
             {std::pair{-edge, t}, std::pair{edge, t}, std::pair{t, -edge}, std::pair{t, edge}}) {
            border.push_back({{"position", Vec(x, y)}, {"sprite", sprite}, {"scale", 1.4}});
        }
    }
    // Centred on the map's origin, so its puff positions are map coordinates. It has no neighbours
    // and is not checked for them.
    groups.push_back({{"id", "Border_clouds"},
                      {"position", Vec(0, 0)},
                      {"neighbors", Json::array()},
                      {"puffs", std::move(border)}});
    return groups;
}

// The start sector's id and both hoId values are fixed here and must match the content. If that
// sector has no place, x and y fall back to 0 and the wisps stand around the map's origin. At
// (100, -50) they would be at (-90, 0) and (290, 10).
nlohmann::ordered_json MapSceneGen::CloudsUnlocker(const ContentSources& src) {
    // Wisps on both sides of the start sector, gone as its locations open.
    const Json& start = Obj(Obj(Obj(*src.art, "map"), "sectors"), "sector_46");
    const double x = start.value("x", 0.0);
    const double y = start.value("y", 0.0);
    Json out = Json::array();
    out.push_back({{"hoId", "greenhouse"},
                   {"position", Vec(x - 190, y + 50)},
                   {"sprite", "cloud_2"},
                   {"scale", 0.5}});
    out.push_back({{"hoId", "henrys_house"},
                   {"position", Vec(x + 190, y + 60)},
                   {"sprite", "cloud_1"},
                   {"scale", 0.5}});
    return out;
}

nlohmann::ordered_json MapSceneGen::DaySegments() {
    // TimeOfDay: Dawn 0, Morning 1, Evening 2, Night 3. Every segment starts
    // before it ends; the night runs to midnight and on from it.
    const Json night = Json::array({0.56, 0.6, 0.84, 1.0});
    const Json deepNight = Json::array({0.5, 0.54, 0.8, 1.0});
    const Json dawn = Json::array({1.0, 0.88, 0.82, 1.0});
    const Json day = Json::array({1.0, 1.0, 1.0, 1.0});
    const Json dusk = Json::array({1.0, 0.82, 0.7, 1.0});
    // A brace list made only of pairs that begin with a string becomes a JSON object, which is why
    // no explicit object call is needed.
    auto segment = [](int from, int fromHour, const Json& fromColor, int to, int toHour,
                      const Json& toColor) {
        return Json{{"StartTimeOfDay", from}, {"StartHour", fromHour}, {"StartColor", fromColor},
                    {"EndTimeOfDay", to},     {"EndHour", toHour},     {"EndColor", toColor}};
    };
    // Each segment starts with the hour, time of day and colour its predecessor ended on, and the
    // last ends on the colour the first begins with. Changing one boundary means changing both
    // segments that share it, or the light would jump there.
    return Json::array({segment(3, 0, deepNight, 0, 5, night), segment(0, 5, night, 1, 8, dawn),
                        segment(1, 8, dawn, 2, 17, day), segment(2, 17, day, 3, 20, dusk),
                        segment(3, 20, dusk, 3, 24, deepNight)});
}

AtlasBuilder MapSceneGen::SectorsAtlas(const ContentSources& src) {
    AtlasBuilder atlas("SECTORS", 1.0);
    SectorProgressionArt::AddCloudSprites(atlas);
    for (const auto& sector : List(*src.map, "sectors")) {
        // Every sector gets the same drawing under its own id, including sectors without a place.
        // Sharing the full picture's pivot fractions lets the half-size glow line up with the
        // building's ground point.
        Canvas c(PICTURE_WIDTH / 2, PICTURE_HEIGHT / 2);
        Highlight(c);
        atlas.Add(Str(sector, "id"), std::move(c), {PIVOT_X, PIVOT_Y});
    }
    {
        Canvas spark(32, 32);
        cairo_t* cr = spark.Cr();
        cairo_pattern_t* p = cairo_pattern_create_radial(16, 16, 0, 16, 16, 16);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.35, 1, 1, 1, 0.8);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        cairo_set_source(cr, p);
        // Painting covers the square's corners as well; beyond the radius the gradient continues
        // its last stop, which is fully transparent.
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        // Sprites of the effects are one map unit a pixel, then sized by the emitter.
        atlas.Add("spark", std::move(spark), {0.5, 0.5}, {0, 0, 0, 0}, 32.0);
    }
    {
        Canvas arrow(72, 90);
        cairo_t* cr = arrow.Cr();
        // Points downwards, with the tip on the middle column and just above the bottom edge,
        // where the pivot (0.5, 0.0) sits.
        cairo_move_to(cr, 36, 86);
        cairo_line_to(cr, 6, 46);
        cairo_line_to(cr, 22, 46);
        cairo_line_to(cr, 22, 6);
        cairo_line_to(cr, 50, 6);
        cairo_line_to(cr, 50, 46);
        cairo_line_to(cr, 66, 46);
        cairo_close_path(cr);
        SetRgba(cr, Rgb::Hex("#8a5a10"), 1);
        cairo_set_line_width(cr, 5);
        cairo_stroke_preserve(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 90);
        cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.92, 0.45);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.95, 0.65, 0.15);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        atlas.Add("marker_arrow", std::move(arrow), {0.5, 0.0});
    }
    {
        Canvas lantern(40, 96);
        cairo_t* cr = lantern.Cr();
        SetRgba(cr, Rgb::Hex("#3a3028"), 1);
        cairo_rectangle(cr, 17, 34, 6, 60);
        cairo_fill(cr);
        // The glow goes over the post but under the lamp housing, which is drawn after it and
        // stays crisp.
        cairo_pattern_t* glow = cairo_pattern_create_radial(20, 22, 0, 20, 22, 20);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1.0, 0.9, 0.55, 0.9);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1.0, 0.8, 0.4, 0.0);
        cairo_set_source(cr, glow);
        cairo_arc(cr, 20, 22, 20, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
        RoundRect(cr, 11, 10, 18, 26, 4);
        SetRgba(cr, Rgb::Hex("#ffd77a"), 1);
        cairo_fill_preserve(cr);
        SetRgba(cr, Rgb::Hex("#3a3028"), 1);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        atlas.Add("night_lantern", std::move(lantern), {0.5, 0.0});
    }
    {
        Canvas flowers(64, 40);
        cairo_t* cr = flowers.Cr();
        const char* colors[] = {"#f06080", "#f0d040", "#b070e0", "#f08040"};
        for (int i = 0; i < 7; ++i) {
            // Seven flowers 8 px apart in three heights, each stem reaching the canvas bottom. For
            // i = 5, x is 48, y is 14 + 2 * 7 = 28 and the colour is the second one.
            double x = 8 + i * 8, y = 14 + (i % 3) * 7;
            SetRgba(cr, Rgb::Hex("#3c7a30"), 1);
            cairo_rectangle(cr, x - 1, y, 2, 40 - y);
            cairo_fill(cr);
            SetRgba(cr, Rgb::Hex(colors[i % 4]), 1);
            cairo_arc(cr, x, y, 5, 0, 2 * kPi);
            cairo_fill(cr);
        }
        atlas.Add("night_flowers", std::move(flowers), {0.5, 0.0});
    }
    return atlas;
}

AtlasBuilder MapSceneGen::HudAtlas() {
    AtlasBuilder atlas("MAP_HUD", 100.0);
    // One row per button background: the sprite's name, its base colour, and whether it is a disc
    // or a pill.
    struct Face {
        const char* name;
        const char* color;
        bool round;
    };
    for (const Face& f :
         {Face{"hud_button_green", "#4fae3a", false}, Face{"hud_button_blue", "#3d86d6", false},
          Face{"hud_button_orange", "#e8902a", false}, Face{"hud_round_blue", "#3d86d6", true},
          Face{"hud_round_red", "#d6453a", true}, Face{"hud_round_green", "#4fae3a", true}}) {
        Canvas c(f.round ? 160 : 192, f.round ? 160 : 96);
        Glossy(c, Rgb::Hex(f.color), f.round);
        if (f.round) {
            atlas.Add(f.name, std::move(c));
        } else {
            // The margins of 44 px go past the corner arcs, which end about 40.3 px from the edge.
            // They leave 8 px of the 96 px height between them, so a larger pill radius would need
            // wider margins.
            atlas.Add(f.name, std::move(c), {0.5, 0.5}, {44, 44, 44, 44});
        }
    }
    {
        // The sector panel: a parchment plate in a wooden frame.
        Canvas plate(192, 160);
        cairo_t* cr = plate.Cr();
        RoundRect(cr, 2, 2, 188, 156, 34);
        SetRgba(cr, Rgb::Hex("#6b4426"), 1);
        cairo_fill(cr);
        // Inset 8 px further than the frame with a radius 8 px smaller, so the wooden border is
        // equally wide around the corners.
        RoundRect(cr, 10, 10, 172, 140, 26);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 160);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.99, 0.95, 0.84);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.93, 0.85, 0.68);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        atlas.Add("hud_plate", std::move(plate), {0.5, 0.5}, {52, 52, 52, 52});
    }
    {
        Canvas ribbon(192, 86);
        cairo_t* cr = ribbon.Cr();
        Rgb red = Rgb::Hex("#b8402e");
        // Both tails form one path and are filled together. The band drawn next covers their inner
        // ends, from x = 22 and up to x = 170, so they appear folded behind it.
        cairo_move_to(cr, 0, 20);
        cairo_line_to(cr, 40, 20);
        cairo_line_to(cr, 40, 78);
        cairo_line_to(cr, 0, 78);
        cairo_line_to(cr, 14, 49);
        cairo_close_path(cr);
        cairo_move_to(cr, 192, 20);
        cairo_line_to(cr, 152, 20);
        cairo_line_to(cr, 152, 78);
        cairo_line_to(cr, 192, 78);
        cairo_line_to(cr, 178, 49);
        cairo_close_path(cr);
        SetRgba(cr, red.Darker(0.3), 1);
        cairo_fill(cr);
        RoundRect(cr, 22, 6, 148, 66, 10);
        SetRgba(cr, red, 1);
        cairo_fill_preserve(cr);
        SetRgba(cr, red.Darker(0.45), 1);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        atlas.Add("hud_ribbon", std::move(ribbon), {0.5, 0.5}, {64, 20, 64, 20});
    }
    {
        Canvas badge(128, 64);
        cairo_t* cr = badge.Cr();
        RoundRect(cr, 2, 2, 124, 60, 28);
        SetRgba(cr, Rgb::Hex("#fff4d8"), 1);
        cairo_fill_preserve(cr);
        SetRgba(cr, Rgb::Hex("#c08a2a"), 1);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        atlas.Add("hud_badge", std::move(badge), {0.5, 0.5}, {30, 30, 30, 30});
    }
    {
        Canvas dot(64, 64);
        cairo_t* cr = dot.Cr();
        // The white disc of radius 29 under the red one of 23 leaves a 6 px white ring.
        cairo_arc(cr, 32, 32, 29, 0, 2 * kPi);
        SetRgba(cr, Rgb{1, 1, 1}, 1);
        cairo_fill(cr);
        cairo_arc(cr, 32, 32, 23, 0, 2 * kPi);
        SetRgba(cr, Rgb::Hex("#e02a22"), 1);
        cairo_fill(cr);
        Painter::DrawLabel(cr, "!", 32, 33, 34, {1, 1, 1});
        atlas.Add("hud_red_dot", std::move(dot));
    }
    // These names select the branches in Glyph and, with the "icon_" prefix, become the sprite
    // names. The canvas is square because Glyph scales everything by the width alone.
    for (const char* glyph : {"play", "close", "anchor", "hammer", "clock", "prestige", "gem"}) {
        Canvas c(96, 96);
        Glyph(c, glyph);
        atlas.Add(std::string("icon_") + glyph, std::move(c));
    }
    return atlas;
}

}  // namespace contentgen
