/*
 * Percent-encodes text byte by byte and joins encoded pairs into a form string.
 */
#include "engine/io/Url.h"

namespace engine {

std::string Url::EncodeSegment(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // A plain char may be signed, and a negative value would index outside kHex.
        auto c = static_cast<unsigned char>(ch);
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            // High half first: a space (0x20) becomes %20, and a two-byte UTF-8 character becomes
            // two escapes.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string Url::EncodeForm(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [key, value] : fields) {
        // Even an empty pair adds "=", so `out` is empty only before the first one.
        if (!out.empty()) {
            out += '&';
        }
        out += EncodeSegment(key);
        out += '=';
        out += EncodeSegment(value);
    }
    return out;
}

}  // namespace engine
