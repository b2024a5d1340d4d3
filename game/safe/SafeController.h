#pragma once

#include "engine/core/Signal.h"
#include "game/content/records/SafeRecords.h"
#include "game/core/Config.h"
#include "game/save/records/ShopRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

// The piggy-bank offer: gains of the current safe's resources are counted into
// its stock up to each cap; a full safe is for sale during its showing time,
// then the next safe of the map's sequence takes its place. Owned by the
// player state for the whole run.
class SafeController {
public:
    static constexpr const char* NO_CURRENT_SAFE = "NO CURRENT SAFE";

    // Raised when the safe state is ready at a map start.
    engine::Signal<> OnSafeInit;

    SafeController();
    ~SafeController();
    SafeController(const SafeController&) = delete;
    SafeController& operator=(const SafeController&) = delete;

    bool IsWindowShown() const { return isWindowShown_; }
    void SetIsWindowShown(bool shown) { isWindowShown_ = shown; }

    // The stock of the current safe, in the order its entries came.
    const std::vector<std::pair<Config::Resources, int32_t>>& CurrentSafeResources() const {
        return currentSafeResources_;
    }
    // The stock of one resource; none without an entry.
    std::optional<int32_t> StockOf(Config::Resources resource) const;
    int64_t TargetTimeValue() const { return targetTimeValue_; }
    int64_t StartTimeValue() const { return startTimeValue_; }
    const std::string& CurrentSafeId() const { return currentSafeId_; }
    const SafeSaveData& safeSaveData() const { return safeSaveData_; }
    bool Inited() const { return inited_; }

    // Every map start: the first call takes the map's safes and rebuilds the
    // state from the save; every call re-arms or ends the showing time.
    void Init();
    void ConvertAfterLoadData();
    void OnResourceWithValueChanged(Config::Resources resources, int32_t value);
    void LoadData(const std::optional<SafeSaveData>& data);
    const SafeSaveData& SaveData() const { return safeSaveData_; }
    void ConvertToSaveData();

    const std::vector<Safe>& GetSafes() const { return safes_; }
    int32_t GetSafesCount() const;
    const Safe* GetSafe(const std::string& safeId) const;
    const Safe* GetSafe(int32_t index) const;
    std::string GetSafeId(int32_t index) const;
    int32_t GetDurationOfShowingSafe(const std::string& safeId) const;
    int32_t GetSafeResourceMaxNumber(const std::string& safeId, Config::Resources resource) const;
    Config::Resources GetSafeResource(const std::string& safeId, Config::Resources resource) const;
    Config::Resources GetSafeResourceByResourceIndex(const std::string& safeId,
                                                     int32_t resourceIndex) const;
    std::vector<Config::Resources> GetListOfSafeResources(const std::string& safeId) const;

    void SetNumberOfActualSafeResource(Config::Resources resource, int32_t numberOfSafeResource);
    void CheckIfSafeIsFull(bool addTimeEvent);
    // Every resource of the current safe has an entry at its cap.
    bool IsCurrentSafeFull() const;
    void ResetSafeResourcesAfterTimeUp();
    void ResetCurrentSafeId();
    void ResetSafeResources();

    // Why a bought safe cannot be granted now; empty when it can.
    std::string WhyNotGrantable(const std::string& safeId) const;
    // A bought safe: its caps go to the player; when it is the current safe the
    // sequence moves on. Nothing is saved here: the purchase's own save holds it all.
    void GrantPurchase(const std::string& safeId);

private:
    bool IsConfigured(const std::string& safeId) const;
    void Save();

    bool isWindowShown_ = false;
    std::vector<std::pair<Config::Resources, int32_t>> currentSafeResources_;
    int64_t targetTimeValue_ = -1;
    int64_t startTimeValue_ = -1;
    std::string currentSafeId_;
    SafeSaveData safeSaveData_;
    std::vector<Safe> safes_;
    bool inited_ = false;
    // While a purchase is granted its gains are not counted and nothing saves.
    bool granting_ = false;
    engine::Subscription resourceChanged_;
};

}  // namespace game
