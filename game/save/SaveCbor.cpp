/*
 * Holds the less frequent paths of the CBOR writer: flushing and growing the buffer, long heads,
 * floats, unknown keys and records written field by field. Bytes gather in a Writer, which empties
 * itself into its sink when full, or grows until the bytes are taken if it has none. A
 * RecordWriter writes its map head on construction, so the number of entries is fixed before the
 * first field; End then has to run once after the last field to add the unknown keys counted
 * there.
 */
#include "game/save/SaveCbor.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace game {

namespace {

// Works for 1 to 8 bytes, the size of the local array. With v = 0x012C and two bytes the shifts
// are 8 and 0, giving 01 2C.
void PutBigEndian(SaveCbor::Writer& out, uint64_t v, int bytes) {
    uint8_t b[8];
    for (int i = 0; i < bytes; ++i) {
        b[i] = static_cast<uint8_t>(v >> (8 * (bytes - 1 - i)));
    }
    out.Raw(b, static_cast<size_t>(bytes));
}

}  // namespace

void SaveCbor::Writer::Flush() {
    if (sink_ != nullptr && size_ > 0) {
        sink_->Put(engine::ByteView(buffer_.data(), size_));
        size_ = 0;
    }
}

void SaveCbor::Writer::MakeRoom(size_t n) {
    if (sink_ != nullptr) {
        Flush();
        // After the flush size_ is 0, so Grow hands out space from the start of the buffer.
        if (n > buffer_.size()) {
            // A single piece larger than a chunk (a long text) goes out whole.
            buffer_.resize(n);
        }
        return;
    }
    // Doubling alone may not be enough: a full 4096-byte buffer asked for 10000 more needs 14096,
    // not 8192.
    buffer_.resize(std::max(buffer_.size() * 2, size_ + n));
}

void SaveCbor::LongHead(Writer& out, uint8_t major, uint64_t n) {
    if (n <= 0x17) {
        out.Byte(static_cast<uint8_t>(major | n));
    } else if (n <= 0xFF) {
        out.Byte(static_cast<uint8_t>(major | 0x18));
        PutBigEndian(out, n, 1);
    } else if (n <= 0xFFFF) {
        // A text of 300 bytes lands here: 0x60 | 0x19 gives 79, then 01 2C.
        out.Byte(static_cast<uint8_t>(major | 0x19));
        PutBigEndian(out, n, 2);
    } else if (n <= 0xFFFFFFFFu) {
        out.Byte(static_cast<uint8_t>(major | 0x1A));
        PutBigEndian(out, n, 4);
    } else {
        out.Byte(static_cast<uint8_t>(major | 0x1B));
        PutBigEndian(out, n, 8);
    }
}

void SaveCbor::Float(Writer& out, double v) {
    if (std::isnan(v)) {
        const uint8_t nan[] = {0xF9, 0x7E, 0x00};
        out.Raw(nan, sizeof nan);
        return;
    }
    if (std::isinf(v)) {
        const uint8_t inf[] = {0xF9, static_cast<uint8_t>(v > 0 ? 0x7C : 0xFC), 0x00};
        out.Raw(inf, sizeof inf);
        return;
    }
    // Single precision whenever it holds the value exactly, as the library does.
    if (v >= static_cast<double>(std::numeric_limits<float>::lowest()) &&
        v <= static_cast<double>(std::numeric_limits<float>::max()) &&
        static_cast<double>(static_cast<float>(v)) == v) {
        auto f = static_cast<float>(v);
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        out.Byte(0xFA);
        PutBigEndian(out, bits, 4);
        return;
    }
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    out.Byte(0xFB);
    PutBigEndian(out, bits, 8);
}

SaveCbor::Extra SaveCbor::ExtraEntries(const RawJson& extra,
                                       std::span<const std::string_view> known) {
    Extra result;
    // The same reader the JSON form uses, so both forms keep the same keys.
    nlohmann::ordered_json unknown = nlohmann::ordered_json::parse(extra.text, nullptr, false);
    // Parsing runs without exceptions, so malformed text arrives here as a discarded value and
    // yields no entries.
    if (!unknown.is_object()) {
        return result;
    }
    Writer out(256);
    for (auto it = unknown.begin(); it != unknown.end(); ++it) {
        // A known key is skipped, or the map would hold it twice.
        if (std::find(known.begin(), known.end(), it.key()) != known.end()) {
            continue;
        }
        Text(out, it.key());
        std::vector<uint8_t> value = nlohmann::ordered_json::to_cbor(it.value());
        out.Raw(value.data(), value.size());
        ++result.count;
    }
    result.bytes = out.Take();
    return result;
}

SaveCbor::RecordWriter::RecordWriter(Writer& out, std::span<const std::string_view> names,
                                     const RawJson& extra)
    : out_(out), names_(names) {
    if (!extra.empty()) {
        extra_ = ExtraEntries(extra, names);
    }
    Head(out_, kMap, names.size() + extra_.count);
}

void SaveCbor::RecordWriter::Key(std::string_view name) {
    // The bounds test comes before the index, and one mismatch keeps inOrder_ false for good.
    inOrder_ = inOrder_ && written_ < names_.size() && names_[written_] == name;
    ++written_;
    Text(out_, name);
}

bool SaveCbor::RecordWriter::End() {
    out_.Raw(extra_.bytes.data(), extra_.bytes.size());
    extra_ = {};
    // False does not take back bytes already written.
    return inOrder_ && written_ == names_.size();
}

}  // namespace game
