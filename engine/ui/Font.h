#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <string>

namespace engine {

class Texture;

// A TrueType face (regular and bold) read with SDL_ttf. Metrics need no
// display, so labels measure the same headless; glyph bitmaps are packed
// into atlas textures on first use.
class Font {
public:
    struct GlyphImage {
        const Texture* texture = nullptr;  // null: nothing to draw (a space)
        Rect uv;
        Rect quad;  // relative to the pen at the baseline, y up
    };

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Null (and an error logged) when the regular face cannot be read. Without
    // a bold file, bold is the regular face emboldened.
    static std::shared_ptr<Font> Load(const std::string& regularPath,
                                      const std::string& boldPath = {});
    // DejaVu Sans from the built-in assets; cached. Null when missing.
    static std::shared_ptr<Font> Default();
    // Folder of the built-in assets (the build's, unless overridden).
    static std::string AssetDir();
    static void SetAssetDir(std::string dir);

    const std::string& name() const;
    bool HasGlyph(char32_t c) const;
    float Advance(char32_t c, int pixelSize, bool bold) const;
    float Kerning(char32_t previous, char32_t c, int pixelSize, bool bold) const;
    float Ascent(int pixelSize, bool bold) const;
    float Descent(int pixelSize, bool bold) const;  // negative: below the baseline
    float LineHeight(int pixelSize, bool bold) const;
    // The glyph's bitmap in an atlas; rasterized the first time.
    GlyphImage Glyph(char32_t c, int pixelSize, bool bold);
    // Uploads atlas pages that gained glyphs.
    void Flush();
    int atlasPageCount() const;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
