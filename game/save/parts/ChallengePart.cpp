#include "game/core/GameManager.h"
#include "game/save/parts/SaveParts.h"

namespace game::saveparts {

// Kept as loaded until ChallengeManager is built (LoadData, saveData).
void ChallengePart::Read(PlayerManager&, const SaveData&) {
    GameManager::LogEmptySlot("ChallengeManager", "LoadData");
}

PartValue<ChallengeSaveData> ChallengePart::Write(const PlayerManager&, const SaveData& kept) {
    return PartValue<ChallengeSaveData>::Lend(kept.challengeSaveData);
}

void ChallengePart::Default(PlayerManager&, SaveData& kept) {
    kept.challengeSaveData = ChallengeSaveData{};
    GameManager::LogEmptySlot("ChallengeManager", "LoadData");
}

}  // namespace game::saveparts
