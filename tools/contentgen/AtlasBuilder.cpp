/*
 * Collects drawn canvases under unique names, sets them out on pages of a fixed size and turns the
 * result into PNG bytes plus a JSON frame table. Sprites come in through Add and may get an
 * outline afterwards; Pack only reads them. It first finds a place for each sprite and then makes
 * both the pages and the table from those same places, so the two agree.
 */
#include "tools/contentgen/AtlasBuilder.h"

#include <cairo.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace contentgen {
namespace {

constexpr int kPadding = 2;

// Cairo hands the PNG over in pieces, so each call appends to the bytes that `closure` points to.
cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<engine::Bytes*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

AtlasBuilder::AtlasBuilder(std::string name, double pixelsPerUnit, int pageSize)
    : name_(std::move(name)), pixelsPerUnit_(pixelsPerUnit), pageSize_(pageSize) {}

void AtlasBuilder::Add(std::string spriteName, Canvas canvas, std::array<double, 2> pivot,
                       std::array<int, 4> border, double pixelsPerUnit) {
    if (!names_.insert(spriteName).second) {
        return;  // the first drawing of a name stays
    }
    // The set holds its own copy of the name, so the string can be moved from here.
    entries_.push_back(
        {std::move(spriteName), std::move(canvas), pivot, border, pixelsPerUnit, {}});
}

// Works only after Add: a name that is not stored is passed over silently, and a second call
// replaces the first outline.
void AtlasBuilder::SetOutline(const std::string& spriteName, Outline outline) {
    for (Entry& e : entries_) {
        if (e.name == spriteName) {
            e.outline = std::move(outline);
            return;
        }
    }
}

std::optional<AtlasBuilder::Packed> AtlasBuilder::Pack(std::string* error, bool pages) const {
    // Shelf packing, tallest first: simple and good enough for a few hundred sprites.
    std::vector<size_t> order(entries_.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorting indexes leaves entries_ as it is, so the table lists frames in the order they were
    // added; the stable sort makes ties, and so the whole layout, repeatable.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return entries_[a].canvas.Height() > entries_[b].canvas.Height();
    });
    struct Place {
        int page, x, y;
    };
    std::vector<Place> places(entries_.size());
    std::vector<std::pair<int, int>> pageExtents;  // used width, used height per page
    int page = -1, x = 0, y = 0, shelf = 0;
    for (size_t idx : order) {
        const auto& e = entries_[idx];
        int w = e.canvas.Width() + kPadding;
        int h = e.canvas.Height() + kPadding;
        // Padding counts towards the limit: a page of 2048 takes a sprite of at most 2046 pixels a
        // side.
        if (w > pageSize_ || h > pageSize_) {
            if (error != nullptr) {
                *error =
                    "sprite \"" + e.name + "\" of atlas \"" + name_ + "\" is larger than a page";
            }
            return std::nullopt;
        }
        // Starts a new shelf below the tallest sprite of the last one. On a page of 100, two 60x40
        // sprites take 62x42 each; 62 + 62 is over 100, so the second goes to x 0, y 42.
        if (page < 0 || x + w > pageSize_) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        // Must follow the shelf step, since only then is y the row the sprite would really use.
        if (page < 0 || y + h > pageSize_) {
            ++page;
            pageExtents.push_back({0, 0});
            x = 0;
            y = 0;
            shelf = 0;
        }
        places[idx] = {page, x, y};
        auto& ext = pageExtents[static_cast<size_t>(page)];
        // The extents let each page be cut to its used part.
        ext.first = std::max(ext.first, x + w);
        ext.second = std::max(ext.second, y + h);
        x += w;
        shelf = std::max(shelf, h);
    }

    Packed out;
    nlohmann::ordered_json table;
    table["pixelsPerUnit"] = pixelsPerUnit_;
    table["pages"] = nlohmann::ordered_json::array();
    for (size_t p = 0; p < pageExtents.size(); ++p) {
        std::string pageName = name_ + "_" + std::to_string(p) + ".png";
        out.pageNames.push_back(pageName);
        table["pages"].push_back(pageName);
        // The page name is already listed, so the table is the same whether or not pages are
        // drawn.
        if (!pages) {
            continue;
        }
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, pageExtents[p].first),
                                       std::max(1, pageExtents[p].second));
        cairo_t* cr = cairo_create(surface);
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (places[i].page != static_cast<int>(p)) {
                continue;
            }
            cairo_set_source_surface(cr, entries_[i].canvas.Surface(), places[i].x, places[i].y);
            cairo_paint(cr);
        }
        cairo_destroy(cr);
        engine::Bytes png;
        cairo_surface_write_to_png_stream(surface, AppendPng, &png);
        cairo_surface_destroy(surface);
        out.pagePngs.push_back(std::move(png));
    }
    table["frames"] = nlohmann::ordered_json::array();
    for (size_t i = 0; i < entries_.size(); ++i) {
        const auto& e = entries_[i];
        nlohmann::ordered_json f;
        f["name"] = e.name;
        f["page"] = places[i].page;
        f["x"] = places[i].x;
        f["y"] = places[i].y;
        f["w"] = e.canvas.Width();
        f["h"] = e.canvas.Height();
        f["pivot"] = {e.pivot[0], e.pivot[1]};
        f["border"] = {e.border[0], e.border[1], e.border[2], e.border[3]};
        if (e.pixelsPerUnit > 0) {
            f["pixelsPerUnit"] = e.pixelsPerUnit;
        }
        if (!e.outline.empty()) {
            nlohmann::ordered_json paths = nlohmann::ordered_json::array();
            for (const auto& path : e.outline) {
                nlohmann::ordered_json points = nlohmann::ordered_json::array();
                for (const auto& p : path) {
                    // Whole tenths keep the table short.
                    points.push_back({std::round(p[0] * 10) / 10, std::round(p[1] * 10) / 10});
                }
                paths.push_back(std::move(points));
            }
            f["outline"] = std::move(paths);
        }
        table["frames"].push_back(std::move(f));
    }
    out.frameTable = table.dump(1);
    return out;
}

}  // namespace contentgen
