/*
 * Tests the glowing outline drawn around a sprite, from the child object that holds it to its
 * pulsing colour. A fixture helper builds a house sprite with the glow component, and the first
 * step creates the child with its collider and line. Later steps keep the line on the collider's
 * path as the object moves and change its alpha over time. The tests therefore step the game
 * before they look at any of the glow's parts.
 */
#include "game/ui/components/LineRendererGlow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/PolygonCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/tools/RuntimeSpriteOptimizer.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <memory>

namespace game {
namespace {

class LineRendererGlowTest : public ::testing::Test {
protected:
    // Builds a 200 by 100 house and keeps its object in the fixture so that tests can move it. The
    // glow does not exist until the next step, which leaves room to set the material after adding
    // the component.
    LineRendererGlow* MakeGlowing(engine::Vec3 at) {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = "house";
        sprite->rect = {0.0f, 0.0f, 200.0f, 100.0f};
        object = engine::GameObject::Create("House");
        object->SetLayer(5);
        object->transform()->SetPosition(at);
        auto* renderer = object->AddComponent<engine::SpriteRenderer>(sprite);
        renderer->SetSortingLayerName("Buildings");
        renderer->SetSortingOrder(10);
        auto* glow = object->AddComponent<LineRendererGlow>();
        glow->lineMaterial = {1.0f, 0.8f, 0.2f, 1.0f};
        return glow;
    }

    static void ExpectPoint(engine::Vec3 p, float x, float y) {
        EXPECT_NEAR(p.x, x, 1e-4f);
        EXPECT_NEAR(p.y, y, 1e-4f);
        EXPECT_FLOAT_EQ(p.z, 0.0f);
    }

    testsupport::TestGame game;
    engine::GameObject* object = nullptr;
};

TEST_F(LineRendererGlowTest, BuildsGlowChildBelowSprite) {
    LineRendererGlow* glow = MakeGlowing({5.0f, 3.0f, 2.0f});
    game.Step();
    engine::GameObject* child = object->FindChild("Glow");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->layer(), 5);
    EXPECT_FLOAT_EQ(child->transform()->localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(child->transform()->localScale().x, 1.0f);

    auto* sprite = child->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    // The child's renderer carries a copy of the house's sprite and layer but is switched off, so
    // it draws nothing itself.
    EXPECT_FALSE(sprite->enabled());
    EXPECT_EQ(sprite->sprite()->name, "house");
    EXPECT_EQ(sprite->sortingLayerName(), "Buildings");
    // The order steps down from the house's 10: the line takes 9 and the child's sprite 8, so both
    // sort beneath the house.
    EXPECT_EQ(sprite->sortingOrder(), 8);

    engine::LineRenderer* line = glow->glowLine.Get();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->gameObject(), child);
    // World-space points do not move with the transform, so they have to be computed again when
    // the house moves.
    EXPECT_TRUE(line->useWorldSpace());
    EXPECT_EQ(line->sortingLayerName(), "Buildings");
    EXPECT_EQ(line->sortingOrder(), 9);
    EXPECT_FLOAT_EQ(line->startWidth(), 1.0f);
    EXPECT_FLOAT_EQ(line->endWidth(), 1.0f);
    EXPECT_FLOAT_EQ(line->widthMultiplier(), LineRendererGlow::GlowWidth);
    EXPECT_FLOAT_EQ(line->color().g, 0.8f);
    EXPECT_EQ(glow->glowCollider->gameObject(), child);
    EXPECT_NE(child->GetComponent<RuntimeSpriteOptimizer>(), nullptr);
}

TEST_F(LineRendererGlowTest, OutlineFollowsColliderAndSprite) {
    // The collider takes the sprite's rectangle: four corners.
    LineRendererGlow* glow = MakeGlowing({5.0f, 3.0f, 0.0f});
    game.Step();
    const auto& path = glow->glowCollider->GetPath(0);
    ASSERT_EQ(path.size(), 4u);
    EXPECT_EQ(glow->additionalPoints, 2);
    // Four corners, one point to return to the start and the two additional points: 4 + 1 + 2 = 7.
    EXPECT_EQ(glow->pointsCounter, 7);

    // The house is neither turned nor scaled, so a world point is the path point plus the
    // position. The corner at (-1, -0.5) with the house at (5, 3) lands on (4, 2.5). A failed
    // ASSERT in here leaves only the lambda, not the test.
    auto check = [&](float ox, float oy) {
        const std::vector<engine::Vec3>& pts = glow->glowLine->points();
        ASSERT_EQ(pts.size(), 7u);
        for (size_t i = 0; i < path.size(); ++i) {
            ExpectPoint(pts[i], ox + path[i].x, oy + path[i].y);
        }
        // Closed past the start: 0 again, then 0 and 1.
        ExpectPoint(pts[4], pts[0].x, pts[0].y);
        ExpectPoint(pts[5], pts[0].x, pts[0].y);
        ExpectPoint(pts[6], pts[1].x, pts[1].y);
    };
    check(5.0f, 3.0f);

    object->transform()->SetPosition({-2.0f, 7.0f, 0.0f});
    game.Step();
    check(-2.0f, 7.0f);

    // A shape that changes its point count afterwards keeps the sized outline.
    glow->glowCollider->SetPath(0, {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}});
    game.Step();
    // Three corners would make 3 + 1 + 2 = 6 points if the outline were sized again.
    EXPECT_EQ(glow->glowLine->points().size(), 7u);
}

TEST_F(LineRendererGlowTest, SpriteRectangleIsTheDefaultShape) {
    LineRendererGlow* glow = MakeGlowing({0.0f, 0.0f, 0.0f});
    game.Step();
    const std::vector<engine::Vec3>& pts = glow->glowLine->points();
    ASSERT_EQ(pts.size(), 7u);
    // 200 by 100 pixels come out as 2 by 1 world units around the centre, so points 0 and 2 are
    // opposite corners.
    ExpectPoint(pts[0], -1.0f, -0.5f);
    ExpectPoint(pts[2], 1.0f, 0.5f);
}

// The samples fall at about 0, 2.5, 4.9 and 5.1 seconds. Alpha is nearly gone at the third and
// high again at the fourth, which puts the restart at around five seconds.
TEST_F(LineRendererGlowTest, PulseFadesOutAndStartsAgain) {
    LineRendererGlow* glow = MakeGlowing({0.0f, 0.0f, 0.0f});
    game.Step();
    auto alpha = [&] { return glow->glowLine->color().a; };
    EXPECT_GT(alpha(), 0.95f);
    game.StepSeconds(2.5);
    EXPECT_LT(alpha(), 0.9f);
    EXPECT_GT(alpha(), 0.0f);
    game.StepSeconds(2.4);
    EXPECT_LT(alpha(), 0.1f);
    game.StepSeconds(0.2);
    EXPECT_GT(alpha(), 0.9f);
    // Colour otherwise as the material.
    EXPECT_FLOAT_EQ(glow->glowLine->color().r, 1.0f);
    EXPECT_FLOAT_EQ(glow->glowLine->color().g, 0.8f);
}

// Without a sprite renderer there is nothing to outline, so no child is made and the line
// reference stays empty.
TEST_F(LineRendererGlowTest, NoSpriteNoGlow) {
    auto* go = engine::GameObject::Create("Plain");
    auto* glow = go->AddComponent<LineRendererGlow>();
    game.Step();
    EXPECT_EQ(go->FindChild("Glow"), nullptr);
    EXPECT_FALSE(glow->glowLine);
}

}  // namespace
}  // namespace game
