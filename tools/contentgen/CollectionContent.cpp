/*
 * Paints the collections' own pictures with Cairo and puts them into atlases that the caller owns.
 * The map button's two sprites are fixed drawings; the reward pictures follow the data, as the
 * code walks the rewards of each collection in the map and draws one icon per new reward id. Look
 * and colour of such an icon come from the resource records, found by the reward's type. The
 * target atlas doubles as the record of what is done: a name it already has is not drawn again.
 */
#include "tools/contentgen/CollectionContent.h"

#include "game/core/Config.h"
#include "tools/contentgen/AtlasBuilder.h"
#include "tools/contentgen/JsonFields.h"
#include "tools/contentgen/Painter.h"

#include <cairo.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace contentgen {
namespace {

using Json = nlohmann::ordered_json;
constexpr double kPi = 3.14159265358979;
constexpr int kNone = static_cast<int>(game::Config::Resources::NONE);

// An open album with two framed pictures and a ribbon.
Canvas AlbumIcon() {
    Canvas c(96, 96);
    cairo_t* cr = c.Cr();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // One page is drawn twice, with side as the mirror sign about the spine at x 48: the outer
    // edge lands at 48 - 40 = 8 on the left and 48 + 40 = 88 on the right.
    for (const int side : {-1, 1}) {
        cairo_move_to(cr, 48, 26);
        cairo_curve_to(cr, 48 + side * 14, 18, 48 + side * 30, 18, 48 + side * 40, 22);
        cairo_line_to(cr, 48 + side * 40, 78);
        cairo_curve_to(cr, 48 + side * 30, 74, 48 + side * 14, 74, 48, 82);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 1.0, 0.98, 0.92);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 3);
        cairo_set_source_rgb(cr, 0.55, 0.36, 0.18);
        cairo_stroke(cr);
        // A picture on each page.
        const double x = side < 0 ? 18 : 56;
        cairo_rectangle(cr, x, 32, 22, 20);
        cairo_set_source_rgb(cr, side < 0 ? 0.30 : 0.85, side < 0 ? 0.62 : 0.45, 0.85);
        cairo_fill(cr);
        cairo_rectangle(cr, x, 58, 22, 4);
        cairo_set_source_rgba(cr, 0.45, 0.32, 0.20, 0.6);
        cairo_fill(cr);
    }
    // The ribbon down the spine.
    cairo_move_to(cr, 45, 24);
    cairo_line_to(cr, 51, 24);
    cairo_line_to(cr, 51, 92);
    cairo_line_to(cr, 48, 86);
    cairo_line_to(cr, 45, 92);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.86, 0.24, 0.20);
    cairo_fill(cr);
    return c;
}

// A plain red disc with a white rim, for a number on top.
Canvas CountBadge() {
    Canvas c(64, 64);
    cairo_t* cr = c.Cr();
    cairo_arc(cr, 32, 32, 29, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_arc(cr, 32, 32, 24, 0, 2 * kPi);
    // The bright centre sits up and left of the disc's, at 26, 24 against 32, 32, which makes the
    // badge look lit from that corner.
    cairo_pattern_t* g = cairo_pattern_create_radial(26, 24, 2, 32, 32, 26);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.98, 0.36, 0.30);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.80, 0.12, 0.10);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    return c;
}

}  // namespace

void CollectionContent::AddHudSprites(AtlasBuilder& hud) {
    hud.Add("icon_collections", AlbumIcon());
    hud.Add("hud_count_badge", CountBadge());
}

void CollectionContent::AddRewardSprites(AtlasBuilder& collection, const Json& map,
                                         const Json* resources) {
    for (const auto& c : List(map, "collections")) {
        for (const auto& reward : List(c, "rewards")) {
            const int type = reward.value("type", kNone);
            const std::string id = Text(reward, "id");
            // Rewards that pay nothing or have no id get no picture. Has also covers ids shared by
            // several rows and names that were in the atlas before this call, so the first picture
            // under a name stays.
            if (type == kNone || id.empty() || collection.Has(id)) {
                continue;
            }
            AddResourceIcon(collection, id, type, resources);
        }
    }
    if (!collection.Has("collections_energy")) {
        AddResourceIcon(collection, "collections_energy",
                        static_cast<int>(game::Config::Resources::ENERGY), resources);
    }
}

void CollectionContent::AddResourceIcon(AtlasBuilder& collection, const std::string& name, int type,
                                        const Json* resources) {
    // The resource's own icon recipe, so a coin reward shows a coin.
    Json recipe = Json::object();
    // A missing resource list, an unmatched type or an image without a recipe leaves the recipe
    // empty, and the icon falls back to a golden star. The search does not stop at a match, so the
    // last matching resource with a recipe decides.
    if (resources != nullptr) {
        for (const auto& r : List(*resources, "resources")) {
            if (r.value("type", -1) == type) {
                const Json& art = (*resources)["art"];
                const std::string image = Text(r, "image");
                if (art.contains(image)) {
                    recipe = art[image];
                }
            }
        }
    }
    Canvas icon(128, 128);
    Painter::DrawIcon(icon, Text(recipe, "glyph", "star"),
                      Rgb::Hex(Text(recipe, "color", "#e0b040")));
    collection.Add(name, std::move(icon));
}

}  // namespace contentgen
