#pragma once

#include "game/shop/IAPPacket.h"
#include "game/shop/StoreBehaviour.h"
#include "game/shop/StoreReward.h"

#include <optional>
#include <vector>

namespace game {

// Anything sold for real money.
class IStoreItem {
public:
    virtual ~IStoreItem() = default;

    // Side effects; none at all for an item that has no list.
    virtual std::optional<std::vector<StoreBehaviour>> GetBehaviours() const = 0;
    virtual const IAPPacket& GetPacket() const = 0;
    // What is granted; the rows belong to the item.
    virtual std::vector<const StoreReward*> GetRewards() const = 0;
};

}  // namespace game
