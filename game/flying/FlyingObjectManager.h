#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "game/content/records/FlyingObjectRecords.h"
#include "game/save/records/RewardRecords.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// The objects already announced to the player, kept in the preference store.
struct FlyingObjectsNotifications {
    std::vector<std::string> ids;
};

// The player's flying objects: their content, the saved state of each owned one,
// which flight paths are taken, the build and reward timers, buying, finishing,
// placing, storing and selling. Lives for the whole run.
class FlyingObjectManager final : public engine::Component {
public:
    static constexpr std::string_view FlyingObjectsNotificationsKey = "FlyingObjectsNotifications";

    engine::Signal<> OnSellFlyingObject;
    engine::Signal<const std::string&> OnSellFlyObject;
    engine::Signal<> OnBuildingFinish;
    engine::Signal<> OnStoreFlyingObject;
    engine::Signal<const std::string&> OnBuyFlyingObject;

    static std::string RewardTimerId(const std::string& id) { return id + "_reward"; }

    // Save and start-up.
    void LoadData(const std::optional<FlyingObjectContainerData>& data);
    FlyingObjectContainerData ConvertToSaveData() const;
    void LoadNotifications();

    // Content of the current map.
    const FlyingObject* GetFlyingObject(const std::string& id) const;
    std::vector<FlyingObject> GetFlyingObjects(bool withDaily) const;
    std::vector<FlyingObject> GetFlyingObjectsWithGameEvents(
        const std::vector<std::string>& activeGameEvents) const;
    std::vector<FlyingObject> GetFlyingObjectsWithoutGameEvents() const;
    std::vector<FlyingObject> GetDailyFlyingObjects() const;
    int32_t GetMaxFlyingObjectsOnMap() const;
    float GetTimeToSpecialCurrencyFactor() const;
    std::vector<FlyingObject> GetPaymentItems(const std::string& mapId) const;
    bool CheckIfFlyingObjectIsUnlocked(const std::string& id) const;

    // Owned objects.
    const FlyingObjectData* GetFlyingObjectData(const std::string& id) const;
    std::vector<FlyingObjectData> GetFlyingObjectDatas() const;
    bool IsFlyingObjectBought(const std::string& id) const;
    bool ReadyToDeploy(const std::string& id) const;
    bool IsFlyingObjectPlacedOnMap(const std::string& id) const;
    bool IsAnyFlyingObjectOnMap() const;
    const std::string& GetLastBuiltObjectId() const { return lastBuiltObjectId; }
    void SetLastBuiltObjectId(const std::string& id) { lastBuiltObjectId = id; }

    // Changes; only those that say so save.
    void BuyFlyingObject(const std::string& id);
    void FinishBuildingFlyingObject(const std::string& id);
    // Saves.
    void SellFlyingObject(const std::string& id, bool dropOnMap);
    // Saves.
    void FinishFlyingObjectReward(const std::string& id);
    // Saves when it starts a new cycle.
    void StartFlyingObjectReward(const std::string& id);
    bool HasFlyingObjectReward(const std::string& id) const;

    // Flight paths.
    void ResetPaths();
    void SetPaths();
    int32_t GetAvailablePath() const;
    void PlaceFlyingObjectOnMap(const std::string& id, int32_t path);
    void RemoveFlyingObjectFromMap(const std::string& id);
    // A deploy holds its path while the bundle loads, and frees it when the load fails.
    void OccupyPath(int32_t path);
    void FreePath(int32_t path);
    void Clear();
    const std::vector<std::pair<int32_t, bool>>& Paths() const { return paths; }

    // Announced objects.
    void AddNotification(const std::string& id);
    bool CheckIfNotificationExist(const std::string& id) const;

    // Timed discounts: kept and saved, started by no flow of the game.
    std::vector<FlyingObject> GetPromotionItems(const std::string& mapId) const;
    bool CheckIfAllFlyingObjectsAreInPromotion(const std::string& mapId) const;
    void StartPromotions(const std::string& mapId);
    bool CheckIfPromotionIsActive(const std::string& itemId) const;
    bool IsNewPromotionForItem(const std::string& promotionId, const std::string& itemId) const;
    void RemovePromotionForItem(const std::string& itemId);
    void AddPromotionData(const std::string& id, const std::string& itemId, int32_t hours);
    const PromotionData* GetPromotionById(const std::string& promotionId) const;
    const PromotionData* GetPromotionByItemId(const std::string& itemId) const;

    bool CanUnloadFlyingObjectsAssetBundle() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void CheckFlyingObjectStatus(const std::string& id);
    void OnTimeEnd(const std::string& id);
    FlyingObjectData* Find(const std::string& id);
    const std::vector<FlyingObject>* Content(const std::string& mapId) const;
    void Save() const;
    void StoreNotifications() const;

    // In insertion order, which is the save's order.
    std::vector<std::pair<std::string, FlyingObjectData>> flyingObjectData;
    std::vector<std::pair<int32_t, bool>> paths;
    std::vector<PromotionData> currentPromotions;
    FlyingObjectsNotifications notifications;
    std::string lastBuiltObjectId;
    engine::Subscription timeEnd_;
    // Fields of a newer save that this build does not know go back as they came.
    RawJson extra_;
};

}  // namespace game
