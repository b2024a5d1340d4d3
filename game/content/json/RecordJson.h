/*
 * Converts the content records to and from JSON, using one field list per record for both
 * directions. Reading runs from ReadJson through VisitFields and FieldReader to ReadValue, which
 * descends into lists, optionals and nested records; writing mirrors it with FieldWriter and
 * WriteValue. Reading is lenient: an absent key, or a non-object in place of a record, leaves the
 * present values, so defaults come from the record types.
 */
#pragma once

// JSON mapping of the content records. Include only from .cpp files.

#include "engine/io/JsonUtil.h"
#include "game/content/MapDatabase.h"
#include "game/content/records/BundleVersionRecords.h"
#include "game/content/records/ConstantsRecords.h"
#include "game/content/records/LayoutRecords.h"
#include "game/content/records/ResourceRecords.h"

#include <concepts>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace game {

using Json = nlohmann::json;
using OJson = nlohmann::ordered_json;

// Declaring the overloads up front lets one family nest a record that another family defines. A
// record that is used but has no definition fails only at link time.
#define CONTENT_JSON_DECLARE(Type)            \
    void ReadJson(const Json& json, Type& r); \
    OJson WriteJson(const Type& r);

CONTENT_JSON_DECLARE(SceneReward)
CONTENT_JSON_DECLARE(SceneRequiredResource)
CONTENT_JSON_DECLARE(UnlockLocationRequirement)
CONTENT_JSON_DECLARE(HoModeData)
CONTENT_JSON_DECLARE(HOLocation)
CONTENT_JSON_DECLARE(CutsceneLocation)
CONTENT_JSON_DECLARE(MiniGameLocation)
CONTENT_JSON_DECLARE(Location)
CONTENT_JSON_DECLARE(SlotImage)
CONTENT_JSON_DECLARE(Layer)
CONTENT_JSON_DECLARE(Layers)
CONTENT_JSON_DECLARE(UnlockSectorRequirement)
CONTENT_JSON_DECLARE(SectorUpgradeResource)
CONTENT_JSON_DECLARE(SectorUpgradeReward)
CONTENT_JSON_DECLARE(SectorBuildingUpgrade)
CONTENT_JSON_DECLARE(SectorUpgrade)
CONTENT_JSON_DECLARE(Sector)
CONTENT_JSON_DECLARE(Resource)
CONTENT_JSON_DECLARE(Materials)
CONTENT_JSON_DECLARE(GameParameters)
CONTENT_JSON_DECLARE(MonetizationParams)
CONTENT_JSON_DECLARE(Monetization)
CONTENT_JSON_DECLARE(FacebookReward)
CONTENT_JSON_DECLARE(InGameVideoData)
CONTENT_JSON_DECLARE(PromotionForCollectionData)
CONTENT_JSON_DECLARE(SafeResource)
CONTENT_JSON_DECLARE(Safe)
CONTENT_JSON_DECLARE(SafeContainer)
CONTENT_JSON_DECLARE(ReturnToGameGift)
CONTENT_JSON_DECLARE(ReturnToGameGiftContainer)
CONTENT_JSON_DECLARE(AdditionalFeature)
CONTENT_JSON_DECLARE(CollectionRequirement)
CONTENT_JSON_DECLARE(CollectionReward)
CONTENT_JSON_DECLARE(Collection)
CONTENT_JSON_DECLARE(Dialog)
CONTENT_JSON_DECLARE(SkipPrice)
CONTENT_JSON_DECLARE(QuestRequirement)
CONTENT_JSON_DECLARE(DailyQuestRequirement)
CONTENT_JSON_DECLARE(QuestReward)
CONTENT_JSON_DECLARE(Quest)
CONTENT_JSON_DECLARE(LootBox)
CONTENT_JSON_DECLARE(WheelOfFortuneReward)
CONTENT_JSON_DECLARE(WheelOfFortune)
CONTENT_JSON_DECLARE(EffectArgs)
CONTENT_JSON_DECLARE(ShopItemReward)
CONTENT_JSON_DECLARE(ShopItem)
CONTENT_JSON_DECLARE(Shop)
CONTENT_JSON_DECLARE(FlyingObjectReward)
CONTENT_JSON_DECLARE(FlyingObject)
CONTENT_JSON_DECLARE(FlyingObjects)
CONTENT_JSON_DECLARE(GameEventWindowData)
CONTENT_JSON_DECLARE(GameEvent)
CONTENT_JSON_DECLARE(GameEvents)
CONTENT_JSON_DECLARE(DailyRewardDay)
CONTENT_JSON_DECLARE(DailyRewardData)
CONTENT_JSON_DECLARE(DailyRewards)
CONTENT_JSON_DECLARE(MapDecorationData)
CONTENT_JSON_DECLARE(MapDecoration)
CONTENT_JSON_DECLARE(MapDecorations)
CONTENT_JSON_DECLARE(ConstantData)
CONTENT_JSON_DECLARE(Constants)
CONTENT_JSON_DECLARE(MapDatabase)
CONTENT_JSON_DECLARE(AssetBundleVersionRecord)
CONTENT_JSON_DECLARE(AssetBundleVersion)
CONTENT_JSON_DECLARE(ContentData)

#undef CONTENT_JSON_DECLARE

namespace json_detail {

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Enums count as scalars, which suits reading; WriteValue has to test for them earlier.
template <typename T>
constexpr bool IsScalar =
    std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>;

}  // namespace json_detail

// One value of any field type; a value of the wrong type keeps `v` as it is.
template <typename T>
void ReadValue(const Json& j, T& v) {
    if constexpr (json_detail::IsScalar<T>) {
        v = engine::JsonUtil::As<T>(j, v);
    } else if constexpr (json_detail::IsVector<T>::value) {
        if (!j.is_array()) {
            return;
        }
        using E = typename T::value_type;
        // The list is built aside and then replaces the old one whole, so five default rows become
        // two when the array has two entries.
        T out;
        out.reserve(j.size());
        for (const Json& e : j) {
            // An element that cannot be read stays a default E and keeps its place: for records,
            // [{}, null] gives two default rows.
            E item{};
            ReadValue(e, item);
            out.push_back(std::move(item));
        }
        v = std::move(out);
    } else if constexpr (json_detail::IsOptional<T>::value) {
        // Only an object fills an optional. emplace drops any earlier value first, so keys absent
        // from the object give defaults and not the old contents.
        if (j.is_object()) {
            v.emplace();
            ReadValue(j, *v);
        } else if (j.is_null()) {
            v.reset();
        }
    } else {
        ReadJson(j, v);
    }
}

template <typename T>
OJson WriteValue(const T& v) {
    // Must come before the scalar test, which also accepts enums. The number is stored, so
    // renumbering an enumerator changes the meaning of existing content.
    if constexpr (std::is_enum_v<T>) {
        return OJson(static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_floating_point_v<T>) {
        // Widening is exact: 0.3f appears as 0.30000001192092896 and narrows back to the same
        // float.
        return OJson(static_cast<double>(v));
    } else if constexpr (json_detail::IsScalar<T>) {
        return OJson(v);
    } else if constexpr (json_detail::IsVector<T>::value) {
        OJson arr = OJson::array();
        for (const auto& e : v) {
            using E = typename T::value_type;
            // Naming E turns the proxy that a vector<bool> may yield into a plain bool.
            arr.push_back(WriteValue<E>(e));
        }
        return arr;
    } else if constexpr (json_detail::IsOptional<T>::value) {
        return v ? WriteValue(*v) : OJson(nullptr);
    } else {
        return WriteJson(v);
    }
}

// Field visitors: `v("key", field)` reads or writes one field.
class FieldReader {
public:
    explicit FieldReader(const Json& j) : j_(j) {}
    template <typename T>
    void operator()(const char* key, T& field) {
        if (const Json* c = engine::JsonUtil::Find(j_, key)) {
            ReadValue(*c, field);
        }
    }

private:
    // Held by reference, so the JSON must outlive the reader.
    const Json& j_;
};

class FieldWriter {
public:
    template <typename T>
    void operator()(const char* key, const T& field) {
        // Fields are written even at their defaults, and ordered_json keeps insertion order, so
        // the order of the F lines is the order of the output.
        out[key] = WriteValue(field);
    }
    OJson out = OJson::object();
};

}  // namespace game

// In a family's .cpp: CONTENT_FIELDS(Type) { F(a); F(b); } then CONTENT_JSON_DEFINE(Type).
#define CONTENT_FIELDS(Type)                            \
    template <typename V, typename R>                   \
    requires std::same_as<std::remove_const_t<R>, Type> \
    static void VisitFields(V& v, R& r)

// The member name is also the JSON key, so renaming a member changes the format. F needs the names
// v and r from CONTENT_FIELDS and stays defined for the rest of the including file.
#define F(field) v(#field, r.field)

// Must follow the record's CONTENT_FIELDS. R is Type when reading and const Type when writing; the
// constraint strips the const to accept both. As writer.out is a member, the return would copy the
// whole tree without std::move.
#define CONTENT_JSON_DEFINE(Type)              \
    void ReadJson(const Json& json, Type& r) { \
        if (!json.is_object()) {               \
            return;                            \
        }                                      \
        FieldReader reader(json);              \
        VisitFields(reader, r);                \
    }                                          \
    OJson WriteJson(const Type& r) {           \
        FieldWriter writer;                    \
        VisitFields(writer, r);                \
        return std::move(writer.out);          \
    }
