/*
 * Loads TrueType fonts through SDL_ttf, measures characters and packs their bitmaps into atlas
 * textures. Each pair of size and boldness gets its own Face, opened on first use, which caches
 * the advances and glyph images asked of it. Glyph renders a character once, trims it to its
 * visible pixels and copies them into a page buffer. Flush then hands the changed buffers to their
 * textures, so it has to run after the Glyph calls and before the pages are drawn.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

constexpr int kPageSize = 1024;
// Each glyph keeps one empty pixel to its right and below it, so filtered sampling does not pick
// up a neighbour's edge.
constexpr int kPadding = 1;

bool EnsureTtf() {
    // TTF_Init counts its calls, so it is skipped when the library is already running.
    if (TTF_WasInit() > 0) {
        return true;
    }
    if (TTF_Init() != 0) {
        Log::Error("font: cannot start the font library: {}", TTF_GetError());
        return false;
    }
    return true;
}

std::string& AssetDirOverride() {
    static std::string dir;
    return dir;
}

int ClampSize(int size) {
    return std::clamp(size, 1, 512);
}

}  // namespace

// Owns the SDL_ttf handles and the atlas pages. The faces are mutable because const measuring
// calls open them on demand, and they sit in a std::map so that a Face reference stays valid when
// others are added.
struct Font::Impl {
    struct Face {
        TTF_Font* font = nullptr;
        float ascent = 0, descent = 0, lineSkip = 0;
        std::unordered_map<char32_t, float> advances;
        std::unordered_map<char32_t, GlyphImage> images;
    };
    // Filled in rows called shelves: shelfX and shelfY give the next free corner, and shelfH is
    // the height of the tallest glyph on the current shelf.
    struct Page {
        TexturePtr texture;
        std::vector<uint8_t> pixels;  // while glyphs are added; the texture's after a Flush
        int shelfX = 0, shelfY = 0, shelfH = 0;
        bool dirty = false;
    };

    std::string name;
    std::string regularPath;
    std::string boldPath;
    TTF_Font* probe = nullptr;  // for glyph coverage
    mutable std::map<std::pair<int, bool>, Face> faces;
    std::vector<Page> pages;

    ~Impl() {
        for (auto& [key, face] : faces) {
            if (face.font != nullptr) {
                TTF_CloseFont(face.font);
            }
        }
        if (probe != nullptr) {
            TTF_CloseFont(probe);
        }
    }

    Face& GetFace(int size, bool bold) const {
        // Clamped before the key is made, so sizes 0 and 1 share one face.
        size = ClampSize(size);
        auto key = std::make_pair(size, bold);
        auto it = faces.find(key);
        if (it != faces.end()) {
            return it->second;
        }
        Face face;
        bool separateBold = bold && !boldPath.empty();
        face.font = TTF_OpenFont((separateBold ? boldPath : regularPath).c_str(), size);
        // A bold file that cannot be opened falls back to the regular one, which is then
        // emboldened by style below.
        if (face.font == nullptr && separateBold) {
            face.font = TTF_OpenFont(regularPath.c_str(), size);
            separateBold = false;
        }
        if (face.font != nullptr) {
            if (bold && !separateBold) {
                TTF_SetFontStyle(face.font, TTF_STYLE_BOLD);
            }
            TTF_SetFontHinting(face.font, TTF_HINTING_LIGHT);
            face.ascent = static_cast<float>(TTF_FontAscent(face.font));
            face.descent = static_cast<float>(TTF_FontDescent(face.font));
            face.lineSkip = static_cast<float>(TTF_FontLineSkip(face.font));
        } else {
            Log::Error("font: cannot open {} at size {}: {}", regularPath, size, TTF_GetError());
        }
        // A face that failed to open is stored too, with a null font and zero metrics. The error
        // is thus logged once for each size and weight, and callers must test font before they use
        // it.
        return faces.emplace(key, std::move(face)).first->second;
    }

    // Picks what is really drawn for c: itself if the font has it, else the replacement character,
    // else a question mark. Whitespace passes through unchecked because callers treat it apart.
    char32_t Drawable(char32_t c) const {
        if (c == U'\n' || c == U' ' || c == U'\t') {
            return c;
        }
        if (probe != nullptr && TTF_GlyphIsProvided32(probe, static_cast<Uint32>(c))) {
            return c;
        }
        if (probe != nullptr && TTF_GlyphIsProvided32(probe, 0xFFFD)) {
            return U'\uFFFD';
        }
        return U'?';
    }

    // Finds room for a w x h bitmap; returns the page index.
    int Place(int w, int h, int& x, int& y) {
        // Anything wider or taller than 1023 pixels cannot fit on a page with its padding.
        if (w + kPadding > kPageSize || h + kPadding > kPageSize) {
            return -1;
        }
        // Only the last page is tried, so room left on earlier pages stays unused. With no pages
        // the loop does not run at all.
        for (size_t i = pages.empty() ? 0 : pages.size() - 1; i < pages.size(); ++i) {
            Page& p = pages[i];
            // A full shelf is closed and the next one starts below its tallest glyph. A 10x12
            // glyph placed first moves shelfX to 11; if the shelf grows no taller, the next shelf
            // starts at y = 13.
            if (p.shelfX + w + kPadding > kPageSize) {
                p.shelfY += p.shelfH + kPadding;
                p.shelfX = 0;
                p.shelfH = 0;
            }
            if (p.shelfY + h + kPadding <= kPageSize) {
                x = p.shelfX;
                y = p.shelfY;
                p.shelfX += w + kPadding;
                // The open shelf is the lowest one on the page, so it can still grow taller
                // without running into anything.
                p.shelfH = std::max(p.shelfH, h);
                return static_cast<int>(i);
            }
        }
        Page page;
        page.texture = std::make_shared<Texture>(name + "#atlas" + std::to_string(pages.size()),
                                                 kPageSize, kPageSize, std::vector<uint8_t>{});
        pages.push_back(std::move(page));
        Page& p = pages.back();
        x = 0;
        y = 0;
        p.shelfX = w + kPadding;
        p.shelfH = h;
        return static_cast<int>(pages.size() - 1);
    }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& regularPath, const std::string& boldPath) {
    if (!EnsureTtf()) {
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->regularPath = regularPath;
    impl->boldPath = boldPath;
    impl->name = std::filesystem::path(regularPath).stem().string();
    impl->probe = TTF_OpenFont(regularPath.c_str(), 16);
    if (impl->probe == nullptr) {
        Log::Error("font: cannot read {}: {}", regularPath, TTF_GetError());
        return nullptr;
    }
    if (!boldPath.empty() && !std::filesystem::exists(boldPath)) {
        Log::Warn("font: bold face {} missing, emboldening {}", boldPath, regularPath);
        // An empty path tells GetFace to embolden the regular face instead of trying this file at
        // every new size.
        impl->boldPath.clear();
    }
    return std::shared_ptr<Font>(new Font(std::move(impl)));
}

std::string Font::AssetDir() {
    if (!AssetDirOverride().empty()) {
        return AssetDirOverride();
    }
#ifdef LANTERNHALL_DEFAULT_ASSET_DIR
    return LANTERNHALL_DEFAULT_ASSET_DIR;
#else
    return "assets";
#endif
}

void Font::SetAssetDir(std::string dir) {
    AssetDirOverride() = std::move(dir);
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font;
    static bool tried = false;
    // One attempt only: a failed load is remembered and later calls return null again. A call to
    // SetAssetDir therefore has to come before the first use to have any effect here.
    if (!tried) {
        tried = true;
        std::filesystem::path dir = std::filesystem::path(AssetDir()) / "Fonts";
        font = Load((dir / "DejaVuSans.ttf").string(), (dir / "DejaVuSans-Bold.ttf").string());
    }
    return font;
}

const std::string& Font::name() const {
    return impl_->name;
}

bool Font::HasGlyph(char32_t c) const {
    return impl_->probe != nullptr && TTF_GlyphIsProvided32(impl_->probe, static_cast<Uint32>(c));
}

float Font::Advance(char32_t c, int pixelSize, bool bold) const {
    Impl::Face& face = impl_->GetFace(pixelSize, bold);
    if (face.font == nullptr || c == U'\n') {
        return 0.0f;
    }
    auto it = face.advances.find(c);
    if (it != face.advances.end()) {
        return it->second;
    }
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    char32_t d = impl_->Drawable(c == U'\t' ? U' ' : c);
    TTF_GlyphMetrics32(face.font, static_cast<Uint32>(d), &minx, &maxx, &miny, &maxy, &advance);
    // A tab is as wide as four spaces: with a space of 5 pixels it advances 20. The result is
    // cached under c itself and not under the character drawn in its place.
    float a = static_cast<float>(advance) * (c == U'\t' ? 4.0f : 1.0f);
    face.advances.emplace(c, a);
    return a;
}

float Font::Kerning(char32_t previous, char32_t c, int pixelSize, bool bold) const {
    Impl::Face& face = impl_->GetFace(pixelSize, bold);
    // A previous of 0 stands for no character before this one, as at the start of a line.
    if (face.font == nullptr || previous == 0) {
        return 0.0f;
    }
    return static_cast<float>(
        TTF_GetFontKerningSizeGlyphs32(face.font, static_cast<Uint32>(impl_->Drawable(previous)),
                                       static_cast<Uint32>(impl_->Drawable(c))));
}

float Font::Ascent(int pixelSize, bool bold) const {
    return impl_->GetFace(pixelSize, bold).ascent;
}
float Font::Descent(int pixelSize, bool bold) const {
    return impl_->GetFace(pixelSize, bold).descent;
}
float Font::LineHeight(int pixelSize, bool bold) const {
    return impl_->GetFace(pixelSize, bold).lineSkip;
}
int Font::atlasPageCount() const {
    return static_cast<int>(impl_->pages.size());
}

Font::GlyphImage Font::Glyph(char32_t c, int pixelSize, bool bold) {
    Impl::Face& face = impl_->GetFace(pixelSize, bold);
    if (face.font == nullptr) {
        return {};
    }
    auto it = face.images.find(c);
    // Characters that left no image are cached as well, so blanks and failed renders are not tried
    // again.
    if (it != face.images.end()) {
        return it->second;
    }
    GlyphImage image;
    char32_t d = impl_->Drawable(c);
    if (d != U' ' && d != U'\n' && d != U'\t') {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        TTF_GlyphMetrics32(face.font, static_cast<Uint32>(d), &minx, &maxx, &miny, &maxy, &advance);
        SDL_Color white{255, 255, 255, 255};
        SDL_Surface* raw = TTF_RenderGlyph32_Blended(face.font, static_cast<Uint32>(d), white);
        SDL_Surface* surf =
            raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        // The conversion made its own copy, so the rendered surface can go whether or not that
        // worked.
        if (raw != nullptr) {
            SDL_FreeSurface(raw);
        }
        if (surf != nullptr) {
            SDL_LockSurface(surf);
            const auto* px = static_cast<const uint8_t*>(surf->pixels);
            // The box starts inside out, so a glyph without a visible pixel leaves x1 below x0 and
            // is skipped by the test after the loops.
            int x0 = surf->w, y0 = surf->h, x1 = -1, y1 = -1;
            for (int y = 0; y < surf->h; ++y) {
                const uint8_t* row = px + static_cast<ptrdiff_t>(y) * surf->pitch;
                for (int x = 0; x < surf->w; ++x) {
                    // RGBA32 is red, green, blue, alpha in byte order on every platform, so byte 3
                    // is the coverage.
                    if (row[x * 4 + 3] != 0) {
                        x0 = std::min(x0, x);
                        x1 = std::max(x1, x);
                        y0 = std::min(y0, y);
                        y1 = std::max(y1, y);
                    }
                }
            }
            if (x1 >= x0 && y1 >= y0) {
                int w = x1 - x0 + 1, h = y1 - y0 + 1;
                int ax = 0, ay = 0;
                int pageIndex = impl_->Place(w, h, ax, ay);
                if (pageIndex >= 0) {
                    // Taken only after Place, which may add a page and so move the elements of the
                    // vector.
                    Impl::Page& page = impl_->pages[static_cast<size_t>(pageIndex)];
                    if (page.pixels.empty()) {
                        page.pixels = page.texture->pixels();  // given to it by the last Flush
                    }
                    for (int y = 0; y < h; ++y) {
                        const uint8_t* src =
                            px + static_cast<ptrdiff_t>(y0 + y) * surf->pitch + x0 * 4;
                        uint8_t* dst =
                            page.pixels.data() + (static_cast<size_t>(ay + y) * kPageSize + ax) * 4;
                        for (int x = 0; x < w; ++x) {
                            // White is written even where alpha is 0, so blending between
                            // neighbouring pixels does not darken the edges. Only the alpha
                            // carries the shape.
                            dst[x * 4 + 0] = 255;
                            dst[x * 4 + 1] = 255;
                            dst[x * 4 + 2] = 255;
                            dst[x * 4 + 3] = src[x * 4 + 3];
                        }
                    }
                    page.dirty = true;
                    // When a glyph reaches left of the pen, SDL_ttf shifts the bitmap right so
                    // that nothing is cut off. With minx = -2 the pen sits at column 2, and ink
                    // starting at column 0 gets a quad x of -2.
                    float originX = static_cast<float>(std::max(0, -minx));
                    // The pointer stays good when pages grows, since each texture lives on the
                    // heap and its page keeps it alive as long as the font exists.
                    image.texture = page.texture.get();
                    // Rows are stored from the top but v counts from the bottom, so the rectangle
                    // starts at the glyph's lower edge. A 12-pixel-high glyph at ay = 0 has v = 1
                    // - 12/1024, about 0.988.
                    image.uv = {static_cast<float>(ax) / kPageSize,
                                1.0f - static_cast<float>(ay + h) / kPageSize,
                                static_cast<float>(w) / kPageSize,
                                static_cast<float>(h) / kPageSize};
                    // The y is the lower edge of the ink measured up from the baseline. With an
                    // ascent of 20, ink from row 5 and 15 rows high gives 20 - 20 = 0 and rests on
                    // the baseline; 18 rows give -3, as for a descender.
                    image.quad = {static_cast<float>(x0) - originX,
                                  face.ascent - static_cast<float>(y0 + h), static_cast<float>(w),
                                  static_cast<float>(h)};
                }
            }
            SDL_UnlockSurface(surf);
            SDL_FreeSurface(surf);
        }
    }
    face.images.emplace(c, image);
    return image;
}

void Font::Flush() {
    for (Impl::Page& page : impl_->pages) {
        if (page.dirty) {
            // Handed over, not copied: one page held once; a new glyph takes it back.
            page.texture->SetPixels(kPageSize, kPageSize, std::move(page.pixels));
            // A moved-from vector has no guaranteed content, and Glyph relies on an empty one to
            // know that it must fetch the pixels back from the texture.
            page.pixels.clear();
            page.dirty = false;
        }
    }
}

}  // namespace engine
