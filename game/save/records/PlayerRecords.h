/*
 * Defines the player record and the small records inside it: ad time spans and the newsletter
 * state. PlayerInfo holds these as optionals that start empty, so a new player has none of them.
 * As with the map records, Fields() ties save keys to members and extra carries the unknown keys.
 */
#pragma once

#include "game/save/records/RecordField.h"

#include <cstdint>
#include <optional>
#include <string>

namespace game {

// Reduced energy cost bought with a rewarded ad. Both texts are local date-times.
struct RewardVideoTime {
    // Both ends start as empty texts, which are not parseable times.
    std::string rewardVideoStartTime;
    std::string rewardVideoEndTime;
    RawJson extra;

    // The extra member is not listed because it has no key of its own; it holds the leftover keys
    // themselves.
    static constexpr auto Fields() {
        return std::make_tuple(
            Field("rewardVideoStartTime", &RewardVideoTime::rewardVideoStartTime),
            Field("rewardVideoEndTime", &RewardVideoTime::rewardVideoEndTime));
    }
    bool operator==(const RewardVideoTime&) const = default;
};

// Cooldown of the special-book ad slot of the shop.
struct RewardSpecialBookShopSlotVideoTime {
    // The keys match those of RewardVideoTime, but the separate type stops the two from being
    // assigned to each other by mistake.
    std::string rewardVideoStartTime;
    std::string rewardVideoEndTime;
    RawJson extra;

    static constexpr auto Fields() {
        using R = RewardSpecialBookShopSlotVideoTime;
        return std::make_tuple(Field("rewardVideoStartTime", &R::rewardVideoStartTime),
                               Field("rewardVideoEndTime", &R::rewardVideoEndTime));
    }
    bool operator==(const RewardSpecialBookShopSlotVideoTime&) const = default;
};

// Cooldown of one ad slot of the shop.
struct RewardAdShopSlotData {
    // The keys here are shorter than in the two records above, so the layouts are not
    // interchangeable: a "rewardVideoStartTime" found in this record would count as unknown.
    std::string startTime;
    std::string endTime;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("startTime", &RewardAdShopSlotData::startTime),
                               Field("endTime", &RewardAdShopSlotData::endTime));
    }
    bool operator==(const RewardAdShopSlotData&) const = default;
};

// The address and the reward flag are independent, so an address can be present while the reward
// is still to be given.
struct NewsletterInfo {
    std::string email;
    bool rewardAwarded = false;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("email", &NewsletterInfo::email),
                               Field("rewardAwarded", &NewsletterInfo::rewardAwarded));
    }
    bool operator==(const NewsletterInfo&) const = default;
};

// The player record of the save.
struct PlayerInfo {
    std::string playerId;
    int32_t playerLevel = 0;
    // Kept as text, unlike lastStartGameTimestamp, so the two cannot be compared without
    // converting one of them.
    std::string energySaveTime;
    // An empty optional differs from an engaged record with two empty texts, also in comparisons.
    std::optional<RewardVideoTime> rewardVideoTime;
    std::optional<RewardSpecialBookShopSlotVideoTime> rewardSpecialBookShopSlotVideoTime;
    // This slot and the two after it share one type. Swapping their member pointers in Fields()
    // would still compile, yet load the cooldown of one slot into another.
    std::optional<RewardAdShopSlotData> mainCurrencyRewardAdShopSlotData;
    std::optional<RewardAdShopSlotData> specialCurrencyRewardAdShopSlotData;
    std::optional<RewardAdShopSlotData> wheelOfFortuneAdShopSlotData;
    int32_t patch = 0;
    std::string facebookId;
    bool noAds = false;
    bool isTutorialCompleted = false;
    int32_t nextStarsRating = 0;
    std::optional<NewsletterInfo> newsletterInfo;
    int64_t lastStartGameTimestamp = 0;
    RawJson extra;

    // A new member must be added here too, since this tuple is its only link to a save key.
    // Forgetting it gives no compile error.
    static constexpr auto Fields() {
        using R = PlayerInfo;
        return std::make_tuple(
            Field("playerId", &R::playerId), Field("playerLevel", &R::playerLevel),
            Field("energySaveTime", &R::energySaveTime),
            Field("rewardVideoTime", &R::rewardVideoTime),
            Field("rewardSpecialBookShopSlotVideoTime", &R::rewardSpecialBookShopSlotVideoTime),
            Field("mainCurrencyRewardAdShopSlotData", &R::mainCurrencyRewardAdShopSlotData),
            Field("specialCurrencyRewardAdShopSlotData", &R::specialCurrencyRewardAdShopSlotData),
            Field("wheelOfFortuneAdShopSlotData", &R::wheelOfFortuneAdShopSlotData),
            Field("patch", &R::patch), Field("facebookId", &R::facebookId),
            Field("noAds", &R::noAds), Field("isTutorialCompleted", &R::isTutorialCompleted),
            Field("nextStarsRating", &R::nextStarsRating),
            Field("newsletterInfo", &R::newsletterInfo),
            Field("lastStartGameTimestamp", &R::lastStartGameTimestamp));
    }
    bool operator==(const PlayerInfo&) const = default;
};

}  // namespace game
