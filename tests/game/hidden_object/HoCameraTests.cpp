/*
 * Boots the game into a real picture and checks camera sizes, pan and zoom over stepped frames,
 * then checks the range arithmetic of a split picture without a game. Input goes in as zoom
 * targets or simulated touches, and time has to be stepped before results are read, since the zoom
 * is animated. The numbers rest on a picture 2220 units wide and 1440 high, centred on 0, and on
 * an orthographic size that is half the visible height. Both fixtures drop the game before they
 * reset the statics.
 */
#include "engine/input/CameraPan.h"
#include "engine/input/CameraZoom.h"
#include "engine/render/Camera.h"
#include "game/hidden_object/FdCamera.h"
#include "tests/game/hidden_object/HoHarness.h"

#include <gtest/gtest.h>

// The picture's cameras: sizes by screen shape, the pan limits, the animated
// zoom-out and the cameras of a split picture.
namespace game {
namespace {

using namespace hotest;

struct ScreenCase {
    int width;
    int height;
    bool tablet;
    float largest;
    float closest;
    float split;
};

class HoCameraScreenTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    void TearDown() override {
        game.reset();
        ResetStatics();
    }
    // Declared before game and so destroyed after it, which keeps the directory in place for as
    // long as the game exists.
    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_P(HoCameraScreenTest, SizesFollowTheScreensShape) {
    const ScreenCase c = GetParam();
    game = BootToMap(data.path(), c.width, c.height);
    ASSERT_TRUE(LaunchPicture(*game, "lucys_trunk"));
    game->StepFrames(2);
    HoCamera* camera = Logic()->HoCamera();
    EXPECT_EQ(camera->isTablet, c.tablet);
    EXPECT_FLOAT_EQ(camera->CameraSizeMax(), c.largest);
    EXPECT_FLOAT_EQ(camera->cameraSizeMin, c.closest);
    EXPECT_FLOAT_EQ(camera->HOCamera()->orthographicSize(), c.largest);
    if (!c.tablet) {
        EXPECT_FLOAT_EQ(camera->UICamera()->orthographicSize(), c.largest);
    }
    EXPECT_FLOAT_EQ(camera->ItemCamera()->orthographicSize(), c.largest);
    // A split picture shows the whole width in each half, whatever the shape.
    EXPECT_FLOAT_EQ(Logic()->FdLeftCamera()->cameraSizeMax, c.split);
    EXPECT_FLOAT_EQ(Logic()->FdRightCamera()->cameraSizeMin, c.split / 2);
    if (!c.tablet) {
        // Fully zoomed out on a phone the whole width shows: nothing to pan.
        EXPECT_NEAR(camera->clampOffset.x, 0.0f, 0.01f);
        EXPECT_FALSE(camera->smoothMove->enabled());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, HoCameraScreenTest,
    ::testing::Values(ScreenCase{1920, 1080, false, 624.375f, 312.1875f, 624.375f},
                      ScreenCase{2048, 1536, true, 720.0f, 360.0f, 832.5f},
                      ScreenCase{1280, 720, false, 624.375f, 312.1875f, 624.375f}));

class HoCameraTest : public ::testing::Test {
protected:
    // When an ASSERT fails in SetUp, gtest skips the test body, so no test runs with camera left
    // unset.
    void SetUp() override {
        game = BootToMap(data.path());
        ASSERT_TRUE(LaunchPicture(*game, "lucys_trunk"));
        game->StepFrames(2);
        camera = Logic()->HoCamera();
    }
    void TearDown() override {
        game.reset();
        ResetStatics();
    }
    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
    HoCamera* camera = nullptr;
};

TEST_F(HoCameraTest, PinchingFullyOutFliesBackToTheMiddleAndSaysSoOnce) {
    int completed = 0;
    GameManager::EventManager->Add(EventManager::HO_CAMERA_MOVE_COMPLETED, nullptr, "test",
                                   [&] { ++completed; });
    camera->smoothZoom->SetZoom(400.0f);
    game->StepSeconds(1.0);
    EXPECT_TRUE(camera->smoothMove->enabled()) << "zoomed in, the picture pans";
    const engine::Vec2 limit = HoCamera::ClampOffsetFor(camera->HOCamera()->orthographicSize(),
                                                        camera->HOCamera()->aspect());
    // The pan is put in a corner of its range, so the later return to the middle is a real
    // movement. The count still being 0 afterwards shows that zooming in and panning do not raise
    // the event.
    camera->smoothMove->SetPosition({limit.x, -limit.y});
    game->StepFrames(2);
    EXPECT_EQ(completed, 0);

    camera->smoothZoom->SetZoom(camera->CameraSizeMax());
    game->StepSeconds(1.5);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(camera->HOCamera()->orthographicSize(), camera->CameraSizeMax());
    EXPECT_NEAR(camera->transform()->position().x, 0.0f, 0.5f);
    EXPECT_NEAR(camera->transform()->position().y, 0.0f, 0.5f);
    EXPECT_FALSE(camera->smoothMove->enabled());
}

TEST_F(HoCameraTest, ThePanStaysInsideThePictureAndTouchCanBeSwitchedOff) {
    // At the closest zoom the view reaches 312.1875 x 16/9 = 555 units to each side, so its centre
    // can go 1110 - 555 = 555 units left before the picture's edge stops it.
    camera->smoothZoom->SetZoom(camera->cameraSizeMin);
    game->StepSeconds(1.0);
    // Drag far to the left and up: the view stops at the picture's edge.
    const engine::Vec2 start{960, 540};
    game->TouchDown(start);
    game->StepFrames(1);
    for (int i = 1; i <= 40; ++i) {
        // The finger goes right and down, which pulls the view left and up. After 40 steps it is
        // 1600 right and 1200 down, exactly where the release below happens, so letting go adds no
        // jump.
        game->TouchMove(start + engine::Vec2{40.0f * i, -30.0f * i});
        game->StepFrames(1);
    }
    game->TouchUp(start + engine::Vec2{1600, -1200});
    game->StepSeconds(1.0);
    const engine::Camera* cam = camera->HOCamera();
    const engine::Rect view = cam->worldRect();
    // The limits are the picture's left and top edges, -1110 and 720, with half a unit of
    // tolerance.
    EXPECT_GE(view.x, -1110.5f);
    EXPECT_LE(view.yMax(), 720.5f);
    EXPECT_LT(cam->transform()->position().x, -100.0f) << "the drag moved the view";

    camera->SetTouchActivity(false);
    EXPECT_FALSE(camera->smoothMove->enabled());
    EXPECT_FALSE(camera->smoothZoom->enabled());
    camera->SetTouchActivity(true);
    EXPECT_TRUE(camera->smoothZoom->enabled());
}

TEST_F(HoCameraTest, AnItemTakenAtAZoomKeepsItsScreenSpotInTheItemCamera) {
    camera->smoothZoom->SetZoom(400.0f);
    game->StepSeconds(1.0);
    const engine::Vec3 world{250.0f, 120.0f, 0.0f};
    // The spot is compared in pixels, because two cameras can show the same pixel at different
    // world points.
    const engine::Vec2 screen = camera->HOCamera()->WorldToScreenPoint(world.xy());
    const engine::Vec3 inItemCamera = camera->GetPositionFromHOCameraToItemCamera(world);
    const engine::Vec2 again = camera->ItemCamera()->WorldToScreenPoint(inItemCamera.xy());
    EXPECT_NEAR(again.x, screen.x, 0.5f);
    EXPECT_NEAR(again.y, screen.y, 0.5f);
    // The result is a fraction of the largest size, here about 0.64, not a number out of 100.
    EXPECT_NEAR(camera->GetZoomPercent(), 400.0f / 624.375f, 0.01f);
}

TEST(FdCameraRange, PinchedInTheHalfWidthAndHeightShrink) {
    const float full = FdCamera::SizeFor(1920, 1080);
    EXPECT_FLOAT_EQ(full, 624.375f);
    // The left half has its own stretch from -2220 to 0. At full size the view reaches 555 units
    // to each side, so its centre runs from -2220 + 555 = -1665 to -555; the right half mirrors
    // this.
    const FdCamera::Range leftFull =
        FdCamera::RangeFor(FdCamera::CameraDirection::LEFT, full, full);
    EXPECT_FLOAT_EQ(leftFull.minX, -1665.0f);
    EXPECT_FLOAT_EQ(leftFull.maxX, -555.0f);
    const FdCamera::Range rightFull =
        FdCamera::RangeFor(FdCamera::CameraDirection::RIGHT, full, full);
    EXPECT_FLOAT_EQ(rightFull.minX, 555.0f);
    EXPECT_FLOAT_EQ(rightFull.maxX, 1665.0f);
    // At half the size the view reaches 277.5 to each side, so the centre gets as far as -277.5
    // and -1942.5. Vertically 720 - 312.1875 leaves 407.8125.
    const FdCamera::Range pinched =
        FdCamera::RangeFor(FdCamera::CameraDirection::LEFT, full / 2, full);
    EXPECT_FLOAT_EQ(pinched.maxX, -277.5f);
    EXPECT_FLOAT_EQ(pinched.minX, -(2220.0f - 277.5f));
    EXPECT_FLOAT_EQ(pinched.yLimit, 407.8125f);
    // A view taller than the picture holds its middle instead of a negative range.
    EXPECT_FLOAT_EQ(FdCamera::RangeFor(FdCamera::CameraDirection::RIGHT, 832.5f, 832.5f).yLimit,
                    0.0f);
}

}  // namespace
}  // namespace game
