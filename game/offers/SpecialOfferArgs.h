#pragma once

#include "game/shop/IStoreItem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// One offer of the remote offers file: a real-money bundle with its own store
// ids, its reward rows and a UTC time window. It carries no side effects.
class SpecialOfferArgs final : public IStoreItem {
public:
    // One row of what a purchase grants.
    class Reward final : public StoreReward {
    public:
        StoreRewardCategory Type = StoreRewardCategory::NONE;
        // A Config.Resources name, a LootBoxType name or a collection element id.
        std::string Id;
        // Sprite of the wheel-of-fortune list.
        std::string Image;
        int32_t Amount = 0;

        StoreRewardCategory GetCategory() const override { return Type; }
        std::string GetId() const override { return Id; }
        int32_t GetAmount() const override { return Amount; }
    };

    std::string Id;
    // Purchases allowed while the offer runs; 0 = any number.
    int32_t BuyLimit = 0;
    std::string Character;
    int64_t StartTimestamp = 0;
    int64_t EndTimestamp = 0;
    IAPPacket Packets;
    std::vector<Reward> Rewards;

    std::optional<std::vector<StoreBehaviour>> GetBehaviours() const override {
        return std::nullopt;
    }
    const IAPPacket& GetPacket() const override { return Packets; }
    std::vector<const StoreReward*> GetRewards() const override;
};

// The root of the offers file.
struct SpecialOffersSerializable {
    std::vector<SpecialOfferArgs> SpecialOffers;
};

}  // namespace game
