/*
 * Splits label markup into runs of equal style and inline icons. Parse decodes the UTF-8, collects
 * literal characters in a pending buffer and closes that buffer as a run whenever a recognised tag
 * is met. Bold is a nesting count and colours form a stack, so closing a tag brings back the outer
 * style. StripTags goes through the same parser and therefore agrees with it on what counts as a
 * tag.
 */
#include "engine/ui/RichText.h"

#include "engine/ui/Utf8.h"

#include <charconv>

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The match is exact and case-sensitive; an unknown name makes Parse keep the tag as text.
std::optional<Color> NamedColor(std::u32string_view name) {
    struct Entry {
        std::u32string_view name;
        Color color;
    };
    static constexpr Entry kNames[] = {
        {U"white", {1, 1, 1, 1}},      {U"black", {0, 0, 0, 1}},
        {U"red", {1, 0, 0, 1}},        {U"green", {0, 0.5f, 0, 1}},
        {U"blue", {0, 0, 1, 1}},       {U"yellow", {1, 0.92f, 0.016f, 1}},
        {U"orange", {1, 0.65f, 0, 1}}, {U"grey", {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const auto& e : kNames) {
        if (e.name == name) {
            return e.color;
        }
    }
    return std::nullopt;
}

// Gives an empty string as soon as one character isn't ASCII, which both the hex and the number
// parsing then reject.
std::string Narrow(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) {
        if (c >= 0x80) {
            return {};
        }
        out.push_back(static_cast<char>(c));
    }
    return out;
}

}  // namespace

std::optional<Color> RichText::ParseHexColor(std::string_view text) {
    // The length check guarantees whole digit pairs, so reading text[i + 1] below stays in range.
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) {
        return std::nullopt;
    }
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 1, ch = 0; i < text.size(); i += 2, ++ch) {
        int hi = HexDigit(text[i]);
        int lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        // "#FF8000" gives 1, 128 / 255 = 0.502 and 0; without a fourth pair alpha keeps its
        // initial 1.
        channels[ch] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::vector<RichRun> RichText::Parse(std::string_view utf8) {
    std::u32string s = Utf8::Decode(utf8);
    std::vector<RichRun> runs;
    int boldDepth = 0;
    std::vector<Color> colors;
    std::u32string pending;

    // Must run before a tag changes the style, because the pending text belongs to the style in
    // force until then. Does nothing when no text is waiting, so adjacent tags leave no empty
    // runs.
    auto flush = [&]() {
        if (pending.empty()) {
            return;
        }
        RichRun run;
        run.text = std::move(pending);
        run.bold = boldDepth > 0;
        if (!colors.empty()) {
            run.color = colors.back();
        }
        runs.push_back(std::move(run));
        // A moved-from string has an unspecified value, so it is emptied explicitly before reuse.
        pending.clear();
    };

    size_t i = 0;
    while (i < s.size()) {
        if (s[i] != U'<') {
            pending.push_back(s[i++]);
            continue;
        }
        size_t close = s.find(U'>', i + 1);
        if (close == std::u32string::npos) {
            pending.push_back(s[i++]);
            continue;
        }
        std::u32string_view tag(s.data() + i + 1, close - i - 1);
        bool handled = true;
        if (tag == U"b") {
            flush();
            ++boldDepth;
        } else if (tag == U"/b") {
            flush();
            // A closing tag without an opening one is still removed from the text, but the depth
            // stays at 0.
            boldDepth = boldDepth > 0 ? boldDepth - 1 : 0;
        } else if (tag.starts_with(U"color=")) {
            std::u32string_view value = tag.substr(6);
            if (value.size() >= 2 && value.front() == U'"' && value.back() == U'"') {
                value = value.substr(1, value.size() - 2);
            }
            std::optional<Color> c = ParseHexColor(Narrow(value));
            if (!c) {
                c = NamedColor(value);
            }
            if (c) {
                flush();
                colors.push_back(*c);
            } else {
                handled = false;
            }
        } else if (tag == U"/color") {
            flush();
            if (!colors.empty()) {
                colors.pop_back();
            }
        } else if (tag.starts_with(U"sprite=")) {
            std::string digits = Narrow(tag.substr(7));
            int index = -1;
            auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            // The whole value has to be a number: "3x" stops before the end and is refused, as is
            // a negative index.
            if (ec == std::errc() && ptr == digits.data() + digits.size() && index >= 0) {
                flush();
                RichRun icon;
                icon.sprite = index;
                icon.bold = boldDepth > 0;
                runs.push_back(std::move(icon));
            } else {
                handled = false;
            }
        } else {
            handled = false;
        }
        if (handled) {
            i = close + 1;
        } else {
            // Takes the '<' alone as text and resumes right after it, so a real tag inside the
            // failed stretch is still found: "a<<b>x" gives "a<" and then a bold "x".
            pending.push_back(s[i++]);
        }
    }
    flush();
    return runs;
}

// Icon runs carry no text and so add nothing here.
std::string RichText::StripTags(std::string_view utf8) {
    std::u32string out;
    for (const RichRun& run : Parse(utf8)) {
        out += run.text;
    }
    return Utf8::Encode(out);
}

}  // namespace engine
