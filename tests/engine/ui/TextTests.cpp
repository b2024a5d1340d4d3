/*
 * Checks the path from a marked-up UTF-8 string to glyph quads on a canvas. The first tests cover
 * the parser and the UTF-8 helpers by themselves. The fixture then puts one label of 400 by 200 on
 * a canvas and checks its measuring, wrapping, cutting off and drawing. Sizes are compared with
 * tolerances or as inequalities, because exact glyph metrics depend on the font.
 */
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(RichTextTest, ParsesBoldColourAndIconsAndKeepsUnknownTagsAsText) {
    auto runs = RichText::Parse("Get <b>5</b> <color=#FF000080>gems</color><sprite=2>!");
    // Each change of style starts a new run, and the icon is a run of its own, so the blank
    // between the bold and the coloured part stands alone.
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[0].text, U"Get ");
    EXPECT_FALSE(runs[0].bold);
    EXPECT_EQ(runs[1].text, U"5");
    EXPECT_TRUE(runs[1].bold);
    EXPECT_EQ(runs[2].text, U" ");
    EXPECT_EQ(runs[3].text, U"gems");
    ASSERT_TRUE(runs[3].color.has_value());
    EXPECT_NEAR(runs[3].color->r, 1.0f, 1e-6f);
    // The last two hex digits are alpha: 80 is 128 of 255.
    EXPECT_NEAR(runs[3].color->a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(runs[4].sprite, 2);
    EXPECT_EQ(runs[5].text, U"!");
    EXPECT_FALSE(runs[5].color.has_value());

    struct Case {
        const char* in;
        const char* shown;
    };
    // A tag that can't be parsed stays visible as typed. In the #GG0000 case the opening tag is
    // kept for its bad digits, while the closing tag is still removed.
    const Case cases[] = {
        {"a < b", "a < b"},
        {"<i>x</i>", "<i>x</i>"},
        {"<color=#GG0000>x</color>", "<color=#GG0000>x"},
        {"<color=red>Ünï</color>", "Ünï"},
        {"<sprite=x>", "<sprite=x>"},
        {"open <b", "open <b"},
        {"Привет <b>мир</b>", "Привет мир"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RichText::StripTags(c.in), c.shown) << c.in;
    }
}

TEST(Utf8Test, UpperCasesBeyondAsciiAndSurvivesBadBytes) {
    // The ß stays as it is, since its usual capital form is two letters, SS.
    EXPECT_EQ(Utf8::ToUpper("straße çàñ øæ"), "STRAßE ÇÀÑ ØÆ");
    EXPECT_EQ(Utf8::ToUpper("łódź ğüş ıi"), "ŁÓDŹ ĞÜŞ II");
    EXPECT_EQ(Utf8::ToUpper("привет ёж"), "ПРИВЕТ ЁЖ");
    EXPECT_EQ(Utf8::ToUpper("άλφα ς"), "ΆΛΦΑ Σ");
    EXPECT_EQ(Utf8::ToUpper("tiếng việt"), "TIẾNG VIỆT");
    // The literal is split because a hex escape takes every hex digit that follows: "\xFFb" would
    // be read as one escape.
    EXPECT_EQ(Utf8::Decode("a\xFF"
                           "b"),
              U"a\uFFFDb");
    // A three-byte sequence cut off after two bytes gives one replacement character for each byte.
    EXPECT_EQ(Utf8::Decode("\xE2\x82"), U"\uFFFD\uFFFD");
    std::string s = "añ";
    // The ñ takes two bytes, and both must go, or a broken sequence would be left behind.
    Utf8::PopBack(s);
    EXPECT_EQ(s, "a");
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // without a font.
        ASSERT_NE(Font::Default(), nullptr) << "built-in font missing in " << Font::AssetDir();
        auto* root = RectTransform::Create("Canvas");
        canvas = root->gameObject()->AddComponent<Canvas>();
        auto* rt = RectTransform::Create("Label", root);
        rt->Place({0, 0}, {100, 100}, {400, 200});
        label = rt->gameObject()->AddComponent<Text>();
        label->SetFontSize(40);
    }
    testsupport::TestGame game;
    Canvas* canvas = nullptr;
    Text* label = nullptr;
};

TEST_F(TextTest, WidthIsTheSumOfAdvancesAlsoForNonAsciiText) {
    const std::u32string word = U"Ärger ß€";
    float sum = 0;
    for (char32_t c : word) {
        float a = label->GlyphAdvance(c);
        EXPECT_GT(a, 0.0f) << static_cast<uint32_t>(c);
        sum += a;
    }
    float width = label->MeasureWidth(Utf8::Encode(word));
    // Characters are measured one by one and then as a word, so only the second figure can include
    // kerning.
    EXPECT_NEAR(width, sum, 3.0f);  // kerning may shave a pixel or two
    EXPECT_GT(label->MeasureWidth("WWW"), label->MeasureWidth("iii"));
    // Tags take no room; bold is wider.
    EXPECT_NEAR(label->MeasureWidth("<color=#00FF00>Ärger</color>"), label->MeasureWidth("Ärger"),
                0.01f);
    EXPECT_GT(label->MeasureWidth("<b>Ärger</b>"), label->MeasureWidth("Ärger"));
    // Twice the size, twice the width (within hinting).
    float small = label->MeasureWidth("Ärger");
    label->SetFontSize(80);
    EXPECT_NEAR(label->MeasureWidth("Ärger"), 2 * small, small * 0.1f);
}

TEST_F(TextTest, WrapsAtBlanksAndTruncatesLinesThatDoNotFit) {
    label->SetText("one two three four five six seven eight nine ten eleven twelve");
    EXPECT_GT(label->lineCount(), 1);
    // The preferred width is that of the text without wrapping, so it exceeds the 400 wide label
    // even while the text is wrapped.
    EXPECT_GT(label->preferredWidth(), 400.0f);
    label->SetHorizontalOverflow(Text::HorizontalOverflow::Overflow);
    EXPECT_EQ(label->lineCount(), 1);
    label->SetText("a\nb\nc\nd\ne\nf\ng");
    // Overflow turns off wrapping only; explicit line breaks still count.
    EXPECT_EQ(label->lineCount(), 7);

    DrawList list;
    canvas->DrawTo(list, {});
    ASSERT_EQ(list.size(), 1u);
    // 200 units at 40 px: only the lines that fit are drawn, one quad a glyph.
    size_t quads = list.commands()[0].vertices.size() / 4;
    EXPECT_GE(quads, 3u);
    // Every line holds one glyph, so quads equal drawn lines, and fewer than seven means that some
    // were dropped.
    EXPECT_LT(quads, 7u);
}

TEST_F(TextTest, DrawsGlyphsFromTheAtlasWithRichColours) {
    label->SetText("Hé <color=#FF0000>ß</color>");
    label->SetUpperCase(true);
    EXPECT_EQ(label->displayedText(), "HÉ ß");
    DrawList list;
    canvas->DrawTo(list, {});
    ASSERT_EQ(list.size(), 1u);
    const DrawCommand& cmd = list.commands()[0];
    ASSERT_NE(cmd.texture, nullptr);
    ASSERT_EQ(cmd.vertices.size(), 12u);  // H, É and ß; the blank draws nothing
    // Vertices 8 to 11 are the third quad, the ß. Its red also shows that upper-casing left the
    // colour tag working.
    EXPECT_EQ(cmd.vertices[8].color, (Color{1, 0, 0, 1}));
    // The glyph bitmaps landed in the atlas: some covered pixels.
    const auto& px = cmd.texture->pixels();
    bool covered = false;
    // Starts at 3 and steps by 4 to read only the alpha byte of each RGBA pixel.
    for (size_t i = 3; i < px.size() && !covered; i += 4) {
        covered = px[i] > 0;
    }
    EXPECT_TRUE(covered);
    // Glyphs sit inside the label's rectangle, left aligned on the first line.
    for (const Vertex& v : cmd.vertices) {
        EXPECT_GE(v.position.x, 99.0f);
        EXPECT_LE(v.position.x, 500.0f);
        // The label spans y 100 to 300, so anything above 200 is in its upper half, where the
        // first line belongs.
        EXPECT_GT(v.position.y, 200.0f);
        EXPECT_LE(v.position.y, 300.5f);
    }
}

TEST(FontTest, MissingFontFileIsAnErrorNotACrash) {
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
}

}  // namespace
