/*
 * Checks which part of an image is drawn, first as plain geometry and then through a canvas. The
 * radial test measures the points RadialFan returns inside the square from -1 to 1. The fixture
 * tests change one image's settings, draw its canvas and read positions, uv and grey flags from
 * the resulting commands. Each Draw() refills the same list, so a result has to be read before the
 * next call.
 */
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Sums the triangles fan[0], fan[i], fan[i + 1], each half a cross product; the absolute value
// lets either winding count as positive. Fewer than three points give 0, and comparing i + 1 with
// size() avoids the unsigned wrap that size() - 1 would have on an empty fan.
float FanArea(const std::vector<Vec2>& fan) {
    float area = 0;
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        Vec2 a = fan[i] - fan[0], b = fan[i + 1] - fan[0];
        area += std::fabs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return area;
}

TEST(ImageTest, RadialFillSweepsFromItsOriginThroughTheCorners) {
    // Unit square [-1, 1]^2 has area 4.
    EXPECT_TRUE(Image::RadialFan(0.0f, 2, true).empty());
    EXPECT_NEAR(FanArea(Image::RadialFan(1.0f, 0, true)), 4.0f, 1e-4f);
    EXPECT_NEAR(FanArea(Image::RadialFan(0.5f, 0, true)), 2.0f, 1e-4f);
    // An eighth of a turn from the top just reaches the corner: one triangle (0, 0), (0, 1), (1,
    // 1) of area 0.5.
    EXPECT_NEAR(FanArea(Image::RadialFan(0.125f, 2, true)), 0.5f, 1e-4f);

    // From the top, clockwise: top middle, the top-right corner, then the right middle.
    auto quarter = Image::RadialFan(0.25f, 2, true);
    ASSERT_EQ(quarter.size(), 4u);
    EXPECT_NEAR(quarter[1].x, 0, 1e-5f);
    EXPECT_NEAR(quarter[1].y, 1, 1e-5f);
    EXPECT_EQ(quarter[2], (Vec2{1, 1}));
    EXPECT_NEAR(quarter[3].x, 1, 1e-5f);
    EXPECT_NEAR(quarter[3].y, 0, 1e-5f);
    // Counter-clockwise from the top goes left instead.
    auto ccw = Image::RadialFan(0.25f, 2, false);
    EXPECT_EQ(ccw[2], (Vec2{-1, 1}));
    // An angle between corners ends on the edge at that angle: 30 degrees past the top.
    auto part = Image::RadialFan(30.0f / 360.0f, 2, true);
    // Thirty degrees stops short of the corner at 45, so the fan is only the centre, the start and
    // the end point.
    ASSERT_EQ(part.size(), 3u);
    EXPECT_NEAR(part[2].x, std::tan(30.0f * kDegToRad), 1e-5f);
    EXPECT_NEAR(part[2].y, 1, 1e-5f);
    // Origin bottom, clockwise: towards the left.
    auto bottom = Image::RadialFan(0.25f, 0, true);
    EXPECT_EQ(bottom[2], (Vec2{-1, -1}));
}

class ImageDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* root = RectTransform::Create("Canvas");
        canvas = root->gameObject()->AddComponent<Canvas>();
        auto* rt = RectTransform::Create("Image", root);
        rt->Place({0, 0}, {0, 0}, {300, 100});
        image = rt->gameObject()->AddComponent<Image>();
        auto tex = std::make_shared<Texture>("t", 64, 64, std::vector<uint8_t>(64 * 64 * 4, 255));
        auto s = std::make_shared<Sprite>();
        s->texture = tex;
        s->rect = {0, 0, 64, 64};
        // Borders of 16 on a 64 pixel sprite put the inner cuts at uv 0.25 and 0.75.
        s->borderLeft = s->borderRight = s->borderTop = s->borderBottom = 16;
        sprite = s;
        image->SetSprite(sprite);
    }
    // The returned reference points into list, which the next call clears. Should nothing be
    // drawn, at(0) throws instead of reading past the end.
    const DrawCommand& Draw() {
        list.Clear();
        canvas->DrawTo(list, {});
        return list.commands().at(0);
    }
    testsupport::TestGame game;
    Canvas* canvas = nullptr;
    Image* image = nullptr;
    SpritePtr sprite;
    DrawList list;
};

TEST_F(ImageDrawTest, SlicedKeepsTheBordersAndStretchesTheMiddle) {
    image->SetType(Image::Type::Sliced);
    const DrawCommand& cmd = Draw();
    ASSERT_EQ(cmd.vertices.size(), 9u * 4u);
    // The centre cell spans from the left border to the right border.
    const Vertex& centreBl = cmd.vertices[4 * 4];
    EXPECT_EQ(centreBl.position, (Vec2{16, 16}));
    EXPECT_NEAR(centreBl.uv.x, 0.25f, 1e-6f);
    // Vertex 2 of a quad is its top right corner: 300 - 16 = 284 and 100 - 16 = 84.
    EXPECT_EQ(cmd.vertices[4 * 4 + 2].position, (Vec2{284, 84}));
    image->fillCenter = false;
    EXPECT_EQ(Draw().vertices.size(), 8u * 4u);
}

TEST_F(ImageDrawTest, HorizontalAndVerticalFillCutTheQuadAndItsUv) {
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Image::FillMethod::Horizontal);
    image->SetFillAmount(0.25f);
    image->fillOrigin = 1;  // from the right
    const DrawCommand& h = Draw();
    ASSERT_EQ(h.vertices.size(), 4u);
    // A quarter of 300 is 75, kept at the right end, so the left edge moves to 225 and its uv to
    // 225 / 300 = 0.75.
    EXPECT_EQ(h.vertices[0].position, (Vec2{225, 0}));
    EXPECT_NEAR(h.vertices[0].uv.x, 0.75f, 1e-6f);
    image->SetFillMethod(Image::FillMethod::Vertical);
    image->fillOrigin = 0;
    image->SetFillAmount(0.5f);
    const DrawCommand& v = Draw();
    EXPECT_EQ(v.vertices[2].position, (Vec2{300, 50}));
    image->SetFillMethod(Image::FillMethod::Radial360);
    image->SetFillAmount(0.25f);
    image->fillOrigin = 2;
    const DrawCommand& r = Draw();
    ASSERT_EQ(r.vertices.size(), 4u);
    EXPECT_EQ(r.vertices[0].position, (Vec2{150, 50}));   // the centre
    EXPECT_EQ(r.vertices[2].position, (Vec2{300, 100}));  // the top-right corner
    EXPECT_EQ(r.indices.size(), 6u);
}

TEST_F(ImageDrawTest, NativeSizeAndGreyCopy) {
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->size(), (Vec2{64, 64}));
    image->SetGrayscale(1.0f);
    EXPECT_TRUE(Draw().grey);
    image->SetGrayscale(0.5f);
    // Called only to refill list, since both commands are checked below.
    Draw();
    ASSERT_EQ(list.size(), 2u);  // colour, then the grey copy laid over at half alpha
    EXPECT_FALSE(list.commands()[0].grey);
    EXPECT_TRUE(list.commands()[1].grey);
    EXPECT_NEAR(list.commands()[1].vertices[0].color.a, 0.5f, 1e-6f);
}

}  // namespace
