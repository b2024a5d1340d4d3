/*
 * Checks how a sprite atlas is built from a JSON frame table and its page images. One test hands
 * over ready textures and reads back the rectangle, pivot, scale and border of two frames, then
 * looks them up through a library keyed by atlas name and sprite name. Another starts from encoded
 * PNG bytes and follows them through to a decoded pixel. The last feeds in broken tables, which
 * must give no atlas and a filled error text.
 */
#include "engine/io/Png.h"
#include "engine/render/SpriteAtlas.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// The two frames split the optional fields between them: key sets a pivot and takes the table's 50
// pixels per unit, while panel sets a border and its own 100 and takes the default pivot.
constexpr const char* kTable = R"({
  "pixelsPerUnit": 50,
  "pages": ["items_0.png", "items_1.png"],
  "frames": [
    {"name": "key", "page": 0, "x": 0, "y": 0, "w": 32, "h": 16, "pivot": [0.25, 0]},
    {"name": "panel", "page": 1, "x": 8, "y": 4, "w": 24, "h": 24,
     "border": [2, 3, 4, 5], "pixelsPerUnit": 100}
  ]
})";

// The sizes feed the expected numbers below, as a frame's y is flipped against 64 on page 0 and 32
// on page 1. The order must follow the table's pages array, since frames refer to pages by index.
std::vector<TexturePtr> Pages() {
    return {Texture::Solid("items_0.png", 64, 64, 255, 0, 0),
            Texture::Solid("items_1.png", 32, 32, 0, 255, 0)};
}

TEST(SpriteAtlasTest, CutsFramesFromPages) {
    std::string error;
    auto atlas = SpriteAtlas::FromTextures("items", kTable, Pages(), &error);
    ASSERT_TRUE(atlas) << error;
    EXPECT_EQ(atlas->spriteCount(), 2u);

    SpritePtr key = atlas->GetSprite("key");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->texture, atlas->pages()[0]);
    // Table y runs down from the top: a frame at y 0 is at the top of the page.
    EXPECT_EQ(key->rect, Rect(0, 48, 32, 16));
    EXPECT_EQ(key->pivot, Vec2(0.25f, 0));
    EXPECT_FLOAT_EQ(key->pixelsPerUnit, 50);
    EXPECT_EQ(key->bounds(), Vec2(32.0f / 50, 16.0f / 50));
    // Fractions of the 64 x 64 page: 48 / 64 = 0.75, 32 / 64 = 0.5 and 16 / 64 = 0.25.
    EXPECT_EQ(key->uv(), Rect(0, 0.75f, 0.5f, 0.25f));

    SpritePtr panel = atlas->GetSprite("panel");
    ASSERT_TRUE(panel);
    // 32 - 4 - 24 = 4, so this frame has the same y from either edge; only key proves the flip.
    EXPECT_EQ(panel->rect, Rect(8, 4, 24, 24));
    EXPECT_FLOAT_EQ(panel->pixelsPerUnit, 100);
    EXPECT_EQ(panel->pivot, Vec2(0.5f, 0.5f));
    EXPECT_TRUE(panel->HasBorder());
    // The border array runs left, bottom, right, top. Four different values make a swapped pair
    // show.
    EXPECT_FLOAT_EQ(panel->borderLeft, 2);
    EXPECT_FLOAT_EQ(panel->borderBottom, 3);
    EXPECT_FLOAT_EQ(panel->borderRight, 4);
    EXPECT_FLOAT_EQ(panel->borderTop, 5);
    EXPECT_EQ(atlas->GetSprite("nope"), nullptr);

    SpriteAtlasLibrary library;
    library.Add(atlas);
    // The lookup must give the same sprite the atlas returned; a miss on either name gives null.
    EXPECT_EQ(library.GetSprite("items", "key"), key);
    EXPECT_EQ(library.GetSprite("items", "nope"), nullptr);
    EXPECT_EQ(library.GetSprite("other", "key"), nullptr);
    EXPECT_TRUE(library.Remove("items"));
    EXPECT_EQ(library.Find("items"), nullptr);
}

TEST(SpriteAtlasTest, LoadsPngPages) {
    RgbaImage image{4, 2, Bytes(4 * 2 * 4, 0)};
    // Top-left pixel red, the rest transparent.
    image.pixels[0] = 255;
    image.pixels[3] = 255;
    auto png = Png::Encode(image);
    ASSERT_TRUE(png);
    const char* table = R"({"pages": ["p.png"], "frames": [
        {"name": "dot", "page": 0, "x": 0, "y": 0, "w": 1, "h": 1}]})";
    auto names = SpriteAtlas::PageNames(table);
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, std::vector<std::string>{"p.png"});

    std::string error;
    auto atlas = SpriteAtlas::Load("a", table, {std::span<const uint8_t>(*png)}, &error);
    ASSERT_TRUE(atlas) << error;
    SpritePtr dot = atlas->GetSprite("dot");
    ASSERT_TRUE(dot);
    // The page is 2 rows high, so 2 - 0 - 1 = 1 is the upper row counted from the bottom, while
    // pixels() still begins with the top row.
    EXPECT_EQ(dot->rect, Rect(0, 1, 1, 1));
    EXPECT_EQ(dot->texture->width(), 4);
    EXPECT_EQ(dot->texture->pixels()[0], 255);

    // A page that is not a PNG is an error naming the page.
    const uint8_t junk[] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(SpriteAtlas::Load("a", table, {std::span<const uint8_t>(junk)}, &error));
    EXPECT_NE(error.find("p.png"), std::string::npos) << error;
    // So is a page count that does not match the table.
    EXPECT_FALSE(SpriteAtlas::Load("a", table, {}, &error));
}

TEST(SpriteAtlasTest, MalformedTablesAreErrors) {
    // Tables that list two pages agree with Pages() in count, so the fault under test is the only
    // one left. For example, x 60 + w 8 = 68 runs past the 64 pixels of page 0.
    const char* cases[] = {
        "",
        "not json",
        "[1, 2]",
        R"({"frames": []})",
        R"({"pages": ["a", "b"]})",
        R"({"pages": ["a", "b"], "frames": {}})",
        R"({"pages": ["a", "b"], "frames": [{"page": 0, "x": 0, "y": 0, "w": 1, "h": 1}]})",
        R"({"pages": ["a", "b"], "frames": [{"name": "n", "page": 0, "x": 0, "y": 0, "w": 1}]})",
        R"({"pages": ["a", "b"], "frames": [{"name": "n", "page": "0", "x": 0, "y": 0, "w": 1, "h": 1}]})",
        R"({"pages": ["a", "b"], "frames": [{"name": "n", "page": 2, "x": 0, "y": 0, "w": 1, "h": 1}]})",
        R"({"pages": ["a", "b"], "frames": [{"name": "n", "page": -1, "x": 0, "y": 0, "w": 1, "h": 1}]})",
        R"({"pages": ["a", "b"], "frames": [{"name": "n", "page": 0, "x": 60, "y": 0, "w": 8, "h": 1}]})",
        R"({"pages": ["a", "b"], "frames": [{"name": "n", "page": 0, "x": 0, "y": 0, "w": 0, "h": 1}]})",
        R"({"pages": ["a", "b"], "frames": [{"name": "n", "page": 0, "x": 0, "y": 0, "w": 1, "h": 1, "pivot": [1]}]})",
        R"({"pages": ["a", "b"], "frames": [{"name": "n", "page": 0, "x": 0, "y": 0, "w": 1, "h": 1, "border": [1, 2, 3]}]})",
        R"({"pages": ["a", "b"], "frames": [{"name": "n", "page": 0, "x": 0, "y": 0, "w": 1, "h": 1, "border": [1, 2, 3, -4]}]})",
        R"({"pages": ["a", "b"], "frames": [{"name": "n", "page": 0, "x": 0, "y": 0, "w": 1, "h": 1, "pixelsPerUnit": 0}]})",
        R"({"pages": ["a", "b"], "pixelsPerUnit": "x", "frames": []})",
        R"({"pages": ["a"], "frames": []})",
    };
    for (const char* table : cases) {
        // Fresh for each table, so a message left by the one before cannot satisfy the check for a
        // reason.
        std::string error;
        EXPECT_FALSE(SpriteAtlas::FromTextures("bad", table, Pages(), &error)) << table;
        EXPECT_FALSE(error.empty()) << table;
    }
    // A byte-order mark in front of a good table is fine.
    std::string withBom = std::string("\xEF\xBB\xBF") + kTable;
    EXPECT_TRUE(SpriteAtlas::FromTextures("bom", withBom, Pages()));
}

}  // namespace
