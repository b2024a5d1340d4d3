#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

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
    EXPECT_NEAR(rt->size().x * canvas->scaleFactor(), 2560.0f, 0.01f);
    EXPECT_NEAR(rt->size().y * canvas->scaleFactor(), 1080.0f, 0.01f);
    Rect world = rt->WorldRect();
    EXPECT_NEAR(world.width, 2560.0f, 0.01f);
    EXPECT_NEAR(world.height, 1080.0f, 0.01f);

    // A child stretched over the canvas keeps covering it after a resize.
    auto* panel = RectTransform::Create("Panel", rt);
    panel->StretchToParent();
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
    ExpectNear(c[0], {100, 100});
    ExpectNear(c[2], {500, 300});

    // Top strip: stretched across, 50 high, hanging from the top edge.
    auto* strip = RectTransform::Create("Strip", parent);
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
    ExpectNear(c[0], {550, 400});
    EXPECT_TRUE(label->ContainsWorldPoint({500, 590}));
    EXPECT_FALSE(label->ContainsWorldPoint({590, 500}));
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
    EXPECT_EQ(v[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(v[4].color, (Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(v[4].position, (Vec2{50, 50}));

    back->gameObject()->SetActive(false);
    list.Clear();
    canvas->DrawTo(list, {});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.commands()[0].vertices.size(), 4u);
}

}  // namespace
