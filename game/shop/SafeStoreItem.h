#pragma once

#include "game/content/records/SafeRecords.h"
#include "game/shop/IStoreItem.h"

namespace game {

// A safe as a sellable item: its four ids are both the current and the default
// ids. It carries no rewards on the list: its goods are the safe's stock.
class SafeStoreItem final : public IStoreItem {
public:
    explicit SafeStoreItem(Safe safe);

    std::optional<std::vector<StoreBehaviour>> GetBehaviours() const override {
        return std::vector<StoreBehaviour>{};
    }
    const IAPPacket& GetPacket() const override { return packet_; }
    std::vector<const StoreReward*> GetRewards() const override { return {}; }

    const Safe& safe() const { return safe_; }

private:
    Safe safe_;
    IAPPacket packet_;
};

}  // namespace game
