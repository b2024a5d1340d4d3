/*
 * Defines the saved records of the shop: promotions, unlimited energy, special offers, the safe,
 * and purchases on their way from the store. ShopData ties most of them together. It remembers
 * granted transactions so that goods are not given twice, and bought bundles so that a late
 * delivery still yields what was paid for. SpecialOffersData and SafeSaveData stand beside it as
 * records of their own.
 */
#pragma once

#include "game/core/Config.h"
#include "game/save/records/RecordField.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

// A timed discount; also the legacy list of the shop record.
struct PromotionData {
    std::string id;
    std::string itemId;
    // A text here, while the other shop records store their times as numbers.
    std::string endTime;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("id", &PromotionData::id),
                               Field("itemId", &PromotionData::itemId),
                               Field("endTime", &PromotionData::endTime));
    }
    bool operator==(const PromotionData&) const = default;
};

// UTC seconds; 0 and 0 mean never used.
struct InfinityEnergyData {
    // At 64 bits the value does not run out in 2038, when seconds since 1970 pass the 32-bit limit
    // of 2147483647. The length is end minus start: 1000 to 4600 is 3600 seconds, one hour.
    int64_t startTimestamp = 0;
    int64_t endTimestamp = 0;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("startTimestamp", &InfinityEnergyData::startTimestamp),
                               Field("endTimestamp", &InfinityEnergyData::endTimestamp));
    }
    bool operator==(const InfinityEnergyData&) const = default;
};

// Tracks one special promotion at a time: there is a single id with one time span, so starting
// another overwrites the previous one.
struct SpecialPromotionSaveData {
    std::string CurrentSpecialPromotion;
    int64_t StartTimestamp = 0;
    int64_t EndTimestamp = 0;
    int32_t FrequencyDisplayCounter = 0;
    RawJson extra;

    static constexpr auto Fields() {
        using R = SpecialPromotionSaveData;
        return std::make_tuple(Field("CurrentSpecialPromotion", &R::CurrentSpecialPromotion),
                               Field("StartTimestamp", &R::StartTimestamp),
                               Field("EndTimestamp", &R::EndTimestamp),
                               Field("FrequencyDisplayCounter", &R::FrequencyDisplayCounter));
    }
    bool operator==(const SpecialPromotionSaveData&) const = default;
};

// One amount of a personalised promotion bundle.
struct BundleAmountData {
    // The same layout as ResourceData but a distinct type, so converting between them means
    // copying type and value.
    int32_t type = 0;
    int32_t value = 0;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("type", &BundleAmountData::type),
                               Field("value", &BundleAmountData::value));
    }
    bool operator==(const BundleAmountData&) const = default;
};

// The bundle a personalised promotion's tier was bought for, kept until the
// store delivers that product: a later start would compute another bundle.
struct BoughtBundleData {
    // The only link to the store's delivery, so it must match the delivered product exactly for
    // the amounts to be found.
    std::string productId;
    std::vector<BundleAmountData> amounts;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("productId", &BoughtBundleData::productId),
                               Field("amounts", &BoughtBundleData::amounts));
    }
    bool operator==(const BoughtBundleData&) const = default;
};

// The limit below is only declared here, and the vector does not enforce it. As the list is oldest
// first, code that adds entry 201 has to drop entries from the front, or it would forget the
// newest purchases.
struct ShopData {
    // The newest granted transactions the list keeps; a store confirms a
    // delivery long before this many purchases follow it.
    static constexpr size_t MAX_GRANTED_TRANSACTIONS = 200;

    // The key uses this exact spelling too, and changing it would cut the link to existing saves.
    bool pernamentEnergy = false;
    // The optional separates a missing list from an empty one. A fresh record has an empty list,
    // so emptiness has to be checked on both levels.
    std::optional<std::vector<PromotionData>> promotions = std::vector<PromotionData>{};
    // Engaged with zeros, so a fresh shop says "never used" and not "no record".
    std::optional<InfinityEnergyData> infinityEnergyData = InfinityEnergyData{};
    std::optional<SpecialPromotionSaveData> specialPromotionSaveData = SpecialPromotionSaveData{};
    // Store transactions whose goods this save holds, oldest first; a delivery
    // of one of them again is only confirmed.
    std::vector<std::string> grantedTransactions;
    // One per personalised tier bought and not delivered yet.
    std::vector<BoughtBundleData> boughtBundles;
    RawJson extra;

    // Only the last two fields are left out while empty, so a shop with no granted transactions
    // and no waiting bundles has the same four keys as a save from before they existed.
    static constexpr auto Fields() {
        using R = ShopData;
        return std::make_tuple(
            Field("pernamentEnergy", &R::pernamentEnergy), Field("promotions", &R::promotions),
            Field("infinityEnergyData", &R::infinityEnergyData),
            Field("specialPromotionSaveData", &R::specialPromotionSaveData),
            FieldOmittedWhenEmpty("grantedTransactions", &R::grantedTransactions),
            FieldOmittedWhenEmpty("boughtBundles", &R::boughtBundles));
    }
    bool operator==(const ShopData&) const = default;
};

// A running offer with its limit. Starting at 0, the limit has to be set when the offer is added.
struct ActiveSpecialOfferData {
    std::string specialOfferId;
    int32_t limit = 0;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("specialOfferId", &ActiveSpecialOfferData::specialOfferId),
                               Field("limit", &ActiveSpecialOfferData::limit));
    }
    bool operator==(const ActiveSpecialOfferData&) const = default;
};

// Active offers carry a limit, completed ones only their id, so completing an offer drops its
// limit. SpecialOffersPart hands this record to the live manager and back.
struct SpecialOffersData {
    std::vector<ActiveSpecialOfferData> activeSpecialOffers;
    std::vector<std::string> completeSpecialOffers;
    RawJson extra;

    static constexpr auto Fields() {
        using R = SpecialOffersData;
        return std::make_tuple(Field("activeSpecialOffers", &R::activeSpecialOffers),
                               Field("completeSpecialOffers", &R::completeSpecialOffers));
    }
    bool operator==(const SpecialOffersData&) const = default;
};

// One resource in the safe with its amount. NONE with 0 is the unfilled state.
struct SafePartSaveData {
    Config::Resources currentSafeResourceKey = Config::Resources::NONE;
    int32_t currentNumberOfSafeResource = 0;
    RawJson extra;

    static constexpr auto Fields() {
        using R = SafePartSaveData;
        return std::make_tuple(
            Field("currentSafeResourceKey", &R::currentSafeResourceKey),
            Field("currentNumberOfSafeResource", &R::currentNumberOfSafeResource));
    }
    bool operator==(const SafePartSaveData&) const = default;
};

// A fresh record has no current safe id (none, not empty).
struct SafeSaveData {
    // Test the optional before reading the id; an engaged empty text would be a different state
    // and also compares unequal to none.
    std::optional<std::string> currentSafeId;
    // Declared ahead of startTimeValue, so initialising by position takes the target first. Both
    // are int64_t, and a swap would compile without complaint.
    int64_t targetTimeValue = 0;
    int64_t startTimeValue = 0;
    // Several parts can be stored, and nothing here prevents two entries for the same resource.
    std::vector<SafePartSaveData> safePartSaveData;
    RawJson extra;

    static constexpr auto Fields() {
        using R = SafeSaveData;
        return std::make_tuple(Field("currentSafeId", &R::currentSafeId),
                               Field("targetTimeValue", &R::targetTimeValue),
                               Field("startTimeValue", &R::startTimeValue),
                               Field("safePartSaveData", &R::safePartSaveData));
    }
    bool operator==(const SafeSaveData&) const = default;
};

}  // namespace game
