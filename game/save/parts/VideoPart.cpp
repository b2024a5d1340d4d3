#include "game/core/GameManager.h"
#include "game/save/parts/SaveParts.h"

namespace game::saveparts {

// Kept as loaded until DailyNewsManager is built (LoadFromSaveData, videoSaveData).
void VideoPart::Read(PlayerManager&, const SaveData&) {
    GameManager::LogEmptySlot("DailyNewsManager", "LoadFromSaveData");
}

PartValue<VideoSaveData> VideoPart::Write(const PlayerManager&, const SaveData& kept) {
    return PartValue<VideoSaveData>::Lend(kept.videoSaveData);
}

void VideoPart::Default(PlayerManager&, SaveData& kept) {
    kept.videoSaveData = VideoSaveData{};
    GameManager::LogEmptySlot("DailyNewsManager", "LoadFromSaveData");
}

}  // namespace game::saveparts
