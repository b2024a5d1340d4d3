#include "game/core/GameManager.h"
#include "game/save/parts/SaveParts.h"

namespace game::saveparts {

// Kept as loaded: no service owns it; a new game has none.
void AchievementsPart::Read(PlayerManager&, const SaveData&) {}

PartValue<AchievementsData> AchievementsPart::Write(const PlayerManager&, const SaveData& kept) {
    return PartValue<AchievementsData>::Lend(kept.achievementsData);
}

void AchievementsPart::Default(PlayerManager&, SaveData&) {}

}  // namespace game::saveparts
