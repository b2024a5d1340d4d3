/*
 * Moves one cursor, pos_, over text it only views, so that text must outlive the scanner and the
 * strings read from it. The public readers begin with Peek, which skips whitespace, while
 * SkipNumber and SkipLiteral expect the cursor to stand on their token already. Failures with a
 * reason go through Fail; ReadInteger can also return false without one, so a false result does
 * not always mean that error() is set.
 */
#include "engine/io/JsonScanner.h"

#include <limits>
#include <vector>

namespace engine {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsHex(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

void JsonScanner::SkipSpace() {
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            return;
        }
        ++pos_;
    }
}

// The first reason wins and is not cleared later, so error() names the place where the trouble
// began.
bool JsonScanner::Fail(std::string_view what) {
    if (error_.empty()) {
        error_ = std::string(what) + " at byte " + std::to_string(pos_);
    }
    return false;
}

char JsonScanner::Peek() {
    SkipSpace();
    return pos_ < text_.size() ? text_[pos_] : '\0';
}

bool JsonScanner::Consume(char c) {
    if (Peek() != c) {
        return Fail(std::string("'") + c + "' expected");
    }
    ++pos_;
    return true;
}

// A NUL byte inside the text also peeks as '\0', so the position has to confirm the real end.
bool JsonScanner::AtEnd() {
    return Peek() == '\0' && pos_ == text_.size();
}

bool JsonScanner::ReadString(std::string_view& raw) {
    if (Peek() != '"') {
        return Fail("a string expected");
    }
    const size_t start = ++pos_;
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        if (c == '"') {
            raw = text_.substr(start, pos_ - start);
            ++pos_;
            return true;
        }
        if (static_cast<unsigned char>(c) < 0x20) {
            return Fail("a control character in a string");
        }
        if (c != '\\') {
            ++pos_;
            continue;
        }
        if (pos_ + 1 >= text_.size()) {
            break;
        }
        const char e = text_[pos_ + 1];
        if (e == 'u') {
            if (pos_ + 6 > text_.size()) {
                break;
            }
            for (size_t i = pos_ + 2; i < pos_ + 6; ++i) {
                if (!IsHex(text_[i])) {
                    return Fail("a bad \\u escape");
                }
            }
            pos_ += 6;
            continue;
        }
        if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
            return Fail("a bad escape");
        }
        // Both bytes are passed together, so an escaped quote is not taken for the closing one.
        pos_ += 2;
    }
    return Fail("a string without its end");
}

// Walks a copy of the position and commits it only on success, so a bad number is reported at its
// first byte.
bool JsonScanner::SkipNumber() {
    size_t p = pos_;
    auto digits = [&] {
        const size_t from = p;
        while (p < text_.size() && IsDigit(text_[p])) {
            ++p;
        }
        return p > from;
    };
    if (p < text_.size() && text_[p] == '-') {
        ++p;
    }
    // A leading zero stands alone: of 012 only the 0 is taken, and 12 is left for whatever is read
    // next.
    if (p < text_.size() && text_[p] == '0') {
        ++p;
    } else if (!digits()) {
        return Fail("a bad number");
    }
    if (p < text_.size() && text_[p] == '.') {
        ++p;
        if (!digits()) {
            return Fail("a bad number");
        }
    }
    if (p < text_.size() && (text_[p] == 'e' || text_[p] == 'E')) {
        ++p;
        if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) {
            ++p;
        }
        if (!digits()) {
            return Fail("a bad number");
        }
    }
    pos_ = p;
    return true;
}

// A value that is no number, has a fraction or exponent, or does not fit returns false with no
// error recorded, so the caller can still pass over it with SkipValue. A malformed number does
// record one.
bool JsonScanner::ReadInteger(int64_t& value) {
    const char first = Peek();
    if (first != '-' && !IsDigit(first)) {
        return false;
    }
    const size_t start = pos_;
    if (!SkipNumber()) {
        return false;
    }
    std::string_view token = text_.substr(start, pos_ - start);
    const bool negative = token.front() == '-';
    std::string_view digits = negative ? token.substr(1) : token;
    uint64_t magnitude = 0;
    const uint64_t limit =
        negative ? uint64_t{1} << 63 : uint64_t(std::numeric_limits<int64_t>::max());
    for (char c : digits) {
        // Tests before multiplying, so magnitude cannot wrap. With the positive limit
        // 9223372036854775807 and 922337203685477580 read so far, a 7 passes (the bound is
        // 922337203685477580) but an 8 fails (the bound drops to 922337203685477579).
        if (!IsDigit(c) || magnitude > (limit - static_cast<uint64_t>(c - '0')) / 10) {
            pos_ = start;
            return false;
        }
        magnitude = magnitude * 10 + static_cast<uint64_t>(c - '0');
    }
    // Negating while still unsigned lets a magnitude of 2^63 become the lowest int64_t, which has
    // no positive counterpart.
    value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

bool JsonScanner::SkipLiteral(std::string_view word) {
    // substr stops at the end of the text, so a cut-off word such as tru just compares unequal.
    if (text_.substr(pos_, word.size()) != word) {
        return Fail("an unknown word");
    }
    pos_ += word.size();
    return true;
}

bool JsonScanner::SkipValue(int depth) {
    // The containers opened here as a stack of their closing characters, so
    // nesting costs no recursion.
    std::vector<char> open;
    bool wantValue = true;
    for (;;) {
        if (wantValue) {
            const char c = Peek();
            if (c == '{' || c == '[') {
                // Empty containers count too. With a limit of 256 and depth 0, the 256th open
                // container passes and the 257th is refused.
                if (depth + static_cast<int>(open.size()) + 1 > maxDepth_) {
                    return Fail("nested too deep");
                }
                const char close = c == '{' ? '}' : ']';
                ++pos_;
                // Only here may a closer directly follow its opener. After a comma a member is
                // required, so [1,] fails when the bracket is read as a value.
                if (Peek() == close) {
                    ++pos_;
                    wantValue = false;
                    continue;
                }
                open.push_back(close);
                if (close == '}') {
                    std::string_view key;
                    if (!ReadString(key) || !Consume(':')) {
                        return false;
                    }
                }
                continue;
            }
            bool ok = false;
            std::string_view s;
            switch (c) {
                case '"':
                    ok = ReadString(s);
                    break;
                case 't':
                    ok = SkipLiteral("true");
                    break;
                case 'f':
                    ok = SkipLiteral("false");
                    break;
                case 'n':
                    ok = SkipLiteral("null");
                    break;
                case '\0':
                    ok = Fail("a value expected, the text ends");
                    break;
                default:
                    ok = SkipNumber();
                    break;
            }
            if (!ok) {
                return false;
            }
            wantValue = false;
        }
        // After a value: done, the end of the innermost container, or its next member.
        if (open.empty()) {
            return true;
        }
        const char close = open.back();
        // Only the innermost closer matches: [1} falls through to Consume and fails for want of a
        // comma.
        if (Peek() == close) {
            ++pos_;
            open.pop_back();
            continue;
        }
        if (!Consume(',')) {
            return false;
        }
        if (close == '}') {
            std::string_view key;
            if (!ReadString(key) || !Consume(':')) {
                return false;
            }
        }
        wantValue = true;
    }
}

}  // namespace engine
