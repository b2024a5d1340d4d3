/*
 * Collects the store ids named by the promotions data and draws the promotions' pictures. MoneyIds
 * finds the file among the remote ones, parses it and gathers ids from promotions and their tiers,
 * reporting bad input in the caller's problems list. The drawing half paints Cairo canvases and
 * moves them into an AtlasBuilder: AddIconSprites fills the caller's atlas, SpecialPromotionsAtlas
 * returns its own. The two halves share no state.
 */
#include "tools/contentgen/PromotionContent.h"

#include "tools/contentgen/AtlasBuilder.h"
#include "tools/contentgen/ContentSources.h"
#include "tools/contentgen/Painter.h"

#include <cairo.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string_view>

namespace contentgen {
namespace {

using Json = nlohmann::ordered_json;
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Returns a view into the caller's buffer, not a copy, so the text must outlive the result. Text
// shorter than the mark fails the comparison and comes back whole, because substr clamps its
// length.
std::string_view Body(std::string_view text) {
    if (text.substr(0, kBom.size()) == kBom) {
        text.remove_prefix(kBom.size());
    }
    return text;
}

// The edge line straddles the circle, so the disc reaches r + line / 2: 58 with a line of 6 ends
// at 61, inside a 128 pixel canvas. The path should be empty on entry, since cairo_arc draws a
// line from an existing current point to the arc.
void Disc(cairo_t* cr, double cx, double cy, double r, const Rgb& fill, const Rgb& edge,
          double line) {
    cairo_arc(cr, cx, cy, r, 0, 6.2832);
    cairo_set_source_rgb(cr, fill.r, fill.g, fill.b);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, edge.r, edge.g, edge.b);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

// A good of the fixed bundle: the glyph on a glowing plate.
Canvas GoodPicture(std::string_view glyph, const char* plate, const char* tint, bool item) {
    Canvas c(256, 256);
    cairo_t* cr = c.Cr();
    Rgb p = Rgb::Hex(plate);
    cairo_pattern_t* glow = cairo_pattern_create_radial(128, 128, 20, 128, 128, 124);
    cairo_pattern_add_color_stop_rgba(glow, 0.0, 1.0, 1.0, 1.0, 0.95);
    cairo_pattern_add_color_stop_rgba(glow, 1.0, p.r, p.g, p.b, 1.0);
    cairo_arc(cr, 128, 128, 120, 0, 6.2832);
    cairo_set_source(cr, glow);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(glow);
    Rgb edge = p.Darker(0.35);
    cairo_set_source_rgb(cr, edge.r, edge.g, edge.b);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    Canvas glyphCanvas(176, 176);
    if (item) {
        Painter::DrawItem(glyphCanvas, glyph, Rgb::Hex(tint));
    } else {
        Painter::DrawIcon(glyphCanvas, glyph, Rgb::Hex(tint));
    }
    cairo_set_source_surface(cr, glyphCanvas.Surface(), 40, 40);
    cairo_paint(cr);
    return c;
}

}  // namespace

// A missing promotions file gives an empty set and no problem, while a malformed one adds a
// problem and ends the search. The set folds an id shared by several tiers into one.
std::set<std::string> PromotionContent::MoneyIds(const ContentSources& src,
                                                 std::vector<std::string>& problems) {
    std::set<std::string> ids;
    for (const auto& [path, text] : src.remoteFiles) {
        if (path != REMOTE_PROMOTIONS) {
            continue;
        }
        Json file;
        try {
            file = Json::parse(Body(text));
        } catch (const nlohmann::json::exception& e) {
            problems.push_back(fmt::format("remote {}: malformed JSON: {}", path, e.what()));
            return ids;
        }
        if (!file.is_object() || !file.contains("Promotions") || !file["Promotions"].is_array()) {
            problems.push_back(fmt::format("remote {}: needs a \"Promotions\" list", path));
            return ids;
        }
        // The row must be an object, as value() throws on other types; both callers below check
        // that first. An absent id comes back as null and is skipped without a problem.
        auto add = [&](const Json& row) {
            const Json id = row.value("GooglePlayPackageId", Json());
            if (id.is_string() && !id.get<std::string>().empty()) {
                ids.insert(id.get<std::string>());
            }
        };
        for (const Json& record : file["Promotions"]) {
            if (!record.is_object()) {
                problems.push_back(fmt::format("remote {}: a promotion is not an object", path));
                continue;
            }
            add(record);
            for (const Json& tier : record.value("PlayerPackages", Json::array())) {
                if (tier.is_object()) {
                    add(tier);
                }
            }
        }
    }
    return ids;
}

void PromotionContent::AddIconSprites(AtlasBuilder& ui) {
    {
        // A lantern-gold medallion with a percent mark: the promotion on the map.
        Canvas c(128, 128);
        cairo_t* cr = c.Cr();
        Disc(cr, 64, 64, 58, Rgb::Hex("#f2a83a"), Rgb::Hex("#9a5a12"), 6);
        Disc(cr, 64, 64, 40, Rgb::Hex("#ffd66a"), Rgb::Hex("#c07a1a"), 3);
        Painter::DrawLabel(cr, "%", 64, 66, 48, Rgb::Hex("#8a3a10"));
        ui.Add("special_promotion_icon", std::move(c));
    }
    {
        // A wheel of eight coloured segments round a hub: the wheel shortcut.
        Canvas c(128, 128);
        cairo_t* cr = c.Cr();
        const char* colors[] = {"#e04a4a", "#f0c040", "#4ab04a", "#4a8ad0"};
        // A wedge spans 0.7854 radians, an eighth of a turn, so the eight close the circle. Four
        // colours used twice put the same colour on opposite wedges.
        for (int i = 0; i < 8; ++i) {
            Rgb col = Rgb::Hex(colors[i % 4]);
            cairo_move_to(cr, 64, 64);
            cairo_arc(cr, 64, 64, 56, i * 0.7854, (i + 1) * 0.7854);
            cairo_close_path(cr);
            cairo_set_source_rgb(cr, col.r, col.g, col.b);
            cairo_fill(cr);
        }
        cairo_arc(cr, 64, 64, 56, 0, 6.2832);
        cairo_set_source_rgb(cr, 0.45, 0.28, 0.12);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        Disc(cr, 64, 64, 12, Rgb::Hex("#fff4d0"), Rgb::Hex("#7a4a1a"), 3);
        cairo_move_to(cr, 56, 2);
        cairo_line_to(cr, 72, 2);
        cairo_line_to(cr, 64, 18);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
        cairo_fill(cr);
        ui.Add("wheel_of_fortune_icon", std::move(c));
    }
    {
        // A scalloped red sticker for the discount.
        Canvas c(160, 160);
        cairo_t* cr = c.Cr();
        // The circles sit 22.5 degrees apart and reach 62 + 16 = 78 from the centre, 2 pixels
        // inside the canvas. They run the same way round, so overlaps stay filled under Cairo's
        // default winding rule.
        for (int i = 0; i < 16; ++i) {
            double a = i * 0.3927;
            cairo_arc(cr, 80 + 62 * std::cos(a), 80 + 62 * std::sin(a), 16, 0, 6.2832);
            cairo_close_path(cr);
        }
        cairo_set_source_rgb(cr, 0.82, 0.18, 0.16);
        cairo_fill(cr);
        Disc(cr, 80, 80, 64, Rgb::Hex("#d83028"), Rgb::Hex("#ffe08a"), 4);
        ui.Add("discount_badge", std::move(c));
    }
}

AtlasBuilder PromotionContent::SpecialPromotionsAtlas() {
    AtlasBuilder atlas("SPECIAL_PROMOTIONS");
    atlas.Add("promotion_coins", GoodPicture("coin", "#f6d27a", "#f0c040", false));
    // The last argument sends the glasses through DrawItem; the coin and the bolt go through
    // DrawIcon.
    atlas.Add("promotion_hint", GoodPicture("glasses", "#b8d8f4", "#3a5a8a", true));
    atlas.Add("promotion_energy", GoodPicture("bolt", "#c8f0b0", "#f0c040", false));
    return atlas;
}

}  // namespace contentgen
