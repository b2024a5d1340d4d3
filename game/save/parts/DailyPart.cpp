#include "game/core/GameManager.h"
#include "game/save/parts/SaveParts.h"

namespace game::saveparts {

// Kept as loaded until DailyRewardManager is built (dailyData); a new game has none.
void DailyPart::Read(PlayerManager&, const SaveData&) {
    GameManager::LogEmptySlot("DailyRewardManager", "dailyData");
}

PartValue<DailyData> DailyPart::Write(const PlayerManager&, const SaveData& kept) {
    return PartValue<DailyData>::Lend(kept.dailyData);
}

void DailyPart::Default(PlayerManager&, SaveData&) {
    GameManager::LogEmptySlot("DailyRewardManager", "dailyData");
}

}  // namespace game::saveparts
