#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Texture.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

using namespace engine;

namespace {

constexpr int kTurnW = 1280;
constexpr int kTurnH = 720;
constexpr int kPage = 2048;

struct Quad {
    std::array<Vec2, 4> corners;  // screen pixels, origin bottom left
    Rect uv;
    float alpha = 1.0f;
};

void Add(DrawCommand& cmd, const Quad& q) {
    const int base = static_cast<int>(cmd.vertices.size());
    const Vec2 uvs[4] = {
        {q.uv.x, q.uv.y}, {q.uv.xMax(), q.uv.y}, {q.uv.xMax(), q.uv.yMax()}, {q.uv.x, q.uv.yMax()}};
    for (int i = 0; i < 4; ++i) {
        cmd.vertices.push_back({q.corners[static_cast<size_t>(i)], {1, 1, 1, q.alpha}, uvs[i]});
    }
    for (int i : {0, 1, 2, 0, 2, 3}) {
        cmd.indices.push_back(base + i);
    }
}

// One batch of a story scene, as its renderer hands it over: a backdrop
// stretched past every screen edge, lamps and a glow of the same atlas page,
// and the lamplighter turned by 8 degrees while he reaches up. The turned
// figure must not spoil the backdrop.
TEST(TurnedSpriteBatchTest, ATurnedSpriteLeavesTheRestOfItsBatchIntact) {
    testsupport::TestGame::Options o;
    o.width = kTurnW;
    o.height = kTurnH;
    testsupport::TestGame game(o);
    std::string error;
    auto backend = RenderBackend::Create("software", kTurnW, kTurnH, "test", &error);
    ASSERT_TRUE(backend) << error;

    // The page: red where the backdrop's region is, blue everywhere else.
    std::vector<uint8_t> px(static_cast<size_t>(kPage) * kPage * 4);
    for (int row = 0; row < kPage; ++row) {
        for (int x = 0; x < kPage; ++x) {
            const float u = (x + 0.5f) / kPage;
            const float v = 1.0f - (row + 0.5f) / kPage;  // rows run top to bottom
            const bool backdrop = u < 0.5911f && v > 0.0839f && v < 0.5413f;
            uint8_t* p = &px[(static_cast<size_t>(row) * kPage + x) * 4];
            p[0] = backdrop ? 255 : 0;
            p[1] = 0;
            p[2] = backdrop ? 0 : 255;
            p[3] = 255;
        }
    }
    auto page = std::make_shared<Texture>("page", kPage, kPage, std::move(px));

    RenderFrame frame;
    frame.width = kTurnW;
    frame.height = kTurnH;
    RenderPass pass;
    pass.viewport = {0, 0, static_cast<float>(kTurnW), static_cast<float>(kTurnH)};
    pass.clear = true;
    DrawCommand cmd;
    cmd.texture = page.get();
    Add(cmd, {{{{-100, -120}, {1380, -120}, {1380, 840}, {-100, 840}}},
              {0.0f, 0.0839f, 0.5911f, 0.4574f}});
    Add(cmd, {{{{1114, 160}, {1179.3f, 160}, {1179.3f, 402.7f}, {1114, 402.7f}}},
              {0.5921f, 0.2109f, 0.0746f, 0.3304f}});
    Add(cmd, {{{{726.7f, 73.3f}, {820, 73.3f}, {820, 420}, {726.7f, 420}}},
              {0.5921f, 0.2109f, 0.0746f, 0.3304f}});
    Add(cmd, {{{{653.3f, 248}, {893.3f, 248}, {893.3f, 488}, {653.3f, 488}}},
              {0.8072f, 0.3126f, 0.1917f, 0.2287f},
              0.9f});
    Add(cmd, {{{{580.8f, 105.4f}, {752.5f, 81.3f}, {791.5f, 358.5f}, {619.8f, 382.7f}}},
              {0.6677f, 0.2745f, 0.1385f, 0.2668f}});
    pass.list.mutableCommands().push_back(std::move(cmd));
    frame.passes.push_back(std::move(pass));
    backend->Submit(frame);

    int w = 0, h = 0;
    std::vector<uint8_t> shot;
    ASSERT_TRUE(backend->ReadPixels(w, h, shot, &error)) << error;
    auto at = [&](int x, int y) {
        const uint8_t* p = &shot[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // The backdrop shows its own region wherever nothing stands on it.
    for (auto [x, y] : {std::pair{5, 5}, std::pair{kTurnW - 5, 5}, std::pair{5, kTurnH - 5},
                        std::pair{kTurnW - 5, kTurnH - 5}, std::pair{300, 400}, std::pair{1000, 600}}) {
        EXPECT_EQ(at(x, y), (std::vector<int>{255, 0, 0})) << x << "," << y;
    }
    // The turned figure is drawn from its own region.
    EXPECT_EQ(at(690, 230), (std::vector<int>{0, 0, 255}));
}

}  // namespace

namespace {

// The wheel's rim at 2560x1440: a turned quad over a thousand pixels wide,
// its region at the far side of a large atlas page. Drawn whole and nowhere
// else; large triangles once overflowed the software rasterizer and left
// stray wedges of the texture around the screen.
TEST(TurnedSpriteBatchTest, ALargeTurnedSpriteIsDrawnWholeAndNowhereElse) {
    constexpr int w = 2560;
    constexpr int h = 1440;
    constexpr int page = 4096;
    testsupport::TestGame::Options o;
    o.width = w;
    o.height = h;
    testsupport::TestGame game(o);
    std::string error;
    auto backend = RenderBackend::Create("software", w, h, "test", &error);
    ASSERT_TRUE(backend) << error;

    // Green in the region, blue elsewhere.
    // At the page's corner: its sampled coordinates run to 1.
    const Rect region{0.70f, 0.70f, 0.30f, 0.30f};
    std::vector<uint8_t> px(static_cast<size_t>(page) * page * 4);
    for (int row = 0; row < page; ++row) {
        for (int x = 0; x < page; ++x) {
            const float u = (x + 0.5f) / page;
            const float v = 1.0f - (row + 0.5f) / page;
            const bool inside =
                u > region.x && u < region.xMax() && v > region.y && v < region.yMax();
            uint8_t* p = &px[(static_cast<size_t>(row) * page + x) * 4];
            p[0] = 0;
            p[1] = inside ? 255 : 0;
            p[2] = inside ? 0 : 255;
            p[3] = 255;
        }
    }
    auto texture = std::make_shared<Texture>("page", page, page, std::move(px));

    // A square of 1150 pixels about the screen's centre, turned by 30 degrees.
    const Vec2 c{w / 2.0f, h / 2.0f};
    const float half = 575.0f;
    const float a = 30.0f * 3.14159265f / 180.0f;
    auto corner = [&](float x, float y) {
        return Vec2{c.x + x * std::cos(a) - y * std::sin(a),
                    c.y + x * std::sin(a) + y * std::cos(a)};
    };
    RenderFrame frame;
    frame.width = w;
    frame.height = h;
    RenderPass pass;
    pass.viewport = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    pass.clear = true;
    DrawCommand cmd;
    cmd.texture = texture.get();
    Add(cmd,
        {{{corner(-half, -half), corner(half, -half), corner(half, half), corner(-half, half)}},
         {region.x + 0.01f, region.y + 0.01f, region.width - 0.01f, region.height - 0.01f}});
    pass.list.mutableCommands().push_back(std::move(cmd));
    frame.passes.push_back(std::move(pass));
    backend->Submit(frame);

    int sw = 0, sh = 0;
    std::vector<uint8_t> shot;
    ASSERT_TRUE(backend->ReadPixels(sw, sh, shot, &error)) << error;
    ASSERT_EQ(sw, w);
    // Every pixel: green well inside the square, nothing well outside it.
    int strays = 0;
    int holes = 0;
    for (int y = 0; y < h; y += 3) {
        for (int x = 0; x < w; x += 3) {
            const float dx = x + 0.5f - c.x;
            const float dy = y + 0.5f - c.y;
            // In the square's own frame.
            const float lx = dx * std::cos(a) + dy * std::sin(a);
            const float ly = -dx * std::sin(a) + dy * std::cos(a);
            const float edge = std::max(std::fabs(lx), std::fabs(ly));
            const uint8_t* p = &shot[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
            if (edge < half - 3.0f) {
                holes += p[1] < 200 ? 1 : 0;
            } else if (edge > half + 3.0f) {
                strays += (p[0] | p[1] | p[2]) != 0 ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(holes, 0);
    EXPECT_EQ(strays, 0);
}

}  // namespace
