#include "tools/contentgen/OfferContent.h"

#include "tools/contentgen/AtlasBuilder.h"
#include "tools/contentgen/ContentSources.h"
#include "tools/contentgen/Painter.h"

#include <cairo.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace contentgen {
namespace {

using Json = nlohmann::ordered_json;
constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string_view Body(std::string_view text) {
    if (text.substr(0, kBom.size()) == kBom) {
        text.remove_prefix(kBom.size());
    }
    return text;
}

// A reward picture: the glyph on a round coloured plate.
Canvas RewardPicture(std::string_view glyph, const char* plate, bool item) {
    Canvas c(160, 160);
    cairo_t* cr = c.Cr();
    Rgb p = Rgb::Hex(plate);
    cairo_arc(cr, 80, 80, 76, 0, 6.2832);
    cairo_set_source_rgb(cr, p.r, p.g, p.b);
    cairo_fill_preserve(cr);
    Rgb edge = p.Darker(0.35);
    cairo_set_source_rgb(cr, edge.r, edge.g, edge.b);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    Canvas glyphCanvas(112, 112);
    if (item) {
        Painter::DrawItem(glyphCanvas, glyph, Rgb::Hex("#8a3a2a"));
    } else {
        Painter::DrawIcon(glyphCanvas, glyph, Rgb::Hex("#f0c040"));
    }
    cairo_set_source_surface(cr, glyphCanvas.Surface(), 24, 24);
    cairo_paint(cr);
    return c;
}

Canvas BookPicture(const char* cover) {
    Canvas c(256, 256);
    Painter::DrawItem(c, "book", Rgb::Hex(cover));
    return c;
}

}  // namespace

std::set<std::string> OfferContent::MoneyIds(const ContentSources& src,
                                             std::vector<std::string>& problems) {
    std::set<std::string> ids;
    for (const auto& [path, text] : src.remoteFiles) {
        if (path != REMOTE_OFFERS) {
            continue;
        }
        Json file;
        try {
            file = Json::parse(Body(text));
        } catch (const nlohmann::json::exception& e) {
            problems.push_back(fmt::format("remote {}: malformed JSON: {}", path, e.what()));
            return ids;
        }
        if (!file.is_object() || !file.contains("SpecialOffers") ||
            !file["SpecialOffers"].is_array()) {
            problems.push_back(fmt::format("remote {}: needs a \"SpecialOffers\" list", path));
            return ids;
        }
        for (const Json& offer : file["SpecialOffers"]) {
            if (!offer.is_object() || !offer.contains("Packets") || !offer["Packets"].is_object()) {
                problems.push_back(fmt::format("remote {}: an offer has no \"Packets\"", path));
                continue;
            }
            const Json& id = offer["Packets"].value("GooglePlayStoreId", Json());
            if (id.is_string() && !id.get<std::string>().empty()) {
                ids.insert(id.get<std::string>());
            }
        }
    }
    return ids;
}

std::string OfferContent::StampOffers(std::string_view text, int64_t buildTime,
                                      std::vector<std::string>& problems) {
    Json file;
    try {
        file = Json::parse(Body(text));
    } catch (const nlohmann::json::exception& e) {
        problems.push_back(fmt::format("remote {}: malformed JSON: {}", REMOTE_OFFERS, e.what()));
        return std::string(text);
    }
    if (file.is_object() && file.contains("SpecialOffers") && file["SpecialOffers"].is_array()) {
        for (Json& offer : file["SpecialOffers"]) {
            if (!offer.is_object() || !offer.contains(TIMED_KEY)) {
                continue;
            }
            const Json t = offer[TIMED_KEY];
            offer.erase(TIMED_KEY);
            if (!t.is_object()) {
                continue;
            }
            // The keys go where the game's reader expects them, before the packets.
            Json stamped;
            for (auto& [key, value] : offer.items()) {
                if (key == "Packets") {
                    stamped["StartTimestamp"] = buildTime + t.value("startSeconds", int64_t{0});
                    stamped["EndTimestamp"] = buildTime + t.value("endSeconds", int64_t{0});
                }
                stamped[key] = value;
            }
            offer = std::move(stamped);
        }
    }
    return file.dump(1);
}

void OfferContent::AddIconSprites(AtlasBuilder& ui) {
    // A gift box with a ribbon: the offer icon on the map.
    Canvas c(128, 128);
    cairo_t* cr = c.Cr();
    Rgb box = Rgb::Hex("#d04a6a");
    Rgb ribbon = Rgb::Hex("#f0c040");
    cairo_rectangle(cr, 18, 50, 92, 66);
    cairo_set_source_rgb(cr, box.r, box.g, box.b);
    cairo_fill(cr);
    cairo_rectangle(cr, 10, 34, 108, 22);
    Rgb lid = box.Lighter(0.15);
    cairo_set_source_rgb(cr, lid.r, lid.g, lid.b);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, ribbon.r, ribbon.g, ribbon.b);
    cairo_rectangle(cr, 56, 34, 16, 82);
    cairo_fill(cr);
    cairo_arc(cr, 50, 24, 14, 0, 6.2832);
    cairo_arc(cr, 78, 24, 14, 0, 6.2832);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    ui.Add("special_offer_icon", std::move(c));
}

void OfferContent::AddBookSprites(AtlasBuilder& other) {
    other.Add("normal_book", BookPicture("#4a7ac0"));
    other.Add("special_book", BookPicture("#c08a2a"));
}

AtlasBuilder OfferContent::WheelOfFortuneAtlas() {
    AtlasBuilder wheel("WHEEL_OF_FORTUNE");
    wheel.Add("wheel_coins", RewardPicture("coin", "#f6e2a8", false));
    wheel.Add("wheel_gems", RewardPicture("gem", "#c8e0f4", false));
    wheel.Add("wheel_energy", RewardPicture("bolt", "#d8f0c8", false));
    wheel.Add("wheel_book", RewardPicture("book", "#c8d8f0", true));
    wheel.Add("wheel_special_book", RewardPicture("book", "#f4d8a0", true));
    return wheel;
}

}  // namespace contentgen
