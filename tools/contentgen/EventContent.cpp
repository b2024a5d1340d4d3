#include "tools/contentgen/EventContent.h"

#include "tools/contentgen/AtlasBuilder.h"
#include "tools/contentgen/Painter.h"

#include <cairo.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>
#include <set>
#include <string_view>

namespace contentgen {
namespace {

using Json = nlohmann::ordered_json;

template <typename T>
bool IsDecimal(const Json& value) {
    if (!value.is_string()) {
        return false;
    }
    const std::string& text = value.get_ref<const std::string&>();
    T out{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

std::string Id(const Json& e) {
    return e.contains("Id") && e["Id"].is_string() ? e["Id"].get<std::string>() : std::string();
}

}  // namespace

void EventContent::AddIconSprites(AtlasBuilder& ui) {
    Canvas c(160, 160);
    cairo_t* cr = c.Cr();
    cairo_pattern_t* glow = cairo_pattern_create_radial(70, 62, 10, 80, 80, 76);
    cairo_pattern_add_color_stop_rgb(glow, 0.0, 0.72, 0.95, 1.0);
    cairo_pattern_add_color_stop_rgb(glow, 1.0, 0.16, 0.42, 0.78);
    cairo_arc(cr, 80, 80, 72, 0, 6.2832);
    cairo_set_source(cr, glow);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(glow);
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    Canvas bolt(100, 100);
    Painter::DrawIcon(bolt, "bolt", Rgb::Hex("#f8d040"));
    cairo_set_source_surface(cr, bolt.Surface(), 26, 28);
    cairo_paint(cr);
    // The rising arrow of a top-up.
    cairo_move_to(cr, 116, 64);
    cairo_line_to(cr, 138, 92);
    cairo_line_to(cr, 126, 92);
    cairo_line_to(cr, 126, 122);
    cairo_line_to(cr, 106, 122);
    cairo_line_to(cr, 106, 92);
    cairo_line_to(cr, 94, 92);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.36, 0.78, 0.30);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.12, 0.36, 0.10);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    ui.Add(GAME_EFFECT_ICON, std::move(c));
}

void EventContent::CheckEffects(const Json& map, std::vector<std::string>& problems) {
    if (!map.contains("effects") || !map["effects"].is_array()) {
        return;
    }
    std::set<std::string> ids;
    for (const Json& e : map["effects"]) {
        if (!e.is_object()) {
            problems.push_back("an effect is not a record");
            continue;
        }
        const std::string id = Id(e);
        const std::string where = fmt::format("effect \"{}\"", id);
        if (id.empty()) {
            problems.push_back("an effect has no id");
        } else if (!ids.insert(id).second) {
            problems.push_back(where + ": the id is used twice");
        }
        const int begin = e.contains("BeginType") && e["BeginType"].is_number_integer()
                              ? e["BeginType"].get<int>()
                              : 0;
        const int finish = e.contains("FinishType") && e["FinishType"].is_number_integer()
                               ? e["FinishType"].get<int>()
                               : 0;
        // A code effect starts when it is earned; its start value is never read.
        if (begin == 0 &&
            !IsDecimal<int64_t>(e.contains("BeginTypeValue") ? e["BeginTypeValue"] : Json())) {
            problems.push_back(where + ": BeginTypeValue is not a decimal timestamp");
        }
        const Json& end = e.contains("FinishTypeValue") ? e["FinishTypeValue"] : Json();
        if (finish == 0 && !IsDecimal<int64_t>(end)) {
            problems.push_back(where + ": FinishTypeValue is not a decimal timestamp");
        } else if (finish == 1 && !IsDecimal<int32_t>(end)) {
            problems.push_back(where + ": FinishTypeValue is not a decimal number of seconds");
        }
        const Json& interval = e.contains("ResourceInterval") ? e["ResourceInterval"] : Json();
        if (!interval.is_number_integer() || interval.get<int64_t>() <= 0) {
            problems.push_back(where + ": ResourceInterval must be above 0");
        }
    }
}

}  // namespace contentgen
