#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Walks JSON text token by token without building anything, checking the
// grammar of all it passes, for a reader that needs a few parts of a large
// file and hands only those to the full reader (JsonReader). Strings are
// checked for their escapes and control characters, not for UTF-8: what is
// skipped is never used. Every call skips the whitespace before its token; a
// failed call leaves the reason in error().
class JsonScanner {
public:
    explicit JsonScanner(std::string_view text, int maxDepth = 256)
        : text_(text), maxDepth_(maxDepth) {}

    // The next token's first character, '\0' at the end of the text.
    char Peek();
    // The character `c` (one of {}[]:,); false, moving nothing, when another comes.
    bool Consume(char c);
    // A string; `raw` is its text between the quotes, escapes as written.
    bool ReadString(std::string_view& raw);
    // A whole number that fits 64 bits: false, moving nothing, for any other value.
    bool ReadInteger(int64_t& value);
    // Any one value, checked, at nesting `depth` (of the containers around it).
    bool SkipValue(int depth = 0);
    // Only whitespace is left.
    bool AtEnd();

    size_t Position() const { return pos_; }
    std::string_view Text() const { return text_; }
    const std::string& error() const { return error_; }

private:
    void SkipSpace();
    bool Fail(std::string_view what);
    bool SkipNumber();
    bool SkipLiteral(std::string_view word);

    std::string_view text_;
    size_t pos_ = 0;
    int maxDepth_;
    std::string error_;
};

}  // namespace engine
