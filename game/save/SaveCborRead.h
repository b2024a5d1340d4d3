#pragma once

// Include only from .cpp files: it brings in nlohmann/json (for unknown keys).
#include "engine/io/IoResult.h"
#include "engine/io/JsonReader.h"
#include "game/save/records/RecordField.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace game {

// Reads saved records straight from their CBOR into the fields, with the same
// outcome as the JSON tree the save was read through before (JsonReader's CBOR
// reader, then SaveJson::FromJson): the same bytes refused (damage anywhere,
// tags, undefined or other simple values, keys that are not text, trailing
// bytes, nesting deeper than JsonReader::kMaxDepth), and for the rest the same
// values: a key missing or of the wrong type keeps the field's default, null
// lists are empty, null parts none, a repeated key counts once with its last
// value, and keys this version does not know go to `extra` as compact JSON.
// A save is read once per start, but late in the game it is megabytes, and the
// tree cost twenty times the encode.
class SaveCborReader {
public:
    enum class Kind : uint8_t {
        Unsigned,
        Negative,
        Bytes,
        Text,
        Array,
        Map,
        False,
        True,
        Null,
        Float
    };

    // What a caller may watch of a record's keys: called with each key and the
    // kind of its value before the value is read; returning true means the
    // watcher has read the value itself.
    struct NoWatch {
        bool operator()(std::string_view, Kind, SaveCborReader&) const { return false; }
    };

    explicit SaveCborReader(engine::ByteView bytes)
        : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}

    // Reads the one value the bytes hold into `out` (which holds the defaults
    // to keep). False, with the reason, for bytes the JSON reader refused too.
    template <typename T, typename Watch = NoWatch>
    bool ReadAll(T& out, std::string& error, Watch&& watch = {}) {
        try {
            top_ = Peek();
            Read(out, 0, watch);
            if (p_ != end_) {
                Fail("bytes after the record");
            }
            return true;
        } catch (const Failure& f) {
            error = f.why;
            return false;
        }
    }

    // The kind of the value ReadAll read (after it returned true).
    Kind TopKind() const { return top_; }

    [[gnu::always_inline]] Kind Peek() {
        Need(1);
        return KindOf(*p_);
    }

    template <typename T, typename Watch = NoWatch>
    void Read(T& out, int depth, Watch&& watch = {}) {
        if constexpr (IsRecord<T>) {
            ReadRecord(out, depth, watch);
        } else if constexpr (IsOptional<T>::value) {
            using V = typename T::value_type;
            const Kind k = Peek();
            if (k == Kind::Null || (IsRecord<V> && k != Kind::Map) ||
                (IsVector<V>::value && k != Kind::Array)) {
                Skip(depth);
                out.reset();
                return;
            }
            // Read in place: on a refusal the whole record is dropped anyway.
            if (!out) {
                out.emplace();
            }
            Read(*out, depth, watch);
        } else if constexpr (IsVector<T>::value) {
            const Kind k = Peek();
            if (k != Kind::Array) {
                Skip(depth);
                if (k == Kind::Null) {
                    out.clear();
                }
                return;
            }
            out.clear();
            Items(
                depth,
                [&](size_t count) {
                    // Every item takes a byte at least: a damaged count cannot reserve much.
                    if (count != kIndefinite) {
                        out.reserve(std::min<size_t>(count, static_cast<size_t>(end_ - p_)));
                    }
                },
                [&] { Read(out.emplace_back(), depth + 1); });
        } else {
            ReadScalar(out, depth);
        }
    }

    // The text at hand, or nothing (the value skipped) for any other kind.
    std::optional<std::string> TextOrSkip(int depth) {
        if (Peek() != Kind::Text) {
            Skip(depth);
            return std::nullopt;
        }
        std::string s;
        ReadText(s);
        return s;
    }

    // Checks and passes over one value at nesting `depth`, refusing what the
    // JSON reader refuses.
    void Skip(int depth) {
        switch (Peek()) {
            case Kind::Unsigned:
            case Kind::Negative:
                Argument();
                return;
            case Kind::Bytes:
                AppendString(nullptr, 2);
                return;
            case Kind::Text:
                AppendString(nullptr, 3);
                return;
            case Kind::Array:
                Items(
                    depth, [](size_t) {}, [&] { Skip(depth + 1); });
                return;
            case Kind::Map: {
                std::string scratch;
                Items(
                    depth, [](size_t) {},
                    [&] {
                        Key(scratch);
                        Skip(depth + 1);
                    });
                return;
            }
            case Kind::Float:
                ReadFloat();
                return;
            case Kind::False:
            case Kind::True:
            case Kind::Null:
                ++p_;
                return;
        }
    }

private:
    struct Failure {
        std::string why;
    };
    static constexpr size_t kIndefinite = static_cast<size_t>(-1);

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

    // Out of line, so the checks on every byte stay small enough to inline.
    [[noreturn, gnu::cold, gnu::noinline]] static void Fail(std::string why) {
        throw Failure{std::move(why)};
    }
    [[noreturn, gnu::cold, gnu::noinline]] static void EndsEarly() {
        Fail("the record ends early");
    }
    [[gnu::always_inline]] void Need(size_t n) const {
        if (static_cast<size_t>(end_ - p_) < n) [[unlikely]] {
            EndsEarly();
        }
    }
    [[gnu::always_inline]] static Kind KindOf(uint8_t b) {
        // Major types 0 to 5 are the first six kinds, in order.
        static_assert(static_cast<int>(Kind::Map) == 5);
        if (b < 0xC0) [[likely]] {
            return static_cast<Kind>(b >> 5);
        }
        return OtherKind(b);
    }
    static Kind OtherKind(uint8_t b) {
        switch (b >> 5) {
            case 6:
                Fail("a tagged value");
            default:
                switch (b) {
                    case 0xF4:
                        return Kind::False;
                    case 0xF5:
                        return Kind::True;
                    case 0xF6:
                        return Kind::Null;
                    case 0xF9:
                    case 0xFA:
                    case 0xFB:
                        return Kind::Float;
                    default:
                        Fail("a simple value that is not false, true or null");
                }
        }
    }
    // The argument of the head at hand (its count, length or number); moves past
    // the head. kIndefinite for an indefinite length.
    [[gnu::always_inline]] uint64_t Argument() {
        Need(1);
        const uint8_t ai = *p_ & 0x1F;
        if (ai < 24) [[likely]] {
            ++p_;
            return ai;
        }
        return LongArgument();
    }
    uint64_t LongArgument() {
        const uint8_t ai = *p_ & 0x1F;
        if (ai == 31 && (*p_ >> 5) < 2) {
            Fail("a number of indefinite length");
        }
        ++p_;
        int bytes = 0;
        switch (ai) {
            case 24:
                bytes = 1;
                break;
            case 25:
                bytes = 2;
                break;
            case 26:
                bytes = 4;
                break;
            case 27:
                bytes = 8;
                break;
            case 31:
                return kIndefinite;
            default:
                Fail("a reserved head");
        }
        Need(static_cast<size_t>(bytes));
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) {
            v = (v << 8) | p_[i];
        }
        p_ += bytes;
        return v;
    }

    // An array's or a map's entries: `begin` with the count (kIndefinite for an
    // indefinite one), then `each` once per entry.
    template <typename Begin, typename Each>
    void Items(int depth, Begin&& begin, Each&& each) {
        if (depth + 1 > engine::JsonReader::kMaxDepth) {
            Fail("nested deeper than " + std::to_string(engine::JsonReader::kMaxDepth) + " levels");
        }
        // A definite count of all ones reads as an indefinite one, as the JSON
        // reader's does.
        const uint64_t n = Argument();
        if (n == static_cast<uint64_t>(kIndefinite)) {
            begin(kIndefinite);
            while (true) {
                Need(1);
                if (*p_ == 0xFF) {
                    ++p_;
                    return;
                }
                each();
            }
        }
        begin(static_cast<size_t>(n));
        for (uint64_t i = 0; i < n; ++i) {
            each();
        }
    }

    // A text (or byte string) appended to `s`; an indefinite one is its chunks,
    // each a string of the same kind (itself chunked or not, as the JSON reader
    // takes them). With `s` null the bytes are only passed over.
    void AppendString(std::string* s, uint8_t major) {
        const uint64_t n = Argument();
        if (n == static_cast<uint64_t>(kIndefinite)) {
            while (true) {
                Need(1);
                if (*p_ == 0xFF) {
                    ++p_;
                    return;
                }
                if ((*p_ >> 5) != major) {
                    Fail("a chunk of another kind in a chunked string");
                }
                AppendString(s, major);
            }
        }
        Need(n);
        if (s != nullptr) {
            s->append(reinterpret_cast<const char*>(p_), static_cast<size_t>(n));
        }
        p_ += n;
    }
    void ReadString(std::string& s, uint8_t major) {
        s.clear();
        AppendString(&s, major);
    }
    // Most texts are short with their length in the head byte.
    [[gnu::always_inline]] void ReadText(std::string& s) {
        Need(1);
        const uint8_t head = *p_;
        if (head >= 0x60 && head < 0x78) [[likely]] {
            const size_t n = head & 0x1F;
            Need(1 + n);
            s.assign(reinterpret_cast<const char*>(p_ + 1), n);
            p_ += 1 + n;
            return;
        }
        ReadString(s, 3);
    }
    // A key of a map: text only.
    [[gnu::always_inline]] std::string_view Key(std::string& scratch) {
        Need(1);
        const uint8_t first = *p_;
        if (first >= 0x60 && first < 0x78) [[likely]] {
            const size_t n = first & 0x1F;
            Need(1 + n);
            std::string_view key(reinterpret_cast<const char*>(p_ + 1), n);
            p_ += 1 + n;
            return key;
        }
        return LongKey(scratch);
    }
    std::string_view LongKey(std::string& scratch) {
        if ((*p_ >> 5) != 3) {
            Fail("a key that is not text");
        }
        const uint8_t* head = p_;
        const uint64_t n = Argument();
        if (n != static_cast<uint64_t>(kIndefinite)) {
            Need(n);
            std::string_view key(reinterpret_cast<const char*>(p_), static_cast<size_t>(n));
            p_ += n;
            return key;
        }
        p_ = head;
        ReadText(scratch);
        return scratch;
    }

    double ReadFloat() {
        const uint8_t b = *p_++;
        if (b == 0xF9) {
            Need(2);
            const unsigned half = (static_cast<unsigned>(p_[0]) << 8) | p_[1];
            p_ += 2;
            const int exp = (half >> 10) & 0x1F;
            const unsigned mant = half & 0x3FF;
            double v = 0;
            if (exp == 0) {
                v = std::ldexp(mant, -24);
            } else if (exp == 31) {
                v = mant == 0 ? std::numeric_limits<double>::infinity()
                              : std::numeric_limits<double>::quiet_NaN();
            } else {
                v = std::ldexp(mant + 1024, exp - 25);
            }
            return (half & 0x8000) != 0 ? -v : v;
        }
        if (b == 0xFA) {
            Need(4);
            const uint32_t bits = (uint32_t{p_[0]} << 24) | (uint32_t{p_[1]} << 16) |
                                  (uint32_t{p_[2]} << 8) | uint32_t{p_[3]};
            p_ += 4;
            float f = 0;
            std::memcpy(&f, &bits, sizeof f);
            return static_cast<double>(f);
        }
        Need(8);
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) {
            bits = (bits << 8) | p_[i];
        }
        p_ += 8;
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }

    // As JsonUtil::As reads a value of the tree: the wrong kind, or a number out
    // of the field's range, keeps what the field holds.
    template <typename T>
    void ReadScalar(T& out, int depth) {
        const Kind k = Peek();
        if constexpr (std::is_same_v<T, bool>) {
            if (k == Kind::True || k == Kind::False) {
                out = k == Kind::True;
                ++p_;
                return;
            }
        } else if constexpr (std::is_enum_v<T>) {
            using U = std::underlying_type_t<T>;
            U u = static_cast<U>(out);
            ReadScalar(u, depth);
            out = static_cast<T>(u);
            return;
        } else if constexpr (std::is_integral_v<T>) {
            if (k == Kind::Unsigned) {
                const uint64_t u = Argument();
                if (u <= static_cast<uint64_t>(std::numeric_limits<T>::max())) {
                    out = static_cast<T>(u);
                }
                return;
            }
            if (k == Kind::Negative) {
                const int64_t i = NegativeValue();
                if constexpr (std::is_signed_v<T>) {
                    if (i >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                        i <= static_cast<int64_t>(std::numeric_limits<T>::max())) {
                        out = static_cast<T>(i);
                    }
                } else if (i >= 0 && static_cast<uint64_t>(i) <=
                                         static_cast<uint64_t>(std::numeric_limits<T>::max())) {
                    out = static_cast<T>(i);
                }
                return;
            }
        } else if constexpr (std::is_floating_point_v<T>) {
            if (k == Kind::Unsigned) {
                out = static_cast<T>(static_cast<double>(Argument()));
                return;
            }
            if (k == Kind::Negative) {
                out = static_cast<T>(static_cast<double>(NegativeValue()));
                return;
            }
            if (k == Kind::Float) {
                out = static_cast<T>(ReadFloat());
                return;
            }
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (k == Kind::Text) {
                ReadText(out);
                return;
            }
        } else {
            static_assert(sizeof(T) == 0, "no straight CBOR reading for this field type");
        }
        Skip(depth);
    }
    // A negative integer as the JSON reader computes it: -1 - n in 64 bits.
    int64_t NegativeValue() {
        const uint64_t n = Argument();
        return static_cast<int64_t>(-1) - static_cast<int64_t>(n);
    }

    // Field names are short: compared inline, without a call to memcmp.
    [[gnu::always_inline]] static bool SameKey(std::string_view name, std::string_view key) {
        const size_t n = name.size();
        if (n != key.size()) {
            return false;
        }
        const char* a = name.data();
        const char* b = key.data();
        if (n >= 8) {
            for (size_t i = 0; i + 8 < n; i += 8) {
                if (Load8(a + i) != Load8(b + i)) {
                    return false;
                }
            }
            return Load8(a + n - 8) == Load8(b + n - 8);
        }
        if (n >= 4) {
            return Load4(a) == Load4(b) && Load4(a + n - 4) == Load4(b + n - 4);
        }
        for (size_t i = 0; i < n; ++i) {
            if (a[i] != b[i]) {
                return false;
            }
        }
        return true;
    }
    static uint64_t Load8(const char* p) {
        uint64_t v = 0;
        std::memcpy(&v, p, 8);
        return v;
    }
    static uint32_t Load4(const char* p) {
        uint32_t v = 0;
        std::memcpy(&v, p, 4);
        return v;
    }

    template <typename T, typename Watch>
    void ReadRecord(T& out, int depth, Watch& watch) {
        if (Peek() != Kind::Map) {
            Skip(depth);
            return;
        }
        static constexpr auto kNames = std::apply(
            [](const auto&... f) { return std::array<std::string_view, sizeof...(f)>{f.name...}; },
            T::Fields());
        static_assert(kNames.size() <= 64);
        uint64_t seen = 0;
        size_t next = 0;
        // Made for the first unknown key only: most records have none.
        std::optional<nlohmann::ordered_json> unknown;
        std::string scratch;
        Items(
            depth, [](size_t) {},
            [&] {
                const std::string_view key = Key(scratch);
                size_t at = kNames.size();
                // Keys come in field order: the next field is tried first.
                if (next < kNames.size() && SameKey(kNames[next], key)) {
                    at = next;
                } else {
                    for (size_t i = 0; i < kNames.size(); ++i) {
                        if (SameKey(kNames[i], key)) {
                            at = i;
                            break;
                        }
                    }
                }
                if (watch(key, Peek(), *this)) {
                    // The watcher read a field value of its own.
                    if (at < kNames.size()) {
                        seen |= uint64_t{1} << at;
                        next = at + 1;
                    }
                    return;
                }
                if (at == kNames.size()) {
                    if constexpr (HasExtra<T>) {
                        if (!unknown) {
                            unknown.emplace(nlohmann::ordered_json::object());
                        }
                        Unknown(std::string(key), *unknown, depth + 1);
                    } else {
                        Skip(depth + 1);
                    }
                    return;
                }
                if ((seen & (uint64_t{1} << at)) != 0) {
                    // A repeated key counts with its last value only.
                    ResetField(out, at, std::make_index_sequence<kNames.size()>{});
                }
                seen |= uint64_t{1} << at;
                next = at + 1;
                ReadField(out, at, depth + 1, std::make_index_sequence<kNames.size()>{});
            });
        if constexpr (HasExtra<T>) {
            out.extra = !unknown || unknown->empty() ? RawJson{}
                                                     : RawJson{engine::JsonReader::Dump(*unknown)};
        }
    }

    template <typename T, size_t... I>
    void ReadField(T& out, size_t at, int depth, std::index_sequence<I...>) {
        static constexpr auto fields = T::Fields();
        ((at == I ? (Read(out.*(std::get<I>(fields).member), depth), true) : false) || ...);
    }
    template <typename T, size_t... I>
    static void ResetField(T& out, size_t at, std::index_sequence<I...>) {
        static constexpr auto fields = T::Fields();
        const T fresh{};
        ((at == I ? (out.*(std::get<I>(fields).member) = fresh.*(std::get<I>(fields).member), true)
                  : false) ||
         ...);
    }

    // An unknown key's value, read into JSON by the JSON reader itself so the
    // copy kept is the one it kept.
    void Unknown(std::string key, nlohmann::ordered_json& unknown, int depth) {
        const uint8_t* from = p_;
        Skip(depth);
        nlohmann::ordered_json value;
        std::string why;
        if (!engine::JsonReader::ParseCbor(engine::ByteView(from, static_cast<size_t>(p_ - from)),
                                           value, &why)) {
            Fail(why);
        }
        unknown[std::move(key)] = std::move(value);
    }

    const uint8_t* p_;
    const uint8_t* end_;
    Kind top_ = Kind::Null;
};

}  // namespace game
