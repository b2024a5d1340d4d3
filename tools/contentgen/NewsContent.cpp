#include "tools/contentgen/NewsContent.h"

#include "engine/io/NameValidator.h"
#include "game/save/ReservedPreferenceKeys.h"
#include "tools/contentgen/AtlasBuilder.h"
#include "tools/contentgen/ContentSources.h"
#include "tools/contentgen/JsonFields.h"
#include "tools/contentgen/Painter.h"

#include <cairo.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <set>
#include <string_view>

namespace contentgen {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kEnglish = 10;
constexpr int kNoResource = 19;
constexpr int kSpecialCurrency = 3;
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The feed as the game reads it (a mark, if any, dropped); null when absent
// or malformed, with the reason.
Json Feed(const ContentSources& src, std::string* error) {
    for (const auto& [path, text] : src.remoteFiles) {
        if (path != NewsContent::REMOTE_NEWS) {
            continue;
        }
        std::string_view body = text;
        if (body.substr(0, kBom.size()) == kBom) {
            body.remove_prefix(kBom.size());
        }
        Json j = Json::parse(body, nullptr, false);
        if (j.is_discarded() && error != nullptr) {
            *error = "malformed JSON";
        }
        return j.is_discarded() ? Json() : j;
    }
    if (error != nullptr) {
        *error = "missing";
    }
    return Json();
}

const Json& Videos(const ContentSources& src) {
    static const Json kEmpty = Json::array();
    return src.map ? List(Field(*src.map, "additionalFeature"), "inGameVideoData") : kEmpty;
}

cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<engine::Bytes*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

const char* Theme(size_t n) {
    static const char* kThemes[] = {"house", "fair", "port", "greenhouse", "tower", "attic"};
    return kThemes[n % 6];
}

// A postcard: a town backdrop with a framed band and the item's own mark.
Canvas Postcard(size_t n, const std::string& label, int width, int height) {
    Canvas c(width, height);
    static const char* kTints[] = {"#f0c070", "#80b0e0", "#a0d080", "#e09080", "#c0a0e0"};
    Painter::DrawBackdrop(c, Theme(n), Rgb::Hex(kTints[n % 5]), false);
    cairo_t* cr = c.Cr();
    cairo_set_source_rgba(cr, 0.12, 0.08, 0.05, 0.55);
    cairo_rectangle(cr, 0, height * 0.74, width, height * 0.26);
    cairo_fill(cr);
    Painter::DrawLabel(cr, label, width / 2.0, height * 0.87, height * 0.1, {1, 0.96, 0.86});
    cairo_set_source_rgb(cr, 0.35, 0.22, 0.12);
    cairo_set_line_width(cr, 8);
    cairo_rectangle(cr, 4, 4, width - 8, height - 8);
    cairo_stroke(cr);
    return c;
}

// "news_harbour_fair" -> "Harbour Fair".
std::string Caption(const std::string& id) {
    std::string s = id.rfind("news_", 0) == 0 ? id.substr(5) : id;
    s = s.rfind("video_", 0) == 0 ? s.substr(6) : s;
    bool start = true;
    for (char& ch : s) {
        if (ch == '_') {
            ch = ' ';
            start = true;
        } else if (start) {
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            start = false;
        }
    }
    return s;
}

}  // namespace

std::vector<std::pair<std::string, engine::Bytes>> NewsContent::Pictures(
    const ContentSources& src) {
    std::vector<std::pair<std::string, engine::Bytes>> out;
    const Json feed = Feed(src, nullptr);
    size_t n = 0;
    for (const Json& item : List(feed, "News")) {
        const std::string name = Text(item, "ImageName");
        if (!engine::NameValidator::IsSafeName(name)) {
            continue;
        }
        Canvas c = Postcard(n++, Caption(name), 400, 250);
        engine::Bytes png;
        cairo_surface_flush(c.Surface());
        cairo_surface_write_to_png_stream(c.Surface(), AppendPng, &png);
        out.emplace_back(name, std::move(png));
    }
    return out;
}

AtlasBuilder NewsContent::VideoAtlas(const ContentSources& src) {
    AtlasBuilder atlas("VIDEO");
    size_t n = 3;
    for (const Json& video : Videos(src)) {
        const std::string id = Text(video, "id");
        if (id.empty() || atlas.Has(id)) {
            continue;
        }
        Canvas c = Postcard(n++, Caption(id), 220, 124);
        // A play mark over the picture.
        cairo_t* cr = c.Cr();
        cairo_arc(cr, 110, 52, 30, 0, 6.2832);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
        cairo_fill(cr);
        cairo_move_to(cr, 100, 36);
        cairo_line_to(cr, 128, 52);
        cairo_line_to(cr, 100, 68);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        atlas.Add(id, std::move(c));
    }
    return atlas;
}

void NewsContent::AddOtherSprites(AtlasBuilder& other) {
    Canvas gem(96, 96);
    Painter::DrawIcon(gem, "gem", Rgb::Hex("#c050d0"));
    other.Add("top_panel_special_currency", std::move(gem));
}

void NewsContent::Validate(const ContentSources& src, const GeneratedArt& art,
                           std::vector<std::string>& problems) {
    auto fail = [&problems](std::string line) { problems.push_back(std::move(line)); };
    auto artHas = [&art](const char* atlas, const std::string& sprite) {
        auto it = art.atlasSprites.find(atlas);
        return it != art.atlasSprites.end() && it->second.count(sprite) > 0;
    };
    std::string error;
    const Json feed = Feed(src, &error);
    if (!feed.is_object()) {
        fail(fmt::format("remote {}: {}", REMOTE_NEWS, error.empty() ? "not an object" : error));
    } else if (!Field(feed, "News").is_array()) {
        fail(fmt::format("remote {}: needs a \"News\" list", REMOTE_NEWS));
    }
    std::set<std::string> names;
    for (const Json& item : List(feed, "News")) {
        const std::string name = Text(item, "ImageName");
        const std::string where = fmt::format("remote {}: item \"{}\"", REMOTE_NEWS, name);
        if (!engine::NameValidator::IsSafeName(name)) {
            fail(where + ": its ImageName is not a plain file name");
        } else if (!names.insert(name).second) {
            fail(where + ": its ImageName is taken twice");
        }
        if (!Field(item, "Order").is_number_integer()) {
            fail(where + ": needs an integer \"Order\"");
        }
        if (!Field(item, "New").is_boolean()) {
            fail(where + ": needs a true or false \"New\"");
        }
        bool english = false;
        for (const Json& m : List(item, "Messages")) {
            const Json& language = Field(m, "Language");
            english = english || (language.is_number_integer() && language.get<int>() == kEnglish);
            if (!language.is_number_integer() || Text(m, "Title").empty() ||
                Text(m, "Message").empty()) {
                fail(where + ": a message needs a Language code, a Title and a Message");
            }
        }
        if (!english) {
            fail(where + ": needs an English message (Language 10)");
        }
        if (List(item, "Rewards").empty()) {
            fail(where + ": pays nothing");
        }
        for (const Json& r : List(item, "Rewards")) {
            const Json& resource = Field(r, "Resource");
            const Json& value = Field(r, "Value");
            if (!resource.is_number_integer() || resource.get<int>() < 0 ||
                resource.get<int>() >= kNoResource || !value.is_number_integer() ||
                value.get<int>() <= 0) {
                fail(where + ": a reward needs a known Resource and a Value above 0");
            }
        }
    }
    std::set<std::string> ids;
    for (const Json& video : Videos(src)) {
        const std::string id = Text(video, "id");
        const std::string where = fmt::format("video \"{}\"", id);
        if (!engine::NameValidator::IsSafeName(id) || !ids.insert(id).second) {
            fail(where + ": its id is not a content id or is taken twice");
        }
        if (game::ReservedPreferenceKeys::IsReserved(id)) {
            fail(where + ": its id is one of the game's own settings");
        }
        if (Text(video, "url").rfind("https://", 0) != 0) {
            fail(where + ": its url is not an https address");
        }
        if (!artHas("VIDEO", id)) {
            fail(where + ": no picture in VIDEO");
        }
        for (const ContentSources::Language& language : src.languages) {
            if (language.texts.count(id) == 0) {
                fail(fmt::format("{}: no title in {}", where, language.languageName));
            }
        }
        const int reward = Field(video, "rewardResource").is_number_integer()
                               ? Field(video, "rewardResource").get<int>()
                               : kNoResource;
        if (reward == kSpecialCurrency && !artHas("OTHER", "top_panel_special_currency")) {
            fail(where + ": the special-currency icon is not in OTHER");
        }
    }
}

}  // namespace contentgen
