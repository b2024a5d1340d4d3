/*
 * Moves the challenge record between the save and the live challenge manager. Read hands it over,
 * Write lends out the manager's own record, and Default clears both sides. An empty manager slot
 * is logged on load and reset, but not on write.
 */
#include "game/core/GameManager.h"
#include "game/progression/challenges/ChallengeManager.h"
#include "game/save/parts/SaveParts.h"

namespace game::saveparts {

void ChallengePart::Read(PlayerManager&, const SaveData& loaded) {
    // An old save without the record starts with none.
    if (ChallengeManager* challenges = GameManager::ChallengeManager.Get()) {
        challenges->LoadData(loaded.challengeSaveData);
    } else {
        GameManager::LogEmptySlot("ChallengeManager", "LoadData");
    }
}

PartValue<ChallengeSaveData> ChallengePart::Write(const PlayerManager&, const SaveData& kept) {
    if (const ChallengeManager* challenges = GameManager::ChallengeManager.Get()) {
        return PartValue<ChallengeSaveData>::Lend(challenges->SaveData());
    }
    // With no manager to ask, the kept record goes out again, so a save made then does not drop
    // it.
    return PartValue<ChallengeSaveData>::Lend(kept.challengeSaveData);
}

void ChallengePart::Default(PlayerManager&, SaveData& kept) {
    kept.challengeSaveData = ChallengeSaveData{};
    if (ChallengeManager* challenges = GameManager::ChallengeManager.Get()) {
        challenges->LoadData(std::nullopt);
    } else {
        GameManager::LogEmptySlot("ChallengeManager", "LoadData");
    }
}

}  // namespace game::saveparts
