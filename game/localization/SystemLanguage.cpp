/*
 * Converts between SystemLanguage values and their names through one table, and lists all values
 * from the same table. A name's position is taken as the number of its enum value.
 */
#include "game/localization/SystemLanguage.h"

#include <array>

namespace game {
namespace {

// The order must match the enum: "Afrikaans" is 0, "English" 10 and "Unknown" 42. A name put in
// the middle shifts all names after it.
constexpr std::array<std::string_view, 43> kNames = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Unknown",
};

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    auto i = static_cast<int32_t>(language);
    if (i < 0 || i >= static_cast<int32_t>(kNames.size())) {
        return "Unknown";
    }
    return kNames[static_cast<size_t>(i)];
}

// The match is exact and case-sensitive, so "english" gives Unknown.
SystemLanguage SystemLanguageFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<SystemLanguage>(i);
        }
    }
    return SystemLanguage::Unknown;
}

const std::vector<SystemLanguage>& AllSystemLanguages() {
    // Built on the first call and shared afterwards, so the returned reference stays valid.
    // Unknown is in the list too, as its last entry.
    static const std::vector<SystemLanguage> all = [] {
        std::vector<SystemLanguage> v;
        for (size_t i = 0; i < kNames.size(); ++i) {
            v.push_back(static_cast<SystemLanguage>(i));
        }
        return v;
    }();
    return all;
}

}  // namespace game
