#pragma once

#include <string>
#include <string_view>

namespace engine {

// UTF-8 helpers for labels. Invalid bytes decode to U+FFFD instead of failing,
// since label text comes from content files.
class Utf8 {
public:
    static std::u32string Decode(std::string_view text);
    static std::string Encode(std::u32string_view text);
    static void Append(std::string& out, char32_t c);
    static size_t Length(std::string_view text);
    static char32_t ToUpper(char32_t c);
    static std::string ToUpper(std::string_view text);
    // Drops the last code point (Backspace in an input field).
    static void PopBack(std::string& text);
};

}  // namespace engine
