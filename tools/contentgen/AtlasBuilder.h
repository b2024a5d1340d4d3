#pragma once

#include "engine/io/IoResult.h"
#include "tools/contentgen/Painter.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace contentgen {

// Packs drawn sprites into PNG pages with a JSON frame table in the engine's
// atlas format ("pages", "frames" with name, page, x, y, w, h, pivot, border).
class AtlasBuilder {
public:
    struct Packed {
        std::string frameTable;               // JSON text
        std::vector<std::string> pageNames;   // as listed in the table
        std::vector<engine::Bytes> pagePngs;  // same order
    };

    // `name` prefixes the page files: "<name>_0.png", ...
    explicit AtlasBuilder(std::string name, double pixelsPerUnit = 100.0, int pageSize = 2048);

    // Takes the canvas; pivot is a fraction of the frame, border left/bottom/right/top px.
    // A sprite's own pixelsPerUnit (0: the atlas value) lets big backdrops be drawn
    // at a lower resolution and still cover their world size.
    void Add(std::string spriteName, Canvas canvas, std::array<double, 2> pivot = {0.5, 0.5},
             std::array<int, 4> border = {0, 0, 0, 0}, double pixelsPerUnit = 0.0);
    // Closed paths of a sprite's shape in its canvas pixels (y down), written
    // as the frame's "outline" for colliders.
    using Outline = std::vector<std::vector<std::array<double, 2>>>;
    void SetOutline(const std::string& spriteName, Outline outline);
    bool Has(const std::string& spriteName) const { return names_.count(spriteName) > 0; }
    const std::set<std::string>& Names() const { return names_; }
    const std::string& Name() const { return name_; }

    // Nothing (with `error`) when a sprite is larger than a page. Without
    // `pages` only the frame table is made (a check that writes nothing);
    // pagePngs stays empty.
    std::optional<Packed> Pack(std::string* error = nullptr, bool pages = true) const;

private:
    struct Entry {
        std::string name;
        Canvas canvas;
        std::array<double, 2> pivot;
        std::array<int, 4> border;
        double pixelsPerUnit;
        Outline outline;
    };
    std::string name_;
    double pixelsPerUnit_;
    int pageSize_;
    std::vector<Entry> entries_;
    std::set<std::string> names_;
};

}  // namespace contentgen
