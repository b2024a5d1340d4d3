/*
 * Describes the flying objects of a map: what unlocks them, what they cost and what they yield,
 * plus the limits shared by all. Reward and requirement lists start with blank NONE rows, so their
 * size does not tell how many rewards there are.
 */
#pragma once

#include "game/core/Config.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// A NONE row is empty and skipped by every reader.
struct FlyingObjectReward {
    int32_t value = -1;
    Config::Resources type = Config::Resources::NONE;
};

struct FlyingObject {
    // Only the starting size of the three lists below; nothing here holds them to it.
    static constexpr int32_t MaxRewards = 5;

    std::string id;
    int32_t order = -1;
    std::vector<FlyingObjectReward> unlockRequirements =
        std::vector<FlyingObjectReward>(MaxRewards);
    int32_t buildingTime = 0;
    int32_t rewardTime = 0;
    std::vector<FlyingObjectReward> rewards = std::vector<FlyingObjectReward>(MaxRewards);
    std::vector<FlyingObjectReward> sellRewards = std::vector<FlyingObjectReward>(MaxRewards);
    bool bestOffer = false;
    bool special = false;
    int32_t price = -1;
    Config::Resources currency = Config::Resources::NONE;
    std::string googlePlayPackageId;
    std::string appstorePackageId;
    std::string amazonStorePackageId;
    bool showPromotion = false;
    std::string discountId;
    // Hours.
    int32_t discountTime = -1;
    float discountValue = 0.0f;
    int32_t bonusPrice = -1;
    Config::Resources bonusCurrency = Config::Resources::NONE;
    std::string bonusGooglePlayPackageId;
    std::string bonusAppstorePackageId;
    std::string bonusAmazonStorePackageId;
    std::string gameEventId;
    std::string lockitId;
    bool isDailyReward = false;

    // Appends a blank row after the existing ones, so a new object goes from five rows to six and
    // its first blank row stays unused.
    void AddNewReward() { rewards.emplace_back(); }
    void RemoveLastReward() {
        // Calling pop_back on an empty vector is undefined, so removing from an empty list does
        // nothing.
        if (!rewards.empty()) {
            rewards.pop_back();
        }
    }
};

struct FlyingObjects {
    // Number of flight paths: the most objects on the map at once.
    int32_t maxObjectsOnMap = 0;
    // SPECIAL_CURRENCY per second of remaining build time.
    float timeToSpecialCurrency = 0.0f;
    std::vector<FlyingObject> objects;
};

}  // namespace game
