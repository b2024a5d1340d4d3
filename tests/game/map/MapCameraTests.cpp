/*
 * Checks how the map camera's zoom range, pan limits and flights follow from the screen size and
 * the map's size, and how a separate resize rule picks a camera size for a picture. The camera
 * tests build a bare MapCamera with three cameras instead of booting the game, then step frames so
 * that zoom and movement can settle. Positions are compared with LimitsFor at the current zoom,
 * since the room to pan shrinks as the view grows.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/CameraPan.h"
#include "engine/input/CameraZoom.h"
#include "engine/render/Camera.h"
#include "game/map/CameraResize.h"
#include "game/map/MapCamera.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;

// The batch is declared first and lives until the function returns, so it spans both the creation
// of the objects and the assignment of their cameras and offset.
MapCamera* BuildCameras(Vec2 mapOffset) {
    engine::AwakeBatch batch;
    auto camera = [](const char* name) {
        return engine::GameObject::Create(name)->AddComponent<engine::Camera>();
    };
    auto* map = engine::GameObject::Create("Map")->AddComponent<MapCamera>();
    map->_mapCamera = camera("MapCamera");
    map->_mapUiCamera = camera("MapUiCamera");
    map->_flyingObjectCamera = camera("FlyingObjectsCamera");
    map->_mapOffset = mapOffset;
    return map;
}

Vec3 At(const MapCamera& map) {
    return map.MainCamera()->transform()->position();
}

// The numbers fit a map reaching 1024 units from the centre, plus the offset. At 16:9 the farthest
// size is 1024 / (16/9) = 576, where the view is as wide as the map: x limit 0, y limit 1024 - 576
// = 448. At a quarter of that, 144, the view is 256 by 144 to each side, leaving 768 and 880. An
// offset of (100, 50) makes the reach 1124 by 1074, so the farthest size is 632.25.
TEST(MapCameraTest, SizesAndPanLimitsFollowTheScreenAndTheMap) {
    struct Row {
        int width, height;
        Vec2 offset;
        float max;
        Vec2 limitsFarthest;  // at the farthest zoom-out
        Vec2 limitsClosest;   // at the closest zoom-in
    };
    const Row rows[] = {
        {1920, 1080, {0, 0}, 576.0f, {0.0f, 448.0f}, {768.0f, 880.0f}},
        {2560, 1440, {0, 0}, 576.0f, {0.0f, 448.0f}, {768.0f, 880.0f}},
        {1280, 960, {0, 0}, 768.0f, {0.0f, 256.0f}, {768.0f, 832.0f}},
        {1920, 1080, {100, 50}, 632.25f, {0.0f, 441.75f}, {843.0f, 915.9375f}},
    };
    for (const Row& r : rows) {
        // A new game for each row keeps the zoom and position of one screen size out of the next.
        testsupport::TestGame game;
        game.SetScreenSize(r.width, r.height);
        MapCamera* map = BuildCameras(r.offset);
        game.Step();
        EXPECT_FLOAT_EQ(map->cameraSizeMax, r.max) << r.width << "x" << r.height;
        EXPECT_FLOAT_EQ(map->cameraSizeMin, r.max * 0.25f);
        Vec2 far = map->LimitsFor(r.max);
        Vec2 close = map->LimitsFor(r.max * 0.25f);
        EXPECT_FLOAT_EQ(far.x, r.limitsFarthest.x);
        EXPECT_FLOAT_EQ(far.y, r.limitsFarthest.y);
        EXPECT_FLOAT_EQ(close.x, r.limitsClosest.x);
        EXPECT_FLOAT_EQ(close.y, r.limitsClosest.y);
        // The view settles on the start zoom (within the limits).
        game.StepSeconds(2.0);
        EXPECT_NEAR(map->MainCamera()->orthographicSize(), MapCamera::StartZoom, 0.5f);
        // The percent is the current size over the largest one, so 1 is farthest out and 0.25
        // closest in.
        EXPECT_NEAR(map->GetZoomPercent(), MapCamera::StartZoom / r.max, 1e-3f);
        EXPECT_FLOAT_EQ(map->FlyingObjectsCamera()->orthographicSize(),
                        map->MainCamera()->orthographicSize());

        // Farthest out, the camera cannot move sideways; up and down by H_y - size.
        map->SmoothZoom()->SetZoomImmediate(r.max);
        game.Step();
        // Both coordinates lie outside the limits, so the camera must be clamped on each axis: x
        // to 0, y to the row's limit.
        map->GotoPosition({500.0f, 2000.0f, 0.0f});
        EXPECT_FLOAT_EQ(At(*map).x, 0.0f);
        EXPECT_FLOAT_EQ(At(*map).y, r.limitsFarthest.y);
        // A drag cannot pull it out either.
        game.Step();
        game.TouchDown({900.0f, 500.0f});
        game.StepFrames(2);
        game.TouchMove({300.0f, 100.0f});
        game.StepFrames(30);
        game.TouchUp({300.0f, 100.0f});
        game.StepFrames(30);
        EXPECT_NEAR(At(*map).x, 0.0f, 1e-3f);
        EXPECT_LE(At(*map).y, r.limitsFarthest.y + 1e-3f);
    }
}

TEST(MapCameraTest, FlightsEndInsideTheMapAndAZeroFlightCompletesAtOnce) {
    testsupport::TestGame game;
    MapCamera* map = BuildCameras({0, 0});
    game.StepSeconds(2.0);  // settled at the start zoom
    const float zoom = map->SmoothZoom()->zoom();
    const Vec2 limits = map->LimitsFor(zoom);

    int done = 0;
    // The target lies beyond the pan limits, so the flight ends at the limits and not at (1000,
    // 1000). The time still fits the distance asked for: about 1414 units from the map's centre,
    // or 0.707 s, which falls between the checks at 0.6 s and 0.8 s.
    map->GotoPositionWithAnimation({1000.0f, 1000.0f, 0.0f}, [&] { ++done; });
    EXPECT_EQ(done, 0);
    // Distance / 2000 seconds: about 0.71 s for this one.
    game.StepSeconds(0.6);
    EXPECT_EQ(done, 0);
    game.StepSeconds(0.2);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(At(*map).x, limits.x, 0.01f);
    EXPECT_NEAR(At(*map).y, limits.y, 0.01f);
    Vec3 fo = map->FlyingObjectsCamera()->transform()->position();
    EXPECT_NEAR(fo.x, limits.x, 0.01f);
    EXPECT_NEAR(fo.y, limits.y, 0.01f);

    // With no distance to cover the callback runs inside the call; no frame is stepped before the
    // count is read.
    map->GotoPositionWithAnimation(At(*map), [&] { ++done; });
    EXPECT_EQ(done, 2);
}

TEST(MapCameraTest, MapPointsLandOnTheInterfaceWhereTheyShow) {
    testsupport::TestGame game;
    MapCamera* map = BuildCameras({0, 0});
    game.Step();
    map->SmoothZoom()->SetZoomImmediate(map->cameraSizeMax);
    map->GotoPosition({0.0f, 0.0f, 0.0f});
    game.Step();
    // The interface camera's world is the screen's pixels.
    Vec3 centre = map->GetPositionFromMapCameraToUICamera({0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(centre.x, 960.0f, 0.01f);
    EXPECT_NEAR(centre.y, 540.0f, 0.01f);
    // Farthest out the view reaches 1024 by 576 from the centre. So x 1024 is the right edge,
    // 1920, and y 288 is halfway up the upper half: 540 + 270 = 810.
    Vec3 edge = map->GetPositionFromMapCameraToUICamera({1024.0f, 288.0f, 0.0f});
    EXPECT_NEAR(edge.x, 1920.0f, 0.01f);
    EXPECT_NEAR(edge.y, 810.0f, 0.01f);

    map->ResetCameraParams();
    EXPECT_FLOAT_EQ(map->MainCamera()->orthographicSize(), map->cameraSizeMax);
    map->EnableCameras(false);
    EXPECT_FALSE(map->MapUiCamera()->enabled());
    EXPECT_FALSE(map->FlyingObjectsCamera()->enabled());
}

// Wider screens get 1110 divided by the aspect ratio, so both 16:9 rows agree and 2:1 gives 555.
// At 4:3 that rule would give 832.5, but the fixed 720 applies whatever the resolution.
TEST(CameraResizeTest, TabletsGetAFixedSizeOthersFitThePictureWidth) {
    struct Row {
        int width, height;
        float size;
    };
    const Row rows[] = {
        {1920, 1080, 624.375f},                                             // 1080 * 2220 / 3840
        {1280, 720, 624.375f},  {2000, 1000, 555.0f}, {1024, 768, 720.0f},  // 4:3 is a tablet
        {2048, 1536, 720.0f},
    };
    for (const Row& r : rows) {
        EXPECT_FLOAT_EQ(CameraResize::SizeFor(r.width, r.height), r.size)
            << r.width << "x" << r.height;
    }
}

}  // namespace
}  // namespace game
