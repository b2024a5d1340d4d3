/*
 * Checks which collider lies under a point, from the geometry of a single shape up to queries
 * through a camera. Shapes are first asked directly; the static Collider2D queries then pick among
 * the overlapping boxes by sorting order, depth and creation. The last test starts from screen
 * pixels, which a camera turns into a world point, with its viewport and culling mask deciding
 * what can be hit. A TestGame is made before the objects of each test.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/CircleCollider2D.h"
#include "engine/input/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingGroup.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

using namespace engine;
using testsupport::TestGame;

namespace {

// One world unit per pixel on a 1920 x 1080 screen, centred on the origin.
Camera* MakeCamera(const char* name, Vec2 at, Rect viewport = {0, 0, 1, 1}, float size = 540.0f) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition({at, -10});
    auto* cam = go->AddComponent<Camera>();
    // The orthographic size is half the view height, so 540 shows 1080 units on 1080 pixels.
    cam->SetOrthographicSize(size);
    cam->SetRect(viewport);
    return cam;
}

BoxCollider2D* Box(const char* name, Vec2 at, Vec2 size, int order = 0) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition({at, 0});
    auto* box = go->AddComponent<BoxCollider2D>(size);
    box->SetSortingOrder(order);
    return box;
}

}  // namespace

TEST(ColliderTests, ShapesInTheirTransformedSpace) {
    TestGame game;
    auto* box = Box("box", {0, 0}, {100, 100});
    EXPECT_TRUE(box->OverlapPoint({49, -49}));
    EXPECT_FALSE(box->OverlapPoint({60, 0}));
    box->transform()->SetLocalRotation(45.0f);
    // The half side is 50, so after 45 degrees a corner reaches 50 * 1.414 = 70.7 along x and
    // takes in 60.
    EXPECT_TRUE(box->OverlapPoint({60, 0}));  // the corner now points along x
    // Halving the scale brings that corner back to 35.4, short of 40.
    box->transform()->SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_FALSE(box->OverlapPoint({40, 0}));
    // A box scaled to nothing has no area and no inverse transform; even its own centre must miss.
    box->transform()->SetLocalScale({0, 0, 1});
    EXPECT_FALSE(box->OverlapPoint({0, 0}));

    auto* circle = GameObject::Create("c")->AddComponent<CircleCollider2D>(10.0f);
    circle->SetOffset({100, 0});
    // The offset puts the centre at (100, 0); this point is about 7.1 away, within the radius of
    // 10.
    EXPECT_TRUE(circle->OverlapPoint({105, 5}));
    EXPECT_FALSE(circle->OverlapPoint({0, 0}));
    EXPECT_EQ(circle->bounds(), Rect(90, -10, 20, 20));

    // A square with a square hole, and a separate island.
    auto* poly = GameObject::Create("p")->AddComponent<PolygonCollider2D>(
        std::vector<Vec2>{{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    // Both squares run the same way round, so the hole comes from lying inside two paths, not from
    // opposite winding.
    poly->AddPath({{25, 25}, {75, 25}, {75, 75}, {25, 75}});
    poly->AddPath({{200, 0}, {250, 0}, {225, 50}});
    EXPECT_TRUE(poly->OverlapPoint({10, 10}));
    EXPECT_FALSE(poly->OverlapPoint({50, 50}));
    EXPECT_TRUE(poly->OverlapPoint({225, 20}));
    // Within the overall bounds but between the square, which ends at x = 100, and the island,
    // which starts at 200.
    EXPECT_FALSE(poly->OverlapPoint({150, 50}));
    EXPECT_EQ(poly->bounds(), Rect(0, 0, 250, 100));
}

TEST(ColliderTests, TopmostBySortingOrderWhenSeveralOverlap) {
    TestGame game;
    // low spans x -100..100 and high -50..150, so 60 lies in both and -90 in low alone.
    auto* low = Box("low", {0, 0}, {200, 200}, 1);
    auto* high = Box("high", {50, 0}, {200, 200}, 5);
    auto* late = Box("late", {-500, 0}, {10, 10}, 0);
    EXPECT_EQ(Collider2D::OverlapPointTopmost({60, 0}), high);
    EXPECT_EQ(Collider2D::OverlapPointTopmost({-90, 0}), low);
    EXPECT_EQ(Collider2D::OverlapPointTopmost({-500, 0}), late);
    EXPECT_EQ(Collider2D::OverlapPointAll({60, 0}), (std::vector<Collider2D*>{high, low}));

    low->SetSortingOrder(9);
    EXPECT_EQ(Collider2D::OverlapPointTopmost({60, 0}), low);

    // Same order: nearer z wins, then the later one.
    low->SetSortingOrder(5);
    high->transform()->SetPosition({50, 0, -1});
    EXPECT_EQ(Collider2D::OverlapPointTopmost({60, 0}), high);
    high->transform()->SetPosition({50, 0, 0});
    EXPECT_EQ(Collider2D::OverlapPointTopmost({60, 0}), high);

    // A sorting group above an object outranks the object's own order.
    auto* parent = GameObject::Create("group");
    parent->AddComponent<SortingGroup>("Default", 10);
    // Both boxes still have order 5, a tie that goes to high; the group's 10 is what lifts low
    // above it.
    low->transform()->SetParent(parent->transform());
    EXPECT_EQ(Collider2D::OverlapPointTopmost({60, 0}), low);
}

TEST(ColliderTests, DisabledInactiveAndTriggerColliders) {
    TestGame game;
    auto* root = GameObject::Create("items");
    auto* a = Box("a", {0, 0}, {50, 50});
    auto* b = Box("b", {100, 0}, {50, 50});
    a->transform()->SetParent(root->transform());
    b->transform()->SetParent(root->transform());
    Collider2D::SetEnabledInChildren(root, false);
    EXPECT_EQ(Collider2D::OverlapPointTopmost({0, 0}), nullptr);
    Collider2D::SetEnabledInChildren(root, true);
    EXPECT_EQ(Collider2D::OverlapPointTopmost({0, 0}), a);

    b->gameObject()->SetActive(false);
    EXPECT_EQ(Collider2D::OverlapPointTopmost({100, 0}), nullptr);
    EXPECT_FALSE(b->OverlapPoint({100, 0}));

    a->SetTrigger(true);
    EXPECT_EQ(Collider2D::OverlapPointTopmost({0, 0}), a);
    Collider2D::queriesHitTriggers = false;
    EXPECT_EQ(Collider2D::OverlapPointTopmost({0, 0}), nullptr);
    // The flag is static and outlives this test, so it is put back for the tests that run after
    // it.
    Collider2D::queriesHitTriggers = true;

    Destroy(a->gameObject());
    // A destroyed object must stop being hit at once, before the next step as well as after it.
    EXPECT_EQ(Collider2D::OverlapPointTopmost({0, 0}), nullptr);
    game.Step();
    EXPECT_EQ(Collider2D::OverlapPointTopmost({0, 0}), nullptr);
}

TEST(ColliderTests, SplitScreenCamerasHitOnlyTheirHalfAndLayers) {
    TestGame game;
    // Half the screen is 960 pixels wide, so this camera sees x -1590..-630 and the right one
    // 630..1590; the views never overlap.
    Camera* left = MakeCamera("left", {-1110, 0}, {0, 0, 0.5f, 1});
    Camera* right = MakeCamera("right", {1110, 0}, {0.5f, 0, 0.5f, 1});
    left->SetCullingMask(Camera::LayerBit(8));
    right->SetCullingMask(Camera::LayerBit(9));
    auto* l = Box("leftItem", {-1110, 0}, {100, 100});
    l->gameObject()->SetLayer(8);
    auto* r = Box("rightItem", {1110, 0}, {100, 100});
    r->gameObject()->SetLayer(9);

    // Screen centre of each half.
    EXPECT_EQ(Collider2D::OverlapPoint(*left, {480, 540}), l);
    EXPECT_EQ(Collider2D::OverlapPoint(*right, {480, 540}), nullptr);  // outside its viewport
    EXPECT_EQ(Collider2D::OverlapPoint(*right, {1440, 540}), r);
    EXPECT_EQ(Collider2D::OverlapPoint(*left, {1440, 540}), nullptr);

    // The right item moved under the left camera is still culled out of it.
    r->transform()->SetPosition({-1110, 0, 0});
    // With l inactive, r is the only box at that point, so the miss comes from layer 9 not being
    // in the left mask.
    l->gameObject()->SetActive(false);
    EXPECT_EQ(Collider2D::OverlapPoint(*left, {480, 540}), nullptr);
}
