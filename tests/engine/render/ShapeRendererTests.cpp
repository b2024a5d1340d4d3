#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DarkOverlay.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct HitCase {
    ShapeKind kind;
    Vec2 point;
    bool hit;
};

TEST(ShapeRendererTest, CutoutHitTest) {
    testsupport::TestGame game;
    auto* go = GameObject::Create("spotlight");
    go->transform()->SetPosition({100, 0, 0});
    auto* shape = go->AddComponent<ShapeRenderer>();
    shape->SetSize({400, 200});
    // Hole 100 x 50 centred a quarter of the width right of the centre (x = 200).
    shape->SetCutout({0.25f, 0.25f});
    shape->SetCutoutCenter({0.25f, 0});

    const HitCase cases[] = {
        {ShapeKind::Rectangle, {100, 0}, true},    // centre of the shape, outside the hole
        {ShapeKind::Rectangle, {200, 0}, false},   // centre of the hole
        {ShapeKind::Rectangle, {245, 0}, false},   // inside, near the hole's right edge
        {ShapeKind::Rectangle, {255, 0}, true},    // just past it
        {ShapeKind::Rectangle, {200, 24}, false},  // inside, near its top
        {ShapeKind::Rectangle, {240, 20}, true},   // inside its box, outside the ellipse
        {ShapeKind::Rectangle, {-99, -99}, true},  // near a corner
        {ShapeKind::Rectangle, {-101, 0}, false},  // outside the shape
        {ShapeKind::Ellipse, {-99, -99}, false},   // the corner is outside an ellipse
        {ShapeKind::Ellipse, {-95, 0}, true},     {ShapeKind::Ellipse, {200, 0}, false},
    };
    for (const HitCase& c : cases) {
        shape->SetKind(c.kind);
        EXPECT_EQ(shape->Contains(c.point), c.hit)
            << (c.kind == ShapeKind::Rectangle ? "rect " : "ellipse ") << c.point.x << ","
            << c.point.y;
    }

    // Without a hole the whole shape is hit; the transform's scale applies.
    shape->SetKind(ShapeKind::Rectangle);
    shape->SetCutout({0, 0});
    EXPECT_TRUE(shape->Contains({200, 0}));
    go->transform()->SetLocalScale({2, 1, 1});
    EXPECT_TRUE(shape->Contains({-250, 0}));
    EXPECT_FALSE(shape->Contains({-350, 0}));
}

TEST(ShapeRendererTest, CutoutGeometryLeavesTheHoleOpen) {
    testsupport::TestGame game;
    auto* camGo = GameObject::Create("cam");
    camGo->AddComponent<Camera>()->SetOrthographicSize(540);
    auto* go = GameObject::Create("spotlight");
    auto* shape = go->AddComponent<ShapeRenderer>();
    shape->SetSize({1920, 1080});
    shape->SetFillColor({0, 0, 0, 0.7f});
    shape->SetCutout({0.2f, 0.3f});
    game.Step();
    const RenderPass* p = game.renderer().FindPass("cam");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->list.size(), 1u);
    const DrawCommand& cmd = p->list.commands()[0];
    // Every triangle centroid lies in the shape and outside the hole.
    double area = 0;
    for (size_t i = 0; i + 2 < cmd.indices.size(); i += 3) {
        Vec2 a = cmd.vertices[cmd.indices[i]].position;
        Vec2 b = cmd.vertices[cmd.indices[i + 1]].position;
        Vec2 c = cmd.vertices[cmd.indices[i + 2]].position;
        Vec2 centroid = (a + b + c) / 3.0f;
        Vec2 world = centroid - Vec2{960, 540};
        float ex = world.x / 192, ey = world.y / 162;
        EXPECT_GE(ex * ex + ey * ey, 0.99f);
        area += std::fabs((b - a).x * (c - a).y - (b - a).y * (c - a).x) * 0.5;
    }
    // Covered area is the screen minus the ellipse (pi * 192 * 162), give or take
    // the polygon approximation of the hole.
    double expected = 1920.0 * 1080 - kPi * 192 * 162;
    EXPECT_NEAR(area, expected, expected * 0.005);
}

TEST(DarkOverlayTest, SoftHoleAroundThePosition) {
    testsupport::TestGame game;
    auto* go = GameObject::Create("flashlight");
    go->transform()->SetPosition({300, 100, -250});
    auto* dark = go->AddComponent<DarkOverlay>();
    dark->SetColor({0, 0, 0, 0.8f});
    dark->SetRadius(100);
    dark->SetSoftness(0.5f);
    EXPECT_FLOAT_EQ(dark->DarknessAt({300, 100}), 0.0f);
    EXPECT_FLOAT_EQ(dark->DarknessAt({340, 100}), 0.0f);
    EXPECT_NEAR(dark->DarknessAt({375, 100}), 0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(dark->DarknessAt({300, 250}), 0.8f);

    auto* camGo = GameObject::Create("cam");
    camGo->AddComponent<Camera>()->SetOrthographicSize(540);
    game.Step();
    const DrawCommand& cmd = game.renderer().FindPass("cam")->list.commands().at(0);
    // The outer ring reaches past every corner of the screen.
    float farthest = 0;
    for (const Vertex& v : cmd.vertices) {
        farthest = std::max(farthest, Vec2::Distance(v.position, {1260, 640}));
        if (Vec2::Distance(v.position, {1260, 640}) < 51) {
            EXPECT_EQ(v.color.a, 0.0f);
        }
    }
    EXPECT_GT(farthest, Vec2::Distance({0, 0}, {1260, 640}));
}

TEST(LineRendererTest, WidthInWorldUnits) {
    testsupport::TestGame game;
    auto* camGo = GameObject::Create("cam");
    camGo->AddComponent<Camera>()->SetOrthographicSize(270);  // 2 px per unit
    auto* go = GameObject::Create("glow");
    auto* line = go->AddComponent<LineRenderer>();
    // Repeated points (closing an outline) must not break the strip.
    line->SetPoints({{0, 0, 0}, {100, 0, 0}, {100, 0, 0}, {100, 50, 0}});
    line->SetWidth(1, 1);
    line->SetWidthMultiplier(10);
    game.Step();
    const DrawCommand& cmd = game.renderer().FindPass("cam")->list.commands().at(0);
    ASSERT_EQ(cmd.vertices.size(), 6u);
    // Start: 10 units wide = 20 px, perpendicular to the first segment.
    EXPECT_NEAR(cmd.vertices[0].position.y - cmd.vertices[1].position.y, 20.0f, 1e-3f);
    EXPECT_NEAR(cmd.vertices[0].position.x, 960.0f, 1e-3f);
    EXPECT_EQ(cmd.indices.size(), 12u);
}

}  // namespace
