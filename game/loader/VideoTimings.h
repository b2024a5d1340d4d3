#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One subtitle of the intro: shown at `Begin`, hidden at `End`. Both are
// "mm:ss" texts compared as they stand with the intro's formatted clock.
struct VideoTimingData {
    std::string Text;
    std::string Begin;
    std::string End;
};

// A subtitle file of the intro ("Language/<Language>Timings"):
//
//   { "LanguageId": "de", "Timings": [ { "Text": "...", "Begin": "00:00", "End": "00:01" } ] }
//
// Missing or mistyped fields keep their defaults; `LanguageId` is not used.
struct VideoTimings {
    std::string LanguageId;
    std::vector<VideoTimingData> Timings;

    // Nothing (with the reason) when the text is no JSON object; a leading
    // byte-order mark is dropped.
    static std::optional<VideoTimings> FromJson(std::string_view text,
                                                std::string* error = nullptr);
};

}  // namespace game
