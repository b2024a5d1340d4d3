/*
 * Turns bytes into Base64 text and back, four characters for three bytes. Both directions rest on
 * one alphabet: the encoder indexes it, and the decoder looks characters up in a table built from
 * it at compile time, so the two cannot disagree. Decoding gives up at the first bad group and
 * returns nothing rather than a partial result.
 */
#include "engine/io/Base64.h"

#include <array>

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Entries left at -1 are characters outside the alphabet. '=' is one of them, so padding in a
// wrong place fails the same lookup in Decode as a foreign character.
constexpr std::array<int, 256> MakeReverse() {
    std::array<int, 256> table{};
    for (int& v : table) {
        v = -1;
    }
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = i;
    }
    return table;
}

constexpr std::array<int, 256> kReverse = MakeReverse();

}  // namespace

std::string Base64::Encode(ByteView bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest == 1) {
        std::uint32_t v = bytes[i] << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<Bytes> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int pad = 0;
        if (last) {
            // "QQ==" gives 2 and "QUI=" gives 1. A '=' in third place without one after it is not
            // counted, so the lookup below rejects it.
            pad = (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=');
        }
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            int d = 0;
            if (k >= 4 - pad) {
                d = 0;
            } else {
                d = kReverse[static_cast<unsigned char>(text[i + k])];
                if (d < 0) {
                    return std::nullopt;
                }
            }
            v = (v << 6) | static_cast<std::uint32_t>(d);
        }
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        if (pad < 2) {
            out.push_back(static_cast<std::uint8_t>(v >> 8));
        } else if ((v & 0xFFFF) != 0) {
            // The second character carries four bits that no byte uses. "QQ==" leaves them zero
            // and gives 0x41; "QR==" leaves 0x1000 in v and is refused, so one byte has only one
            // accepted spelling.
            return std::nullopt;
        }
        if (pad < 1) {
            out.push_back(static_cast<std::uint8_t>(v));
        } else if ((v & 0xFF) != 0) {
            return std::nullopt;
        }
    }
    return out;
}

}  // namespace engine
