#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "game/content/records/DailyRewardRecords.h"
#include "game/save/records/RewardRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The ad counter of one future day: the ads still to watch, and whether the
// day was paid by ads.
struct DailyAdsData {
    int32_t Day = 0;
    int32_t Ads = 0;
    bool Completed = false;
    bool operator==(const DailyAdsData&) const = default;
};

struct DailyAdsContainerData {
    std::vector<DailyAdsData> Data;
};

// The 28-day gift calendar: one day a UTC date, days ahead bought with ads.
// The record lives in the save; the ad counters in the preference store.
class DailyRewardManager final : public engine::Component {
public:
    static constexpr int32_t MaxDays = 28;
    static constexpr std::string_view DAILY_ADS_DATA_PLAYER_PREFS = "DAILY_ADS_DATA_PLAYER_PREFS";
    // How long a claim's animation plays before the window rebuilds its rows.
    static constexpr float ClaimAnimationSeconds = 3.67f;

    // What a day paid, by the payment priority.
    enum class Paid {
        Nothing,
        Collection,
        Books,
        FlyingObject,
        AlternativeReward,
        Hints,
        Resources
    };

    // Asks the open daily window to rebuild its day rows.
    engine::Signal<> OnRefreshDailyRewardSlots;

    bool ShowWindow() const { return _showWindow; }
    void SetShowWindow(bool value) { _showWindow = value; }
    bool DelayRefreshSlots() const { return _delayRefreshSlots; }
    void SetDelayRefreshSlots(bool value) { _delayRefreshSlots = value; }
    float DelayRefreshTime() const { return _delayRefreshTime; }
    void SetDelayRefreshTime(float value) { _delayRefreshTime = value; }
    bool Inited() const { return _inited; }
    int32_t CurrentDay() const { return GetCurrentDay(); }
    // False while the content offers no set the calendar can run on.
    bool IsAvailable() const { return GetCurrentSet() != nullptr; }

    // The saved record; nothing for a new game.
    void LoadData(const std::optional<DailyData>& data);
    // Nothing until a first calendar was made.
    const std::optional<DailyData>& SaveData() const { return _dailyData; }

    // Once a run: moves the calendar on by the UTC date and asks for the window.
    void Init();
    // The set the calendar runs on; null when the content has none it can use.
    const DailyRewardData* GetCurrentSet() const;
    int32_t GetCurrentDay() const { return _dailyData ? _dailyData->CurrentDay : 0; }
    bool IsCurrentCompleted() const { return _dailyData && _dailyData->Completed; }
    std::optional<DailyCollectionData> GetCurrentCollectionReward(int32_t day) const;
    // Marks the current day claimed now; does not save.
    void ClaimDailyData();

    DailyAdsData GetDailyAdsData(int32_t day);
    // One watched ad for the day; writes the counters.
    DailyAdsData UpdateDailyAdsData(int32_t day);
    void SaveAdsData();
    void TryLoadDailyAdsData();
    DailyAdsContainerData CreateDailyAdsData() const;
    // A new set at day 0; nothing when the content has no set to give.
    std::optional<DailyData> CreateDailyData(int64_t timestamp);
    std::vector<DailyCollectionData> DrawCollectionDays(const DailyRewardData& set) const;
    void InvokeRefreshSlots() { OnRefreshDailyRewardSlots.Dispatch(); }
    const DailyAdsContainerData& AdsData() const { return _dailyAdsContainerData; }

    // The claim of the current day in one step: recorded, paid and saved, so an
    // app end right after the tap loses neither. False when it is not claimable.
    bool ClaimCurrentDay();
    // One watched ad for a future day; a day it completes is paid and saved
    // before its counter is written.
    DailyAdsData CountAdForDay(int32_t day);
    // Pays one day of the current set by the payment priority; saves only
    // where the service paid through saves by itself.
    Paid PayDay(int32_t day);
    // What that day pays, without paying it.
    Paid PaymentKind(int32_t day) const;

    // The calendar's turn at a map start or a tutorial's end: Init, the daily
    // button's marks, and the window when this run has not shown it yet.
    static void CheckCalendar();

    // ads(d) = 3p - 2 with p = (d + 1) mod 7, and 19 when p is 0.
    static int32_t AdsForDay(int32_t day);
    // A set the calendar can run on: typed, with at least 28 days.
    static bool IsUsable(const DailyRewardData& set);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    const std::vector<DailyRewardData>* Sets() const;
    // The flying object is owned and saved; it is put on the map once its bundle loads.
    void PlaceFlyingObject(const std::string& id);
    void OnFlyingObjectsLoaded();
    void OnFlyingObjectsNotLoaded();
    void StopListeningToBundle();

    std::optional<DailyData> _dailyData;
    DailyAdsContainerData _dailyAdsContainerData;
    bool _adsLoaded = false;
    bool _inited = false;
    bool _showWindow = false;
    bool _delayRefreshSlots = false;
    float _delayRefreshTime = 0.0f;
    // The flying object waiting for its bundle, and its path.
    std::string _placingFlyingObject;
    int32_t _availablePath = -1;
};

}  // namespace game
