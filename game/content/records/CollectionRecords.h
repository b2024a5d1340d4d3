#pragma once

#include "game/core/Config.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// One collectible item of a collection.
struct CollectionRequirement {
    std::string id;
    // Units needed per collection level.
    int32_t value = -1;
    // Premium currency per missing unit.
    int32_t price = -1;
    std::string collectionId;

    int32_t HowMuchObtain(int32_t collectionLevel) const { return value * collectionLevel; }
};

struct CollectionReward {
    std::string id;
    Config::Resources type = Config::Resources::NONE;
    int32_t value = -1;
};

struct Collection {
    static constexpr int32_t MAX_COLLECTION_DATA = 5;

    std::string id = "New Collection";
    int32_t order = -1;
    std::vector<CollectionRequirement> items =
        std::vector<CollectionRequirement>(MAX_COLLECTION_DATA);
    std::vector<CollectionReward> rewards = std::vector<CollectionReward>(MAX_COLLECTION_DATA);
};

// A row of the collection promotion table.
struct PromotionForCollectionData {
    int32_t time = -1;
    // Fraction: 0.3 is 30 % off.
    float discount = 0.0f;
};

}  // namespace game
