#pragma once

// Include only from .cpp files: it brings in nlohmann/json.
#include "engine/io/JsonReader.h"
#include "engine/io/JsonUtil.h"
#include "game/save/records/RecordField.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace game {

// Maps saved records to JSON by their field tables: an object per record keyed
// by field name in field order, lists as arrays, enums as numbers, none as null.
// Reading never throws: a missing key or a value of the wrong type keeps the
// field's default, and keys this version does not know go to `extra`.
class SaveJson {
public:
    using Json = nlohmann::ordered_json;

    template <typename T>
    static Json ToJson(const T& v) {
        if constexpr (IsRecord<T>) {
            Json obj = Json::object();
            std::apply([&](const auto&... f) { (WriteField(obj, f, v.*(f.member)), ...); },
                       T::Fields());
            if constexpr (HasExtra<T>) {
                MergeExtra(obj, v.extra);
            }
            return obj;
        } else if constexpr (IsOptional<T>::value) {
            return v ? ToJson(*v) : Json(nullptr);
        } else if constexpr (IsVector<T>::value) {
            Json arr = Json::array();
            for (const auto& e : v) {
                arr.push_back(ToJson(e));
            }
            return arr;
        } else if constexpr (std::is_enum_v<T>) {
            return Json(static_cast<std::underlying_type_t<T>>(v));
        } else if constexpr (std::is_same_v<T, float>) {
            return Json(static_cast<double>(v));
        } else {
            return Json(v);
        }
    }

    // Reads `j` into `out`, which holds the defaults to keep.
    template <typename T>
    static void FromJson(const Json& j, T& out) {
        if constexpr (IsRecord<T>) {
            if (!j.is_object()) {
                return;
            }
            std::apply([&](const auto&... f) { ((ReadField(j, f.name, out.*(f.member))), ...); },
                       T::Fields());
            if constexpr (HasExtra<T>) {
                out.extra = CollectExtra(j, FieldNames<T>());
            }
        } else if constexpr (IsOptional<T>::value) {
            using V = typename T::value_type;
            if (j.is_null() || (IsRecord<V> && !j.is_object()) ||
                (IsVector<V>::value && !j.is_array())) {
                out.reset();
                return;
            }
            V value = out ? *out : V{};
            FromJson(j, value);
            out = std::move(value);
        } else if constexpr (IsVector<T>::value) {
            using E = typename T::value_type;
            if (!j.is_array()) {
                // null is an empty list; any other type keeps the default.
                if (j.is_null()) {
                    out.clear();
                }
                return;
            }
            T list;
            list.reserve(j.size());
            for (const auto& item : j) {
                E e{};
                FromJson(item, e);
                list.push_back(std::move(e));
            }
            out = std::move(list);
        } else {
            out = engine::JsonUtil::As<T>(j, out);
        }
    }

    // Never throws: damaged bytes, or nesting deeper than any record, give a
    // discarded value (with the reason in `error`).
    static Json FromCbor(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr) {
        Json j;
        if (!engine::JsonReader::ParseCbor(bytes, j, error)) {
            return Json(Json::value_t::discarded);
        }
        return j;
    }
    static Json FromText(std::string_view text, std::string* error = nullptr) {
        Json j;
        if (!engine::JsonReader::ParseText(text, j, error)) {
            return Json(Json::value_t::discarded);
        }
        return j;
    }

    // Compact text; bytes that are not UTF-8 are replaced rather than thrown on.
    static std::string Dump(const Json& j, int indent = -1) {
        return engine::JsonReader::Dump(j, indent);
    }

private:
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

    template <typename F, typename M>
    static void WriteField(Json& obj, const F& field, const M& member) {
        if constexpr (requires { member.empty(); }) {
            if (field.omitWhenEmpty && member.empty()) {
                return;
            }
        }
        obj[std::string(field.name)] = ToJson(member);
    }

    template <typename M>
    static void ReadField(const Json& obj, std::string_view name, M& member) {
        auto it = obj.find(std::string(name));
        if (it != obj.end()) {
            FromJson(*it, member);
        }
    }

    template <typename T>
    static std::vector<std::string_view> FieldNames() {
        std::vector<std::string_view> names;
        std::apply([&](const auto&... f) { (names.push_back(f.name), ...); }, T::Fields());
        return names;
    }

    static RawJson CollectExtra(const Json& obj, const std::vector<std::string_view>& known) {
        Json unknown = Json::object();
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool isKnown = false;
            for (std::string_view k : known) {
                if (k == it.key()) {
                    isKnown = true;
                    break;
                }
            }
            if (!isKnown) {
                unknown[it.key()] = it.value();
            }
        }
        return unknown.empty() ? RawJson{} : RawJson{Dump(unknown)};
    }

    static void MergeExtra(Json& obj, const RawJson& extra) {
        if (extra.empty()) {
            return;
        }
        Json unknown = FromText(extra.text);
        if (unknown.is_discarded() || !unknown.is_object()) {
            return;
        }
        for (auto it = unknown.begin(); it != unknown.end(); ++it) {
            if (!obj.contains(it.key())) {
                obj[it.key()] = it.value();
            }
        }
    }
};

}  // namespace game
