#pragma once

#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One stretch of label text with the same style, or one inline icon.
struct RichRun {
    std::u32string text;
    bool bold = false;
    std::optional<Color> color;  // none: the label's own colour
    int sprite = -1;             // >= 0: an inline icon from the label's sprite list
};

// The label markup: <b>..</b>, <color=#RRGGBB[AA]>..</color> (or a few colour
// names) and <sprite=N>. Anything else, including a malformed tag, stays as
// literal text so a stray '<' in a translation still shows.
class RichText {
public:
    static std::vector<RichRun> Parse(std::string_view utf8);
    // The text as displayed (tags removed, icons dropped).
    static std::string StripTags(std::string_view utf8);
    // "#RRGGBB" or "#RRGGBBAA".
    static std::optional<Color> ParseHexColor(std::string_view text);
};

}  // namespace engine
