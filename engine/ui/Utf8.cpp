/*
 * Converts between UTF-8 bytes and code points, and upper-cases text one code point at a time.
 * Decode replaces malformed input and Append replaces values that UTF-8 cannot carry, so encoded
 * output is well formed whatever came in. The string form of ToUpper runs Decode, the
 * per-character mapping and Encode in turn. No state is kept between calls.
 */
#include "engine/ui/Utf8.h"

namespace engine {

std::u32string Utf8::Decode(std::string_view s) {
    std::u32string out;
    // Each pass uses at least one byte and adds one code point, so the byte count is an upper
    // bound.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t c = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            extra = 3;
        } else {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC, the euro
            // sign.
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Only the lead byte is skipped, so a valid character after a broken sequence
            // survives: E2 41 gives U+FFFD and then 'A'. A cut E2 82 gives two U+FFFD, one for
            // each byte.
            ++i;
            continue;
        }
        // Overlong forms and surrogates are not characters.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // The lead byte alone does not rule these out: C0 AF works out to 0x2F, below the 0x80
        // minimum for two bytes, and becomes one U+FFFD for the pair.
        if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            c = U'\uFFFD';
        }
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

void Utf8::Append(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        c = U'\uFFFD';
    }
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string Utf8::Encode(std::u32string_view text) {
    std::string out;
    // Exact for ASCII only; other characters take two to four bytes and the string grows as
    // needed.
    out.reserve(text.size());
    for (char32_t c : text) {
        Append(out, c);
    }
    return out;
}

size_t Utf8::Length(std::string_view text) {
    // Counts code points, not bytes or visible glyphs: a combining accent counts separately, as
    // does each U+FFFD put in for bad input.
    return Decode(text).size();
}

// Maps one code point to one, so a letter whose capital needs two, such as U+00DF (sharp s), comes
// back unchanged. Characters outside the ranges below do too.
char32_t Utf8::ToUpper(char32_t c) {
    if (c < 0x80) {
        return (c >= 'a' && c <= 'z') ? c - 32 : c;
    }
    // Latin-1 supplement.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
        // 0xE9 becomes 0xC9. The excluded 0xF7 is the division sign, which sits among the letters.
        return c - 0x20;
    }
    if (c == 0xFF) {
        return 0x178;
    }
    // Latin Extended-A: mostly upper/lower pairs.
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x131) {
            return 'I';
        }
        if (c == 0x17F) {
            return 'S';
        }
        // Has to come before the parity rule, which would turn 0x149 into 0x148, a different
        // letter.
        if (c == 0x138 || c == 0x149) {
            return c;
        }
        // In these two runs the capitals have odd codes, so 0x13A goes to 0x139; in the rest of
        // the block they are even, so 0x101 goes to 0x100.
        bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddUpper) {
            return (c % 2 == 0) ? c - 1 : c;
        }
        return (c % 2 == 1) ? c - 1 : c;
    }
    // Greek.
    if (c >= 0x3B1 && c <= 0x3C9) {
        // Final sigma shares its capital with ordinary sigma; subtracting 0x20 would give 0x3A2,
        // which is not assigned.
        return c == 0x3C2 ? 0x3A3 : c - 0x20;
    }
    // The accented vowels have no common offset to their capitals.
    switch (c) {
        case 0x3AC:
            return 0x386;
        case 0x3AD:
            return 0x388;
        case 0x3AE:
            return 0x389;
        case 0x3AF:
            return 0x38A;
        case 0x3CA:
            return 0x3AA;
        case 0x3CB:
            return 0x3AB;
        case 0x3CC:
            return 0x38C;
        case 0x3CD:
            return 0x38E;
        case 0x3CE:
            return 0x38F;
        default:
            break;
    }
    // Cyrillic.
    if (c >= 0x430 && c <= 0x44F) {
        return c - 0x20;
    }
    if (c >= 0x450 && c <= 0x45F) {
        return c - 0x50;
    }
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F)) {
        return (c % 2 == 1) ? c - 1 : c;
    }
    if (c >= 0x4C1 && c <= 0x4CE) {
        // Capitals are odd here, 0x4C2 to 0x4C1, because 0x4C0 pairs with 0x4CF instead of its
        // neighbour.
        return (c % 2 == 0) ? c - 1 : c;
    }
    if (c == 0x4CF) {
        return 0x4C0;
    }
    // Latin Extended Additional (Vietnamese and others).
    if ((c >= 0x1E00 && c <= 0x1E95) || (c >= 0x1EA0 && c <= 0x1EFF)) {
        return (c % 2 == 1) ? c - 1 : c;
    }
    return c;
}

std::string Utf8::ToUpper(std::string_view text) {
    std::u32string s = Decode(text);
    for (char32_t& c : s) {
        c = ToUpper(c);
    }
    return Encode(s);
}

void Utf8::PopBack(std::string& text) {
    while (!text.empty()) {
        auto b = static_cast<unsigned char>(text.back());
        text.pop_back();
        // Continuation bytes are dropped until the lead or ASCII byte has gone too: for C3 A9, A9
        // goes first and C3 ends the loop.
        if ((b & 0xC0) != 0x80) {
            return;
        }
    }
}

}  // namespace engine
