// The software backend draws some commands by shorter paths than SDL's
// triangle rasterizer. Screenshots must not change for it: each case here
// draws the same commands through the backend and, as reference, through a
// bare SDL software renderer fed the triangles, and wants every byte equal.
#include "engine/render/DrawList.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

using namespace engine;

namespace {

constexpr int kW = 96;
constexpr int kH = 64;

// Noise in every channel, alpha too, so each blend's rounding shows.
std::vector<uint8_t> Noise(uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * 4);
    for (uint8_t& b : px) {
        b = static_cast<uint8_t>(random() & 0xff);
    }
    return px;
}

// The backend's frame: the noise copied unblended, then the commands.
std::vector<uint8_t> DrawnByBackend(const Texture& background, const DrawList& list) {
    std::string error;
    auto backend = SdlRenderBackend::CreateSoftware(kW, kH, &error);
    EXPECT_TRUE(backend) << error;
    RenderFrame frame;
    frame.width = kW;
    frame.height = kH;
    RenderPass pass;
    pass.kind = RenderPass::Kind::Screen;
    pass.viewport = {0, 0, kW, kH};
    Vec2 full[4] = {{0, 0}, {kW, 0}, {kW, kH}, {0, kH}};
    pass.list.AddSeparateQuad(&background, full, {0, 0, 1, 1}, Color::White(), BlendMode::None);
    for (const DrawCommand& cmd : list.commands()) {
        pass.list.Add(cmd);
    }
    frame.passes.push_back(std::move(pass));
    backend->Submit(frame);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(backend->ReadPixels(w, h, rgba, &error)) << error;
    return rgba;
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
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* noise =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kW, kH);
    SDL_UpdateTexture(noise, nullptr, background.data(), kW * 4);
    SDL_SetTextureBlendMode(noise, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, noise, nullptr, nullptr);
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(v * 255.0f)); };
    for (const DrawCommand& cmd : list.commands()) {
        SDL_Rect clip{0, 0, kW, kH};
        if (cmd.clip) {  // whole pixels in these cases
            clip = {static_cast<int>(cmd.clipRect.x),
                    kH - static_cast<int>(cmd.clipRect.y + cmd.clipRect.height),
                    static_cast<int>(cmd.clipRect.width), static_cast<int>(cmd.clipRect.height)};
        }
        SDL_RenderSetClipRect(renderer, &clip);
        std::vector<SDL_Vertex> v;
        for (const Vertex& in : cmd.vertices) {
            v.push_back({{in.position.x, kH - in.position.y},
                         {byte(in.color.r), byte(in.color.g), byte(in.color.b), byte(in.color.a)},
                         {0, 0}});
        }
        SDL_SetRenderDrawBlendMode(renderer, Sdl(cmd.blend));
        SDL_RenderGeometry(renderer, nullptr, v.data(), static_cast<int>(v.size()),
                           cmd.indices.data(), static_cast<int>(cmd.indices.size()));
    }
    SDL_RenderFlush(renderer);
    std::vector<uint8_t> rgba(static_cast<size_t>(kW) * kH * 4);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), kW * 4);
    SDL_DestroyTexture(noise);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return rgba;
}

// Where the two pictures first differ, for the failure message.
std::string FirstDifference(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
    for (size_t i = 0; i < got.size() && i < want.size(); ++i) {
        if (got[i] != want[i]) {
            const size_t px = i / 4;
            return "pixel (" + std::to_string(px % kW) + ", " + std::to_string(px / kW) +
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
    {"the whole screen", 0, 0, kW, kH, Color::FromRgba8(180, 160, 140, 90)},
    {"flat", 30, 20, 30.6f, 50, Color::FromRgba8(255, 0, 0, 255)},
    {"opaque", 50, 10, 60, 20, Color::FromRgba8(10, 20, 30, 255)},
    {"faint", 60, 30, 90, 60, Color::FromRgba8(250, 250, 250, 1)},
};

TEST(SoftwareDrawPathTest, ColourQuadsGiveTheTrianglesPixelsInEveryBlend) {
    const std::vector<uint8_t> noise = Noise(7);
    const Texture background("noise", kW, kH, noise);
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

}  // namespace
