#include "game/core/GameManager.h"
#include "game/rewards/daily/DailyRewardManager.h"
#include "game/save/parts/SaveParts.h"

namespace game::saveparts {

void DailyPart::Read(PlayerManager&, const SaveData& loaded) {
    if (DailyRewardManager* daily = GameManager::DailyRewardManager.Get()) {
        // A save from before the calendar has none: the first Init makes one.
        daily->LoadData(loaded.dailyData);
    } else {
        GameManager::LogEmptySlot("DailyRewardManager", "LoadData");
    }
}

// The calendar as the live manager holds it; its record keeps the unknown keys it was loaded with.
PartValue<DailyData> DailyPart::Write(const PlayerManager&, const SaveData& kept) {
    if (const DailyRewardManager* daily = GameManager::DailyRewardManager.Get()) {
        return PartValue<DailyData>::Lend(daily->SaveData());
    }
    return PartValue<DailyData>::Lend(kept.dailyData);
}

void DailyPart::Default(PlayerManager&, SaveData& kept) {
    // A new game's calendar is made by the first Init, not here.
    kept.dailyData.reset();
    if (DailyRewardManager* daily = GameManager::DailyRewardManager.Get()) {
        daily->LoadData(std::nullopt);
    } else {
        GameManager::LogEmptySlot("DailyRewardManager", "LoadData");
    }
}

}  // namespace game::saveparts
