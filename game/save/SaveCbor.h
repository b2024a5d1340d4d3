#pragma once

#include "engine/io/IoResult.h"
#include "game/save/records/RecordField.h"

#include <array>
#include <cstddef>
#include <cstdint>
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
    template <typename T>
    static engine::Bytes Encode(const T& value, size_t reserve = 4096) {
        engine::Bytes out;
        out.reserve(reserve);
        Append(out, value);
        return out;
    }

    template <typename T>
    static void Append(engine::Bytes& out, const T& v) {
        if constexpr (IsRecord<T>) {
            constexpr size_t count = std::tuple_size_v<decltype(T::Fields())>;
            if constexpr (HasExtra<T>) {
                if (!v.extra.empty()) {
                    Extra extra = ExtraEntries(v.extra, FieldNames<T>());
                    Head(out, kMap, count + extra.count);
                    AppendFields(out, v);
                    out.insert(out.end(), extra.bytes.begin(), extra.bytes.end());
                    return;
                }
            }
            Head(out, kMap, count);
            AppendFields(out, v);
        } else if constexpr (IsOptional<T>::value) {
            if (v) {
                Append(out, *v);
            } else {
                out.push_back(kNull);
            }
        } else if constexpr (IsVector<T>::value) {
            Head(out, kArray, v.size());
            for (const auto& e : v) {
                Append(out, e);
            }
        } else if constexpr (std::is_same_v<T, bool>) {
            out.push_back(v ? kTrue : kFalse);
        } else if constexpr (std::is_enum_v<T>) {
            Append(out, static_cast<std::underlying_type_t<T>>(v));
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            Integer(out, static_cast<int64_t>(v));
        } else if constexpr (std::is_integral_v<T>) {
            Unsigned(out, static_cast<uint64_t>(v));
        } else if constexpr (std::is_floating_point_v<T>) {
            Float(out, static_cast<double>(v));
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            Text(out, std::string_view(v));
        } else {
            static_assert(sizeof(T) == 0, "no CBOR form for this field type");
        }
    }

    // A record whose fields the caller writes one by one from where they live,
    // in the order of `names` (a record type's field names); the unknown keys of
    // `extra` follow on End.
    class RecordWriter {
    public:
        RecordWriter(engine::Bytes& out, std::span<const std::string_view> names,
                     const RawJson& extra);
        template <typename V>
        void Field(std::string_view name, const V& value) {
            SaveCbor::Text(out_, name);
            SaveCbor::Append(out_, value);
        }
        void End();

    private:
        engine::Bytes& out_;
        Extra extra_;
    };

    template <typename T>
    static constexpr auto FieldNames() {
        return std::apply(
            [](const auto&... f) {
                return std::array<std::string_view, sizeof...(f)>{f.name...};
            },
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
    static constexpr bool IsRecord = requires { T::Fields(); };
    template <typename T>
    static constexpr bool HasExtra = requires(T t) { t.extra.text; };
    template <typename T>
    struct IsOptional : std::false_type {};
    template <typename T>
    struct IsOptional<std::optional<T>> : std::true_type {};
    template <typename T>
    struct IsVector : std::false_type {};
    template <typename T, typename A>
    struct IsVector<std::vector<T, A>> : std::true_type {};

    template <typename T>
    static void AppendFields(engine::Bytes& out, const T& v) {
        std::apply(
            [&](const auto&... f) {
                ((Text(out, f.name), Append(out, v.*(f.member))), ...);
            },
            T::Fields());
    }

    static void Head(engine::Bytes& out, uint8_t major, uint64_t n);
    static void Integer(engine::Bytes& out, int64_t v);
    static void Unsigned(engine::Bytes& out, uint64_t v) { Head(out, kUnsigned, v); }
    static void Text(engine::Bytes& out, std::string_view text);
    static void Float(engine::Bytes& out, double v);
    // The keys of `extra` that are not among `known`, as CBOR key and value pairs
    // in their order; nothing for text that is not a JSON object.
    static Extra ExtraEntries(const RawJson& extra, std::span<const std::string_view> known);
};

}  // namespace game
