/*
 * Supplies two separate things for the map's safes: the store ids found in the map data, and one
 * picture drawn with cairo. The id half only reads the sources and answers with an empty set when
 * the data is absent; ShopContent::Validate merges that set with the other ids sold for money. The
 * picture half paints back to front on one canvas and hands it to the atlas builder last.
 */
#include "tools/contentgen/SafeContent.h"

#include "tools/contentgen/AtlasBuilder.h"
#include "tools/contentgen/ContentSources.h"
#include "tools/contentgen/Painter.h"

#include <cairo.h>
#include <nlohmann/json.hpp>

namespace contentgen {

std::set<std::string> SafeContent::MoneyIds(const ContentSources& src) {
    std::set<std::string> ids;
    if (src.map == nullptr) {
        return ids;
    }
    const nlohmann::ordered_json& map = *src.map;
    // The const operator[] must not be given an absent key, so every level is tested with contains
    // before it is read.
    if (!map.contains("additionalFeature") || !map["additionalFeature"].is_object()) {
        return ids;
    }
    const auto& feature = map["additionalFeature"];
    if (!feature.contains("safeContainer") || !feature["safeContainer"].is_object()) {
        return ids;
    }
    const auto& container = feature["safeContainer"];
    if (!container.contains("safes") || !container["safes"].is_array()) {
        return ids;
    }
    for (const auto& safe : container["safes"]) {
        if (safe.is_object() && safe.contains("googlePlayPackageId") &&
            safe["googlePlayPackageId"].is_string()) {
            // Only the Google Play id is collected, and the set keeps one copy when two safes
            // share it.
            std::string id = safe["googlePlayPackageId"].get<std::string>();
            if (!id.empty()) {
                ids.insert(id);
            }
        }
    }
    return ids;
}

void SafeContent::AddPanelSprites(AtlasBuilder& ui) {
    // A piggy bank with a coin dropping into its slot.
    Canvas c(160, 160);
    cairo_t* cr = c.Cr();
    const Rgb pink = Rgb::Hex("#f29bb0");
    const Rgb edge = pink.Darker(0.35);
    const Rgb gold = Rgb::Hex("#f0c040");
    // Legs.
    cairo_set_source_rgb(cr, edge.r, edge.g, edge.b);
    // Painted before the body, which then covers their upper parts.
    for (double x : {46.0, 100.0}) {
        cairo_rectangle(cr, x, 116, 18, 26);
        cairo_fill(cr);
    }
    // Body, ear and snout.
    cairo_save(cr);
    cairo_translate(cr, 78, 94);
    // Cairo transforms points as they are added, so the flattened ellipse (radii 58 and about 45)
    // survives the restore, while the later stroke keeps an even pen width.
    cairo_scale(cr, 1.0, 0.78);
    cairo_arc(cr, 0, 0, 58, 0, 6.2832);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, pink.r, pink.g, pink.b);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, edge.r, edge.g, edge.b);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_move_to(cr, 38, 60);
    cairo_line_to(cr, 50, 34);
    cairo_line_to(cr, 64, 56);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, pink.r, pink.g, pink.b);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, edge.r, edge.g, edge.b);
    cairo_stroke(cr);
    cairo_rectangle(cr, 126, 80, 24, 28);
    cairo_set_source_rgb(cr, pink.r, pink.g, pink.b);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, edge.r, edge.g, edge.b);
    cairo_stroke(cr);
    // Eye and coin slot.
    cairo_arc(cr, 106, 78, 6, 0, 6.2832);
    // Still uses the dark edge colour left by the snout's outline.
    cairo_fill(cr);
    cairo_rectangle(cr, 62, 52, 36, 8);
    cairo_fill(cr);
    // The coin.
    cairo_arc(cr, 80, 26, 20, 0, 6.2832);
    cairo_set_source_rgb(cr, gold.r, gold.g, gold.b);
    cairo_fill_preserve(cr);
    const Rgb rim = gold.Darker(0.35);
    cairo_set_source_rgb(cr, rim.r, rim.g, rim.b);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    ui.Add("safe_icon", std::move(c));
}

}  // namespace contentgen
