#include "game/save/SaveCbor.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace game {

namespace {

void PutBigEndian(engine::Bytes& out, uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

}  // namespace

void SaveCbor::Head(engine::Bytes& out, uint8_t major, uint64_t n) {
    if (n <= 0x17) {
        out.push_back(static_cast<uint8_t>(major | n));
    } else if (n <= 0xFF) {
        out.push_back(static_cast<uint8_t>(major | 0x18));
        PutBigEndian(out, n, 1);
    } else if (n <= 0xFFFF) {
        out.push_back(static_cast<uint8_t>(major | 0x19));
        PutBigEndian(out, n, 2);
    } else if (n <= 0xFFFFFFFFu) {
        out.push_back(static_cast<uint8_t>(major | 0x1A));
        PutBigEndian(out, n, 4);
    } else {
        out.push_back(static_cast<uint8_t>(major | 0x1B));
        PutBigEndian(out, n, 8);
    }
}

void SaveCbor::Integer(engine::Bytes& out, int64_t v) {
    if (v >= 0) {
        Head(out, kUnsigned, static_cast<uint64_t>(v));
    } else {
        // -1 - v cannot overflow for any negative v.
        Head(out, kNegative, static_cast<uint64_t>(-1 - v));
    }
}

void SaveCbor::Text(engine::Bytes& out, std::string_view text) {
    Head(out, kText, text.size());
    out.insert(out.end(), reinterpret_cast<const uint8_t*>(text.data()),
               reinterpret_cast<const uint8_t*>(text.data()) + text.size());
}

void SaveCbor::Float(engine::Bytes& out, double v) {
    if (std::isnan(v)) {
        out.insert(out.end(), {0xF9, 0x7E, 0x00});
        return;
    }
    if (std::isinf(v)) {
        out.insert(out.end(), {0xF9, static_cast<uint8_t>(v > 0 ? 0x7C : 0xFC), 0x00});
        return;
    }
    // Single precision whenever it holds the value exactly, as the library does.
    if (v >= static_cast<double>(std::numeric_limits<float>::lowest()) &&
        v <= static_cast<double>(std::numeric_limits<float>::max()) &&
        static_cast<double>(static_cast<float>(v)) == v) {
        auto f = static_cast<float>(v);
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        out.push_back(0xFA);
        PutBigEndian(out, bits, 4);
        return;
    }
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    out.push_back(0xFB);
    PutBigEndian(out, bits, 8);
}

SaveCbor::Extra SaveCbor::ExtraEntries(const RawJson& extra,
                                       std::span<const std::string_view> known) {
    Extra result;
    // The same reader the JSON form uses, so both forms keep the same keys.
    nlohmann::ordered_json unknown = nlohmann::ordered_json::parse(extra.text, nullptr, false);
    if (!unknown.is_object()) {
        return result;
    }
    for (auto it = unknown.begin(); it != unknown.end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) != known.end()) {
            continue;
        }
        Text(result.bytes, it.key());
        nlohmann::ordered_json::to_cbor(it.value(), result.bytes);
        ++result.count;
    }
    return result;
}

SaveCbor::RecordWriter::RecordWriter(engine::Bytes& out, std::span<const std::string_view> names,
                                     const RawJson& extra)
    : out_(out) {
    if (!extra.empty()) {
        extra_ = ExtraEntries(extra, names);
    }
    Head(out_, kMap, names.size() + extra_.count);
}

void SaveCbor::RecordWriter::End() {
    out_.insert(out_.end(), extra_.bytes.begin(), extra_.bytes.end());
    extra_ = {};
}

}  // namespace game
