#include "engine/render/SdlRenderBackend.h"

#include "engine/core/Log.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/render/BoxBlur.h"
#include "engine/render/LinearStretch.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Texture.h"

#include <SDL.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <tuple>

namespace engine {

namespace {

// Textures die with their renderer; an upload outliving it must not free.
struct Upload final : Texture::BackendData {
    SDL_Texture* texture = nullptr;
    uint64_t revision = 0;
    uint64_t serial = 0;  // unique per upload of a renderer: a new texture never matches an old
    std::weak_ptr<void> owner;
    ~Upload() override {
        if (texture != nullptr && !owner.expired()) {
            SDL_DestroyTexture(texture);
        }
    }
};

SDL_BlendMode ToSdl(BlendMode mode) {
    switch (mode) {
        case BlendMode::Alpha:
            return SDL_BLENDMODE_BLEND;
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MOD;
        case BlendMode::None:
            return SDL_BLENDMODE_NONE;
    }
    return SDL_BLENDMODE_BLEND;
}

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

bool Intersect(const Rect& a, const Rect& b, Rect& out) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    if (x1 <= x0 || y1 <= y0) {
        return false;
    }
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// t / 255 for every product t of two bytes, without the division.
inline unsigned Div255(unsigned t) {
    return (t + 1 + (t >> 8)) >> 8;
}

// SDL's blit of an RGBA32 picture with colour or alpha modulation, blended
// onto an RGBA32 surface: the sums of its generic blitter, which takes every
// pixel apart through the formats to do them. `from` and `to` are the first
// pixels of rows `fromPitch` and `toPitch` bytes apart.
template <bool kWhite>
void BlendModulatedRowsOf(const uint8_t* from, int fromPitch, uint8_t* to, int toPitch, int w,
                          int h, SDL_Color mod) {
    const unsigned m[3] = {mod.r, mod.g, mod.b};
#if defined(__SSE2__)
    // The same sums on two pixels' channels at a time, 16 bits each (a product
    // of two bytes and its division fit): the alpha channel weighted 255,
    // which gives the picture's alpha a there.
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i fade = _mm_set1_epi16(static_cast<short>(mod.a));
    const __m128i tint = _mm_set_epi16(255, static_cast<short>(mod.b), static_cast<short>(mod.g),
                                       static_cast<short>(mod.r), 255, static_cast<short>(mod.b),
                                       static_cast<short>(mod.g), static_cast<short>(mod.r));
    auto div255 = [&](__m128i t) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, one), _mm_srli_epi16(t, 8)), 8);
    };
    auto blend = [&](__m128i sw, __m128i dw) {
        const __m128i alphas = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sw, 0xff), 0xff);
        const __m128i a = div255(_mm_mullo_epi16(alphas, fade));
        const __m128i tinted = kWhite ? sw : div255(_mm_mullo_epi16(sw, tint));
        const __m128i c = div255(_mm_mullo_epi16(_mm_or_si128(tinted, alphaLane), a));
        return _mm_add_epi16(c, div255(_mm_mullo_epi16(_mm_sub_epi16(full, a), dw)));
    };
#endif
    for (int y = 0; y < h; ++y, from += fromPitch, to += toPitch) {
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= w; x += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x * 4));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + x * 4));
            const __m128i lo = blend(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
            const __m128i hi = blend(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x * 4), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; x < w; ++x) {
            const uint8_t* s = from + static_cast<size_t>(x) * 4;
            uint8_t* d = to + static_cast<size_t>(x) * 4;
            const unsigned a = Div255(s[3] * unsigned{mod.a});
            const unsigned keep = 255 - a;
            for (int k = 0; k < 3; ++k) {
                // Multiplied by its alpha: by 255 for an opaque one, which keeps it.
                // A white colour keeps each byte (255 * c / 255 is c).
                const unsigned tinted = kWhite ? s[k] : Div255(s[k] * m[k]);
                const unsigned c = Div255(tinted * a);
                d[k] = static_cast<uint8_t>(c + Div255(keep * d[k]));
            }
            d[3] = static_cast<uint8_t>(a + Div255(keep * d[3]));
        }
    }
}

void BlendModulatedRows(const uint8_t* from, int fromPitch, uint8_t* to, int toPitch, int w, int h,
                        SDL_Color mod) {
    if ((mod.r & mod.g & mod.b) == 255) {
        BlendModulatedRowsOf<true>(from, fromPitch, to, toPitch, w, h, mod);  // faded only
    } else {
        BlendModulatedRowsOf<false>(from, fromPitch, to, toPitch, w, h, mod);
    }
}

// SDL's blended blit of an RGBA32 picture onto an RGBA32 surface, as its
// MMX blitter sums it: an opaque pixel is copied, a clear one leaves the
// surface, any other adds s * a >> 8 to d * (255 - a) >> 8 in each channel,
// alpha as if the source's were 255 (which takes the surface's towards 255).
void BlendRows(const uint8_t* from, int fromPitch, uint8_t* to, int toPitch, int w, int h) {
    for (int y = 0; y < h; ++y, from += fromPitch, to += toPitch) {
        int x = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i alphaByte = _mm_set1_epi32(static_cast<int>(0xff000000u));
        const __m128i full = _mm_set1_epi16(255);
        for (; x + 4 <= w; x += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x * 4));
            const __m128i a = _mm_srli_epi32(s, 24);
            const __m128i opaque = _mm_cmpeq_epi32(a, _mm_set1_epi32(255));
            if (_mm_movemask_epi8(opaque) == 0xffff) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x * 4), s);  // a background
                continue;
            }
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + x * 4));
            const __m128i clear = _mm_cmpeq_epi32(a, zero);
            // Each pixel's alpha in its four 16-bit channels.
            const __m128i a2 = _mm_or_si128(a, _mm_slli_epi32(a, 16));
            const __m128i aLo = _mm_unpacklo_epi32(a2, a2);
            const __m128i aHi = _mm_unpackhi_epi32(a2, a2);
            const __m128i solid = _mm_or_si128(s, alphaByte);
            auto sum = [&](__m128i sw, __m128i dw, __m128i aw) {
                return _mm_add_epi16(
                    _mm_srli_epi16(_mm_mullo_epi16(sw, aw), 8),
                    _mm_srli_epi16(_mm_mullo_epi16(dw, _mm_sub_epi16(full, aw)), 8));
            };
            const __m128i lo = sum(_mm_unpacklo_epi8(solid, zero), _mm_unpacklo_epi8(d, zero), aLo);
            const __m128i hi = sum(_mm_unpackhi_epi8(solid, zero), _mm_unpackhi_epi8(d, zero), aHi);
            __m128i out = _mm_packus_epi16(lo, hi);
            out = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, out));
            out = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x * 4), out);
        }
#endif
        for (; x < w; ++x) {
            const uint8_t* s = from + static_cast<size_t>(x) * 4;
            uint8_t* d = to + static_cast<size_t>(x) * 4;
            const unsigned a = s[3];
            if (a == 255) {
                std::memcpy(d, s, 4);
            } else if (a != 0) {
                for (int k = 0; k < 4; ++k) {
                    const unsigned c = k < 3 ? s[k] : 255;
                    d[k] = static_cast<uint8_t>(((c * a) >> 8) + ((d[k] * (255 - a)) >> 8));
                }
            }
        }
    }
}

struct BlurPicture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

}  // namespace

struct SdlRenderBackend::Impl {
    bool windowed = false;
    int width = 0;
    int height = 0;
    SDL_Surface* surface = nullptr;  // software mode
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<DesktopWindow> window;
    SDL_Texture* frameTarget = nullptr;  // window mode: the logical-size frame
    std::shared_ptr<int> life = std::make_shared<int>(0);
    std::map<std::string, BlurPicture> blurs;
    std::vector<SDL_Vertex> vertices;
    uint64_t uploads = 0;
    // The finer grid of the triangles too large to draw whole.
    std::vector<SDL_Vertex> split;
    std::vector<int> splitIndices;

    ~Impl() { Release(); }

    void Release() {
        ++frames;
        DropStretched();
        lastMissed.clear();
        steps.clear();
        lastSteps.clear();
        kept.clear();
        kept.shrink_to_fit();
        keptAt = 0;
        for (auto& [name, pic] : blurs) {
            SDL_DestroyTexture(pic.texture);
        }
        blurs.clear();
        if (frameTarget != nullptr) {
            SDL_DestroyTexture(frameTarget);
            frameTarget = nullptr;
        }
        life = std::make_shared<int>(0);  // expires every upload of this renderer
        if (!windowed && renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        renderer = nullptr;
        if (surface != nullptr) {
            SDL_FreeSurface(surface);
            surface = nullptr;
        }
    }

    bool MakeSoftware(int w, int h, std::string* error) {
        Release();
        width = w;
        height = h;
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface != nullptr) {
            renderer = SDL_CreateSoftwareRenderer(surface);
        }
        if (renderer == nullptr) {
            if (error != nullptr) {
                *error = std::string("software renderer: ") + SDL_GetError();
            }
            return false;
        }
        return true;
    }

    bool MakeFrameTarget(std::string* error) {
        if (frameTarget != nullptr) {
            SDL_DestroyTexture(frameTarget);
        }
        frameTarget = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                        width, height);
        if (frameTarget != nullptr) {
            SDL_SetTextureBlendMode(frameTarget, SDL_BLENDMODE_NONE);
        } else if (error != nullptr) {
            *error = std::string("frame target: ") + SDL_GetError();
        }
        return frameTarget != nullptr;
    }

    SDL_Texture* Resolve(const Texture& tex, bool grey) {
        if (tex.width() <= 0 || tex.height() <= 0) {
            return nullptr;
        }
        auto& slot = grey ? tex.greyBackendData() : tex.backendData();
        auto* up = dynamic_cast<Upload*>(slot.get());
        bool ours = up != nullptr && !up->owner.expired() && up->owner.lock() == life;
        if (!ours) {
            auto fresh = std::make_shared<Upload>();
            fresh->owner = life;
            fresh->serial = ++uploads;
            // On the software surface a streaming texture is the same surface
            // as a static one, and it can be read: the stretched pictures are
            // made from it once the texture's own pixels are freed.
            fresh->texture = SDL_CreateTexture(
                renderer, SDL_PIXELFORMAT_RGBA32,
                surface != nullptr ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                tex.width(), tex.height());
            if (fresh->texture == nullptr) {
                Log::Warn("texture {} not uploaded: {}", tex.name(), SDL_GetError());
                return nullptr;
            }
            SDL_SetTextureScaleMode(fresh->texture, SDL_ScaleModeLinear);
            up = fresh.get();
            slot = std::move(fresh);
        }
        if (up->revision != tex.revision()) {
            const auto& px = grey ? tex.greyPixels() : tex.pixels();
            SDL_UpdateTexture(up->texture, nullptr, px.data(), tex.width() * 4);
            up->revision = tex.revision();
            // The upload holds the picture now; one read later decodes it again.
            tex.ReleasePixels();
        }
        return up->texture;
    }

    // The texture's upload of its current pixels on this renderer, or null.
    const Upload* Current(const Texture& tex, bool grey) const {
        const auto& slot = grey ? tex.greyBackendData() : tex.backendData();
        const auto* up = dynamic_cast<const Upload*>(slot.get());
        return up != nullptr && !up->owner.expired() && up->owner.lock() == life &&
                       up->revision == tex.revision()
                   ? up
                   : nullptr;
    }

    SDL_Rect ToSdlRect(const Rect& r) const {
        int x0 = static_cast<int>(std::floor(r.x));
        int x1 = static_cast<int>(std::ceil(r.xMax()));
        int y0 = static_cast<int>(std::floor(r.y));
        int y1 = static_cast<int>(std::ceil(r.yMax()));
        return {x0, height - y1, x1 - x0, y1 - y0};
    }

    // Blended or added at alpha 0 (as the bytes SDL gets), every pixel keeps
    // its colour: such a command (a faded-out picture) is not rasterised.
    static bool Invisible(const DrawCommand& cmd) {
        if (cmd.blend != BlendMode::Alpha && cmd.blend != BlendMode::Additive) {
            return false;
        }
        return std::all_of(cmd.vertices.begin(), cmd.vertices.end(),
                           [](const Vertex& v) { return ToByte(v.color.a) == 0; });
    }

    void Draw(const DrawCommand& cmd, const Rect& viewport) {
        if (cmd.vertices.empty() || cmd.indices.empty() || Invisible(cmd)) {
            return;
        }
        Rect clip = viewport;
        if (cmd.clip && !Intersect(viewport, cmd.clipRect, clip)) {
            return;
        }
        SDL_Rect sdlClip = ToSdlRect(clip);
        SDL_RenderSetClipRect(renderer, &sdlClip);
        SDL_Texture* tex = nullptr;
        if (cmd.texture != nullptr) {
            tex = Resolve(*cmd.texture, cmd.grey);
            if (tex == nullptr) {
                return;
            }
            SDL_SetTextureBlendMode(tex, ToSdl(cmd.blend));
        } else {
            SDL_SetRenderDrawBlendMode(renderer, ToSdl(cmd.blend));
        }
        vertices.resize(cmd.vertices.size());
        for (size_t i = 0; i < cmd.vertices.size(); ++i) {
            const Vertex& v = cmd.vertices[i];
            vertices[i].position = {v.position.x, static_cast<float>(height) - v.position.y};
            vertices[i].color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b),
                                 ToByte(v.color.a)};
            vertices[i].tex_coord = {v.uv.x, 1.0f - v.uv.y};
        }
        int count = static_cast<int>(cmd.indices.size());
        for (int idx : cmd.indices) {
            if (idx < 0 || static_cast<size_t>(idx) >= vertices.size()) {
                return;  // a broken command is dropped, not drawn out of bounds
            }
        }
        if (tex != nullptr && DrawAsRectCopies(tex, cmd, sdlClip)) {
            return;
        }
        if (tex == nullptr && DrawAsFilledRects(cmd.blend, cmd.indices, sdlClip)) {
            return;
        }
        Geometry(tex, vertices.data(), static_cast<int>(vertices.size()), cmd.indices.data(),
                 count);
    }

    // The software rasterizer works in fixed point and overflows on textured
    // triangles much over 500 pixels a side (a turned sprite across a large
    // screen), drawing holes and stray wedges of the texture. Such triangles
    // go in as a grid of smaller ones, the same mapping cut finer.
    static constexpr float kMaxTriangleEdge = 256.0f;

    void Geometry(SDL_Texture* tex, const SDL_Vertex* v, int count, const int* idx,
                  int indexCount) {
        float longest = 0.0f;
        for (int i = 0; i + 2 < indexCount; i += 3) {
            for (int e = 0; e < 3; ++e) {
                const SDL_FPoint& a = v[idx[i + e]].position;
                const SDL_FPoint& b = v[idx[i + (e + 1) % 3]].position;
                longest = std::max(longest, std::hypot(b.x - a.x, b.y - a.y));
            }
        }
        if (tex == nullptr || longest <= kMaxTriangleEdge) {
            SDL_RenderGeometry(renderer, tex, v, count, idx, indexCount);
            return;
        }
        const int k = static_cast<int>(std::ceil(longest / kMaxTriangleEdge));
        split.clear();
        splitIndices.clear();
        auto mix = [](const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float s,
                      float t) {
            const float r = 1.0f - s - t;
            SDL_Vertex out;
            out.position = {a.position.x * r + b.position.x * s + c.position.x * t,
                            a.position.y * r + b.position.y * s + c.position.y * t};
            // SDL refuses a whole call for one coordinate a rounding below 0.
            auto uv = [](float x) { return std::clamp(x, 0.0f, 1.0f); };
            out.tex_coord = {uv(a.tex_coord.x * r + b.tex_coord.x * s + c.tex_coord.x * t),
                             uv(a.tex_coord.y * r + b.tex_coord.y * s + c.tex_coord.y * t)};
            auto ch = [&](Uint8 x, Uint8 y, Uint8 z) {
                return static_cast<Uint8>(std::lround(x * r + y * s + z * t));
            };
            out.color = {ch(a.color.r, b.color.r, c.color.r), ch(a.color.g, b.color.g, c.color.g),
                         ch(a.color.b, b.color.b, c.color.b), ch(a.color.a, b.color.a, c.color.a)};
            return out;
        };
        for (int i = 0; i + 2 < indexCount; i += 3) {
            const SDL_Vertex& a = v[idx[i]];
            const SDL_Vertex& b = v[idx[i + 1]];
            const SDL_Vertex& c = v[idx[i + 2]];
            // Points a + (b - a) s + (c - a) t on a k-step grid, row by row.
            const int base = static_cast<int>(split.size());
            std::vector<int> rowStart(static_cast<size_t>(k) + 2);
            for (int row = 0, at = base; row <= k; ++row) {
                rowStart[static_cast<size_t>(row)] = at;
                for (int col = 0; col + row <= k; ++col, ++at) {
                    split.push_back(mix(a, b, c, static_cast<float>(col) / static_cast<float>(k),
                                        static_cast<float>(row) / static_cast<float>(k)));
                }
            }
            for (int row = 0; row < k; ++row) {
                const int here = rowStart[static_cast<size_t>(row)];
                const int next = rowStart[static_cast<size_t>(row) + 1];
                for (int col = 0; col + row < k; ++col) {
                    splitIndices.insert(splitIndices.end(),
                                        {here + col, here + col + 1, next + col});
                    if (col + row + 1 < k) {
                        splitIndices.insert(splitIndices.end(),
                                            {here + col + 1, next + col + 1, next + col});
                    }
                }
            }
        }
        SDL_RenderGeometry(renderer, tex, split.data(), static_cast<int>(split.size()),
                           splitIndices.data(), static_cast<int>(splitIndices.size()));
    }

    // One quad drawn as a rectangle copy.
    struct RectCopy {
        SDL_Rect src;
        SDL_FRect dst;
        SDL_RendererFlip flip;
        SDL_Color color;
    };

    // The copy that draws the quad at `v` as its two triangles would; nothing
    // for a quad that is turned, empty, or coloured differently at its corners.
    static std::optional<RectCopy> AsCopy(const SDL_Vertex* v, int texW, int texH) {
        auto near = [](float a, float b, float eps) { return std::fabs(a - b) <= eps; };
        float x0 = v[0].position.x, x1 = v[0].position.x;
        float y0 = v[0].position.y, y1 = v[0].position.y;
        for (int i = 1; i < 4; ++i) {
            x0 = std::min(x0, v[i].position.x);
            x1 = std::max(x1, v[i].position.x);
            y0 = std::min(y0, v[i].position.y);
            y1 = std::max(y1, v[i].position.y);
        }
        if (x1 - x0 < 0.5f || y1 - y0 < 0.5f) {
            return std::nullopt;
        }
        float uLeft = -1, uRight = -1, vTop = -1, vBottom = -1;
        for (int i = 0; i < 4; ++i) {
            const SDL_Vertex& p = v[i];
            if (p.color.r != v[0].color.r || p.color.g != v[0].color.g ||
                p.color.b != v[0].color.b || p.color.a != v[0].color.a) {
                return std::nullopt;
            }
            bool left = near(p.position.x, x0, 0.01f);
            bool top = near(p.position.y, y0, 0.01f);
            if (!left && !near(p.position.x, x1, 0.01f)) {
                return std::nullopt;
            }
            if (!top && !near(p.position.y, y1, 0.01f)) {
                return std::nullopt;
            }
            float& u = left ? uLeft : uRight;
            float& t = top ? vTop : vBottom;
            if ((u >= 0 && !near(u, p.tex_coord.x, 1e-5f)) ||
                (t >= 0 && !near(t, p.tex_coord.y, 1e-5f))) {
                return std::nullopt;
            }
            u = p.tex_coord.x;
            t = p.tex_coord.y;
        }
        if (uLeft < 0 || uRight < 0 || vTop < 0 || vBottom < 0) {
            return std::nullopt;
        }
        RectCopy c;
        float su = std::min(uLeft, uRight) * texW;
        float sv = std::min(vTop, vBottom) * texH;
        c.src = {static_cast<int>(std::lround(su)), static_cast<int>(std::lround(sv)),
                 static_cast<int>(std::lround(std::fabs(uRight - uLeft) * texW)),
                 static_cast<int>(std::lround(std::fabs(vBottom - vTop) * texH))};
        if (c.src.w <= 0 || c.src.h <= 0) {
            return std::nullopt;
        }
        // Edges snap to whole pixels, each the same way for the quads on
        // either side, so the slices of a 9-sliced image leave no seams
        // when the screen scales them.
        const float left = std::round(x0), right = std::round(x1);
        const float top = std::round(y0), bottom = std::round(y1);
        c.dst = {left, top, right - left, bottom - top};
        int flip = SDL_FLIP_NONE;
        if (uLeft > uRight) {
            flip |= SDL_FLIP_HORIZONTAL;
        }
        if (vTop > vBottom) {
            flip |= SDL_FLIP_VERTICAL;
        }
        c.flip = static_cast<SDL_RendererFlip>(flip);
        c.color = v[0].color;
        return c;
    }

    // Axis-aligned textured quads go through SDL_RenderCopy: the software
    // rasterizer's triangle path warps textures stretched far beyond their
    // size (a video frame on a full screen), and a copy is cheaper anyway.
    // A quad that does not qualify (a turned sprite) takes the triangle path
    // on its own, so it does not send the rest of its batch there. Quads are
    // drawn in their order. Returns false, drawing nothing, unless the
    // command is made of separate quads.
    bool DrawAsRectCopies(SDL_Texture* tex, const DrawCommand& cmd, const SDL_Rect& clip) {
        const std::vector<int>& indices = cmd.indices;
        size_t quads = vertices.size() / 4;
        if (quads == 0 || vertices.size() % 4 != 0 || indices.size() != quads * 6) {
            return false;
        }
        int texW = 0;
        int texH = 0;
        if (SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH) != 0) {
            return false;
        }
        for (size_t q = 0; q < quads; ++q) {
            for (size_t k = 0; k < 6; ++k) {
                int idx = indices[q * 6 + k];
                if (idx < static_cast<int>(q * 4) || idx >= static_cast<int>(q * 4 + 4)) {
                    return false;
                }
            }
        }
        for (size_t q = 0; q < quads; ++q) {
            std::optional<RectCopy> c = AsCopy(&vertices[q * 4], texW, texH);
            if (!c) {
                // Geometry draws take their colour from the vertices alone.
                SDL_SetTextureColorMod(tex, 255, 255, 255);
                SDL_SetTextureAlphaMod(tex, 255);
                int local[6];
                for (size_t k = 0; k < 6; ++k) {
                    local[k] = indices[q * 6 + k] - static_cast<int>(q * 4);
                }
                Geometry(tex, &vertices[q * 4], 4, local, 6);
                continue;
            }
            if (c->dst.w <= 0.0f || c->dst.h <= 0.0f) {
                continue;
            }
            SDL_SetTextureColorMod(tex, c->color.r, c->color.g, c->color.b);
            SDL_SetTextureAlphaMod(tex, c->color.a);
            if (!CopyScaled(*cmd.texture, cmd.grey, cmd.blend, *c, clip)) {
                SDL_RenderCopyExF(renderer, tex, &c->src, &c->dst, 0.0, nullptr, c->flip);
            }
        }
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        return true;
    }

    // The pixels the software rasterizer gives a one-colour quad whose
    // corners, truncated to whole pixels as it truncates them, make an
    // upright rectangle: those whose centres lie inside, [x0, x1) x [y0, y1).
    // Nothing for any other quad.
    static std::optional<SDL_Rect> AsFill(const SDL_Vertex* v) {
        int xs[4];
        int ys[4];
        for (int i = 0; i < 4; ++i) {
            if (std::memcmp(&v[i].color, &v[0].color, sizeof(SDL_Color)) != 0) {
                return std::nullopt;
            }
            xs[i] = static_cast<int>(v[i].position.x);
            ys[i] = static_cast<int>(v[i].position.y);
        }
        const auto [x0, x1] = std::minmax({xs[0], xs[1], xs[2], xs[3]});
        const auto [y0, y1] = std::minmax({ys[0], ys[1], ys[2], ys[3]});
        if (x1 == x0 || y1 == y0) {
            return SDL_Rect{x0, y0, 0, 0};  // flat: no pixel either way
        }
        bool corner[4] = {false, false, false, false};
        for (int i = 0; i < 4; ++i) {
            if ((xs[i] != x0 && xs[i] != x1) || (ys[i] != y0 && ys[i] != y1)) {
                return std::nullopt;
            }
            corner[(xs[i] == x1 ? 1 : 0) + (ys[i] == y1 ? 2 : 0)] = true;
        }
        if (!(corner[0] && corner[1] && corner[2] && corner[3])) {
            return std::nullopt;
        }
        return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    }

    // Untextured quads on the software surface: the triangle path blends
    // each triangle through a surface of its bounding box, made and filled
    // for it, which for a screen-sized tint costs more than the rest of the
    // frame. Rectangles give the same pixels: added and unblended ones
    // filled by SDL, whose fill rounds the same way; multiplied ones by the
    // same sums here; blended ones as a blit of a surface of their colour,
    // the blit the triangle path ends in (SDL's blended fill rounds
    // differently). Quads are drawn in their order, one that does not
    // qualify by the triangle path. Returns false, drawing nothing, unless
    // the command is made of separate quads.
    bool DrawAsFilledRects(BlendMode blend, const std::vector<int>& indices, const SDL_Rect& clip) {
        const size_t quads = vertices.size() / 4;
        if (surface == nullptr || quads == 0 || vertices.size() % 4 != 0 ||
            indices.size() != quads * 6) {
            return false;
        }
        for (size_t q = 0; q < quads; ++q) {
            for (size_t k = 0; k < 6; ++k) {
                const int idx = indices[q * 6 + k];
                if (idx < static_cast<int>(q * 4) || idx >= static_cast<int>(q * 4 + 4)) {
                    return false;
                }
            }
        }
        for (size_t q = 0; q < quads; ++q) {
            const SDL_Vertex* quad = &vertices[q * 4];
            std::optional<SDL_Rect> rect = AsFill(quad);
            if (!rect) {
                int local[6];
                for (size_t k = 0; k < 6; ++k) {
                    local[k] = indices[q * 6 + k] - static_cast<int>(q * 4);
                }
                Geometry(nullptr, quad, 4, local, 6);
                continue;
            }
            if (rect->w <= 0 || rect->h <= 0) {
                continue;
            }
            const SDL_Color c = quad[0].color;
            if (blend == BlendMode::Alpha) {
                BlitColour(*rect, c, clip);
            } else if (blend == BlendMode::Multiply) {
                MultiplyRect(*rect, c, clip);
            } else {
                SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
                SDL_RenderFillRect(renderer, &*rect);
            }
        }
        return true;
    }

    // A multiplied rectangle (the map's tint over the whole screen) as SDL
    // fills it: each colour byte d becomes c * d / 255, alpha stays; SDL's
    // fill takes every pixel apart through the surface's format to do it.
    void MultiplyRect(const SDL_Rect& rect, SDL_Color c, const SDL_Rect& clip) {
        SDL_Rect area;
        const SDL_Rect full{0, 0, width, height};
        if (!SDL_IntersectRect(&rect, &clip, &area) || !SDL_IntersectRect(&area, &full, &area)) {
            return;
        }
        // Alpha is multiplied by 255, which keeps it; (t + 1 + (t >> 8)) >> 8
        // is t / 255 for every product of two bytes, and vectorizes.
        const uint16_t by[16] = {c.r, c.g, c.b, 255, c.r, c.g, c.b, 255,
                                 c.r, c.g, c.b, 255, c.r, c.g, c.b, 255};
        SDL_RenderFlush(renderer);
        const int bytes = area.w * 4;
        for (int y = area.y; y < area.y + area.h; ++y) {
            // RGBA32: the bytes R, G, B, A on any machine.
            uint8_t* p = static_cast<uint8_t*>(surface->pixels) +
                         static_cast<size_t>(y) * surface->pitch + static_cast<size_t>(area.x) * 4;
            int i = 0;
            for (; i + 16 <= bytes; i += 16) {
                for (int k = 0; k < 16; ++k) {
                    const unsigned t = p[i + k] * by[k];
                    p[i + k] = static_cast<uint8_t>((t + 1 + (t >> 8)) >> 8);
                }
            }
            for (; i < bytes; ++i) {
                p[i] = static_cast<uint8_t>(p[i] * by[i & 3] / 255);
            }
        }
    }

    // A blended rectangle of one colour, as the triangle path's last step
    // gives it: SDL's blended blit of a surface of that colour, whose sums
    // (its MMX blend) take the destination's alpha towards 255.
    void BlitColour(const SDL_Rect& rect, SDL_Color c, const SDL_Rect& clip) {
        SDL_Rect area;
        const SDL_Rect full{0, 0, width, height};
        if (!SDL_IntersectRect(&rect, &clip, &area) || !SDL_IntersectRect(&area, &full, &area)) {
            return;
        }
        const unsigned a = c.a;
        if (a == 0) {
            return;
        }
        const unsigned keep = 255 - a;
        const unsigned add[4] = {(c.r * a) >> 8, (c.g * a) >> 8, (c.b * a) >> 8, (255 * a) >> 8};
        const uint8_t solid[4] = {c.r, c.g, c.b, c.a};
        SDL_RenderFlush(renderer);
        for (int y = area.y; y < area.y + area.h; ++y) {
            uint8_t* p = static_cast<uint8_t*>(surface->pixels) +
                         static_cast<size_t>(y) * surface->pitch + static_cast<size_t>(area.x) * 4;
            for (int i = 0; i < area.w * 4; i += 4) {
                for (int k = 0; k < 4; ++k) {
                    p[i + k] = a == 255 ? solid[k]
                                        : static_cast<uint8_t>(add[k] + ((p[i + k] * keep) >> 8));
                }
            }
        }
    }

    // A frame on the software surface is a run of steps: each pass's start
    // (its clear), its commands, its blur. While the first steps of a frame
    // are those of the frame before (the map's layers while the camera is
    // still), the surface as they left it is kept and the next frame starts
    // from it. The same steps on the same start give the same pixels, so
    // nothing changes in the picture. A blur never counts as the same step:
    // its picture is state of its own.
    struct Step {
        enum class Kind : uint8_t { Pass, Command, Blur };
        Kind kind = Kind::Pass;
        // Pass: its viewport and clear.
        Rect viewport;
        bool clear = false;
        Color clearColor;
        // Command: what it draws with, and its geometry.
        const Texture* texture = nullptr;
        uint64_t upload = 0;
        uint64_t revision = 0;
        bool grey = false;
        BlendMode blend = BlendMode::Alpha;
        bool clip = false;
        Rect clipRect;
        std::vector<Vertex> vertices;
        std::vector<int> indices;

        bool operator==(const Step& o) const {
            if (kind != o.kind || kind == Kind::Blur) {
                return false;
            }
            if (kind == Kind::Pass) {
                return Same(viewport, o.viewport) && clear == o.clear &&
                       (!clear || std::memcmp(&clearColor, &o.clearColor, sizeof clearColor) == 0);
            }
            // A texture not uploaded yet (upload 0) matches nothing.
            return texture == o.texture && (texture == nullptr || upload != 0) &&
                   upload == o.upload && revision == o.revision && grey == o.grey &&
                   blend == o.blend && clip == o.clip && (!clip || Same(clipRect, o.clipRect)) &&
                   vertices.size() == o.vertices.size() && indices == o.indices &&
                   (vertices.empty() || std::memcmp(vertices.data(), o.vertices.data(),
                                                    vertices.size() * sizeof(Vertex)) == 0);
        }
        static bool Same(const Rect& a, const Rect& b) {
            return std::memcmp(&a, &b, sizeof(Rect)) == 0;
        }
    };
    std::vector<Step> steps;
    std::vector<Step> lastSteps;
    // The surface after the first `keptAt` steps of the frames since it was taken.
    std::vector<uint8_t> kept;
    size_t keptAt = 0;

    uint64_t UploadOf(const Texture& tex, bool grey) const {
        const Upload* up = Current(tex, grey);
        return up != nullptr ? up->serial : 0;
    }

    void Record(const RenderFrame& frame, std::vector<Step>& out) const {
        size_t n = 0;
        auto next = [&]() -> Step& {
            if (n == out.size()) {
                out.emplace_back();
            }
            return out[n++];
        };
        for (const RenderPass& pass : frame.passes) {
            Step& start = next();
            start.kind = Step::Kind::Pass;
            start.viewport = pass.viewport;
            start.clear = pass.clear;
            start.clearColor = pass.clearColor;
            for (const DrawCommand& cmd : pass.list.commands()) {
                Step& step = next();
                step.kind = Step::Kind::Command;
                step.texture = cmd.texture;
                step.upload = cmd.texture != nullptr ? UploadOf(*cmd.texture, cmd.grey) : 0;
                step.revision = cmd.texture != nullptr ? cmd.texture->revision() : 0;
                step.grey = cmd.grey;
                step.blend = cmd.blend;
                step.clip = cmd.clip;
                step.clipRect = cmd.clipRect;
                step.vertices.assign(cmd.vertices.begin(), cmd.vertices.end());
                step.indices.assign(cmd.indices.begin(), cmd.indices.end());
            }
            if (pass.blur.enabled) {
                next().kind = Step::Kind::Blur;
            }
        }
        out.resize(n);
    }

    void Keep(size_t at) {
        SDL_RenderFlush(renderer);
        const size_t bytes = static_cast<size_t>(surface->pitch) * surface->h;
        kept.resize(bytes);
        std::memcpy(kept.data(), surface->pixels, bytes);
        keptAt = at;
    }

    void Restore() {
        SDL_RenderFlush(renderer);
        std::memcpy(surface->pixels, kept.data(), kept.size());
    }

    // Scaled copies. SDL stretches the source into a surface of the
    // destination's size made for the copy, then blits that with the copy's
    // colour and blend, whenever the destination leaves the screen or lies
    // inside the clip; that stretch costs the most of a sprite's drawing.
    // Here only the part of the destination the clip shows is stretched, with
    // the whole stretch's sampling, and blitted as SDL would blit that part
    // of its picture. A picture two frames in a row ask for is stretched whole
    // and kept for the next ones, where the same sprite at the same size
    // (anywhere) blits it again; one too large to keep (a map's background
    // several screens large) costs one window's stretch a frame.
    struct Stretch {
        uint64_t upload = 0;
        uint64_t revision = 0;  // the pixels it was stretched from
        SDL_Rect src{0, 0, 0, 0};
        int w = 0;
        int h = 0;
        bool operator<(const Stretch& o) const {
            return std::tie(upload, revision, src.x, src.y, src.w, src.h, w, h) <
                   std::tie(o.upload, o.revision, o.src.x, o.src.y, o.src.w, o.src.h, o.w, o.h);
        }
    };
    struct Stretched {
        SDL_Surface* picture = nullptr;
        uint64_t usedIn = 0;  // the frame that last blitted it
    };
    std::map<Stretch, Stretched> stretched;
    // Pictures a frame stretched and did not keep, and the last frame's. Only
    // one asked for in two frames in a row is kept: the first frame draws
    // every layer, and most of them are not drawn again (see Submit).
    std::set<Stretch> missed;
    std::set<Stretch> lastMissed;
    size_t stretchedBytes = 0;
    uint64_t frames = 0;
    // What the kept pictures may hold at most: the sprites of a screen, not
    // a map's background several screens large.
    static constexpr size_t kStretchedBytes = size_t{24} << 20;
    // Of a picture too large to keep, the part on the screen is stretched and
    // blitted a band of rows at a time: a few rows of the screen's width.
    static constexpr int kBandRows = 16;

    bool CopyScaled(const Texture& texture, bool grey, BlendMode blend, const RectCopy& c,
                    const SDL_Rect& clip) {
        if (surface == nullptr || c.flip != SDL_FLIP_NONE) {
            return false;
        }
        const SDL_Rect dst{static_cast<int>(c.dst.x), static_cast<int>(c.dst.y),
                           static_cast<int>(c.dst.w), static_cast<int>(c.dst.h)};
        if (dst.w == c.src.w && dst.h == c.src.h) {
            return false;  // not scaled: SDL blits the texture itself
        }
        const SDL_Rect full{0, 0, width, height};
        SDL_Rect area;
        if (!SDL_IntersectRect(&clip, &full, &area)) {
            return false;
        }
        const bool inside =
            dst.x >= 0 && dst.y >= 0 && dst.x + dst.w <= width && dst.y + dst.h <= height;
        SDL_Rect within;
        SDL_IntersectRect(&dst, &area, &within);
        if (inside && !SDL_RectEquals(&within, &dst)) {
            return false;  // SDL cuts the source to the clip first: its own pictures
        }
        if (c.src.x < 0 || c.src.y < 0 || c.src.x + c.src.w > texture.width() ||
            c.src.y + c.src.h > texture.height()) {
            return false;
        }
        const uint64_t upload = UploadOf(texture, grey);
        if (upload == 0) {
            return false;
        }
        if (!SDL_HasIntersection(&dst, &area)) {
            return true;  // off the clip: nothing drawn, as SDL draws nothing
        }
        const Stretch key{upload, texture.revision(), c.src, dst.w, dst.h};
        auto it = stretched.find(key);
        if (it != stretched.end()) {
            it->second.usedIn = frames;
            Blit(it->second.picture, dst, area, blend, c.color);
            return true;
        }
        const size_t bytes = static_cast<size_t>(dst.w) * dst.h * 4;
        if (stretchedBytes + bytes <= kStretchedBytes) {
            // A picture of the destination's size, as SDL makes for the copy,
            // stretched whole only when it is kept: drawn once so far, only
            // its part on the screen is filled and read, and its other pages
            // are never touched.
            const bool keep = lastMissed.count(key) != 0;
            const LinearStretch::Window part =
                keep
                    ? LinearStretch::Window{0, 0, dst.w, dst.h}
                    : LinearStretch::Window{within.x - dst.x, within.y - dst.y, within.w, within.h};
            std::unique_ptr<uint8_t[]> unkept;
            SDL_Surface* picture = nullptr;
            if (keep) {
                picture =
                    SDL_CreateRGBSurfaceWithFormat(0, dst.w, dst.h, 32, SDL_PIXELFORMAT_RGBA32);
            } else {
                unkept.reset(new (std::nothrow) uint8_t[bytes]);
                if (unkept != nullptr) {
                    picture = SDL_CreateRGBSurfaceWithFormatFrom(unkept.get(), dst.w, dst.h, 32,
                                                                 dst.w * 4, SDL_PIXELFORMAT_RGBA32);
                }
            }
            if (picture == nullptr ||
                !StretchFromUpload(texture, grey, c.src, dst, part,
                                   static_cast<uint8_t*>(picture->pixels) +
                                       static_cast<size_t>(part.y) * picture->pitch +
                                       static_cast<size_t>(part.x) * 4,
                                   picture->pitch)) {
                SDL_FreeSurface(picture);
                return false;
            }
            Blit(picture, dst, area, blend, c.color);
            if (!keep) {
                missed.insert(key);
                SDL_FreeSurface(picture);  // drawn once so far: not kept
            } else {
                stretched.emplace(key, Stretched{picture, frames});
                stretchedBytes += bytes;
            }
            return true;
        }
        // Too large to keep: the part on the screen.
        const int pitch = within.w * 4;
        std::vector<uint8_t> band(static_cast<size_t>(pitch) * std::min(kBandRows, within.h));
        for (int y = 0; y < within.h; y += kBandRows) {
            const int rows = std::min(kBandRows, within.h - y);
            const LinearStretch::Window part{within.x - dst.x, within.y - dst.y + y, within.w,
                                             rows};
            SDL_Surface* picture = nullptr;
            if (StretchFromUpload(texture, grey, c.src, dst, part, band.data(), pitch)) {
                picture = SDL_CreateRGBSurfaceWithFormatFrom(band.data(), within.w, rows, 32, pitch,
                                                             SDL_PIXELFORMAT_RGBA32);
            }
            if (picture == nullptr) {
                // Only the first band can fail (the same sizes follow): then SDL draws it all.
                return y > 0;
            }
            Blit(picture, {within.x, within.y + y, within.w, rows}, area, blend, c.color);
            SDL_FreeSurface(picture);
        }
        return true;
    }

    // The window `part` of the upload's `src` stretched to `dst`'s size.
    // From the upload: the texture's own pixels may be freed.
    bool StretchFromUpload(const Texture& texture, bool grey, const SDL_Rect& src,
                           const SDL_Rect& dst, const LinearStretch::Window& part, uint8_t* out,
                           int outPitch) {
        SDL_Texture* uploaded = Current(texture, grey)->texture;
        void* texels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(uploaded, nullptr, &texels, &pitch) != 0) {
            return false;
        }
        const uint8_t* from = static_cast<const uint8_t*>(texels) +
                              static_cast<size_t>(src.y) * pitch + static_cast<size_t>(src.x) * 4;
        const bool ok =
            LinearStretch::Stretch(from, pitch, src.w, src.h, dst.w, dst.h, part, out, outPitch);
        SDL_UnlockTexture(uploaded);
        return ok;
    }

    // A stretched picture onto the surface at `dst`, cut to `area`, the way
    // SDL blits the one it stretches itself.
    void Blit(SDL_Surface* picture, const SDL_Rect& dst, const SDL_Rect& area, BlendMode blend,
              SDL_Color color) {
        const bool modulated = (color.r & color.g & color.b) != 255 || color.a != 255;
        if (blend == BlendMode::Alpha) {
            SDL_Rect to;
            if (SDL_IntersectRect(&dst, &area, &to)) {
                SDL_RenderFlush(renderer);
                const uint8_t* from = static_cast<const uint8_t*>(picture->pixels) +
                                      static_cast<size_t>(to.y - dst.y) * picture->pitch +
                                      static_cast<size_t>(to.x - dst.x) * 4;
                uint8_t* onto = static_cast<uint8_t*>(surface->pixels) +
                                static_cast<size_t>(to.y) * surface->pitch +
                                static_cast<size_t>(to.x) * 4;
                if (modulated) {
                    BlendModulatedRows(from, picture->pitch, onto, surface->pitch, to.w, to.h,
                                       color);
                } else {
                    BlendRows(from, picture->pitch, onto, surface->pitch, to.w, to.h);
                }
            }
            return;
        }
        SDL_SetSurfaceColorMod(picture, color.r, color.g, color.b);
        SDL_SetSurfaceAlphaMod(picture, color.a);
        SDL_SetSurfaceBlendMode(picture, ToSdl(blend));
        SDL_RenderFlush(renderer);
        SDL_Rect kept;
        SDL_GetClipRect(surface, &kept);
        SDL_SetClipRect(surface, &area);
        SDL_Rect to = dst;
        SDL_BlitSurface(picture, nullptr, surface, &to);
        SDL_SetClipRect(surface, &kept);
    }

    // After a frame: the pictures it did not use go.
    void DropStretched() {
        std::swap(missed, lastMissed);
        missed.clear();
        for (auto it = stretched.begin(); it != stretched.end();) {
            if (it->second.usedIn != frames) {
                stretchedBytes -=
                    static_cast<size_t>(it->second.picture->w) * it->second.picture->h * 4;
                SDL_FreeSurface(it->second.picture);
                it = stretched.erase(it);
            } else {
                ++it;
            }
        }
    }

    void DropBlur(const std::string& name) {
        auto it = blurs.find(name);
        if (it != blurs.end()) {
            if (it->second.texture != nullptr) {
                SDL_DestroyTexture(it->second.texture);
            }
            blurs.erase(it);
        }
    }

    // The pass's blur draws the picture it keeps, with nothing to take afresh.
    bool CoveredByBlur(const RenderPass& pass) const {
        if (!pass.blur.enabled || pass.blur.updating) {
            return false;
        }
        auto it = blurs.find(pass.name);
        return it != blurs.end() && it->second.texture != nullptr;
    }

    void Blur(const RenderPass& pass) {
        BlurPicture& pic = blurs[pass.name];
        SDL_Rect area = ToSdlRect(pass.viewport);
        SDL_Rect full{0, 0, width, height};
        SDL_IntersectRect(&area, &full, &area);
        if (area.w <= 0 || area.h <= 0) {
            return;
        }
        if (pass.blur.updating || pic.texture == nullptr) {
            std::vector<uint8_t> px(static_cast<size_t>(area.w) * area.h * 4);
            SDL_RenderSetClipRect(renderer, nullptr);
            if (SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_RGBA32, px.data(),
                                     area.w * 4) != 0) {
                return;
            }
            int w = 0, h = 0;
            auto small = BoxBlur::Downsample(px, area.w, area.h, pass.blur.downsample, w, h);
            BoxBlur::Blur(small, w, h, std::max(1, pass.blur.iterations / 2), 3);
            if (pic.texture == nullptr || pic.width != w || pic.height != h) {
                if (pic.texture != nullptr) {
                    SDL_DestroyTexture(pic.texture);
                }
                pic.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                                SDL_TEXTUREACCESS_STATIC, w, h);
                pic.width = w;
                pic.height = h;
                if (pic.texture == nullptr) {
                    return;
                }
                SDL_SetTextureScaleMode(pic.texture, SDL_ScaleModeLinear);
                SDL_SetTextureBlendMode(pic.texture, SDL_BLENDMODE_NONE);
            }
            SDL_UpdateTexture(pic.texture, nullptr, small.data(), w * 4);
        }
        SDL_RenderSetClipRect(renderer, &area);
        SDL_RenderCopy(renderer, pic.texture, nullptr, &area);
    }
};

SdlRenderBackend::SdlRenderBackend() : impl_(std::make_unique<Impl>()) {}

SdlRenderBackend::~SdlRenderBackend() {
    impl_->Release();
    impl_->window.reset();
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateSoftware(int width, int height,
                                                                   std::string* error) {
    std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
    if (!b->impl_->MakeSoftware(width, height, error)) {
        return nullptr;
    }
    return b;
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateWindow(const std::string& title,
                                                                 int width, int height,
                                                                 std::string* error) {
    std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
    Impl& im = *b->impl_;
    im.windowed = true;
    im.width = width;
    im.height = height;
    im.window = std::make_unique<DesktopWindow>();
    if (!im.window->Open(title, width, height)) {
        if (error != nullptr) {
            *error = im.window->error();
        }
        return nullptr;
    }
    im.renderer = static_cast<SDL_Renderer*>(im.window->sdlRenderer());
    if (!im.MakeFrameTarget(error)) {
        return nullptr;
    }
    return b;
}

std::string_view SdlRenderBackend::name() const {
    return impl_->windowed ? "window" : "software";
}

bool SdlRenderBackend::SetFullscreen(bool on) {
    DesktopWindow* w = impl_->window.get();
    if (w == nullptr) {
        return false;
    }
    if (!w->SetFullscreen(on)) {
        Log::Warn("full screen {}: {}", on ? "on" : "off", w->error());
        return false;
    }
    return true;
}

bool SdlRenderBackend::fullscreen() const {
    return impl_->window != nullptr && impl_->window->isFullscreen();
}

DesktopWindow* SdlRenderBackend::window() const {
    return impl_->window.get();
}

void SdlRenderBackend::Submit(const RenderFrame& frame) {
    Impl& im = *impl_;
    if (frame.width > 0 && frame.height > 0 &&
        (frame.width != im.width || frame.height != im.height)) {
        if (im.windowed) {
            im.width = frame.width;
            im.height = frame.height;
            im.window->SetLogicalSize(im.width, im.height);
            im.MakeFrameTarget(nullptr);
        } else if (!im.MakeSoftware(frame.width, frame.height, nullptr)) {
            return;
        }
    }
    if (im.renderer == nullptr) {
        return;
    }
    if (im.windowed) {
        SDL_SetRenderTarget(im.renderer, im.frameTarget);
    }
    // On the software surface, the steps this frame shares with the last
    // one drawn start from the kept surface (see Impl::Step).
    const bool still = im.surface != nullptr;
    ++im.frames;
    size_t resumeAt = 0;
    size_t keepAt = 0;
    if (still) {
        im.Record(frame, im.steps);
        size_t same = 0;
        while (same < im.steps.size() && same < im.lastSteps.size() &&
               im.steps[same] == im.lastSteps[same]) {
            ++same;
        }
        if (im.keptAt > same) {
            im.keptAt = 0;  // an earlier step changed
        }
        resumeAt = im.keptAt;
        keepAt = same > resumeAt ? same : 0;
    }
    SDL_RenderSetClipRect(im.renderer, nullptr);
    if (resumeAt > 0) {
        im.Restore();
    } else {
        SDL_SetRenderDrawColor(im.renderer, 0, 0, 0, 255);
        SDL_RenderClear(im.renderer);
    }
    size_t step = 0;
    // Before the step at `at` is drawn: whether it is, and the surface kept.
    auto drawStep = [&](size_t at) {
        if (keepAt > 0 && at == keepAt) {
            im.Keep(at);
        }
        return at >= resumeAt;
    };
    for (const RenderPass& pass : frame.passes) {
        // A blur that keeps its picture copies it over every pixel the pass
        // would draw: the pass is not drawn (a window's backdrop). The kept
        // surface must hold what was drawn, so it is taken before the pass.
        const size_t passAt = step;
        const bool covered = still && im.CoveredByBlur(pass);
        if (covered && keepAt > passAt) {
            if (passAt > resumeAt) {
                im.Keep(passAt);
            }
            keepAt = 0;
        }
        if (drawStep(step++) && pass.clear && !covered) {
            SDL_Rect area = im.ToSdlRect(pass.viewport);
            SDL_RenderSetClipRect(im.renderer, nullptr);
            SDL_SetRenderDrawBlendMode(im.renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(im.renderer, ToByte(pass.clearColor.r),
                                   ToByte(pass.clearColor.g), ToByte(pass.clearColor.b), 255);
            SDL_RenderFillRect(im.renderer, &area);
        }
        for (const DrawCommand& cmd : pass.list.commands()) {
            if (drawStep(step++) && !covered) {
                im.Draw(cmd, pass.viewport);
            }
        }
        if (pass.blur.enabled) {
            drawStep(step++);
            im.Blur(pass);
        } else {
            // A kept picture belongs to one showing of the blur; the next one snapshots afresh.
            im.DropBlur(pass.name);
        }
    }
    if (keepAt > 0 && step == keepAt) {
        im.Keep(step);  // the whole frame as the last one
    }
    if (still) {
        std::swap(im.steps, im.lastSteps);
        im.DropStretched();
    }
    SDL_RenderSetClipRect(im.renderer, nullptr);
    if (im.windowed) {
        SDL_SetRenderTarget(im.renderer, nullptr);
        SDL_SetRenderDrawColor(im.renderer, 0, 0, 0, 255);
        SDL_RenderClear(im.renderer);
        SDL_RenderCopy(im.renderer, im.frameTarget, nullptr, nullptr);
        im.window->Present();
    } else {
        SDL_RenderFlush(im.renderer);
    }
    ++framesSubmitted_;
}

bool SdlRenderBackend::NeedsDrawing(const RenderFrame& frame) {
    Impl& im = *impl_;
    if (im.windowed || im.renderer == nullptr) {
        return true;
    }
    if (frame.width > 0 && frame.height > 0 &&
        (frame.width != im.width || frame.height != im.height)) {
        return true;
    }
    for (const RenderPass& pass : frame.passes) {
        if (!pass.blur.enabled || pass.blur.updating) {
            continue;
        }
        auto it = im.blurs.find(pass.name);
        if (it == im.blurs.end() || it->second.texture == nullptr) {
            return true;
        }
    }
    // As drawing it would: a blur that stopped showing lets its picture go, and
    // an updating one would have taken this frame's.
    for (const RenderPass& pass : frame.passes) {
        if (!pass.blur.enabled || pass.blur.updating) {
            im.DropBlur(pass.name);
        }
    }
    return false;
}

bool SdlRenderBackend::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba,
                                  std::string* error) {
    Impl& im = *impl_;
    width = im.width;
    height = im.height;
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    if (im.renderer == nullptr) {
        if (error != nullptr) {
            *error = "no renderer";
        }
        return false;
    }
    if (im.windowed) {
        SDL_SetRenderTarget(im.renderer, im.frameTarget);
    }
    int rc =
        SDL_RenderReadPixels(im.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4);
    if (im.windowed) {
        SDL_SetRenderTarget(im.renderer, nullptr);
    }
    if (rc != 0) {
        if (error != nullptr) {
            *error = std::string("reading pixels: ") + SDL_GetError();
        }
        return false;
    }
    return true;
}

}  // namespace engine
