#pragma once

#include "game/content/records/RewardFeatureRecords.h"
#include "game/core/Config.h"
#include "game/save/records/RewardRecords.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

// The gifts for a player who comes back after an absence: the map's list of
// gifts and the one in turn. Owned by the player state for the whole run.
class ReturnToGameGiftController {
public:
    using Gifts = std::vector<ReturnToGameGift>;

    // The gift in turn; an id of the list once Init has run with gifts.
    std::string CurrentGiftId;

    // The saved record; none (a new game, an old save) starts with an empty id.
    void LoadData(const std::optional<ReturnToGameGiftSaveData>& data);
    const ReturnToGameGiftSaveData& SaveData() const { return returnToGameGiftSaveData_; }
    // Copies the gift in turn into the saved record.
    void ConvertToSaveData();

    // Once a run, at the map start: takes the map's gifts and settles the one
    // in turn (the saved one, else the first, which is then saved).
    void Init();
    bool Inited() const { return inited_; }

    int32_t GetGiftsCount() const;
    // By id: the first gift with that id; none (or NONE and 0) when it is missing.
    const ReturnToGameGift* GetGift(const std::string& giftId) const;
    std::string GetGiftId(const std::string& giftId) const;
    Config::Resources GetResource(const std::string& giftId) const;
    int32_t GetNumberOfResource(const std::string& giftId) const;
    int32_t GetTimeToCollectGift(const std::string& giftId) const;
    // By position in the list.
    const ReturnToGameGift* GetGift(int32_t index) const;
    std::string GetGiftId(int32_t index) const;
    Config::Resources GetResource(int32_t index) const;
    int32_t GetNumberOfResource(int32_t index) const;
    int32_t GetTimeToCollectGift(int32_t index) const;

    // The next gift is in turn, the first after the last; an id not in the
    // list changes nothing.
    void SetCurrentGiftId();

private:
    ReturnToGameGiftSaveData returnToGameGiftSaveData_;
    // The content's list, shared with it rather than copied.
    std::shared_ptr<const Gifts> gifts_;
    bool inited_ = false;
};

}  // namespace game
