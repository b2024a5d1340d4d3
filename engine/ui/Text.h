#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font;

// A label: UTF-8 text in a font and size, aligned in its rectangle, wrapped
// at word boundaries or left to overflow, with the rich-text subset (bold,
// colour, inline icons from `sprites`). Sizes are in canvas units, which are
// pixels at the reference resolution.
class Text : public Graphic {
public:
    enum class HorizontalOverflow { Wrap, Overflow };
    enum class VerticalOverflow { Truncate, Overflow };

    Text();

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    const std::shared_ptr<Font>& font() const { return font_; }
    void SetFont(std::shared_ptr<Font> font);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    bool bold() const { return bold_; }
    void SetBold(bool bold);
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalOverflow horizontalOverflow() const { return hOverflow_; }
    void SetHorizontalOverflow(HorizontalOverflow o);
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    bool richText() const { return richText_; }
    void SetRichText(bool on);
    // Shows the text upper-cased (any script with case, not only ASCII).
    bool upperCase() const { return upperCase_; }
    void SetUpperCase(bool on);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s);
    // Icons for <sprite=N>.
    std::vector<SpritePtr> sprites;

    // What the label shows: case applied, tags removed.
    std::string displayedText() const;
    // Width of the text on one line, no wrapping.
    float preferredWidth() const;
    // Height of the text wrapped at the current width.
    float preferredHeight() const;
    // Width of a string in this label's font, size and style (rich text as set).
    float MeasureWidth(std::string_view utf8) const;
    // Advance of one character in this label's font, size and style.
    float GlyphAdvance(char32_t c) const;
    int lineCount() const;

    // How the text sits in its box as drawn: whole when every line is drawn,
    // each inside the box's width, with no word broken at the box's edge.
    struct Fit {
        bool whole = true;
        std::string why;  // what does not fit, when not whole
        Rect drawn;       // local space: the block of lines drawn (empty when none)
    };
    Fit FitInBox() const;

    void PopulateMesh(UiMesh& mesh) override;
    // Changes with every setter that can change the label's size.
    uint64_t layoutRevision() const { return revision_; }

private:
    struct Item {
        char32_t c = 0;
        bool bold = false;
        bool hasColor = false;
        Color color;
        int sprite = -1;
        float x = 0;
        float advance = 0;
    };
    struct Line {
        std::vector<Item> items;
        float width = 0;
        bool brokenWord = false;  // ends inside a word that did not fit
    };

    std::vector<Item> Items(std::string_view utf8) const;
    std::vector<Line> Wrap(std::vector<Item> items, float maxWidth) const;
    void EnsureLayout() const;
    float SpriteWidth(int index) const;
    float ItemAdvance(const Item& item) const;
    void Dirty() {
        layoutValid_ = false;
        ++revision_;
    }

    std::string text_;
    std::shared_ptr<Font> font_;
    int fontSize_ = 32;
    bool bold_ = false;
    HorizontalOverflow hOverflow_ = HorizontalOverflow::Wrap;
    bool richText_ = true;
    bool upperCase_ = false;
    float lineSpacing_ = 1.0f;

    mutable bool layoutValid_ = false;
    uint64_t revision_ = 0;
    mutable float layoutWidth_ = -1;
    mutable std::vector<Line> lines_;
};

}  // namespace engine
