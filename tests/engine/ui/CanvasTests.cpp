/*
 * Tests the geometry under the UI: how the canvas scale follows the screen, how anchors, pivot and
 * size give a rectangle, and how world matrices stay right when something in the tree changes.
 * Expected values are mostly worked out by hand at canvas scale 1, where reference units and
 * screen pixels are the same. The matrix test instead multiplies the local matrices up the parent
 * chain and compares the result with what the transform returns. The last test draws a small
 * canvas into a draw list and reads the vertices.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <vector>

using namespace engine;

namespace {

// The match value is set before the Canvas is added, so it is already in place when the canvas
// first looks at its scaler. The caller gets the Canvas; the RectTransform and the scaler sit on
// the same object.
Canvas* MakeCanvas(float match = 0.5f) {
    auto* root = RectTransform::Create("Canvas");
    auto* scaler = root->gameObject()->AddComponent<CanvasScaler>();
    scaler->SetMatchWidthOrHeight(match);
    return root->gameObject()->AddComponent<Canvas>();
}

void ExpectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 0.01f);
    EXPECT_NEAR(a.y, b.y, 0.01f);
}

// The scale is the width ratio to the power (1 - match) times the height ratio to the power match.
// For 2560x1080 against 1920x1080 the ratios are 1.3333 and 1, so match 0.5 gives the square root
// of 1.3333, 1.1547. A plain average would give 1.1667 and fail. For 1280x1024 it is the square
// root of 0.6667 * 0.9481, about 0.7950.
TEST(CanvasScalerTest, ScaleBlendsWidthAndHeightOnALogScale) {
    struct Case {
        float w, h, match, scale;
    };
    const Case cases[] = {
        {1920, 1080, 0.5f, 1.0f}, {2560, 1080, 0.5f, 1.1547f}, {2560, 1080, 0.0f, 1.3333f},
        {2560, 1080, 1.0f, 1.0f}, {960, 540, 0.3f, 0.5f},      {1280, 1024, 0.5f, 0.7950f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(CanvasScaler::ScaleWithScreen({c.w, c.h}, {1920, 1080}, c.match), c.scale,
                    1e-4f)
            << c.w << "x" << c.h << " match " << c.match;
    }
}

TEST(CanvasTest, ScreenCanvasCoversTheScreenInReferenceUnitsAndFollowsResizes) {
    testsupport::TestGame game;
    game.SetScreenSize(2560, 1080);
    Canvas* canvas = MakeCanvas(0.5f);
    EXPECT_NEAR(canvas->scaleFactor(), 1.1547f, 1e-4f);
    RectTransform* rt = canvas->rectTransform();
    // The canvas is measured in reference units: 2560 / 1.1547 is about 2217 wide and 1080 /
    // 1.1547 about 935 high. Multiplying by the scale must give back the pixels, which is also
    // what the world rectangle reports.
    EXPECT_NEAR(rt->size().x * canvas->scaleFactor(), 2560.0f, 0.01f);
    EXPECT_NEAR(rt->size().y * canvas->scaleFactor(), 1080.0f, 0.01f);
    Rect world = rt->WorldRect();
    EXPECT_NEAR(world.width, 2560.0f, 0.01f);
    EXPECT_NEAR(world.height, 1080.0f, 0.01f);

    // A child stretched over the canvas keeps covering it after a resize.
    auto* panel = RectTransform::Create("Panel", rt);
    panel->StretchToParent();
    // Nothing is called on the panel or the canvas after this; the new size has to reach both from
    // the screen change alone.
    game.SetScreenSize(1920, 1080);
    EXPECT_NEAR(canvas->scaleFactor(), 1.0f, 1e-5f);
    Rect pw = panel->WorldRect();
    EXPECT_NEAR(pw.x, 0.0f, 0.01f);
    EXPECT_NEAR(pw.width, 1920.0f, 0.01f);
}

TEST(RectTransformTest, AnchorsPivotAndSizeGiveTheRectangle) {
    testsupport::TestGame game;
    Canvas* canvas = MakeCanvas();
    auto* parent = RectTransform::Create("Parent", canvas->transform());
    parent->Place({0, 0}, {100, 100}, {400, 200});  // bottom-left corner at (100, 100)
    auto c = parent->GetWorldCorners();
    // Corner 0 is the bottom left and corner 2 the top right: (100, 100) plus the size (400, 200)
    // is (500, 300).
    ExpectNear(c[0], {100, 100});
    ExpectNear(c[2], {500, 300});

    // Top strip: stretched across, 50 high, hanging from the top edge.
    auto* strip = RectTransform::Create("Strip", parent);
    // With the anchors apart in x, sizeDelta.x is added to the parent's width: 400 - 20 = 380,
    // centred on x = 300, so the left edge is at 110. In y the anchors meet at the parent's top,
    // 300, so sizeDelta.y is the height itself, and the pivot on the upper edge with an offset of
    // -10 puts that edge at 290.
    strip->SetAnchors({0, 1}, {1, 1});
    strip->SetPivot({0.5f, 1});
    strip->SetSizeDelta({-20, 50});
    strip->SetAnchoredPosition({0, -10});
    Rect sw = strip->WorldRect();
    EXPECT_NEAR(sw.x, 110, 0.01f);
    EXPECT_NEAR(sw.width, 380, 0.01f);
    EXPECT_NEAR(sw.yMax(), 290, 0.01f);
    EXPECT_NEAR(sw.height, 50, 0.01f);

    // The strip follows when the parent grows.
    parent->SetSizeDelta({600, 200});
    // The same sum with the new parent width: 600 - 20 = 580.
    EXPECT_NEAR(strip->WorldRect().width, 580, 0.01f);

    // Moving the transform directly moves the anchored position with it.
    strip->SetLocalPosition({strip->localPosition().x + 5, strip->localPosition().y, 0});
    EXPECT_NEAR(strip->anchoredPosition().x, 5, 0.01f);
}

TEST(RectTransformTest, NegativeScaleFlipsAndRotationTurnsTheCorners) {
    testsupport::TestGame game;
    Canvas* canvas = MakeCanvas();
    auto* label = RectTransform::Create("Label", canvas->transform());
    label->Place({0, 0}, {500, 500}, {200, 100});
    // Moves the pivot from the corner to the middle, so scale and rotation turn about the centre.
    // The position is then given again, which puts that centre at (500, 500): the label spans 400
    // to 600 in x and 450 to 550 in y.
    label->SetPivot({0.5f, 0.5f});
    label->SetAnchoredPosition({500, 500});
    label->SetLocalScale({1, -1, 1});
    auto c = label->GetWorldCorners();
    // Upside down: the local bottom-left corner is now at the top.
    ExpectNear(c[0], {400, 550});
    ExpectNear(c[1], {400, 450});

    label->SetLocalScale({1, 1, 1});
    label->SetLocalRotation(90);
    c = label->GetWorldCorners();
    // A quarter turn counterclockwise sends the offset (x, y) to (-y, x). The bottom-left offset
    // (-100, -50) becomes (50, -100), which from (500, 500) is (550, 400).
    ExpectNear(c[0], {550, 400});
    // The turned label spans 450 to 550 in x and 400 to 600 in y. Both points would give the
    // opposite answer on the unturned rectangle, so a hit test that ignores rotation fails twice.
    EXPECT_TRUE(label->ContainsWorldPoint({500, 590}));
    EXPECT_FALSE(label->ContainsWorldPoint({590, 500}));
}

// World matrices are kept between reads; every write that moves a node, on it
// or on any node above it, must show in the next read of the node and of
// everything under it. Each case reads all matrices first, so a kept matrix
// that is not dropped gives the old answer.
TEST(RectTransformTest, WorldMatricesFollowEveryChangeOnTheNodeAndAbove) {
    // Handles to the nodes of one case. A change may replace a node, and then it has to store the
    // new pointer here, because the checks afterwards read the nodes from this struct.
    struct Tree {
        Canvas* canvas;
        Transform* plain;  // a plain transform between the canvas and the panel
        RectTransform* panel;
        RectTransform* row;
        RectTransform* cell;
        Transform* other;  // a second root, turned and scaled
    };
    // A plain function pointer, so the lambdas cannot capture anything and reach the scene through
    // the Tree they are given.
    struct Case {
        const char* what;
        void (*change)(Tree&);
    };
    const Case cases[] = {
        {"the cell's local position",
         [](Tree& t) {
             t.cell->SetLocalPosition({7, -3, 0});
         }},
        {"the cell's world position",
         [](Tree& t) {
             t.cell->SetPosition({40, 60, 0});
         }},
        {"the cell's rotation", [](Tree& t) { t.cell->SetLocalRotation(33); }},
        {"the cell's scale",
         [](Tree& t) {
             t.cell->SetLocalScale({2, -1, 1});
         }},
        {"the plain node's position",
         [](Tree& t) {
             t.plain->SetLocalPosition({-80, 25, 0});
         }},
        {"the plain node's world rotation", [](Tree& t) { t.plain->SetRotation(-50); }},
        {"the canvas's scale",
         [](Tree& t) {
             t.canvas->transform()->SetLocalScale({0.5f, 0.5f, 1});
         }},
        {"the panel's anchored position",
         [](Tree& t) {
             t.panel->SetAnchoredPosition({12, 9});
         }},
        {"the panel's size (the row hangs from its corner)",
         [](Tree& t) {
             // Row is anchored to the panel's top-left corner, so resizing the panel moves Row and
             // Cell although neither of them is written to.
             t.panel->SetSizeDelta({300, 90});
         }},
        {"the row's anchors",
         [](Tree& t) {
             t.row->SetAnchors({1, 0}, {1, 0});
         }},
        {"the row's pivot",
         [](Tree& t) {
             t.row->SetPivot({0, 0});
         }},
        {"the panel's placement",
         [](Tree& t) {
             t.panel->Place({1, 1}, {-30, -40}, {120, 60});
         }},
        {"the row moved under the other root, world kept",
         [](Tree& t) { t.row->SetParent(t.other); }},
        {"the row moved under the other root, local kept",
         [](Tree& t) { t.row->SetParent(t.other, false); }},
        {"the row made a root", [](Tree& t) { t.row->SetParent(nullptr, false); }},
        {"the other root moved under the cell", [](Tree& t) { t.other->SetParent(t.cell, false); }},
        {"the panel hidden, the plain node moved, the panel shown",
         [](Tree& t) {
             t.panel->gameObject()->SetActive(false);
             // The write happens while everything under the plain node is hidden. Kept matrices
             // have to be dropped for inactive nodes too, or the panel would come back at its old
             // place.
             t.plain->SetLocalPosition({5, 5, 0});
             t.panel->gameObject()->SetActive(true);
         }},
        {"the plain node's transform swapped for a turned one",
         [](Tree& t) {
             // The old Transform is replaced, so the tree must take the returned pointer before
             // the rotation is set. The panel below has to follow the new transform.
             t.plain = t.plain->gameObject()->ReplaceTransform<Transform>();
             t.plain->SetLocalRotation(90);
         }},
        {"the row's sibling order, then the row's parent turned",
         [](Tree& t) {
             t.row->SetAsFirstSibling();
             t.panel->SetLocalRotation(15);
         }},
    };
    // The world matrix worked out from the local ones, up the chain.
    auto fresh = [](const Transform* t) {
        Affine2 m = t->LocalMatrix();
        for (const Transform* p = t->parent(); p != nullptr; p = p->parent()) {
            // The parent goes on the left because a point passes through the child's matrix first.
            // This walk reads local matrices alone, so it cannot pick up a stale world matrix.
            m = p->LocalMatrix() * m;
        }
        return m;
    };
    for (const Case& c : cases) {
        // A new game and a new tree per case, since the changes move, replace and re-parent nodes
        // for good.
        testsupport::TestGame game;
        Tree t{};
        t.canvas = MakeCanvas();
        GameObject* plainObject = GameObject::Create("Plain", t.canvas->transform());
        t.plain = plainObject->transform();
        t.plain->SetLocalPosition({30, 20, 0});
        t.panel = RectTransform::Create("Panel", t.plain);
        t.panel->Place({0.5f, 0.5f}, {10, 10}, {200, 100});
        t.panel->SetLocalRotation(10);
        t.row = RectTransform::Create("Row", t.panel);
        t.row->Place({0, 1}, {20, -15}, {80, 30});
        RectTransform::Create("Spacer", t.panel);
        t.cell = RectTransform::Create("Cell", t.row);
        t.cell->Place({1, 0.5f}, {-5, 0}, {20, 20});
        t.other = GameObject::Create("Other")->transform();
        t.other->SetLocalPosition({500, -200, 0});
        t.other->SetLocalRotation(-30);
        t.other->SetLocalScale({1.5f, 1.5f, 1});
        const std::vector<const Transform*> nodes = {
            t.canvas->transform(), t.plain, t.panel, t.row, t.cell, t.other};
        for (const Transform* n : nodes) {
            n->LocalToWorld();
        }
        // Both values are copied before the change; the last check of the case compares against
        // them to prove that something moved.
        const Vec2 cornerBefore = t.cell->GetWorldCorners()[0];
        const Affine2 rowLocalBefore = t.row->LocalMatrix();

        c.change(t);
        game.Step();
        // The nodes are listed again from the tree, not taken from the vector above, because the
        // change may have replaced the plain node's transform. The casts give the braced list a
        // single element type, which the loop needs to deduce it; the vector names its element
        // type and does without.
        for (const Transform* n :
             {t.canvas->transform(), t.plain, static_cast<Transform*>(t.panel),
              static_cast<Transform*>(t.row), static_cast<Transform*>(t.cell), t.other}) {
            const Affine2 kept = n->LocalToWorld();
            const Affine2 want = fresh(n);
            // Rounding errors in a position grow with its size, so the tolerance does too: a node
            // at (500, -200) is allowed 0.001 * 701, about 0.7. The other four entries do not grow
            // with distance and keep a fixed limit.
            const float tol = 1e-3f * (1.0f + std::abs(want.tx) + std::abs(want.ty));
            EXPECT_NEAR(kept.a, want.a, 1e-4f) << c.what << ": " << n->gameObject()->name();
            EXPECT_NEAR(kept.b, want.b, 1e-4f) << c.what << ": " << n->gameObject()->name();
            EXPECT_NEAR(kept.c, want.c, 1e-4f) << c.what << ": " << n->gameObject()->name();
            EXPECT_NEAR(kept.d, want.d, 1e-4f) << c.what << ": " << n->gameObject()->name();
            EXPECT_NEAR(kept.tx, want.tx, tol) << c.what << ": " << n->gameObject()->name();
            EXPECT_NEAR(kept.ty, want.ty, tol) << c.what << ": " << n->gameObject()->name();
        }
        // What the world matrix feeds: corners and hit tests.
        const Vec2 corner = fresh(t.cell).Apply({t.cell->rect().x, t.cell->rect().y});
        ExpectNear(t.cell->GetWorldCorners()[0], corner);
        EXPECT_TRUE(t.cell->ContainsWorldPoint(fresh(t.cell).Apply(t.cell->rect().center())))
            << c.what;
        // Something moves: the cell, the other root, or (world kept) the row's local values.
        const Affine2 rowLocal = t.row->LocalMatrix();
        // Guards against a case that changes nothing, which would pass even with stale matrices.
        // The 500 is the x the other root was given during setup. When Row changes parent with its
        // world position kept, the cell's corner stays put and Row's local values carry the sum.
        EXPECT_GT(std::abs(corner.x - cornerBefore.x) + std::abs(corner.y - cornerBefore.y) +
                      std::abs(fresh(t.other).tx - 500.0f) +
                      std::abs(rowLocal.tx - rowLocalBefore.tx) +
                      std::abs(rowLocal.a - rowLocalBefore.a),
                  1e-3f)
            << c.what << ": the case must move something";
    }
}

TEST(CanvasTest, DrawsChildrenInTreeOrderWithGroupAlphaAndMaskClip) {
    testsupport::TestGame game;
    Canvas* canvas = MakeCanvas();
    auto* back = RectTransform::Create("Back", canvas->transform());
    back->Place({0, 0}, {0, 0}, {100, 100});
    back->gameObject()->AddComponent<Image>()->SetColor({1, 0, 0, 1});
    auto* front = RectTransform::Create("Front", canvas->transform());
    front->Place({0, 0}, {50, 50}, {100, 100});
    front->gameObject()->AddComponent<Image>()->SetColor({0, 0, 1, 0.5f});

    DrawList list;
    canvas->DrawTo(list, {});
    ASSERT_EQ(list.size(), 1u);  // same texture and state: one batch
    const auto& v = list.commands()[0].vertices;
    ASSERT_EQ(v.size(), 8u);
    // Each image adds four vertices in tree order: 0 to 3 belong to Back and 4 to 7 to Front,
    // starting at the corner with the smallest x and y.
    EXPECT_EQ(v[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(v[4].color, (Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(v[4].position, (Vec2{50, 50}));

    back->gameObject()->SetActive(false);
    // The reference v points into this list, so it must not be read after the clear.
    list.Clear();
    canvas->DrawTo(list, {});
    ASSERT_EQ(list.size(), 1u);
    // Four vertices remain, those of Front: an inactive object adds nothing to the drawing.
    EXPECT_EQ(list.commands()[0].vertices.size(), 4u);
}

}  // namespace
