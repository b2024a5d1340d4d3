/*
 * Follows a sprite's material from pixels to the draw list, and a sprite's shape into a collider.
 * The first tests call MaterialCompositor directly on tiny pictures whose colours tell where each
 * texel came from, covering mask, overlay, normal map and lights. The next runs a game and counts
 * how often SpriteRenderer bakes, since a bake should follow only a change of material. The last
 * ones build an atlas from a JSON table and check that a collider uses the frame's outline, or its
 * alpha when there is none, and that broken outlines are refused.
 */
#include "engine/core/GameObject.h"
#include "engine/input/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialCompositor.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

using namespace engine;

namespace {

using Rgba = std::array<uint8_t, 4>;

// A texture whose pixels are set by (x, y from the bottom).
struct Picture {
    int w, h;
    std::vector<uint8_t> px;
    Picture(int width, int height, Rgba fill) : w(width), h(height), px(size_t(width) * height * 4) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                Set(x, y, fill);
            }
        }
    }
    void Set(int x, int y, Rgba c) {
        // Pixels are stored top row first while y counts from the bottom, so the row is flipped:
        // in a picture 4 high, y = 0 lands in row 3. At() flips the same way.
        std::copy(c.begin(), c.end(), px.begin() + (size_t(h - 1 - y) * w + x) * 4);
    }
    TexturePtr Make(const char* name) const { return std::make_shared<Texture>(name, w, h, px); }
};

Rgba At(const Texture& t, int x, int y) {
    const uint8_t* p = t.pixels().data() + (size_t(t.height() - 1 - y) * t.width() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// A 4 x 2 piece cut from the middle of a 6 x 4 picture: the mask clears its
// left half, the overlay paints its top right pixel red.
class PieceFixture {
public:
    PieceFixture() {
        Picture picture(6, 4, {0, 0, 0, 255});
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 6; ++x) {
                // Red encodes x and green encodes y, so a piece read from the wrong place shows up
                // as a wrong number.
                picture.Set(x, y, {uint8_t(40 * x), uint8_t(50 * y), 200, 255});
            }
        }
        Picture mask(4, 2, {255, 255, 255, 255});
        for (int y = 0; y < 2; ++y) {
            mask.Set(0, y, {255, 255, 255, 0});
            mask.Set(1, y, {255, 255, 255, 0});
        }
        Picture overlay(4, 2, {0, 0, 0, 0});
        overlay.Set(3, 1, {255, 0, 0, 255});
        sprite.texture = picture.Make("picture");
        // The piece leaves a border of one pixel on every side, so ignoring the offset would read
        // other colours. The material's _MainTexAtlasPos below names the same rectangle.
        sprite.rect = {1, 1, 4, 2};
        maskTex = mask.Make("mask");
        overlayTex = overlay.Make("overlay");
        material.SetVector("_MainTexAtlasPos", {1, 1, 4, 2});
        material.SetTexture("_MaskTex", maskTex);
        material.SetVector("_MaskTexAtlasPos", {0, 0, 4, 2});
    }

    Sprite sprite;
    TexturePtr maskTex;
    TexturePtr overlayTex;
    Material material;
};

TEST(MaterialCompositorTest, MaskClearsThePictureAndTheOverlayLiesOnTop) {
    PieceFixture f;
    ASSERT_TRUE(MaterialCompositor::Composes(f.material));
    TexturePtr plain = MaterialCompositor::Compose(f.sprite, f.material);
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(plain->width(), 4);
    ASSERT_EQ(plain->height(), 2);
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(At(*plain, 0, y)[3], 0) << "clear where the mask is clear";
        EXPECT_EQ(At(*plain, 1, y)[3], 0);
        // The picture's own texel (x + 1, y + 1) shows where the mask is solid.
        EXPECT_EQ(At(*plain, 2, y), (Rgba{120, uint8_t(50 * (y + 1)), 200, 255}));
    }

    // The same material is extended, while the earlier result stays at hand as the picture without
    // an overlay.
    f.material.SetTexture("_OverlayTex", f.overlayTex);
    f.material.SetVector("_OverlayTexAtlasPos", {0, 0, 4, 2});
    TexturePtr over = MaterialCompositor::Compose(f.sprite, f.material);
    EXPECT_EQ(At(*over, 3, 1), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(At(*over, 3, 0), At(*plain, 3, 0)) << "a clear overlay pixel changes nothing";
    EXPECT_EQ(At(*over, 2, 1), At(*plain, 2, 1));
}

TEST(MaterialCompositorTest, NormalMapShadesAndLightsBrightenOnlyWhereTheyReach) {
    Picture grey(8, 8, {100, 100, 100, 255});
    Sprite s;
    s.texture = grey.Make("grey");
    s.rect = {0, 0, 8, 8};

    Material flat;
    Picture up(8, 8, {128, 128, 255, 255});  // every normal towards the viewer
    flat.SetTexture("_NormalMap", up.Make("flat"));
    TexturePtr f = MaterialCompositor::Compose(s, flat);
    // The tolerance is needed because 128 is not the exact middle of 0 to 255, so the decoded
    // normal leans slightly.
    EXPECT_NEAR(At(*f, 4, 4)[0], 100, 2) << "a flat normal keeps the brightness";

    Material tilted;
    // Decoded from 0..255 to -1..1, this is x = 1, y = -1 and z near 0.
    Picture away(8, 8, {255, 0, 128, 255});  // normals to the lower right, away from the light
    tilted.SetTexture("_NormalMap", away.Make("away"));
    EXPECT_LT(At(*MaterialCompositor::Compose(s, tilted), 4, 4)[0], 80);

    Material lit;
    // 0.0625 is 0.5 / 8, the centre of the first pixel in a texture 8 wide. Pixel (7, 7) is almost
    // 10 pixels away, well past the radius, so it must keep exactly 100.
    lit.SetVectorArray("_Lights", {{0.0625f, 0.0625f, 3.0f, 0.0f}});  // pixel (0, 0), radius 3
    lit.SetInt("_LightsCount", 1);
    TexturePtr l = MaterialCompositor::Compose(s, lit);
    EXPECT_GT(At(*l, 0, 0)[0], 150);
    EXPECT_EQ(At(*l, 7, 7)[0], 100);
    // The light is still in the array; the count alone decides whether there is anything to
    // compose.
    lit.SetInt("_LightsCount", 0);
    EXPECT_FALSE(MaterialCompositor::Composes(lit)) << "a count of 0 draws no light";
}

TEST(MaterialCompositorTest, RendererDrawsTheBakedTextureAndBakesAgainOnlyAfterAChange) {
    testsupport::TestGame::Options o;
    o.buildFrames = true;
    testsupport::TestGame game(o);
    auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
    cam->SetOrthographicSize(540);
    PieceFixture f;
    auto* piece = GameObject::Create("piece")->AddComponent<SpriteRenderer>(
        std::make_shared<const Sprite>(f.sprite));
    // The renderer has a material of its own, so the fixture's is not used here; its textures are
    // handed over one at a time to see which change causes a bake.
    piece->material().SetVector("_MainTexAtlasPos", {1, 1, 4, 2});
    game.Step();
    EXPECT_EQ(piece->compositions(), 0) << "a rectangle alone is the plain draw";
    EXPECT_EQ(game.renderer().FindPass("cam")->list.commands()[0].texture, f.sprite.texture.get());

    piece->material().SetTexture("_MaskTex", f.maskTex);
    // Three frames with one change before them: a bake per frame would give 3.
    game.StepFrames(3);
    EXPECT_EQ(piece->compositions(), 1);
    const DrawCommand& cmd = game.renderer().FindPass("cam")->list.commands()[0];
    EXPECT_EQ(cmd.texture, piece->composedTexture().get());
    // The baked texture holds just the piece, so the quad must span it from corner to corner and
    // not keep the coordinates of the piece within the picture.
    EXPECT_EQ(cmd.vertices[0].uv, Vec2(0, 0));
    EXPECT_EQ(cmd.vertices[2].uv, Vec2(1, 1));

    piece->material().SetTexture("_OverlayTex", f.overlayTex);
    game.Step();
    EXPECT_EQ(piece->compositions(), 2);
}

// A frame with an L-shaped outline and one without, whose alpha is the shape.
std::shared_ptr<SpriteAtlas> OutlineAtlas() {
    // The page holds two 10 x 10 frames side by side, the second starting at x = 10.
    Picture page(20, 10, {255, 255, 255, 255});
    for (int y = 5; y < 10; ++y) {
        for (int x = 15; x < 20; ++x) {
            page.Set(x, y, {0, 0, 0, 0});  // the second frame's top right quarter is clear
        }
    }
    // Only "l" has an outline, a single path of six points that leaves out x 5 to 10, y 0 to 5.
    // "plain" gives neither outline nor pivot.
    const char* table = R"({"pixelsPerUnit": 1, "pages": ["p.png"], "frames": [
        {"name": "l", "page": 0, "x": 0, "y": 0, "w": 10, "h": 10, "pivot": [0.5, 0.5],
         "outline": [[[0, 0], [5, 0], [5, 5], [10, 5], [10, 10], [0, 10]]]},
        {"name": "plain", "page": 0, "x": 10, "y": 0, "w": 10, "h": 10}]})";
    std::string error;
    auto atlas = SpriteAtlas::FromTextures("shapes", table, {page.Make("p.png")}, &error);
    EXPECT_NE(atlas, nullptr) << error;
    return atlas;
}

TEST(SpriteOutlineTest, ColliderTakesTheOutlineOrElseTheAlpha) {
    testsupport::TestGame game;
    auto atlas = OutlineAtlas();
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->GetSprite("l")->outline.size(), 1u);

    auto* l = GameObject::Create("l")->AddComponent<PolygonCollider2D>();
    l->SetShapeFromSprite(atlas->GetSprite("l"));
    // Moved after the shape is set, so the points below also show that the shape follows the
    // transform. With a centred pivot and one pixel per unit, the frame reaches 5 units each way
    // from x = 100.
    l->transform()->SetPosition({100, 0, 0});
    // Outline y runs down in the table: its notch is the top right quarter.
    EXPECT_TRUE(l->OverlapPoint({100 - 2.5f, 2.5f}));
    EXPECT_TRUE(l->OverlapPoint({100 + 2.5f, -2.5f}));
    EXPECT_FALSE(l->OverlapPoint({100 + 2.5f, 2.5f}));
    // An outline takes precedence, so no alpha shape is kept beside it.
    EXPECT_EQ(l->alphaShape(), nullptr);

    auto* plain = GameObject::Create("plain")->AddComponent<PolygonCollider2D>();
    plain->SetShapeFromSprite(atlas->GetSprite("plain"));
    ASSERT_NE(plain->alphaShape(), nullptr);
    EXPECT_TRUE(plain->OverlapPoint({-2.5f, 2.5f}));
    EXPECT_FALSE(plain->OverlapPoint({2.5f, 2.5f})) << "clear pixels are outside";
    EXPECT_FALSE(plain->OverlapPoint({6.0f, 0.0f})) << "outside the frame";
    // The bounds cover the whole frame, clear quarter included, and lie evenly about the origin,
    // so a missing pivot means the centre.
    EXPECT_EQ(plain->bounds(), Rect(-5, -5, 10, 10));
}

TEST(SpriteOutlineTest, MalformedOutlinesAreRefused) {
    Picture page(10, 10, {255, 255, 255, 255});
    // In turn: a path whose points are bare numbers, a path of two points, which encloses no area,
    // and a coordinate that is a string.
    for (const char* outline : {R"("outline": [[0, 0]])", R"("outline": [[[0, 0], [1, 1]]])",
                                R"("outline": [[[0, 0], [1, "a"], [2, 2]]])"}) {
        std::string table = std::string(R"({"pages": ["p.png"], "frames": [{"name": "a", "page": 0,
            "x": 0, "y": 0, "w": 10, "h": 10, )") +
                            outline + "}]}";
        std::string error;
        EXPECT_EQ(SpriteAtlas::FromTextures("bad", table, {page.Make("p.png")}, &error), nullptr)
            << outline;
        // The message must name the outline, which shows that the table was refused for it and not
        // for some other field.
        EXPECT_NE(error.find("outline"), std::string::npos) << error;
    }
}

}  // namespace
