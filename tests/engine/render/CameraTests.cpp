/*
 * Pins down how an orthographic camera maps between world, viewport and screen: its size is half
 * the view's height in world units, its rect picks a part of the screen, and z travels as the
 * distance from the camera. Each test first builds a TestGame, whose screen the cameras measure
 * against, then makes cameras through MakeCamera and compares results with points worked out by
 * hand. The last tests cover which cameras are listed, which is main and which layers one draws.
 */
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

using engine::Camera;
using engine::GameObject;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;

namespace {

Camera* MakeCamera(const char* name, float size, Vec3 pos = {}, Rect rect = {0, 0, 1, 1}) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    auto* cam = go->AddComponent<Camera>();
    cam->SetOrthographicSize(size);
    cam->SetRect(rect);
    return cam;
}

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(CameraTest, FullScreenConversions) {
    testsupport::TestGame game;  // 1920 x 1080
    Camera* cam = MakeCamera("cam", 540, {100, -50, -10});

    EXPECT_FLOAT_EQ(cam->aspect(), 1920.0f / 1080.0f);
    EXPECT_FLOAT_EQ(cam->halfWidth(), 960.0f);
    // One world unit per pixel at size = half the screen height.
    ExpectNear(cam->WorldToScreenPoint(Vec3{100, -50, 0}), {960, 540, 10});
    // Offset from the camera is (-960, 540); adding the screen centre (960, 540) gives (0, 1080),
    // so screen y runs upwards. Depth is 0 - (-10) = 10.
    ExpectNear(cam->WorldToScreenPoint(Vec3{-860, 490, 0}), {0, 1080, 10});
    ExpectNear(cam->ScreenToWorldPoint(Vec3{0, 0, 10}), {-860, -590, 0});
    ExpectNear(cam->WorldToViewportPoint(Vec3{1060, 490, 0}), {1, 1, 10});
    ExpectNear(cam->ViewportToWorldPoint(Vec3{0.5f, 0.5f, 0}), {100, -50, -10});

    // Zooming in halves the world span of the screen.
    cam->SetOrthographicSize(270);
    // Half the height is now 270 and half the width 480, so the top right corner is (100 + 480,
    // -50 + 270).
    ExpectNear(cam->ScreenToWorldPoint(Vec3{1920, 1080, 0}), {580, 220, -10});

    // Round trips hold with a rotated camera too.
    cam->transform()->SetRotation(30);
    Vec3 world{321, -123, 0};
    ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(world)), world);
    ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(world)), world);
    Vec2 m = cam->WorldToScreenMatrix().Apply({321, -123});
    Vec3 s = cam->WorldToScreenPoint(world);
    EXPECT_NEAR(m.x, s.x, 1e-2f);
    EXPECT_NEAR(m.y, s.y, 1e-2f);
}

TEST(CameraTest, SplitViewportsMapEachHalfToItsOwnWorld) {
    testsupport::TestGame game;
    // Two cameras side by side over two copies of a picture 2220 units wide.
    float size = 1110.0f * 1080 / 1920;  // 624.375
    Camera* left = MakeCamera("left", size, {-1665, 0, -10}, {0, 0, 0.5f, 1});
    Camera* right = MakeCamera("right", size, {555, 0, -10}, {0.5f, 0, 0.5f, 1});

    EXPECT_EQ(left->pixelRect(), Rect(0, 0, 960, 1080));
    EXPECT_EQ(right->pixelRect(), Rect(960, 0, 960, 1080));
    EXPECT_NEAR(left->halfWidth(), 555.0f, 1e-3f);

    // The centre of each half is its camera's position.
    ExpectNear(left->ScreenToWorldPoint(Vec3{480, 540, 0}), {-1665, 0, -10});
    ExpectNear(right->ScreenToWorldPoint(Vec3{1440, 540, 0}), {555, 0, -10});
    // The right edge of the left half is the left camera's right view edge.
    ExpectNear(left->ScreenToWorldPoint(Vec3{960, 540, 0}), {-1110, 0, -10});
    EXPECT_TRUE(left->ScreenPointInViewport({100, 100}));
    EXPECT_FALSE(left->ScreenPointInViewport({1500, 100}));
    ExpectNear(right->ScreenToViewportPoint(Vec3{960, 0, 0}), {0, 0, 0});
    ExpectNear(right->ViewportToScreenPoint(Vec3{1, 1, 0}), {1920, 1080, 0});

    // A point seen by one camera goes to the same screen spot in another's world.
    Vec3 viewport = left->WorldToViewportPoint(Vec3{-1665 + 100, 50, 0});
    // The viewport point keeps the depth of 10 from the left camera, which brings z back to 0
    // here; the offset (100, 50) carries over because both cameras share size and shape.
    ExpectNear(right->ViewportToWorldPoint(viewport), {555 + 100, 50, 0});
}

TEST(CameraTest, ConversionsFollowScreenSize) {
    testsupport::TestGame game;
    Camera* cam = MakeCamera("cam", 720);
    game.SetScreenSize(2048, 1536);
    // 720 * 2048 / 1536 = 960: the aspect must come from the new screen size, though the camera
    // was made before the change.
    EXPECT_NEAR(cam->halfWidth(), 960.0f, 1e-3f);
    ExpectNear(cam->WorldToScreenPoint(Vec3{0, 720, 0}), {1024, 1536, 0});
}

TEST(CameraTest, MainAndAllCameras) {
    testsupport::TestGame game;
    Camera* ui = MakeCamera("ui", 5);
    ui->SetDepth(10);
    Camera* world = MakeCamera("world", 5);
    world->SetDepth(-1);
    Camera* off = MakeCamera("off", 5);
    off->SetEnabled(false);
    // Enabled cameras exist, but none carries the tag yet.
    EXPECT_EQ(Camera::main(), nullptr);
    world->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), world);

    auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 2u);
    // Lower depth comes first, so "world" leads although it was made after "ui"; the disabled
    // camera is left out.
    EXPECT_EQ(all[0], world);
    EXPECT_EQ(all[1], ui);

    world->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(CameraTest, CullingMask) {
    testsupport::TestGame game;
    Camera* cam = MakeCamera("cam", 5);
    EXPECT_TRUE(cam->Culls(0));
    EXPECT_TRUE(cam->Culls(31));
    cam->SetCullingMask(Camera::LayerBit(8) | Camera::LayerBit(11));
    EXPECT_TRUE(cam->Culls(8));
    EXPECT_TRUE(cam->Culls(11));
    EXPECT_FALSE(cam->Culls(9));
    // Layers outside 0 to 31 have no bit in the mask and must give false, not wrap round to
    // another layer's bit.
    EXPECT_FALSE(cam->Culls(-1));
    EXPECT_FALSE(cam->Culls(32));
}
