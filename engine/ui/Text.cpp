/*
 * Lays out a string, optionally with markup and inline icons, into lines and turns them into
 * textured quads. Items flattens the text to characters and icons, Wrap places them on lines, and
 * EnsureLayout caches the result for the width it was made with. PopulateMesh, FitInBox,
 * preferredHeight and lineCount read that cache, so each calls EnsureLayout first; the width
 * measurements wrap afresh without a limit and leave it alone. The setters report changes through
 * Dirty.
 */
#include "engine/ui/Text.h"

#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace engine {

Text::Text() : font_(Font::Default()) {}

void Text::SetText(std::string text) {
    if (text != text_) {
        text_ = std::move(text);
        Dirty();
    }
}

void Text::SetFont(std::shared_ptr<Font> font) {
    font_ = std::move(font);
    Dirty();
}

void Text::SetFontSize(int size) {
    fontSize_ = std::max(1, size);
    Dirty();
}

void Text::SetBold(bool bold) {
    bold_ = bold;
    Dirty();
}

void Text::SetHorizontalOverflow(HorizontalOverflow o) {
    hOverflow_ = o;
    Dirty();
}

void Text::SetRichText(bool on) {
    richText_ = on;
    Dirty();
}

void Text::SetUpperCase(bool on) {
    upperCase_ = on;
    Dirty();
}

void Text::SetLineSpacing(float s) {
    lineSpacing_ = s;
    Dirty();
}

std::vector<Text::Item> Text::Items(std::string_view utf8) const {
    std::vector<Item> items;
    auto add = [&](const std::u32string& s, bool b, const std::optional<Color>& color) {
        for (char32_t c : s) {
            Item it;
            // Upper-casing happens per character after the markup is parsed, so tags reach the
            // parser as written.
            it.c = upperCase_ ? Utf8::ToUpper(c) : c;
            it.bold = b;
            it.hasColor = color.has_value();
            it.color = color.value_or(Color::White());
            items.push_back(it);
        }
    };
    if (richText_) {
        for (const RichRun& run : RichText::Parse(utf8)) {
            if (run.sprite >= 0) {
                Item icon;
                icon.sprite = run.sprite;
                icon.bold = bold_ || run.bold;
                items.push_back(icon);
            } else {
                add(run.text, bold_ || run.bold, run.color);
            }
        }
    } else {
        add(Utf8::Decode(utf8), bold_, std::nullopt);
    }
    return items;
}

// Icons are as tall as the font's span from ascent to descent and keep their proportions: at a
// height of 20, a 64 by 32 sprite is 40 wide. A missing sprite still takes a square of that
// height.
float Text::SpriteWidth(int index) const {
    if (!font_) {
        return 0;
    }
    float h = font_->Ascent(fontSize_, bold_) - font_->Descent(fontSize_, bold_);
    if (index < 0 || static_cast<size_t>(index) >= sprites.size() ||
        !sprites[static_cast<size_t>(index)]) {
        return h;
    }
    const Sprite& s = *sprites[static_cast<size_t>(index)];
    return s.rect.height > 0 ? h * s.rect.width / s.rect.height : h;
}

float Text::ItemAdvance(const Item& item) const {
    if (item.sprite >= 0) {
        return SpriteWidth(item.sprite);
    }
    return font_ ? font_->Advance(item.c, fontSize_, item.bold) : 0.0f;
}

// Breaks greedily: items are appended until one would pass maxWidth, then the line is cut at its
// last blank, or right before the item when there is none. A negative maxWidth leaves only
// explicit newlines as breaks. The result has at least one line, even for empty text.
std::vector<Text::Line> Text::Wrap(std::vector<Item> items, float maxWidth) const {
    std::vector<Line> lines(1);
    // Index of the last blank within the current line, not within items, so it is reset whenever a
    // line starts.
    int lastSpace = -1;
    char32_t previous = 0;
    for (Item item : items) {
        Line* line = &lines.back();
        if (item.c == U'\n' && item.sprite < 0) {
            lines.emplace_back();
            lastSpace = -1;
            previous = 0;
            continue;
        }
        float kern = (font_ && item.sprite < 0 && previous != 0)
                         ? font_->Kerning(previous, item.c, fontSize_, item.bold)
                         : 0;
        item.advance = ItemAdvance(item);
        float x = line->width + kern;
        bool isSpace = item.sprite < 0 && item.c == U' ';
        // A blank never triggers a break, so it may hang past the edge. The first item of a line
        // is accepted however wide it is; otherwise a very narrow box would add empty lines. The
        // 0.01 absorbs float rounding.
        if (maxWidth >= 0 && !isSpace && !line->items.empty() &&
            x + item.advance > maxWidth + 0.01f) {
            Line next;
            if (lastSpace >= 0) {
                // Move the word after the last blank down; the blank itself goes.
                auto& src = line->items;
                // With every item 10 wide, no kerning and a limit of 50, "aaa bbb" overflows at
                // the second b: the first b moves to x = 0 on the new line, the second lands at
                // 10, and the old line keeps "aaa" at width 30.
                std::vector<Item> moved(src.begin() + lastSpace + 1, src.end());
                src.resize(static_cast<size_t>(lastSpace));
                float w = 0;
                for (Item& m : moved) {
                    m.x = w;
                    w += m.advance;
                }
                next.items = std::move(moved);
                next.width = w;
            }
            // Taken from the last item left, since the old width still counts the moved word and
            // the blank; a line with nothing but a leading blank before the word is now empty.
            line->width =
                line->items.empty() ? 0 : line->items.back().x + line->items.back().advance;
            line->brokenWord = lastSpace < 0;
            lines.push_back(std::move(next));
            line = &lines.back();
            lastSpace = -1;
            kern = 0;
            x = line->width;
        }
        item.x = x;
        if (isSpace) {
            lastSpace = static_cast<int>(line->items.size());
        }
        line->items.push_back(item);
        line->width = x + item.advance;
        previous = item.sprite < 0 ? item.c : 0;
    }
    // Trailing blanks do not count for alignment.
    for (Line& line : lines) {
        // Inner blanks still count, because the next visible item's x already includes them; a
        // line of blanks alone ends up with width 0.
        float w = 0;
        for (const Item& it : line.items) {
            if (!(it.sprite < 0 && it.c == U' ')) {
                w = it.x + it.advance;
            }
        }
        line.width = w;
    }
    return lines;
}

void Text::EnsureLayout() const {
    RectTransform* rt = rectTransform();
    // -1 stands for no limit, so a change of the rectangle's width makes the next use wrap again
    // only in wrap mode.
    float width = (hOverflow_ == HorizontalOverflow::Wrap && rt != nullptr) ? rt->size().x : -1.0f;
    if (layoutValid_ && width == layoutWidth_) {
        return;
    }
    lines_ = Wrap(Items(text_), width);
    layoutWidth_ = width;
    layoutValid_ = true;
}

std::string Text::displayedText() const {
    std::u32string out;
    for (const Item& it : Items(text_)) {
        if (it.sprite < 0) {
            out.push_back(it.c);
        }
    }
    return Utf8::Encode(out);
}

float Text::preferredWidth() const {
    float w = 0;
    for (const Line& line : Wrap(Items(text_), -1.0f)) {
        w = std::max(w, line.width);
    }
    return w;
}

float Text::preferredHeight() const {
    if (!font_) {
        return 0;
    }
    // The height depends on where lines break, so unlike preferredWidth this uses the current
    // width. Empty text still counts as one line.
    EnsureLayout();
    return static_cast<float>(lines_.size()) * font_->LineHeight(fontSize_, bold_) * lineSpacing_;
}

int Text::lineCount() const {
    EnsureLayout();
    return static_cast<int>(lines_.size());
}

float Text::MeasureWidth(std::string_view utf8) const {
    float w = 0;
    for (const Line& line : Wrap(Items(utf8), -1.0f)) {
        w = std::max(w, line.width);
    }
    return w;
}

float Text::GlyphAdvance(char32_t c) const {
    return font_ ? font_->Advance(upperCase_ ? Utf8::ToUpper(c) : c, fontSize_, bold_) : 0.0f;
}

Text::Fit Text::FitInBox() const {
    // Half a pixel of the reference frame either way is rounding, not a cut.
    constexpr float kSlack = 1.0f;
    Fit fit;
    RectTransform* rt = rectTransform();
    if (!font_ || rt == nullptr || text_.empty()) {
        return fit;
    }
    EnsureLayout();
    const Rect r = rt->rect();
    const float lineHeight = font_->LineHeight(fontSize_, bold_) * lineSpacing_;
    if (lineHeight <= 0) {
        return fit;
    }
    const auto fitting =
        static_cast<size_t>(std::max(0.0f, std::floor((r.height + 0.5f) / lineHeight)));
    size_t shown = lines_.size();
    if (verticalOverflow == VerticalOverflow::Truncate) {
        shown = std::min(shown, fitting);
        if (shown < lines_.size()) {
            fit.whole = false;
            fit.why = std::to_string(shown) + " of " + std::to_string(lines_.size()) +
                      " lines fit its height";
        }
    } else if (lines_.size() > std::max<size_t>(1, fitting)) {
        // A single line is tolerated even in a box shorter than it, hence the limit of at least 1.
        fit.whole = false;
        fit.why = "wrapped to " + std::to_string(lines_.size()) + " lines past its height";
    }
    if (shown == 0) {
        return fit;
    }
    const Vec2 align = AnchorFractions(alignment);
    const float blockHeight = static_cast<float>(shown) * lineHeight;
    // align.y is the share of the spare height left above the block: a box 100 high with 40 of
    // text and 0.5 starts it 30 below the top edge. Text taller than the box sticks out in the
    // same proportion.
    const float top = r.yMax() - (r.height - blockHeight) * align.y;
    float left = r.xMax();
    float right = r.x;
    for (size_t li = 0; li < shown; ++li) {
        const Line& line = lines_[li];
        const float x = r.x + (r.width - line.width) * align.x;
        left = std::min(left, x);
        right = std::max(right, x + line.width);
        // The first reason found is kept, while the loop goes on so that the drawn rectangle
        // covers all shown lines.
        if (!fit.whole) {
            continue;
        }
        if (line.width > r.width + kSlack) {
            fit.whole = false;
            fit.why = "a line is " + std::to_string(static_cast<int>(std::ceil(line.width))) +
                      " wide in a box of " + std::to_string(static_cast<int>(r.width));
        } else if (line.brokenWord && li + 1 < lines_.size()) {
            fit.whole = false;
            fit.why = "a word is broken at its box's edge";
        }
    }
    fit.drawn = Rect{left, top - blockHeight, std::max(0.0f, right - left), blockHeight};
    return fit;
}

void Text::PopulateMesh(UiMesh& mesh) {
    RectTransform* rt = rectTransform();
    if (!font_ || rt == nullptr || text_.empty()) {
        return;
    }
    EnsureLayout();
    Rect r = rt->rect();
    float lineHeight = font_->LineHeight(fontSize_, bold_) * lineSpacing_;
    float ascent = font_->Ascent(fontSize_, bold_);
    float descent = font_->Descent(fontSize_, bold_);
    size_t shown = lines_.size();
    if (verticalOverflow == VerticalOverflow::Truncate && lineHeight > 0) {
        shown = std::min(shown, static_cast<size_t>(std::floor((r.height + 0.5f) / lineHeight)));
    }
    if (shown == 0) {
        return;
    }
    Vec2 align = AnchorFractions(alignment);
    float blockHeight = static_cast<float>(shown) * lineHeight;
    float top = r.yMax() - (r.height - blockHeight) * align.y;
    Color base = EffectiveColor();
    for (size_t li = 0; li < shown; ++li) {
        const Line& line = lines_[li];
        float baseline = std::round(top - static_cast<float>(li) * lineHeight - ascent);
        float left = std::round(r.x + (r.width - line.width) * align.x);
        for (const Item& it : line.items) {
            Color c = base;
            if (it.hasColor) {
                // A run's colour replaces the text's own but is still multiplied by the tint, and
                // it takes the base alpha so that fading the text fades the run as well.
                c = Color{it.color.r * tint().r, it.color.g * tint().g, it.color.b * tint().b,
                          it.color.a * base.a};
            }
            if (it.sprite >= 0) {
                if (static_cast<size_t>(it.sprite) < sprites.size() &&
                    sprites[static_cast<size_t>(it.sprite)]) {
                    const Sprite& s = *sprites[static_cast<size_t>(it.sprite)];
                    UiMesh::Part& part = mesh.For(s.texture.get());
                    // Icons take the tint and the base alpha but not the run's colour.
                    Color ic{tint().r, tint().g, tint().b, base.a};
                    UiMesh::AddRect(part,
                                    {left + it.x, baseline + descent, it.advance, ascent - descent},
                                    s.texture ? s.uv() : Rect{0, 0, 1, 1}, ic);
                }
                continue;
            }
            Font::GlyphImage g = font_->Glyph(it.c, fontSize_, it.bold);
            // A glyph with no image draws nothing; later items keep their place because x was
            // fixed during layout.
            if (g.texture == nullptr) {
                continue;
            }
            UiMesh::Part& part = mesh.For(g.texture);
            UiMesh::AddRect(
                part, {left + it.x + g.quad.x, baseline + g.quad.y, g.quad.width, g.quad.height},
                g.uv, c);
        }
    }
    font_->Flush();
}

}  // namespace engine
