#pragma once

#include "engine/io/IoResult.h"
#include "game/save/records/RecordField.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace game {

// Writes saved records as CBOR straight from their fields. The bytes are the
// ones the JSON form of the record (SaveJson::ToJson) gives through the JSON
// library's CBOR writer, which is what the readers read and what older
// versions wrote: an object per record keyed by field name in field order,
// unknown keys kept in `extra` after the fields, lists as arrays, enums as
// numbers, none as null, every head in its shortest form. A save is written
// often and is large late in the game; building the JSON tree first cost more
// than the durable write itself.
class SaveCbor {
    struct Extra {
        size_t count = 0;
        engine::Bytes bytes;
    };

public:
    // Takes a writer's bytes as they are made, so a large record need not be
    // whole in memory before it goes out.
    class Sink {
    public:
        virtual void Put(engine::ByteView bytes) = 0;

    protected:
        ~Sink() = default;
    };

    // A growing output buffer, or with a sink a buffer of about `chunk` bytes
    // handed to the sink whenever it fills (and on Flush).
    class Writer {
    public:
        // `reuse` lends its storage (a buffer an earlier writer gave out), so a
        // writer that runs often neither allocates nor clears it again.
        explicit Writer(size_t reserve = 4096, engine::Bytes reuse = {})
            : buffer_(std::move(reuse)) {
            if (buffer_.size() < reserve) {
                buffer_.resize(reserve);
            }
        }
        Writer(Sink& sink, size_t chunk, engine::Bytes reuse = {})
            : Writer(std::max<size_t>(chunk, 1), std::move(reuse)) {
            sink_ = &sink;
        }
        void Byte(uint8_t b) { *Grow(1) = b; }
        void Raw(const void* data, size_t size) {
            if (size > 0) {
                std::memcpy(Grow(size), data, size);
            }
        }
        // Room for n bytes at the end, to be filled by the caller.
        [[gnu::always_inline]] uint8_t* Grow(size_t n) {
            if (size_ + n > buffer_.size()) [[unlikely]] {
                MakeRoom(n);
            }
            uint8_t* p = buffer_.data() + size_;
            size_ += n;
            return p;
        }
        size_t size() const { return size_; }
        engine::Bytes Take() {
            buffer_.resize(size_);
            size_ = 0;
            return std::move(buffer_);
        }
        // Hands what is buffered to the sink.
        void Flush();
        // The storage at its full size, for a later writer to reuse; what was
        // not flushed is dropped.
        engine::Bytes Release() {
            size_ = 0;
            return std::move(buffer_);
        }

    private:
        void MakeRoom(size_t n);

        engine::Bytes buffer_;
        size_t size_ = 0;
        Sink* sink_ = nullptr;
    };

    template <typename T>
    static engine::Bytes Encode(const T& value, size_t reserve = 4096) {
        Writer out(reserve);
        Append(out, value);
        return out.Take();
    }

    template <typename T>
    static void Append(Writer& out, const T& v) {
        if constexpr (IsRecord<T>) {
            const size_t count = WrittenFieldCount(v);
            if constexpr (HasExtra<T>) {
                if (!v.extra.empty()) {
                    Extra extra = ExtraEntries(v.extra, FieldNames<T>());
                    Head(out, kMap, count + extra.count);
                    AppendFields(out, v);
                    out.Raw(extra.bytes.data(), extra.bytes.size());
                    return;
                }
            }
            Head(out, kMap, count);
            AppendFields(out, v);
        } else if constexpr (IsOptional<T>::value) {
            if (v) {
                Append(out, *v);
            } else {
                out.Byte(kNull);
            }
        } else if constexpr (IsVector<T>::value) {
            Head(out, kArray, v.size());
            for (const auto& e : v) {
                Append(out, e);
            }
        } else if constexpr (std::is_same_v<T, bool>) {
            out.Byte(v ? kTrue : kFalse);
        } else if constexpr (std::is_enum_v<T>) {
            Append(out, static_cast<std::underlying_type_t<T>>(v));
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            Integer(out, static_cast<int64_t>(v));
        } else if constexpr (std::is_integral_v<T>) {
            Head(out, kUnsigned, static_cast<uint64_t>(v));
        } else if constexpr (std::is_floating_point_v<T>) {
            Float(out, static_cast<double>(v));
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            Text(out, std::string_view(v));
        } else {
            static_assert(sizeof(T) == 0, "no CBOR form for this field type");
        }
    }

    // The head of a list of `count` entries; the caller appends them.
    static void BeginList(Writer& out, size_t count) { Head(out, kArray, count); }

    // A record whose fields the caller writes one by one from where they live,
    // all of them in the order of `names` (a record type's FieldNames); the
    // unknown keys of `extra` follow on End.
    class RecordWriter {
    public:
        RecordWriter(Writer& out, std::span<const std::string_view> names, const RawJson& extra);
        template <typename V>
        void Field(std::string_view name, const V& value) {
            Key(name);
            SaveCbor::Append(out_, value);
        }
        // The key of the next field; the caller appends its value.
        void Key(std::string_view name);
        // False when the fields written were not the record's, each in its place.
        bool End();

    private:
        Writer& out_;
        std::span<const std::string_view> names_;
        Extra extra_;
        size_t written_ = 0;
        bool inOrder_ = true;
    };

    template <typename T>
    static constexpr auto FieldNames() {
        return std::apply(
            [](const auto&... f) { return std::array<std::string_view, sizeof...(f)>{f.name...}; },
            T::Fields());
    }

private:
    static constexpr uint8_t kUnsigned = 0x00;
    static constexpr uint8_t kNegative = 0x20;
    static constexpr uint8_t kText = 0x60;
    static constexpr uint8_t kArray = 0x80;
    static constexpr uint8_t kMap = 0xA0;
    static constexpr uint8_t kFalse = 0xF4;
    static constexpr uint8_t kTrue = 0xF5;
    static constexpr uint8_t kNull = 0xF6;

    template <typename T>
    static constexpr bool IsRecord = requires {
        T::Fields();
    };
    template <typename T>
    static constexpr bool HasExtra = requires(T t) {
        t.extra.text;
    };
    template <typename T>
    struct IsOptional : std::false_type {};
    template <typename T>
    struct IsOptional<std::optional<T>> : std::true_type {};
    template <typename T>
    struct IsVector : std::false_type {};
    template <typename T, typename A>
    struct IsVector<std::vector<T, A>> : std::true_type {};

    // A field added to an existing record is left out while empty (RecordField).
    template <typename F, typename M>
    static bool Omitted(const F& field, const M& member) {
        if constexpr (requires { member.empty(); }) {
            return field.omitWhenEmpty && member.empty();
        } else {
            return false;
        }
    }
    template <typename T>
    static size_t WrittenFieldCount(const T& v) {
        return std::apply(
            [&](const auto&... f) {
                return (size_t{0} + ... + (Omitted(f, v.*(f.member)) ? 0 : 1));
            },
            T::Fields());
    }
    template <typename T>
    static void AppendFields(Writer& out, const T& v) {
        std::apply(
            [&](const auto&... f) {
                ((Omitted(f, v.*(f.member)) ? void()
                                            : (Text(out, f.name), Append(out, v.*(f.member)))),
                 ...);
            },
            T::Fields());
    }

    // Most heads carry their count in the first byte; longer ones go the long way.
    static void Head(Writer& out, uint8_t major, uint64_t n) {
        if (n <= 0x17) [[likely]] {
            out.Byte(static_cast<uint8_t>(major | n));
        } else {
            LongHead(out, major, n);
        }
    }
    static void LongHead(Writer& out, uint8_t major, uint64_t n);
    static void Integer(Writer& out, int64_t v) {
        if (v >= 0) {
            Head(out, kUnsigned, static_cast<uint64_t>(v));
        } else {
            // -1 - v cannot overflow for any negative v.
            Head(out, kNegative, static_cast<uint64_t>(-1 - v));
        }
    }
    // Up to 23 bytes, inline: for the short keys and ids that make most of a
    // record, a call to memcpy costs more than the copy.
    [[gnu::always_inline]] static void CopyShort(uint8_t* to, const char* from, size_t n) {
        if (n >= 8) {
            uint64_t head = 0;
            uint64_t tail = 0;
            std::memcpy(&head, from, 8);
            std::memcpy(&tail, from + n - 8, 8);
            if (n > 16) {
                uint64_t middle = 0;
                std::memcpy(&middle, from + 8, 8);
                std::memcpy(to + 8, &middle, 8);
            }
            std::memcpy(to, &head, 8);
            std::memcpy(to + n - 8, &tail, 8);
        } else if (n >= 4) {
            uint32_t head = 0;
            uint32_t tail = 0;
            std::memcpy(&head, from, 4);
            std::memcpy(&tail, from + n - 4, 4);
            std::memcpy(to, &head, 4);
            std::memcpy(to + n - 4, &tail, 4);
        } else if (n > 0) {
            to[0] = static_cast<uint8_t>(from[0]);
            to[n / 2] = static_cast<uint8_t>(from[n / 2]);
            to[n - 1] = static_cast<uint8_t>(from[n - 1]);
        }
    }
    static void Text(Writer& out, std::string_view text) {
        if (text.size() <= 0x17) [[likely]] {
            uint8_t* p = out.Grow(1 + text.size());
            p[0] = static_cast<uint8_t>(kText | text.size());
            CopyShort(p + 1, text.data(), text.size());
            return;
        }
        LongHead(out, kText, text.size());
        out.Raw(text.data(), text.size());
    }
    static void Float(Writer& out, double v);
    // The keys of `extra` that are not among `known`, as CBOR key and value pairs
    // in their order; nothing for text that is not a JSON object.
    static Extra ExtraEntries(const RawJson& extra, std::span<const std::string_view> known);
};

}  // namespace game
