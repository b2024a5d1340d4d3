#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace contentgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
    static Rgb Hex(std::string_view hex);  // "#rrggbb"; grey when malformed
    Rgb Mix(const Rgb& o, double t) const;
    Rgb Lighter(double t) const { return Mix({1, 1, 1}, t); }
    Rgb Darker(double t) const { return Mix({0, 0, 0}, t); }
};

// An ARGB image drawn with Cairo; owns its surface.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&&) = delete;
    Canvas(const Canvas&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    cairo_t* Cr() const { return cr_; }
    cairo_surface_t* Surface() const { return surface_; }

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// The drawings of the sample content: every picture is built from a handful of
// shaded shapes so the scenes read as illustrated rather than as boxes.
class Painter {
public:
    // A hidden object of a kind ("key", "cup", "book", ...) filling the canvas.
    static void DrawItem(Canvas& c, std::string_view shape, const Rgb& color);
    static bool IsKnownItemShape(std::string_view shape);

    // A location's backdrop: "attic", "greenhouse", "house", "fair", "tower", "port".
    static void DrawBackdrop(Canvas& c, std::string_view theme, const Rgb& tint, bool dark);

    // A sector's building at an upgrade level (0 is the ruin).
    static void DrawBuilding(Canvas& c, std::string_view style, const Rgb& color, int level);
    static void DrawMapGround(Canvas& c);

    // A round resource or UI icon with a glyph ("star", "coin", "gem", ...).
    static void DrawIcon(Canvas& c, std::string_view glyph, const Rgb& color);
    // A rounded, shaded panel (buttons, frames, slots).
    static void DrawPanel(Canvas& c, const Rgb& color, double radius);

    // Centered label with a dark outline.
    static void DrawLabel(cairo_t* cr, std::string_view text, double cx, double cy, double size,
                          const Rgb& color);
};

}  // namespace contentgen
