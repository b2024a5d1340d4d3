#pragma once

#include "game/core/Config.h"
#include "game/hint/HintManager.h"
#include "game/shop/IStoreItem.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One good of a fixed bundle, shown in one of the window's three slots.
struct SpecialPromotionItemData {
    enum class Position : int32_t { LEFT = 0, CENTER = 1, RIGHT = 2, NONE = 3 };

    Position ItemPosition = Position::NONE;
    Config::Resources Resource = Config::Resources::NONE;
    // Granted when Resource is NONE.
    HintManager::HintType Hint = HintManager::HintType::NONE;
    int32_t Amount = -1;
    bool InfinityEnergy = false;
    // Seconds.
    int32_t InfinityEnergyDuration = -1;
    // Sprite of the special-promotions list.
    std::string IconName;
};

// One record of the promotions file: the fixed bundle (DEFAULT) with its own
// store ids, or the personalised bundle (PLAYER) with its price tiers. The road
// grants nothing from the lists: the promotions service grants the goods.
class SpecialPromotionData final : public IStoreItem {
public:
    enum class Type : int32_t { DEFAULT = 0, PLAYER = 1, NONE = 2 };

    // One price tier of the personalised bundle, by the bundle's total.
    struct Packages {
        int32_t MinResources = -1;
        int32_t MaxResources = -1;
        std::string GooglePlayPackageId;
        std::string AppStorePackageId;
        std::string AmazonStorePackageId;
        std::string SteamStorePackageId;

        IAPPacket GetPacket() const;
    };

    Type DataType = Type::NONE;
    std::string Id;
    // Showings that may start per UTC day.
    int32_t FrequencyDisplay = 0;
    // Seconds of one showing.
    int32_t Time = 0;
    float DiscountValue = 0.0f;
    std::vector<SpecialPromotionItemData> Items;
    std::string GooglePlayPackageId;
    std::string AppStorePackageId;
    std::string AmazonStorePackageId;
    std::string SteamStorePackageId;
    std::vector<Packages> PlayerPackages;


    std::optional<std::vector<StoreBehaviour>> GetBehaviours() const override {
        return std::vector<StoreBehaviour>{};
    }
    // Current and default ids are both the record's own.
    const IAPPacket& GetPacket() const override { return packet_; }
    std::vector<const StoreReward*> GetRewards() const override { return {}; }
    std::vector<IAPPacket> GetPackets() const;
    // The packet of the tier at that index; an empty packet past the end.
    IAPPacket GetPlayerPacket(size_t index) const;

    // Builds the packet from the four ids; call after setting them.
    void RefreshPacket();

private:
    IAPPacket packet_;
};

// The root of the promotions file.
struct SpecialPromotionsContainer {
    std::vector<SpecialPromotionData> Promotions;

    // Reads the file's text (its mark dropped): the records that check, in file
    // order; each one left out is logged as a content error. False with the
    // reason for a text that is not a promotions file.
    static bool Parse(std::string_view text, SpecialPromotionsContainer& out, std::string& error);
    // A record the game can show and sell; false with the reason otherwise.
    static bool Check(const SpecialPromotionData& record, std::string& why);
};

}  // namespace game
