/*
 * Carries the watched-video record between the save and the daily news manager, which holds the
 * live list while it exists.
 */
#include "game/core/GameManager.h"
#include "game/rewards/news/DailyNewsManager.h"
#include "game/save/parts/SaveParts.h"

namespace game::saveparts {

void VideoPart::Read(PlayerManager&, const SaveData& loaded) {
    if (DailyNewsManager* news = GameManager::DailyNewsManager.Get()) {
        // The optional goes over even when empty, so the manager also learns of a save without
        // this record.
        news->LoadFromSaveData(loaded.videoSaveData);
    } else {
        GameManager::LogEmptySlot("DailyNewsManager", "LoadFromSaveData");
    }
}

// The watched list as the live manager holds it; kept as loaded without one.
PartValue<VideoSaveData> VideoPart::Write(const PlayerManager&, const SaveData& kept) {
    if (const DailyNewsManager* news = GameManager::DailyNewsManager.Get()) {
        return PartValue<VideoSaveData>::Lend(news->SaveData());
    }
    return PartValue<VideoSaveData>::Lend(kept.videoSaveData);
}

void VideoPart::Default(PlayerManager&, SaveData& kept) {
    kept.videoSaveData = VideoSaveData{};
    if (DailyNewsManager* news = GameManager::DailyNewsManager.Get()) {
        // The live manager is loaded with nothing as well, because Write prefers its list to the
        // record just reset in kept.
        news->LoadFromSaveData(std::nullopt);
    } else {
        GameManager::LogEmptySlot("DailyNewsManager", "LoadFromSaveData");
    }
}

}  // namespace game::saveparts
