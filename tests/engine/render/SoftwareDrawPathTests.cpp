// The software backend draws some commands by shorter paths than SDL's
// triangle rasterizer. Screenshots must not change for it: each case here
// draws the same commands through the backend and, as reference, through a
// bare SDL software renderer fed the triangles, and wants every byte equal.
#include "engine/core/GameObject.h"
#include "engine/input/PolygonCollider2D.h"
#include "engine/io/Png.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/support/TestGame.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <random>
#include <vector>

using namespace engine;

namespace {

constexpr int kPathW = 96;
constexpr int kPathH = 64;

// Noise in every channel, alpha too, so each blend's rounding shows.
std::vector<uint8_t> Noise(uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> px(static_cast<size_t>(kPathW) * kPathH * 4);
    for (uint8_t& b : px) {
        b = static_cast<uint8_t>(random() & 0xff);
    }
    return px;
}

// The backend's frame: the noise copied unblended, then the commands, then
// a blurred pass when asked.
enum class Blur { None, After, OverAllUpdating, OverAllKept };

std::vector<uint8_t> DrawnBy(SdlRenderBackend& backend, const Texture& background,
                             const DrawList& list, Blur blur = Blur::None) {
    const bool blurAfter = blur == Blur::After;
    std::string error;
    RenderFrame frame;
    frame.width = kPathW;
    frame.height = kPathH;
    RenderPass pass;
    pass.kind = RenderPass::Kind::Screen;
    pass.viewport = {0, 0, kPathW, kPathH};
    Vec2 full[4] = {{0, 0}, {kPathW, 0}, {kPathW, kPathH}, {0, kPathH}};
    pass.list.AddSeparateQuad(&background, full, {0, 0, 1, 1}, Color::White(), BlendMode::None);
    for (const DrawCommand& cmd : list.commands()) {
        pass.list.Add(cmd);
    }
    if (blur == Blur::OverAllUpdating || blur == Blur::OverAllKept) {
        pass.name = "scene";
        pass.blur.enabled = true;
        pass.blur.updating = blur == Blur::OverAllUpdating;
    }
    frame.passes.push_back(std::move(pass));
    if (blurAfter) {
        RenderPass blurred;
        blurred.name = "blurred";
        blurred.viewport = {0, 0, kPathW / 2, kPathH};
        blurred.blur.enabled = true;
        blurred.blur.updating = true;
        frame.passes.push_back(std::move(blurred));
    }
    backend.Submit(frame);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(backend.ReadPixels(w, h, rgba, &error)) << error;
    return rgba;
}

std::unique_ptr<SdlRenderBackend> Backend() {
    std::string error;
    auto backend = SdlRenderBackend::CreateSoftware(kPathW, kPathH, &error);
    EXPECT_TRUE(backend) << error;
    return backend;
}

std::vector<uint8_t> DrawnByBackend(const Texture& background, const DrawList& list) {
    return DrawnBy(*Backend(), background, list);
}

SDL_BlendMode Sdl(BlendMode mode) {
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

// The reference: SDL's own renderer, every command as its triangles, in
// SDL's top-down pixels.
std::vector<uint8_t> DrawnAsTriangles(const std::vector<uint8_t>& background,
                                      const DrawList& list) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kPathW, kPathH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* noise =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kPathW, kPathH);
    SDL_UpdateTexture(noise, nullptr, background.data(), kPathW * 4);
    SDL_SetTextureBlendMode(noise, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, noise, nullptr, nullptr);
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(v * 255.0f)); };
    for (const DrawCommand& cmd : list.commands()) {
        SDL_Rect clip{0, 0, kPathW, kPathH};
        if (cmd.clip) {  // whole pixels in these cases
            clip = {static_cast<int>(cmd.clipRect.x),
                    kPathH - static_cast<int>(cmd.clipRect.y + cmd.clipRect.height),
                    static_cast<int>(cmd.clipRect.width), static_cast<int>(cmd.clipRect.height)};
        }
        SDL_RenderSetClipRect(renderer, &clip);
        std::vector<SDL_Vertex> v;
        for (const Vertex& in : cmd.vertices) {
            v.push_back({{in.position.x, kPathH - in.position.y},
                         {byte(in.color.r), byte(in.color.g), byte(in.color.b), byte(in.color.a)},
                         {0, 0}});
        }
        SDL_SetRenderDrawBlendMode(renderer, Sdl(cmd.blend));
        SDL_RenderGeometry(renderer, nullptr, v.data(), static_cast<int>(v.size()),
                           cmd.indices.data(), static_cast<int>(cmd.indices.size()));
    }
    SDL_RenderFlush(renderer);
    std::vector<uint8_t> rgba(static_cast<size_t>(kPathW) * kPathH * 4);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), kPathW * 4);
    SDL_DestroyTexture(noise);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return rgba;
}

struct SpriteCase {
    const char* what;
    SDL_Rect src;  // texels of the sprite texture, top-down
    SDL_Rect dst;  // screen pixels, top-down
    SDL_Color color;
};

// The reference for sprites: SDL's own copies of the texture, scaled as the
// backend asks it to (linear), with the colour as modulation.
std::vector<uint8_t> CopiedBySdl(const std::vector<uint8_t>& background, const Texture& sprite,
                                 const std::vector<SpriteCase>& cases, const SDL_Rect* clip) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kPathW, kPathH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* noise =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kPathW, kPathH);
    SDL_UpdateTexture(noise, nullptr, background.data(), kPathW * 4);
    SDL_SetTextureBlendMode(noise, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, noise, nullptr, nullptr);
    SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                         sprite.width(), sprite.height());
    SDL_UpdateTexture(tex, nullptr, sprite.pixels().data(), sprite.width() * 4);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(renderer, clip);
    for (const SpriteCase& c : cases) {
        SDL_SetTextureColorMod(tex, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(tex, c.color.a);
        SDL_RenderCopy(renderer, tex, &c.src, &c.dst);
    }
    SDL_RenderFlush(renderer);
    std::vector<uint8_t> rgba(static_cast<size_t>(kPathW) * kPathH * 4);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), kPathW * 4);
    SDL_DestroyTexture(tex);
    SDL_DestroyTexture(noise);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return rgba;
}

// The same sprites as the game's quads: corners from the bottom left, the
// texture rect from its bottom left, both in the engine's upward axes.
DrawList SpriteQuads(const Texture& sprite, const std::vector<SpriteCase>& cases,
                     const SDL_Rect* clip) {
    DrawList list;
    const float tw = static_cast<float>(sprite.width());
    const float th = static_cast<float>(sprite.height());
    for (const SpriteCase& c : cases) {
        const float x0 = static_cast<float>(c.dst.x);
        const float x1 = static_cast<float>(c.dst.x + c.dst.w);
        const float y0 = static_cast<float>(kPathH - c.dst.y - c.dst.h);
        const float y1 = static_cast<float>(kPathH - c.dst.y);
        Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        const Rect uv{c.src.x / tw, (th - c.src.y - c.src.h) / th, c.src.w / tw, c.src.h / th};
        DrawCommand& cmd = list.AddSeparateQuad(
            &sprite, corners, uv, Color::FromRgba8(c.color.r, c.color.g, c.color.b, c.color.a));
        if (clip != nullptr) {
            cmd.clip = true;
            cmd.clipRect = {static_cast<float>(clip->x), static_cast<float>(kPathH - clip->y - clip->h),
                            static_cast<float>(clip->w), static_cast<float>(clip->h)};
        }
    }
    return list;
}

// Where the two pictures first differ, for the failure message.
std::string FirstDifference(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
    for (size_t i = 0; i < got.size() && i < want.size(); ++i) {
        if (got[i] != want[i]) {
            const size_t px = i / 4;
            return "pixel (" + std::to_string(px % kPathW) + ", " + std::to_string(px / kPathW) +
                   ") channel " + std::to_string(i % 4) + ": " + std::to_string(got[i]) +
                   " instead of " + std::to_string(want[i]);
        }
    }
    return got.size() == want.size() ? "none" : "sizes differ";
}

struct QuadCase {
    const char* what;
    float x0, y0, x1, y1;
    Color color;
};

// Upright quads on and off whole pixels, at and past the edges, flat, and
// one turned that keeps the triangles.
const QuadCase kQuads[] = {
    {"whole pixels", 4, 4, 40, 30, Color::FromRgba8(200, 40, 90, 128)},
    {"fractions", 10.4f, 6.6f, 50.5f, 41.2f, Color::FromRgba8(30, 220, 140, 77)},
    {"just under whole", 19.999f, 2.001f, 60.999f, 8.999f, Color::FromRgba8(255, 255, 0, 200)},
    {"past the left and bottom", -7.3f, -5.8f, 12.6f, 20.2f, Color::FromRgba8(0, 90, 250, 31)},
    {"past the right and top", 70.2f, 40.7f, 130, 90, Color::FromRgba8(120, 0, 200, 255)},
    {"the whole screen", 0, 0, kPathW, kPathH, Color::FromRgba8(180, 160, 140, 90)},
    {"flat", 30, 20, 30.6f, 50, Color::FromRgba8(255, 0, 0, 255)},
    {"opaque", 50, 10, 60, 20, Color::FromRgba8(10, 20, 30, 255)},
    {"faint", 60, 30, 90, 60, Color::FromRgba8(250, 250, 250, 1)},
};

TEST(SoftwareDrawPathTest, ColourQuadsGiveTheTrianglesPixelsInEveryBlend) {
    const std::vector<uint8_t> noise = Noise(7);
    const Texture background("noise", kPathW, kPathH, noise);
    for (BlendMode blend :
         {BlendMode::Alpha, BlendMode::Additive, BlendMode::Multiply, BlendMode::None}) {
        SCOPED_TRACE(static_cast<int>(blend));
        // Each quad alone, then all of them in one command (a batch).
        DrawList batch;
        DrawCommand all;
        all.blend = blend;
        for (const QuadCase& q : kQuads) {
            SCOPED_TRACE(q.what);
            Vec2 c[4] = {{q.x0, q.y0}, {q.x1, q.y0}, {q.x1, q.y1}, {q.x0, q.y1}};
            DrawList one;
            one.AddSeparateQuad(nullptr, c, {0, 0, 1, 1}, q.color, blend);
            const std::vector<uint8_t> got = DrawnByBackend(background, one);
            const std::vector<uint8_t> want = DrawnAsTriangles(noise, one);
            EXPECT_TRUE(got == want) << FirstDifference(got, want);
            const int base = static_cast<int>(all.vertices.size());
            for (const Vertex& v : one.commands()[0].vertices) {
                all.vertices.push_back(v);
            }
            for (int i : {0, 1, 2, 0, 2, 3}) {
                all.indices.push_back(base + i);
            }
        }
        // A turned quad in the middle of the batch, and a clip over it all.
        const Vec2 turned[4] = {{40, 20}, {70, 26}, {64, 56}, {34, 50}};
        const int base = static_cast<int>(all.vertices.size());
        for (const Vec2& p : turned) {
            all.vertices.push_back({p, Color::FromRgba8(90, 200, 60, 150), {0, 0}});
        }
        for (int i : {0, 1, 2, 0, 2, 3}) {
            all.indices.push_back(base + i);
        }
        batch.Add(all);
        const std::vector<uint8_t> got = DrawnByBackend(background, batch);
        const std::vector<uint8_t> want = DrawnAsTriangles(noise, batch);
        EXPECT_TRUE(got == want) << "batch: " << FirstDifference(got, want);
        all.clip = true;
        all.clipRect = {8, 12, 60, 40};
        DrawList clipped;
        clipped.Add(all);
        const std::vector<uint8_t> gotClipped = DrawnByBackend(background, clipped);
        const std::vector<uint8_t> wantClipped = DrawnAsTriangles(noise, clipped);
        EXPECT_TRUE(gotClipped == wantClipped)
            << "clipped batch: " << FirstDifference(gotClipped, wantClipped);
    }
}

// Sprites stretched and shrunk, tinted and faded, inside the screen, across
// its edges and cut by a clip, each alone and the same again in the next two
// frames (where the backend stretches the part on the screen, then the whole
// picture, which it keeps, then blits the picture it kept; a picture too
// large to keep has its part on the screen stretched each time).
TEST(SoftwareDrawPathTest, ScaledSpritesGiveSdlsCopiesPixels) {
    const std::vector<uint8_t> noise = Noise(11);
    const Texture background("noise", kPathW, kPathH, noise);
    std::vector<uint8_t> texels = Noise(12);
    texels.resize(static_cast<size_t>(32) * 24 * 4);
    for (size_t i = 3; i < texels.size(); i += 16) {
        texels[i] = 255;  // opaque texels among the faded ones
    }
    const Texture sprite("sprite", 32, 24, texels);
    const SDL_Rect clip{10, 6, 60, 40};
    const std::vector<SpriteCase> cases = {
        {"stretched", {0, 0, 32, 24}, {5, 5, 50, 40}, {255, 255, 255, 255}},
        {"shrunk, tinted", {4, 2, 20, 16}, {60, 10, 13, 9}, {200, 120, 255, 255}},
        {"faded", {0, 0, 32, 24}, {20, 30, 40, 30}, {255, 255, 255, 90}},
        {"tinted and faded", {8, 8, 16, 16}, {40, 2, 30, 30}, {90, 255, 30, 160}},
        {"across the left and top", {0, 0, 32, 24}, {-20, -10, 60, 45}, {255, 255, 255, 255}},
        {"across the right and bottom", {2, 2, 28, 20}, {70, 44, 50, 40}, {255, 200, 200, 220}},
        {"off the screen", {0, 0, 32, 24}, {kPathW + 5, 0, 40, 30}, {255, 255, 255, 255}},
        {"past every edge", {0, 0, 32, 24}, {-30, -20, kPathW + 70, kPathH + 50}, {255, 255, 255, 255}},
        {"past every edge, tinted and faded", {2, 2, 28, 20}, {-11, -7, kPathW + 25, kPathH + 19},
         {200, 255, 180, 140}},
        // Larger than the backend keeps: only the part on the screen is stretched, each frame.
        {"several screens large", {0, 0, 32, 24}, {-1500, -1200, 3000, 2400}, {255, 255, 255, 255}},
        {"several screens large, tinted and faded", {4, 2, 24, 20}, {-900, -1700, 2800, 2300},
         {180, 220, 255, 200}},
    };
    for (const SpriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const SDL_Rect* cut : {static_cast<const SDL_Rect*>(nullptr), &clip}) {
            SCOPED_TRACE(cut != nullptr ? "clipped" : "whole");
            const std::vector<SpriteCase> one = {c};
            const DrawList list = SpriteQuads(sprite, one, cut);
            const std::vector<uint8_t> want = CopiedBySdl(noise, sprite, one, cut);
            auto backend = Backend();
            const std::vector<uint8_t> first = DrawnBy(*backend, background, list);
            EXPECT_TRUE(first == want) << FirstDifference(first, want);
            // Moved by a pixel: not the frame before, the same picture blitted.
            std::vector<SpriteCase> moved = one;
            moved[0].dst.x += 1;
            const std::vector<uint8_t> again =
                DrawnBy(*backend, background, SpriteQuads(sprite, moved, cut));
            const std::vector<uint8_t> wantMoved = CopiedBySdl(noise, sprite, moved, cut);
            EXPECT_TRUE(again == wantMoved) << "moved: " << FirstDifference(again, wantMoved);
            // Asked for in two frames in a row, the picture is kept: blitted again.
            moved[0].dst.x += 1;
            const std::vector<uint8_t> kept =
                DrawnBy(*backend, background, SpriteQuads(sprite, moved, cut));
            const std::vector<uint8_t> wantKept = CopiedBySdl(noise, sprite, moved, cut);
            EXPECT_TRUE(kept == wantKept) << "kept: " << FirstDifference(kept, wantKept);
        }
    }
}

// Frames drawn one after the other by one backend, which starts each from
// what the last one shares with it, against each frame drawn afresh (with
// textures of its own: an upload belongs to one backend).
TEST(SoftwareDrawPathTest, AFrameLikeTheLastGivesItsOwnPixels) {
    const std::vector<uint8_t> noise = Noise(21);
    std::vector<uint8_t> texels = Noise(22);
    texels.resize(static_cast<size_t>(16) * 16 * 4);
    struct Textures {
        Texture background;
        Texture sprite;
    };
    Textures kept{{"noise", kPathW, kPathH, noise}, {"sprite", 16, 16, texels}};
    Textures fresh{{"noise", kPathW, kPathH, noise}, {"sprite", 16, 16, texels}};
    auto quad = [](const Texture& sprite, float x, float y, float size, Color color) {
        Vec2 c[4] = {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
        DrawCommand cmd;
        cmd.texture = &sprite;
        for (int i = 0; i < 4; ++i) {
            cmd.vertices.push_back(
                {c[i], color, {i == 1 || i == 2 ? 1.0f : 0.0f, i >= 2 ? 1.0f : 0.0f}});
        }
        cmd.indices = {0, 1, 2, 0, 2, 3};
        return cmd;
    };
    auto frame = [&](const Texture& sprite, float moverX, Color tint) {
        DrawList list;
        list.Add(quad(sprite, 4, 4, 40, Color::White()));
        list.Add(quad(sprite, 30, 10, 24, Color::FromRgba8(255, 255, 255, 128)));
        list.Add(quad(sprite, moverX, 30, 20, Color::White()));
        Vec2 all[4] = {{0, 0}, {kPathW, 0}, {kPathW, kPathH}, {0, kPathH}};
        list.AddSeparateQuad(nullptr, all, {0, 0, 1, 1}, tint, BlendMode::Multiply);
        return list;
    };
    const Color day = Color::White();
    const Color dusk = Color::FromRgba8(230, 200, 170);
    struct Shown {
        const char* what;
        float moverX;
        Color tint;
        bool newPixels;  // the sprite's texels change before this frame
        Blur blur;
    };
    const Shown frames[] = {
        {"first", 50, dusk, false, Blur::None},
        {"the same again", 50, dusk, false, Blur::None},
        {"the same a third time", 50, dusk, false, Blur::None},
        {"the last sprite moved", 55, dusk, false, Blur::None},
        {"and again", 60, dusk, false, Blur::None},
        {"the tint changed", 60, day, false, Blur::None},
        {"the sprite's pixels changed", 60, day, true, Blur::None},
        {"a blur after it", 60, day, false, Blur::After},
        {"the blur once more", 60, day, false, Blur::After},
        {"the first frame's places back", 50, dusk, false, Blur::None},
    };
    auto backend = Backend();
    for (const Shown& f : frames) {
        SCOPED_TRACE(f.what);
        if (f.newPixels) {
            for (Texture* t : {&kept.sprite, &fresh.sprite}) {
                std::vector<uint8_t> changed = t->pixels();
                for (uint8_t& b : changed) {
                    b = static_cast<uint8_t>(255 - b);
                }
                t->SetPixels(16, 16, std::move(changed));
            }
        }
        const std::vector<uint8_t> got =
            DrawnBy(*backend, kept.background, frame(kept.sprite, f.moverX, f.tint), f.blur);
        const std::vector<uint8_t> want =
            DrawnBy(*Backend(), fresh.background, frame(fresh.sprite, f.moverX, f.tint), f.blur);
        EXPECT_TRUE(got == want) << FirstDifference(got, want);
    }
}

// A blur over the whole scene that keeps its picture (a window's backdrop)
// shows that picture while the scene under it moves on; closed, the scene
// shows as it is now.
TEST(SoftwareDrawPathTest, ABlurKeepsItsPictureOverTheSceneAndClosesToTheSceneAsItIs) {
    const std::vector<uint8_t> noise = Noise(31);
    std::vector<uint8_t> texels = Noise(32);
    texels.resize(static_cast<size_t>(16) * 16 * 4);
    const Texture background("noise", kPathW, kPathH, noise);
    const Texture sprite("sprite", 16, 16, texels);
    const Texture freshBackground("noise", kPathW, kPathH, noise);
    const Texture freshSprite("sprite", 16, 16, texels);
    auto scene = [](const Texture& s, float x) {
        DrawList list;
        Vec2 c[4] = {{x, 10}, {x + 30, 10}, {x + 30, 40}, {x, 40}};
        list.AddSeparateQuad(&s, c, {0, 0, 1, 1}, Color::White());
        return list;
    };
    auto backend = Backend();
    const std::vector<uint8_t> opened =
        DrawnBy(*backend, background, scene(sprite, 10), Blur::OverAllUpdating);
    for (float x : {10.0f, 20.0f, 30.0f, 30.0f}) {
        SCOPED_TRACE(x);
        const std::vector<uint8_t> kept =
            DrawnBy(*backend, background, scene(sprite, x), Blur::OverAllKept);
        EXPECT_TRUE(kept == opened) << FirstDifference(kept, opened);
    }
    const std::vector<uint8_t> closed = DrawnBy(*backend, background, scene(sprite, 30));
    const std::vector<uint8_t> want = DrawnBy(*Backend(), freshBackground, scene(freshSprite, 30));
    EXPECT_TRUE(closed == want) << "closed: " << FirstDifference(closed, want);
}

}  // namespace

// A picture made from its file frees its pixels once the backend holds the
// upload. What still reads them gets them back: the scaled copies (from the
// upload), a hit test (from an alpha mask), the grey copy and another
// backend's upload (from the file, decoded again).
TEST(SoftwareDrawPathTest, APictureFromItsFileFreesItsPixelsAndGivesThemBack) {
    testsupport::TestGame game;
    const std::vector<uint8_t> noise = Noise(41);
    const Texture background("noise", kPathW, kPathH, noise);
    constexpr int kSw = 32;
    constexpr int kSh = 24;
    std::vector<uint8_t> texels = Noise(42);
    texels.resize(static_cast<size_t>(kSw) * kSh * 4);
    for (int row = 0; row < kSh; ++row) {
        for (int x = 0; x < kSw; ++x) {
            // The left half clear, the right half opaque.
            texels[(static_cast<size_t>(row) * kSw + x) * 4 + 3] = x < kSw / 2 ? 0 : 255;
        }
    }
    const Texture original("sprite", kSw, kSh, texels);
    const std::optional<Bytes> file = Png::Encode({kSw, kSh, texels});
    ASSERT_TRUE(file);
    const std::vector<SpriteCase> first = {
        {"stretched", {0, 0, 32, 24}, {5, 5, 50, 40}, {255, 255, 255, 255}},
        {"shrunk, tinted", {4, 2, 20, 16}, {60, 10, 13, 9}, {200, 120, 255, 255}},
    };
    // Sizes not drawn before: stretched anew from what the backend holds.
    const std::vector<SpriteCase> later = {
        {"stretched more", {0, 0, 32, 24}, {2, 3, 70, 52}, {255, 255, 255, 255}},
        {"faded", {8, 8, 16, 16}, {40, 2, 30, 30}, {90, 255, 30, 160}},
    };
    auto drawn = [&](SdlRenderBackend& backend, const Texture& sprite,
                     const std::vector<SpriteCase>& cases, bool grey) {
        DrawList list = SpriteQuads(sprite, cases, nullptr);
        DrawList out;
        for (DrawCommand cmd : list.commands()) {
            cmd.grey = grey;
            out.Add(cmd);
        }
        return DrawnBy(backend, background, out);
    };
    const Texture originalGrey("grey", kSw, kSh, original.greyPixels());
    struct Made {
        const char* what;
        std::shared_ptr<Texture> page;
    };
    const Made kinds[] = {
        {"decoded at once", Texture::FromPng("page", *file)},
        {"decoded on first use", Texture::FromPngOnFirstUse("page", *file)},
    };
    for (const Made& made : kinds) {
        SCOPED_TRACE(made.what);
        ASSERT_NE(made.page, nullptr);
        const Texture& page = *made.page;
        auto backend = Backend();
        std::vector<uint8_t> got = drawn(*backend, page, first, false);
        std::vector<uint8_t> want = CopiedBySdl(noise, original, first, nullptr);
        EXPECT_TRUE(got == want) << FirstDifference(got, want);
        EXPECT_FALSE(page.decoded()) << "the pixels are freed once uploaded";

        // New sizes: SDL's stretch of the upload, then the backend's own
        // picture of them, stretched from the upload too.
        want = CopiedBySdl(noise, original, later, nullptr);
        for (const char* frame : {"new sizes", "kept"}) {
            got = drawn(*backend, page, later, false);
            EXPECT_TRUE(got == want) << frame << ": " << FirstDifference(got, want);
        }
        EXPECT_FALSE(page.decoded()) << "stretched without the texture's pixels";

        // A hit test reads the alpha without keeping the pixels.
        Sprite shape;
        shape.texture = made.page;
        shape.rect = {0, 0, kSw, kSh};
        shape.pivot = {0, 0};
        shape.pixelsPerUnit = 1;
        auto* collider = GameObject::Create("hit")->AddComponent<PolygonCollider2D>();
        collider->SetShapeFromSprite(std::make_shared<Sprite>(shape));
        EXPECT_FALSE(collider->OverlapPoint({4.5f, 10.5f})) << "a clear pixel";
        EXPECT_TRUE(collider->OverlapPoint({kSw - 4.5f, 10.5f})) << "an opaque pixel";
        EXPECT_FALSE(page.decoded());

        // The grey copy, drawn: decoded for it, freed again once uploaded.
        got = drawn(*backend, page, first, true);
        want = CopiedBySdl(noise, originalGrey, first, nullptr);
        EXPECT_TRUE(got == want) << "grey: " << FirstDifference(got, want);
        EXPECT_FALSE(page.decoded());
        EXPECT_TRUE(page.greyPixels() == originalGrey.pixels());

        // A backend made anew (a renderer reset) uploads the picture again.
        backend = Backend();
        got = drawn(*backend, page, later, false);
        want = CopiedBySdl(noise, original, later, nullptr);
        EXPECT_TRUE(got == want) << "uploaded again: " << FirstDifference(got, want);
        EXPECT_TRUE(page.pixels() == texels);
    }

    // Pixels no file gives back stay: set ones, and a file that failed to decode.
    std::vector<uint8_t> cut(file->begin(), file->begin() + static_cast<long>(file->size() / 2));
    const auto broken = Texture::FromPngOnFirstUse("broken", cut);
    ASSERT_NE(broken, nullptr);
    for (const Texture* kept : std::initializer_list<const Texture*>{&original, broken.get()}) {
        SCOPED_TRACE(kept->name());
        auto backend = Backend();
        drawn(*backend, *kept, first, false);
        EXPECT_TRUE(kept->decoded());
        EXPECT_EQ(kept->AlphaAt(kSw - 1, 0), kept == &original ? 255 : 0);
    }
}
