#include "tools/contentgen/MonetizrContent.h"

#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtil.h"
#include "game/monetizr/MonetizrItemIds.h"
#include "tools/contentgen/AtlasBuilder.h"
#include "tools/contentgen/ContentSources.h"
#include "tools/contentgen/JsonFields.h"
#include "tools/contentgen/Painter.h"

#include <cairo.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <set>

namespace contentgen {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr double kPi = 3.14159265358979;

// The window texts the branded-goods shop and its popup name in code.
constexpr const char* kWindowTexts[] = {
    "monetizr_shop_title",  "monetizr_shop_description", "monetizr_show_product",
    "monetizr_popup_title", "monetizr_popup_desc",       "monetizr_popup_open",
};

const Json& Items(const Json& source) {
    static const Json empty = Json::array();
    auto it = source.find("monetizrList");
    return it != source.end() && it->is_array() ? *it : empty;
}

// A product picture: the item on a soft round plate with a gold rim.
Canvas Picture(const Json& recipe) {
    Canvas c(192, 192);
    cairo_t* cr = c.Cr();
    cairo_arc(cr, 96, 96, 90, 0, 2 * kPi);
    cairo_pattern_t* g = cairo_pattern_create_radial(80, 70, 10, 96, 96, 92);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.98, 0.92);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.90, 0.83, 0.68);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 6);
    cairo_set_source_rgb(cr, 0.80, 0.62, 0.25);
    cairo_stroke(cr);
    Canvas item(140, 140);
    Painter::DrawItem(item, Text(recipe, "shape"), Rgb::Hex(recipe.value("color", "#a06040")));
    cairo_set_source_surface(cr, item.Surface(), 26, 24);
    cairo_paint(cr);
    return c;
}

// A shopping bag with a star on it.
Canvas BagIcon() {
    Canvas c(96, 96);
    cairo_t* cr = c.Cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 7);
    cairo_set_source_rgb(cr, 1.0, 0.99, 0.95);
    cairo_arc(cr, 48, 34, 15, kPi, 2 * kPi);
    cairo_stroke(cr);
    cairo_move_to(cr, 18, 34);
    cairo_line_to(cr, 78, 34);
    cairo_line_to(cr, 84, 88);
    cairo_line_to(cr, 12, 88);
    cairo_close_path(cr);
    cairo_fill(cr);
    // A five-pointed star in the bag's middle.
    cairo_set_source_rgb(cr, 0.94, 0.70, 0.18);
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? 17.0 : 7.0;
        const double a = -kPi / 2 + i * kPi / 5;
        const double x = 48 + r * std::cos(a);
        const double y = 62 + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
    cairo_fill(cr);
    return c;
}

}  // namespace

MonetizrContent::MonetizrContent() = default;
MonetizrContent::~MonetizrContent() = default;
MonetizrContent::MonetizrContent(MonetizrContent&&) noexcept = default;

MonetizrContent MonetizrContent::Load(const fs::path& source, std::vector<std::string>& problems) {
    MonetizrContent out;
    out.source = std::make_unique<Json>(Json::object());
    const fs::path file = source / "monetizr.json";
    auto read = engine::FileUtil::ReadBytes(file);
    if (!read) {
        if (read.missing) {
            out.missingFile = file.string();
        } else {
            problems.push_back("cannot read " + file.string());
        }
        return out;
    }
    try {
        *out.source = Json::parse(read.Text());
    } catch (const nlohmann::json::exception& e) {
        problems.push_back("malformed JSON in " + file.string() + ": " + e.what());
    }
    return out;
}

void MonetizrContent::Validate(const ContentSources& sources,
                               std::vector<std::string>& problems) const {
    if (!missingFile.empty()) {
        problems.push_back("branded goods: " + missingFile + " is missing");
        return;
    }
    if (!source->is_object() || !source->contains("monetizrList") ||
        !(*source)["monetizrList"].is_array()) {
        problems.push_back("branded goods: needs a \"monetizrList\" list");
        return;
    }
    std::set<std::string> ids;
    std::vector<std::string> titles(std::begin(kWindowTexts), std::end(kWindowTexts));
    for (const Json& row : Items(*source)) {
        const std::string id = Text(row, "id");
        if (std::string why = game::MonetizrItemIds::Problem(id); !why.empty()) {
            problems.push_back("branded goods: " + why);
            continue;
        }
        if (!ids.insert(id).second) {
            problems.push_back("branded goods: the id \"" + id + "\" is listed twice");
        }
        auto stars = row.find("stars");
        if (stars == row.end() || !stars->is_number_integer() || stars->get<int64_t>() < 0 ||
            stars->get<int64_t>() > 2147483647) {
            problems.push_back("branded goods \"" + id + "\": stars must be a whole number >= 0");
        }
        if (!row.contains("picture") || !row["picture"].is_object() ||
            Text(row["picture"], "shape").empty()) {
            problems.push_back("branded goods \"" + id + "\": no picture shape");
        }
        titles.push_back(id);
    }
    for (const auto& lang : sources.languages) {
        for (const std::string& id : titles) {
            if (lang.texts.count(id) == 0) {
                problems.push_back("lockit \"" + id + "\" is missing in " +
                                   lang.languageExportName);
            }
        }
    }
}

void MonetizrContent::AddSprites(AtlasBuilder& other) const {
    for (const Json& row : Items(*source)) {
        const std::string id = Text(row, "id");
        if (!id.empty() && !other.Has(id)) {
            other.Add(id, Picture(row.value("picture", Json::object())));
        }
    }
}

void MonetizrContent::AddHudSprites(AtlasBuilder& hud) {
    hud.Add("icon_branded_goods", BagIcon());
}

void MonetizrContent::WriteAssets(const fs::path& assets,
                                  std::vector<std::string>& problems) const {
    Json list = Json::array();
    for (const Json& row : Items(*source)) {
        list.push_back({{"id", Text(row, "id")}, {"stars", row.value("stars", -1)}});
    }
    const fs::path path = assets / "Monetizr" / "Monetizr.json";
    if (auto r = engine::AtomicFile::Write(path, Json({{"monetizrList", std::move(list)}}).dump(1));
        !r) {
        problems.push_back("cannot write " + path.string() + ": " + r.error);
    }
}

}  // namespace contentgen
