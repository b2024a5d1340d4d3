#pragma once

#include <cstdint>
#include <string>

namespace game {

// What the id of a reward names: a Config.Resources value, a LootBoxType value,
// a collection element of the current map, or nothing granted here.
enum class StoreRewardCategory : int32_t {
    RESOURCE = 0,
    BOOK = 1,
    COLLECTION = 2,
    NONE = 3,
};

// One thing a purchase grants.
class StoreReward {
public:
    virtual ~StoreReward() = default;

    virtual StoreRewardCategory GetCategory() const = 0;
    virtual std::string GetId() const = 0;
    virtual int32_t GetAmount() const = 0;
};

}  // namespace game
