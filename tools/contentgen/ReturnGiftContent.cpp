/*
 * Draws the return gift's pictures for two sprite atlases and checks the gift entries of a map.
 * The two halves share no state: the Add methods paint fixed-size canvases and hand them to the
 * atlas under the names from the header, while CheckGifts only reads the JSON and appends messages
 * to the caller's list. It goes on after a bad entry, so one run reports the problems of the whole
 * list.
 */
#include "tools/contentgen/ReturnGiftContent.h"

#include "tools/contentgen/AtlasBuilder.h"
#include "tools/contentgen/Painter.h"

#include <cairo.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>

namespace contentgen {
namespace {

using Json = nlohmann::ordered_json;
constexpr double kPi = 3.14159265358979323846;

// Gives the fallback both for a missing key and for a value that is not an integer, such as 5.0 or
// "5". The type is tested before get, so a badly typed field does not throw.
int Int(const Json& o, const char* key, int fallback) {
    auto it = o.find(key);
    return it != o.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

// A missing key and a value that is not a string both come back empty, which the id check treats
// alike.
std::string Text(const Json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void SetRgb(cairo_t* cr, const Rgb& c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

// A red gift box with a golden ribbon and bow.
Canvas GiftBox() {
    Canvas c(96, 96);
    cairo_t* cr = c.Cr();
    const Rgb red = Rgb::Hex("#d8423a");
    const Rgb gold = Rgb::Hex("#f6c844");
    // Box and lid.
    cairo_rectangle(cr, 18, 44, 60, 42);
    SetRgb(cr, red);
    cairo_fill_preserve(cr);
    SetRgb(cr, red.Darker(0.45));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_rectangle(cr, 12, 32, 72, 16);
    SetRgb(cr, red.Lighter(0.15));
    cairo_fill_preserve(cr);
    SetRgb(cr, red.Darker(0.45));
    cairo_stroke(cr);
    // Ribbon down the middle.
    cairo_rectangle(cr, 42, 32, 12, 54);
    SetRgb(cr, gold);
    cairo_fill(cr);
    // The bow's two loops.
    for (const double side : {-1.0, 1.0}) {
        cairo_save(cr);
        cairo_translate(cr, 48 + side * 13, 22);
        cairo_scale(cr, 1.0, 0.62);
        cairo_arc(cr, 0, 0, 14, 0, 2 * kPi);
        // The matrix is restored before the stroke, so the loop is flattened but its outline keeps
        // an even width.
        cairo_restore(cr);
        SetRgb(cr, gold);
        cairo_fill_preserve(cr);
        SetRgb(cr, gold.Darker(0.4));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // The loops span x 21 to 49 and 47 to 75; the knot comes last to cover where they meet at 48.
    cairo_arc(cr, 48, 26, 7, 0, 2 * kPi);
    SetRgb(cr, gold.Darker(0.15));
    cairo_fill(cr);
    return c;
}

// A soft four-pointed white star; the particles tint it.
Canvas Sparkle() {
    Canvas c(64, 64);
    cairo_t* cr = c.Cr();
    cairo_pattern_t* glow = cairo_pattern_create_radial(32, 32, 0, 32, 32, 30);
    cairo_pattern_add_color_stop_rgba(glow, 0.0, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(glow, 1.0, 1, 1, 1, 0.0);
    cairo_arc(cr, 32, 32, 30, 0, 2 * kPi);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    // Both control points of each curve coincide near the centre, which pulls the sides inwards
    // and leaves sharp tips 2 units from the canvas edges.
    cairo_move_to(cr, 32, 2);
    cairo_curve_to(cr, 35, 29, 35, 29, 62, 32);
    cairo_curve_to(cr, 35, 35, 35, 35, 32, 62);
    cairo_curve_to(cr, 29, 35, 29, 35, 2, 32);
    cairo_curve_to(cr, 29, 29, 29, 29, 32, 2);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    return c;
}

// A warm round glow with rays, behind the gift's picture.
Canvas Halo() {
    Canvas c(256, 256);
    cairo_t* cr = c.Cr();
    cairo_save(cr);
    cairo_translate(cr, 128, 128);
    for (int i = 0; i < 12; ++i) {
        // The rotations add up, 30 degrees a pass. Points are transformed as they join the path,
        // so the rays stay turned after the restore and are filled together. Each ray is about 13
        // degrees wide, which leaves gaps between them.
        cairo_rotate(cr, 2 * kPi / 12);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, -14, -124);
        cairo_line_to(cr, 14, -124);
        cairo_close_path(cr);
    }
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    // The glow ends at radius 110, so the rays' outer ends, at 124, show beyond it.
    cairo_pattern_t* glow = cairo_pattern_create_radial(128, 128, 0, 128, 128, 110);
    cairo_pattern_add_color_stop_rgba(glow, 0.0, 1, 1, 1, 1.0);
    cairo_pattern_add_color_stop_rgba(glow, 1.0, 1, 1, 1, 0.0);
    cairo_arc(cr, 128, 128, 110, 0, 2 * kPi);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    return c;
}

}  // namespace

void ReturnGiftContent::AddHudSprites(AtlasBuilder& hud) {
    hud.Add(GIFT_ICON, GiftBox());
}

void ReturnGiftContent::AddUiSprites(AtlasBuilder& ui) {
    // The pictures are tied to the names by index: reordering UI_SPRITES would swap sparkle and
    // halo.
    ui.Add(UI_SPRITES[0], Sparkle());
    ui.Add(UI_SPRITES[1], Halo());
}

void ReturnGiftContent::CheckGifts(const Json& map, std::vector<std::string>& problems) {
    const Json* gifts = nullptr;
    // Each level is checked for its type before going deeper. A container or list of the wrong
    // type counts as missing and raises no problem.
    if (auto feature = map.find("additionalFeature");
        feature != map.end() && feature->is_object()) {
        if (auto box = feature->find("returnToGameGiftContainer");
            box != feature->end() && box->is_object()) {
            if (auto list = box->find("gifts"); list != box->end() && list->is_array()) {
                gifts = &*list;
            }
        }
    }
    if (gifts == nullptr) {
        return;  // no gifts: the feature is off
    }
    std::set<std::string> ids;
    for (const Json& g : *gifts) {
        if (!g.is_object()) {
            problems.push_back("return gift: an entry that is not an object");
            continue;
        }
        const std::string id = Text(g, "giftId");
        const std::string name = id.empty() ? std::string("(no id)") : id;
        // Only usable ids reach the insert, so two gifts without one are each reported as needing
        // an id, not as duplicates.
        if (id.empty() || id == "NONE") {
            problems.push_back(fmt::format("return gift {}: needs an id", name));
        } else if (!ids.insert(id).second) {
            problems.push_back(fmt::format("return gift \"{}\": the id is used twice", id));
        }
        // The fallback -1 is not a paid resource, so a missing code is reported too. The checks
        // are independent: an empty object {} adds four problems, for id, resource, amount and
        // time.
        const int resource = Int(g, "resource", -1);
        if (std::find(std::begin(PAID_RESOURCES), std::end(PAID_RESOURCES), resource) ==
            std::end(PAID_RESOURCES)) {
            problems.push_back(fmt::format(
                "return gift \"{}\": resource {} has no sparkles in the gift window (ENERGY 5 or "
                "MAIN_CURRENCY 2)",
                name, resource));
        }
        if (Int(g, "numberOfResource", 0) <= 0) {
            problems.push_back(
                fmt::format("return gift \"{}\": numberOfResource must be above 0", name));
        }
        if (Int(g, "timeToCollectGift", 0) <= 0) {
            problems.push_back(fmt::format(
                "return gift \"{}\": timeToCollectGift must be above 0 (else every start pays it)",
                name));
        }
    }
}

}  // namespace contentgen
