#include "engine/core/GameObject.h"
#include "engine/io/Png.h"
#include "engine/render/Camera.h"
#include "engine/render/DarkOverlay.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenLayer.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

using namespace engine;

namespace {

constexpr int kW = 320;
constexpr int kH = 180;

struct Pixel {
    int r, g, b, a;
};

class SoftwareBackendTest : public ::testing::Test {
protected:
    SoftwareBackendTest() : game_(MakeOptions()) {
        std::string error;
        auto backend = RenderBackend::Create("software", kW, kH, "test", &error);
        EXPECT_TRUE(backend) << error;
        renderer_ = std::make_unique<Renderer>(game_.engine(), std::move(backend));
    }
    static testsupport::TestGame::Options MakeOptions() {
        testsupport::TestGame::Options o;
        o.width = kW;
        o.height = kH;
        return o;
    }

    // Screen pixels with origin bottom left, as everything else in the engine.
    Pixel At(int x, int y) {
        int w = 0, h = 0;
        std::vector<uint8_t> px;
        std::string error;
        EXPECT_TRUE(renderer_->backend().ReadPixels(w, h, px, &error)) << error;
        size_t i = (static_cast<size_t>(h - 1 - y) * w + x) * 4;
        return {px[i], px[i + 1], px[i + 2], px[i + 3]};
    }

    Camera* MakeCamera(const char* name, Rect rect, Color background) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition({0, 0, -10});
        auto* cam = go->AddComponent<Camera>();
        cam->SetOrthographicSize(kH / 2.0f);  // one unit per pixel
        cam->SetRect(rect);
        cam->SetBackgroundColor(background);
        return cam;
    }

    testsupport::TestGame game_;
    std::unique_ptr<Renderer> renderer_;
};

void ExpectColor(Pixel p, int r, int g, int b, int tolerance = 3) {
    EXPECT_NEAR(p.r, r, tolerance);
    EXPECT_NEAR(p.g, g, tolerance);
    EXPECT_NEAR(p.b, b, tolerance);
}

class Banner : public ScreenLayer {
public:
    int screenSortOrder() const override { return 0; }
    void DrawScreen(DrawList& out) override {
        Vec2 c[4] = {{0, kH - 20}, {kW, kH - 20}, {kW, kH}, {0, kH}};
        out.AddQuad(nullptr, c, {0, 0, 1, 1}, Color(0, 1, 0, 1));
    }
};

TEST_F(SoftwareBackendTest, DrawsATestCard) {
    MakeCamera("cam", {0, 0, 1, 1}, Color::FromRgba8(40, 40, 40));

    // Left: a sprite with a red top half and a white bottom half, tinted.
    // (The software rasterizer samples 2-pixel textures poorly; real art is larger.)
    std::vector<uint8_t> px(16 * 16 * 4, 255);
    for (size_t i = 0; i < px.size() / 2; i += 4) {
        px[i + 1] = px[i + 2] = 0;  // rows 0-7 (the top) red
    }
    auto tex = std::make_shared<Texture>("card", 16, 16, std::move(px));
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = tex;
    sprite->rect = {0, 0, 16, 16};
    sprite->pixelsPerUnit = 16.0f / 60;  // 60 x 60 units
    auto* left = GameObject::Create("left");
    left->transform()->SetPosition({-100, 0, 0});
    left->AddComponent<SpriteRenderer>(sprite);

    // Right: a blue ellipse with a hole in the middle.
    auto* right = GameObject::Create("right");
    right->transform()->SetPosition({100, 0, 0});
    auto* shape = right->AddComponent<ShapeRenderer>();
    shape->SetKind(ShapeKind::Ellipse);
    shape->SetSize({80, 80});
    shape->SetFillColor({0, 0, 1, 1});
    shape->SetCutout({0.5f, 0.5f});

    Banner banner;
    renderer_->AddScreenLayer(&banner);
    game_.Step();
    renderer_->RemoveScreenLayer(&banner);

    int w = 0, h = 0;
    std::vector<uint8_t> all;
    ASSERT_TRUE(renderer_->backend().ReadPixels(w, h, all));
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);

    ExpectColor(At(5, 5), 40, 40, 40);            // background
    ExpectColor(At(60, 90 + 20), 255, 0, 0);      // sprite's top half: texture row 0
    ExpectColor(At(60, 90 - 20), 255, 255, 255);  // its bottom half
    ExpectColor(At(260 + 30, 90), 0, 0, 255);     // the ring of the ellipse
    ExpectColor(At(260, 90), 40, 40, 40);         // its hole
    ExpectColor(At(160, kH - 5), 0, 255, 0);      // the screen layer on top
}

TEST_F(SoftwareBackendTest, SplitViewportsTintsAndDarkness) {
    Camera* left = MakeCamera("left", {0, 0, 0.5f, 1}, Color::FromRgba8(200, 0, 0));
    Camera* right = MakeCamera("right", {0.5f, 0, 0.5f, 1}, Color::FromRgba8(0, 0, 200));
    right->SetTint({0.5f, 0.5f, 0.5f, 1});
    // A white square at the world origin, seen by both cameras.
    auto* go = GameObject::Create("square");
    auto* shape = go->AddComponent<ShapeRenderer>();
    shape->SetSize({20, 20});
    game_.Step();
    ExpectColor(At(10, 10), 200, 0, 0);
    ExpectColor(At(80, 90), 255, 255, 255);   // centre of the left half
    ExpectColor(At(310, 10), 0, 0, 100);      // tinted background of the right half
    ExpectColor(At(240, 90), 128, 128, 128);  // tinted square
    ExpectColor(At(100, 90), 200, 0, 0);      // outside the square

    // A flashlight over the left camera: dark away from it, clear inside.
    left->SetCullingMask(Camera::LayerBit(0) | Camera::LayerBit(3));
    right->SetCullingMask(Camera::LayerBit(0));
    auto* light = GameObject::Create("light");
    light->SetLayer(3);
    auto* dark = light->AddComponent<DarkOverlay>();
    dark->SetColor({0, 0, 0, 1});
    dark->SetRadius(15);
    dark->SetSoftness(0.2f);
    game_.Step();
    ExpectColor(At(80, 90), 255, 255, 255);
    ExpectColor(At(10, 10), 0, 0, 0);
    ExpectColor(At(240, 90), 128, 128, 128);  // the other half is untouched
}

TEST_F(SoftwareBackendTest, BlurSoftensEdgesAndCanFreeze) {
    Camera* cam = MakeCamera("cam", {0, 0, 1, 1}, Color::Black());
    auto* go = GameObject::Create("half");
    go->transform()->SetPosition({80, 0, 0});
    auto* shape = go->AddComponent<ShapeRenderer>();
    shape->SetSize({160, 180});  // right half white
    game_.Step();
    ExpectColor(At(158, 90), 0, 0, 0);
    cam->blur().iterations = 8;
    cam->blur().downsample = 2;
    cam->SetBlurEnabled(true);
    game_.Step();
    Pixel edge = At(158, 90);
    EXPECT_GT(edge.r, 20);
    EXPECT_LT(edge.r, 235);
    ExpectColor(At(5, 90), 0, 0, 0);
    ExpectColor(At(315, 90), 255, 255, 255);

    // Not updating: the blurred picture stays although the scene changed.
    cam->blur().updating = false;
    go->SetActive(false);
    game_.Step();
    EXPECT_NEAR(At(315, 90).r, 255, 3);
}

// Drawn on demand, a frame whose pixels are asked for shows what drawing every
// frame shows, blurs included: a blur that keeps its picture takes it from the
// frame it starts showing on, or from the last frame it updated on, and lets
// it go when it stops; an updating blur needs no frame of its own.
TEST(OnDemandDrawingTest, FramesAskedForMatchDrawingEveryFrame) {
    struct Run {
        std::vector<std::vector<uint8_t>> shots;
        uint64_t drawn = 0;
    };
    const std::vector<int> read = {8, 20, 36, 44};
    auto play = [&](bool onDemand) {
        testsupport::TestGame::Options o;
        o.width = kW;
        o.height = kH;
        testsupport::TestGame game(o);
        std::string error;
        Renderer renderer(game.engine(), RenderBackend::Create("software", kW, kH, "t", &error));
        renderer.SetDrawOnDemand(onDemand);
        auto* camGo = GameObject::Create("map");
        camGo->transform()->SetPosition({0, 0, -10});
        auto* cam = camGo->AddComponent<Camera>();
        cam->SetOrthographicSize(kH / 2.0f);
        cam->SetBackgroundColor(Color::Black());
        cam->blur().iterations = 4;
        auto* bar = GameObject::Create("bar");
        auto* shape = bar->AddComponent<ShapeRenderer>();
        shape->SetSize({20, 180});
        Run run;
        for (int frame = 0; frame < 46; ++frame) {
            bar->transform()->SetPosition({-150.0f + 6.0f * static_cast<float>(frame), 0, 0});
            if (frame == 10 || frame == 30) {
                cam->SetBlurEnabled(true);
                cam->blur().updating = frame == 10;
            }
            if (frame == 14) {
                cam->blur().updating = false;  // frozen on frame 13's picture
            }
            if (frame == 25 || frame == 40) {
                cam->SetBlurEnabled(false);
            }
            bool wanted = std::find(read.begin(), read.end(), frame) != read.end();
            if (wanted) {
                renderer.DrawNextFrame();
            }
            game.Step();
            if (wanted) {
                int w = 0, h = 0;
                std::vector<uint8_t> px;
                EXPECT_TRUE(renderer.backend().ReadPixels(w, h, px, &error)) << error;
                run.shots.push_back(std::move(px));
            }
        }
        run.drawn = renderer.backend().framesSubmitted();
        return run;
    };
    Run every = play(false);
    Run demand = play(true);
    EXPECT_EQ(every.drawn, 46u);
    // The four read, frame 13 for the picture frozen on 14, frame 30 for its own.
    EXPECT_EQ(demand.drawn, 6u);
    ASSERT_EQ(demand.shots.size(), read.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_TRUE(demand.shots[i] == every.shots[i]) << "frame " << read[i];
    }
    EXPECT_FALSE(every.shots[1] == every.shots[2]) << "the two blurs froze different frames";
}

TEST_F(SoftwareBackendTest, ScreenshotWritesAPngOfTheLogicalSize) {
    MakeCamera("cam", {0, 0, 1, 1}, Color::FromRgba8(10, 20, 30));
    game_.StepFrames(2);
    std::string path = (game_.dataDir() / "shot.png").string();
    std::string error;
    ASSERT_TRUE(renderer_->SaveScreenshot(path, &error)) << error;
    std::ifstream in(path, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto image = Png::Decode(bytes, &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, kW);
    EXPECT_EQ(image->height, kH);
    EXPECT_EQ(image->pixels[0], 10);
    EXPECT_EQ(image->pixels[1], 20);
    EXPECT_EQ(image->pixels[2], 30);
    EXPECT_EQ(image->pixels[3], 255);

    EXPECT_FALSE(
        renderer_->SaveScreenshot((game_.dataDir() / "no/such/dir/x.png").string(), &error));
}

TEST(RenderBackendTest, WindowBackendOnTheDummyDriver) {
    // The window path (render target, letterboxing, read-back) without a display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    testsupport::TestGame::Options o;
    o.width = 64;
    o.height = 32;
    testsupport::TestGame game(o);
    std::string error;
    auto backend = RenderBackend::Create("window", 64, 32, "test", &error);
    if (!backend) {
        GTEST_SKIP() << "no dummy video driver: " << error;
    }
    EXPECT_EQ(backend->name(), "window");
    Renderer renderer(game.engine(), std::move(backend));
    auto* go = GameObject::Create("cam");
    auto* cam = go->AddComponent<Camera>();
    cam->SetBackgroundColor(Color::FromRgba8(0, 128, 255));
    cam->SetRect({0, 0, 0.5f, 1});
    game.Step();
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    ASSERT_TRUE(renderer.backend().ReadPixels(w, h, px, &error)) << error;
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 32);
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[1], 128);
    EXPECT_EQ(px[2], 255);
    EXPECT_EQ(px[(w - 1) * 4 + 2], 0);  // right half: no camera, black
}

TEST(RenderBackendTest, CreateByName) {
    std::string error;
    EXPECT_EQ(RenderBackend::Create("null", 10, 10)->name(), "null");
    auto soft = RenderBackend::Create("software", 10, 10, "t", &error);
    ASSERT_TRUE(soft) << error;
    EXPECT_EQ(soft->name(), "software");
    EXPECT_FALSE(RenderBackend::Create("vulkan", 10, 10, "t", &error));
    EXPECT_NE(error.find("vulkan"), std::string::npos);
}

}  // namespace
