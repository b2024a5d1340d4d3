#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Texture.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

using namespace engine;

namespace {

constexpr int kW = 1280;
constexpr int kH = 720;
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
    o.width = kW;
    o.height = kH;
    testsupport::TestGame game(o);
    std::string error;
    auto backend = RenderBackend::Create("software", kW, kH, "test", &error);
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
    frame.width = kW;
    frame.height = kH;
    RenderPass pass;
    pass.viewport = {0, 0, static_cast<float>(kW), static_cast<float>(kH)};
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
    for (auto [x, y] : {std::pair{5, 5}, std::pair{kW - 5, 5}, std::pair{5, kH - 5},
                        std::pair{kW - 5, kH - 5}, std::pair{300, 400}, std::pair{1000, 600}}) {
        EXPECT_EQ(at(x, y), (std::vector<int>{255, 0, 0})) << x << "," << y;
    }
    // The turned figure is drawn from its own region.
    EXPECT_EQ(at(690, 230), (std::vector<int>{0, 0, 255}));
}

}  // namespace
