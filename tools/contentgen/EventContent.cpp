#include "tools/contentgen/EventContent.h"

#include "game/content/MonthlyRounds.h"
#include "tools/contentgen/AtlasBuilder.h"
#include "tools/contentgen/Painter.h"

#include <cairo.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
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

void PublishEventRounds(Json& map) {
    if (!map.contains("gameEvents") || !map["gameEvents"].is_object()) {
        return;
    }
    Json& events = map["gameEvents"];
    if (!events.contains("Events") || !events["Events"].is_array()) {
        return;
    }
    constexpr int64_t kMonth = 31 * 86400;
    Json published = Json::array();
    for (const Json& e : events["Events"]) {
        const bool dated = e.is_object() && e.contains("InitialTimestamp") &&
                           e["InitialTimestamp"].is_number_integer() &&
                           e.contains("EndTimestamp") && e["EndTimestamp"].is_number_integer();
        const int64_t from = dated ? e["InitialTimestamp"].get<int64_t>() : 0;
        const int64_t to = dated ? e["EndTimestamp"].get<int64_t>() : 0;
        if (!dated || to - from <= kMonth) {
            published.push_back(e);
            continue;
        }
        for (const auto& [start, end] : game::MonthlyRounds::SplitByMonth(from, to)) {
            Json round = e;
            round["InitialTimestamp"] = start;
            round["EndTimestamp"] = end;
            published.push_back(std::move(round));
        }
    }
    events["Events"] = std::move(published);
}

void Fill(cairo_t* cr, const Rgb& c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_fill(cr);
}

// A summer sky over rolling hills, its hues turned by the name so screens differ.
Canvas Backdrop(const std::string& name, int w, int h) {
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    const double turn = static_cast<double>(std::hash<std::string>{}(name) % 5) / 5.0;
    const Rgb sky = Rgb::Hex("#7cc4ec").Mix(Rgb::Hex("#f4b48c"), turn * 0.6);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    const Rgb top = sky.Darker(0.15);
    const Rgb low = sky.Lighter(0.55);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, low.r, low.g, low.b);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The sun, high on the left.
    cairo_arc(cr, w * 0.12, h * 0.2, h * 0.11, 0, 2 * M_PI);
    Fill(cr, Rgb::Hex("#fff0a0"));
    // Clouds.
    for (int i = 0; i < 4; ++i) {
        const double x = w * (0.3 + 0.18 * i);
        const double y = h * (0.14 + 0.06 * (i % 2));
        for (int k = 0; k < 3; ++k) {
            cairo_arc(cr, x + k * h * 0.05, y - (k == 1 ? h * 0.02 : 0.0), h * 0.045, 0, 2 * M_PI);
        }
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        cairo_fill(cr);
    }
    // Two bands of hills.
    const Rgb far = Rgb::Hex("#8cc46c").Mix(sky, 0.25);
    const Rgb near = Rgb::Hex("#5ca048");
    for (int band = 0; band < 2; ++band) {
        const double base = h * (band == 0 ? 0.62 : 0.78);
        cairo_move_to(cr, 0, h);
        cairo_line_to(cr, 0, base);
        for (int x = 0; x <= w; x += 8) {
            const double y = base - std::sin(x * (band == 0 ? 0.006 : 0.011) + band) * h * 0.06;
            cairo_line_to(cr, x, y);
        }
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        Fill(cr, band == 0 ? far : near);
    }
    // A garland of lanterns across the top.
    cairo_move_to(cr, 0, h * 0.04);
    cairo_curve_to(cr, w * 0.33, h * 0.16, w * 0.66, h * 0.16, w, h * 0.04);
    cairo_set_source_rgb(cr, 0.3, 0.22, 0.16);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    const char* hues[] = {"#f05050", "#f0c040", "#50a0f0", "#f08040"};
    for (int i = 1; i < 10; ++i) {
        const double t = i / 10.0;
        const double x = w * t;
        const double y = h * (0.04 + 0.12 * 4 * t * (1 - t) * 0.75) + 10;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 1.0, 1.3);
        cairo_arc(cr, 0, 0, h * 0.022, 0, 2 * M_PI);
        cairo_restore(cr);
        Fill(cr, Rgb::Hex(hues[i % 4]));
    }
    return c;
}

// The motifs of the screens' pictures, chosen by a word of the sprite's name.
void Kite(cairo_t* cr, double w, double h) {
    cairo_move_to(cr, w * 0.5, h * 0.08);
    cairo_line_to(cr, w * 0.72, h * 0.38);
    cairo_line_to(cr, w * 0.5, h * 0.72);
    cairo_line_to(cr, w * 0.28, h * 0.38);
    cairo_close_path(cr);
    Fill(cr, Rgb::Hex("#e84848"));
    cairo_move_to(cr, w * 0.5, h * 0.08);
    cairo_line_to(cr, w * 0.72, h * 0.38);
    cairo_line_to(cr, w * 0.5, h * 0.38);
    cairo_close_path(cr);
    Fill(cr, Rgb::Hex("#f0c040"));
    cairo_move_to(cr, w * 0.5, h * 0.72);
    cairo_line_to(cr, w * 0.28, h * 0.38);
    cairo_line_to(cr, w * 0.5, h * 0.38);
    cairo_close_path(cr);
    Fill(cr, Rgb::Hex("#f0c040"));
    cairo_set_source_rgb(cr, 0.3, 0.2, 0.15);
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, w * 0.5, h * 0.72);
    cairo_curve_to(cr, w * 0.4, h * 0.8, w * 0.6, h * 0.88, w * 0.46, h * 0.97);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {
        const double y = h * (0.79 + 0.06 * i);
        cairo_move_to(cr, w * 0.47, y);
        cairo_line_to(cr, w * 0.53, y + 8);
        cairo_line_to(cr, w * 0.53, y - 8);
        cairo_close_path(cr);
        Fill(cr, Rgb::Hex(i % 2 ? "#50a0f0" : "#f05050"));
    }
}

void TrophyCup(cairo_t* cr, double w, double h) {
    const Rgb gold = Rgb::Hex("#e8b030");
    cairo_set_line_width(cr, w * 0.05);
    cairo_set_source_rgb(cr, gold.Darker(0.2).r, gold.Darker(0.2).g, gold.Darker(0.2).b);
    cairo_arc(cr, w * 0.3, h * 0.32, w * 0.1, M_PI / 2, 3 * M_PI / 2);
    cairo_stroke(cr);
    cairo_arc(cr, w * 0.7, h * 0.32, w * 0.1, -M_PI / 2, M_PI / 2);
    cairo_stroke(cr);
    cairo_move_to(cr, w * 0.28, h * 0.16);
    cairo_line_to(cr, w * 0.72, h * 0.16);
    cairo_curve_to(cr, w * 0.72, h * 0.5, w * 0.6, h * 0.6, w * 0.5, h * 0.62);
    cairo_curve_to(cr, w * 0.4, h * 0.6, w * 0.28, h * 0.5, w * 0.28, h * 0.16);
    cairo_close_path(cr);
    Fill(cr, gold);
    cairo_rectangle(cr, w * 0.45, h * 0.6, w * 0.1, h * 0.14);
    Fill(cr, gold.Darker(0.2));
    cairo_rectangle(cr, w * 0.33, h * 0.74, w * 0.34, h * 0.1);
    Fill(cr, Rgb::Hex("#6a3a20"));
}

void Gift(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, w * 0.24, h * 0.4, w * 0.52, h * 0.46);
    Fill(cr, Rgb::Hex("#50a0f0"));
    cairo_rectangle(cr, w * 0.2, h * 0.3, w * 0.6, h * 0.12);
    Fill(cr, Rgb::Hex("#3a80d0"));
    cairo_rectangle(cr, w * 0.46, h * 0.3, w * 0.08, h * 0.56);
    Fill(cr, Rgb::Hex("#f0c040"));
    cairo_set_source_rgb(cr, 0.94, 0.75, 0.25);
    cairo_set_line_width(cr, w * 0.04);
    cairo_arc(cr, w * 0.42, h * 0.24, w * 0.08, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_arc(cr, w * 0.58, h * 0.24, w * 0.08, 0, 2 * M_PI);
    cairo_stroke(cr);
}

void Ticket(cairo_t* cr, double w, double h) {
    cairo_save(cr);
    cairo_translate(cr, w * 0.5, h * 0.5);
    cairo_rotate(cr, -0.2);
    cairo_rectangle(cr, -w * 0.36, -h * 0.2, w * 0.72, h * 0.4);
    Fill(cr, Rgb::Hex("#f0d070"));
    cairo_arc(cr, -w * 0.36, 0, h * 0.07, 0, 2 * M_PI);
    cairo_arc(cr, w * 0.36, 0, h * 0.07, 0, 2 * M_PI);
    Fill(cr, Rgb::Hex("#ffffff"));
    cairo_set_source_rgb(cr, 0.6, 0.35, 0.15);
    cairo_set_line_width(cr, 4);
    cairo_rectangle(cr, -w * 0.3, -h * 0.14, w * 0.6, h * 0.28);
    cairo_stroke(cr);
    cairo_restore(cr);
    Canvas bolt(static_cast<int>(w * 0.3), static_cast<int>(w * 0.3));
    Painter::DrawIcon(bolt, "bolt", Rgb::Hex("#f8d040"));
    cairo_set_source_surface(cr, bolt.Surface(), w * 0.35, h * 0.5 - w * 0.15);
    cairo_paint(cr);
}

void SunAndLanterns(cairo_t* cr, double w, double h) {
    cairo_arc(cr, w * 0.5, h * 0.42, w * 0.2, 0, 2 * M_PI);
    Fill(cr, Rgb::Hex("#f8c838"));
    cairo_set_source_rgb(cr, 0.97, 0.72, 0.2);
    cairo_set_line_width(cr, w * 0.025);
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        cairo_move_to(cr, w * 0.5 + std::cos(a) * w * 0.25, h * 0.42 + std::sin(a) * w * 0.25);
        cairo_line_to(cr, w * 0.5 + std::cos(a) * w * 0.33, h * 0.42 + std::sin(a) * w * 0.33);
    }
    cairo_stroke(cr);
    const char* hues[] = {"#f05050", "#50a0f0", "#f08040"};
    for (int i = 0; i < 3; ++i) {
        const double x = w * (0.25 + 0.25 * i);
        cairo_save(cr);
        cairo_translate(cr, x, h * 0.85);
        cairo_scale(cr, 1.0, 1.35);
        cairo_arc(cr, 0, 0, w * 0.06, 0, 2 * M_PI);
        cairo_restore(cr);
        Fill(cr, Rgb::Hex(hues[i]));
    }
}

Canvas Picture(const std::string& name, int w, int h) {
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    // A round light behind the motif.
    cairo_pattern_t* glow =
        cairo_pattern_create_radial(w / 2.0, h / 2.0, 10, w / 2.0, h / 2.0, h * 0.5);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.97, 0.8, 0.95);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.97, 0.8, 0.0);
    cairo_arc(cr, w / 2.0, h / 2.0, h * 0.5, 0, 2 * M_PI);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    const double side = std::min(w, h);
    cairo_save(cr);
    cairo_translate(cr, (w - side) / 2.0, (h - side) / 2.0);
    auto has = [&](const char* word) { return name.find(word) != std::string::npos; };
    if (has("kite")) {
        Kite(cr, side, side);
    } else if (has("challenge")) {
        TrophyCup(cr, side, side);
    } else if (has("share")) {
        Gift(cr, side, side);
    } else if (has("code")) {
        Ticket(cr, side, side);
    } else {
        SunAndLanterns(cr, side, side);
    }
    cairo_restore(cr);
    return c;
}

// The event's map button: a sun badge with a lantern.
Canvas EventBadge() {
    Canvas c(160, 160);
    cairo_t* cr = c.Cr();
    cairo_pattern_t* g = cairo_pattern_create_radial(70, 60, 10, 80, 80, 76);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.86, 0.45);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.92, 0.45, 0.2);
    cairo_arc(cr, 80, 80, 72, 0, 2 * M_PI);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    SunAndLanterns(cr, 160, 150);
    return c;
}

}  // namespace

AtlasBuilder EventContent::GameEventsAtlas(const Json& map) {
    AtlasBuilder atlas("GAME_EVENTS");
    std::set<std::string> done;
    auto add = [&](const std::string& name, auto draw) {
        if (!name.empty() && done.insert(name).second) {
            atlas.Add(name, draw());
        }
    };
    const Json& events = map.contains("gameEvents") ? map["gameEvents"] : Json();
    if (events.is_object() && events.contains("Events") && events["Events"].is_array()) {
        for (const Json& e : events["Events"]) {
            add(Id(e), [] { return EventBadge(); });
            if (!e.contains("WindowData") || !e["WindowData"].is_array()) {
                continue;
            }
            for (const Json& screen : e["WindowData"]) {
                const std::string bg = screen.value("ImageName", "");
                add(bg, [&] { return Backdrop(bg, 722, 372); });
                const std::string picture = screen.value("EventImage", "");
                add(picture, [&] { return Picture(picture, 400, 320); });
            }
        }
    }
    return atlas;
}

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

void EventContent::PublishRounds(Json& map) {
    PublishEventRounds(map);
    if (!map.contains("effects") || !map["effects"].is_array()) {
        return;
    }
    // Values the checks refuse are published as they stand, for the checks to report.
    auto stamp = [](const Json& e, const char* key) -> std::optional<int64_t> {
        if (!e.contains(key) || !IsDecimal<int64_t>(e[key])) {
            return std::nullopt;
        }
        return std::stoll(e[key].get<std::string>());
    };
    Json published = Json::array();
    for (const Json& e : map["effects"]) {
        auto timestampKind = [&e](const char* key) {
            return e.contains(key) && e[key].is_number_integer() && e[key].get<int64_t>() == 0;
        };
        const bool dated =
            e.is_object() && timestampKind("BeginType") && timestampKind("FinishType");
        const std::optional<int64_t> begin = dated ? stamp(e, "BeginTypeValue") : std::nullopt;
        const std::optional<int64_t> end = dated ? stamp(e, "FinishTypeValue") : std::nullopt;
        if (!begin || !end || *begin > 0 || *end < game::MonthlyRounds::RUNNING_UNTIL) {
            published.push_back(e);
            continue;
        }
        for (const game::MonthlyRounds::Round& r : game::MonthlyRounds::Of(Id(e))) {
            Json round = e;
            round["Id"] = r.id;
            round["BeginTypeValue"] = std::to_string(r.start);
            round["FinishTypeValue"] = std::to_string(r.end);
            published.push_back(std::move(round));
        }
    }
    map["effects"] = std::move(published);
}

EventContent::GameEventNeeds EventContent::CheckGameEvents(const Json& map,
                                                           std::vector<std::string>& problems) {
    GameEventNeeds needs;
    for (const char* id : GAME_EVENT_LOCKITS) {
        needs.lockits.emplace_back(id);
    }
    const Json& events = map.contains("gameEvents") ? map["gameEvents"] : Json();
    if (!events.is_object() || !events.contains("Events") || !events["Events"].is_array()) {
        return needs;
    }
    std::set<std::string> effects;
    if (map.contains("effects") && map["effects"].is_array()) {
        for (const Json& e : map["effects"]) {
            effects.insert(Id(e));
        }
    }
    std::set<std::string> ids;
    for (const Json& e : events["Events"]) {
        if (!e.is_object()) {
            problems.push_back("a game event is not a record");
            continue;
        }
        const std::string id = Id(e);
        const std::string where = fmt::format("game event \"{}\"", id);
        // The clean-up at a scene switch keeps only countdowns named so.
        if (id.find("game_event") == std::string::npos) {
            problems.push_back(where + ": the id must contain \"game_event\"");
        }
        if (!ids.insert(id).second) {
            problems.push_back(where + ": the id is used twice");
        }
        needs.sprites.push_back(id);
        const Json& from = e.contains("InitialTimestamp") ? e["InitialTimestamp"] : Json();
        const Json& to = e.contains("EndTimestamp") ? e["EndTimestamp"] : Json();
        if (!from.is_number_integer() || !to.is_number_integer() ||
            from.get<int64_t>() >= to.get<int64_t>()) {
            problems.push_back(where + ": it must end after it begins");
        }
        const Json& screens = e.contains("WindowData") ? e["WindowData"] : Json();
        if (!screens.is_array() || screens.empty()) {
            problems.push_back(where + ": it has no screen");
            continue;
        }
        int n = 0;
        for (const Json& screen : screens) {
            const std::string at = fmt::format("{}, screen {}", where, n++);
            const int destination =
                screen.contains("Destination") && screen["Destination"].is_number_integer()
                    ? screen["Destination"].get<int>()
                    : -1;
            if (destination < 0 || destination > 6) {
                problems.push_back(at + ": Destination must be 0 to 6");
            }
            if ((destination == 2 || destination == 4) && screen.value("ShareLink", "").empty()) {
                problems.push_back(at + ": a share screen needs a ShareLink");
            }
            if (destination == 4) {
                if (screen.value("PromoCode", "").empty()) {
                    problems.push_back(at + ": a promo-code screen needs a PromoCode");
                }
                if (effects.count(screen.value("EffectId", "")) == 0) {
                    problems.push_back(at + ": EffectId \"" + screen.value("EffectId", "") +
                                       "\" names no effect");
                }
            }
            for (const char* key : {"ImageName", "EventImage"}) {
                if (!screen.value(key, "").empty()) {
                    needs.sprites.push_back(screen.value(key, ""));
                }
            }
            for (const char* key : {"WindowTitleId", "TitleId", "DescriptionId"}) {
                if (!screen.value(key, "").empty()) {
                    needs.lockits.push_back(screen.value(key, ""));
                }
            }
        }
    }
    return needs;
}

}  // namespace contentgen
