/*
 * Turns the opponents' source record into portraits, hint art and the JSON file the game reads.
 * Load always leaves a JSON value in source, which Validate, AddSprites and WriteAssets then read
 * without a null check. The portrait's name is the link between the art and the record: AddSprites
 * stores each picture under PortraitName, and WriteAssets writes that same name as the opponent's
 * image. The drawing helpers each return a finished Canvas made of fixed shapes, painted back to
 * front.
 */
#include "tools/contentgen/LeaderboardContent.h"

#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtil.h"
#include "tools/contentgen/AtlasBuilder.h"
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

// A head-and-shoulders picture in a round frame.
Canvas Portrait(const Rgb& coat, const Rgb& hair) {
    // The coat and hair colours are the only things that vary; everything else is fixed on a 128
    // by 128 canvas.
    Canvas c(128, 128);
    cairo_t* cr = c.Cr();
    cairo_arc(cr, 64, 64, 62, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 0.93, 0.87, 0.74);
    // The circle is kept after filling because it also becomes the clip, which cuts the shoulders,
    // reaching down to y = 128, to the round shape.
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    cairo_move_to(cr, 16, 128);
    cairo_curve_to(cr, 18, 86, 110, 86, 112, 128);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, coat.r, coat.g, coat.b);
    cairo_fill(cr);
    cairo_arc(cr, 64, 56, 27, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 0.96, 0.82, 0.68);
    cairo_fill(cr);
    // Angles grow clockwise on screen because y points down, so pi to 2 pi is the upper half,
    // which covers the top of the head. The mouth below uses 0.2 to 0.8 pi for a curve that sags.
    cairo_arc(cr, 64, 50, 28, kPi, 2 * kPi);
    cairo_set_source_rgb(cr, hair.r, hair.g, hair.b);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.2, 0.14, 0.1);
    for (double x : {54.0, 74.0}) {
        cairo_arc(cr, x, 58, 3, 0, 2 * kPi);
        cairo_fill(cr);
    }
    cairo_set_line_width(cr, 2.5);
    cairo_arc(cr, 64, 64, 10, 0.2 * kPi, 0.8 * kPi);
    cairo_stroke(cr);
    // The clip has to go before the frame is drawn: a 5 wide line at radius 60 reaches 62.5, past
    // the clip's 62, and its outer edge would be shaved.
    cairo_reset_clip(cr);
    cairo_arc(cr, 64, 64, 60, 0, 2 * kPi);
    cairo_set_line_width(cr, 5);
    cairo_set_source_rgb(cr, 0.55, 0.36, 0.18);
    cairo_stroke(cr);
    return c;
}

// Every size is a multiple of the lens radius r, so one routine serves both hint icons. The handle
// is drawn first and starts about on the rim (0.7 r on both axes is 0.99 r from the centre), so
// the lens and its frame cover its inner end.
void Magnifier(cairo_t* cr, double cx, double cy, double r) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, r * 0.42);
    cairo_set_source_rgb(cr, 0.45, 0.28, 0.14);
    cairo_move_to(cr, cx + r * 0.7, cy + r * 0.7);
    cairo_line_to(cr, cx + r * 1.55, cy + r * 1.55);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0.75, 0.9, 1.0, 0.85);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, r * 0.28);
    cairo_set_source_rgb(cr, 0.95, 0.78, 0.3);
    cairo_stroke(cr);
    cairo_arc(cr, cx - r * 0.35, cy - r * 0.35, r * 0.25, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
}

Canvas SingleIcon() {
    Canvas c(96, 96);
    Magnifier(c.Cr(), 40, 40, 24);
    return c;
}

Canvas TripleIcon() {
    Canvas c(96, 96);
    Magnifier(c.Cr(), 26, 26, 13);
    Magnifier(c.Cr(), 62, 24, 13);
    Magnifier(c.Cr(), 42, 56, 15);
    return c;
}

Canvas MagnetIcon() {
    Canvas c(96, 96);
    cairo_t* cr = c.Cr();
    cairo_set_line_width(cr, 20);
    cairo_arc_negative(cr, 48, 50, 24, kPi, 0);
    cairo_set_source_rgb(cr, 0.85, 0.22, 0.2);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 20);
    for (double x : {24.0, 72.0}) {
        cairo_move_to(cr, x, 50);
        cairo_line_to(cr, x, 66);
        cairo_set_source_rgb(cr, 0.85, 0.22, 0.2);
        cairo_stroke(cr);
        cairo_move_to(cr, x, 66);
        cairo_line_to(cr, x, 84);
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.9);
        cairo_stroke(cr);
    }
    return c;
}

Canvas Ring() {
    Canvas c(128, 128);
    cairo_t* cr = c.Cr();
    // Half the 10 wide line lies outside the path, so the ring ends at 57 + 5 = 62, inside the
    // canvas edge at 64.
    cairo_arc(cr, 64, 64, 57, 0, 2 * kPi);
    cairo_set_line_width(cr, 10);
    cairo_set_source_rgb(cr, 1.0, 0.84, 0.3);
    cairo_stroke(cr);
    return c;
}

Canvas RoundButton() {
    Canvas c(128, 128);
    cairo_t* cr = c.Cr();
    // The inner circle sits up and left of the centre, which puts the light spot there and makes
    // the disc look domed.
    cairo_pattern_t* g = cairo_pattern_create_radial(52, 44, 6, 64, 64, 62);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.55, 0.72, 0.95);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.18, 0.32, 0.62);
    cairo_arc(cr, 64, 64, 62, 0, 2 * kPi);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this releases only the one made by
    // the create call.
    cairo_pattern_destroy(g);
    cairo_arc(cr, 64, 64, 50, 0, 2 * kPi);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_stroke(cr);
    return c;
}

Canvas Eye() {
    Canvas c(64, 64);
    cairo_t* cr = c.Cr();
    // The scale is in force only while the path is built, turning the circle into an ellipse 56
    // wide and 33.6 high. The path survives the restore, and the outline is then stroked unscaled,
    // with an even width all round.
    cairo_save(cr);
    cairo_translate(cr, 32, 32);
    cairo_scale(cr, 1.0, 0.6);
    cairo_arc(cr, 0, 0, 28, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgb(cr, 0.25, 0.16, 0.1);
    cairo_stroke(cr);
    cairo_arc(cr, 32, 32, 11, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 0.2, 0.45, 0.75);
    cairo_fill(cr);
    cairo_arc(cr, 32, 32, 5, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.08);
    cairo_fill(cr);
    return c;
}

}  // namespace

// The header only forward-declares the JSON type, while destroying the unique_ptr needs it
// complete, so these members are defined here.
LeaderboardContent::LeaderboardContent() = default;
LeaderboardContent::~LeaderboardContent() = default;
LeaderboardContent::LeaderboardContent(LeaderboardContent&&) noexcept = default;

std::string LeaderboardContent::PortraitName(const std::string& person) {
    std::string out = "leaderboard_";
    for (char ch : person) {
        // The cast to unsigned char is required: std::tolower is undefined for negative values,
        // which bytes of non-ASCII names can be where char is signed. "Anna" becomes
        // "leaderboard_anna".
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return out;
}

LeaderboardContent LeaderboardContent::Load(const fs::path& source,
                                            std::vector<std::string>& problems) {
    LeaderboardContent out;
    const fs::path file = source / "leaderboard.json";
    auto read = engine::FileUtil::ReadBytes(file);
    if (!read) {
        // A missing cast is listed by Validate with the other faults.
        if (!read.missing) {
            problems.push_back("cannot read " + file.string());
        }
        // An empty object stands in for the unread file, so the other methods can still
        // dereference source and Validate reports too few opponents.
        out.source = std::make_unique<Json>(Json::object());
        return out;
    }
    try {
        out.source = std::make_unique<Json>(Json::parse(read.Text()));
    } catch (const nlohmann::json::exception& e) {
        problems.push_back("malformed JSON in " + file.string() + ": " + e.what());
        out.source = std::make_unique<Json>(Json::object());
    }
    return out;
}

void LeaderboardContent::Validate(std::vector<std::string>& problems) const {
    const Json persons = source->value("persons", Json::array());
    const Json shares = source->value("scorePercent", Json::array());
    std::set<std::string> names;
    for (const auto& p : persons) {
        const std::string name = p.value("Name", "");
        if (name.empty()) {
            problems.push_back("leaderboard: an opponent without a name");
        } else if (!names.insert(name).second) {
            problems.push_back("leaderboard: the opponent \"" + name + "\" is listed twice");
        }
    }
    // Counts distinct, non-empty names: a list of "Anna" and "Anna" gives both the duplicate
    // message and this one.
    if (names.size() < 2) {
        problems.push_back("leaderboard: fewer than two named opponents");
    }
    // Spare shares are allowed, missing ones are not: three opponents with two shares are
    // reported, two with three pass.
    if (shares.size() < persons.size()) {
        problems.push_back("leaderboard: " + std::to_string(persons.size()) + " opponents and " +
                           std::to_string(shares.size()) + " score shares");
    }
    for (const auto& s : shares) {
        // The type test must come first, since reading a string as a double would throw. A share
        // of 0 fails and a share of 1 passes.
        if (!s.is_number() || s.get<double>() <= 0.0 || s.get<double>() > 1.0) {
            problems.push_back("leaderboard: a score share outside (0, 1]");
        }
    }
}

void LeaderboardContent::AddSprites(AtlasBuilder& ui) const {
    for (const auto& p : source->value("persons", Json::array())) {
        ui.Add(PortraitName(p.value("Name", "")),
               Portrait(Rgb::Hex(p.value("coat", "#4a6a9a")), Rgb::Hex(p.value("hair", "#5a4030"))));
    }
    ui.Add("hint_single", SingleIcon());
    ui.Add("hint_triple", TripleIcon());
    ui.Add("hint_magnet", MagnetIcon());
    ui.Add("hint_ring", Ring());
    ui.Add("hint_button", RoundButton());
    ui.Add("hint_eye", Eye());
    // The refill's price button: blue when affordable, grey when not.
    for (const auto& [name, color] : {std::pair<const char*, const char*>{"blue_button", "#4a8ad0"},
                                      {"grey_button", "#9a9a9a"}}) {
        // A button already in the atlas is kept, so the result depends on whether another part
        // added its own before this call.
        if (!ui.Has(name)) {
            Canvas c(192, 80);
            Painter::DrawPanel(c, Rgb::Hex(color), 24);
            ui.Add(name, std::move(c), {0.5, 0.5}, {32, 32, 32, 32});
        }
    }
}

void LeaderboardContent::WriteAssets(const fs::path& assets,
                                     std::vector<std::string>& problems) const {
    // Made an array explicitly, so that an empty cast is written as [] and not as null. The coat
    // and hair colours are left out, as they are already painted into the portraits.
    Json cast = Json::array();
    for (const auto& p : source->value("persons", Json::array())) {
        const std::string name = p.value("Name", "");
        cast.push_back({{"Name", name}, {"Image", PortraitName(name)}});
    }
    Json record{{"persons", std::move(cast)},
                {"scorePercent", source->value("scorePercent", Json::array())}};
    const fs::path path = assets / "Leaderboard" / "Leaderboard.json";
    if (auto r = engine::AtomicFile::Write(path, record.dump(1)); !r) {
        problems.push_back("cannot write " + path.string() + ": " + r.error);
    }
}

}  // namespace contentgen
