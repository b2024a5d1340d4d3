#pragma once

// Include only from .cpp files that map records to JSON.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// Helpers for plain records mapped to JSON: missing fields and fields of the
// wrong type read as the default, unknown keys are ignored, enums are numbers.
class JsonUtil {
public:
    struct ParseResult {
        bool ok = false;
        nlohmann::json value;
        std::string error;
    };
    struct OrderedParseResult {
        bool ok = false;
        nlohmann::ordered_json value;
        std::string error;
    };

    // Drops a leading UTF-8 byte-order mark, and only that.
    static std::string_view StripBom(std::string_view text) {
        if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
            static_cast<unsigned char>(text[1]) == 0xBB &&
            static_cast<unsigned char>(text[2]) == 0xBF) {
            return text.substr(3);
        }
        return text;
    }

    // Never throws; a leading byte-order mark is accepted.
    static ParseResult Parse(std::string_view text) {
        return ParseAs<ParseResult, nlohmann::json>(text);
    }
    static OrderedParseResult ParseOrdered(std::string_view text) {
        return ParseAs<OrderedParseResult, nlohmann::ordered_json>(text);
    }

    // obj[key] as T, or `fallback` when obj is not an object, the key is missing,
    // the value has another type or does not fit in T.
    template <typename T, typename Json>
    static T Get(const Json& obj, std::string_view key, const T& fallback) {
        const Json* v = Find(obj, key);
        if (v == nullptr) {
            return fallback;
        }
        return As<T>(*v, fallback);
    }

    // The same for a value that is already at hand (list items).
    template <typename T, typename Json>
    static T As(const Json& v, const T& fallback) {
        if constexpr (std::is_same_v<T, bool>) {
            return v.is_boolean() ? v.template get<bool>() : fallback;
        } else if constexpr (std::is_enum_v<T>) {
            using U = std::underlying_type_t<T>;
            return static_cast<T>(As<U>(v, static_cast<U>(fallback)));
        } else if constexpr (std::is_integral_v<T>) {
            if (v.is_number_unsigned()) {
                std::uint64_t u = v.template get<std::uint64_t>();
                if (u <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                    return static_cast<T>(u);
                }
                return fallback;
            }
            if (v.is_number_integer()) {
                std::int64_t i = v.template get<std::int64_t>();
                if constexpr (std::is_signed_v<T>) {
                    if (i >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                        i <= static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
                        return static_cast<T>(i);
                    }
                } else if (i >= 0 &&
                           static_cast<std::uint64_t>(i) <=
                               static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                    return static_cast<T>(i);
                }
            }
            return fallback;
        } else if constexpr (std::is_floating_point_v<T>) {
            return v.is_number() ? static_cast<T>(v.template get<double>()) : fallback;
        } else if constexpr (std::is_same_v<T, std::string>) {
            return v.is_string() ? v.template get<std::string>() : fallback;
        } else {
            static_assert(sizeof(T) == 0, "JsonUtil::As: unsupported type");
        }
    }

    // The child value, or nullptr when obj is not an object or has no such key.
    template <typename Json>
    static const Json* Find(const Json& obj, std::string_view key) {
        if (!obj.is_object()) {
            return nullptr;
        }
        auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }

    // The child when it is an array (or object), else nullptr: callers loop without checks.
    template <typename Json>
    static const Json* FindArray(const Json& obj, std::string_view key) {
        const Json* v = Find(obj, key);
        return (v != nullptr && v->is_array()) ? v : nullptr;
    }
    template <typename Json>
    static const Json* FindObject(const Json& obj, std::string_view key) {
        const Json* v = Find(obj, key);
        return (v != nullptr && v->is_object()) ? v : nullptr;
    }

    template <typename E, typename Json>
    requires std::is_enum_v<E>
    static void SetEnum(Json& obj, std::string_view key, E value) {
        obj[std::string(key)] = static_cast<std::underlying_type_t<E>>(value);
    }

private:
    template <typename Result, typename Json>
    static Result ParseAs(std::string_view text) {
        Result r;
        text = StripBom(text);
        try {
            r.value = Json::parse(text.begin(), text.end());
            r.ok = true;
        } catch (const nlohmann::json::exception& e) {
            r.value = Json();
            r.error = e.what();
        }
        return r;
    }
};

}  // namespace engine
