#include "game/core/GameManager.h"
#include "game/save/parts/SaveParts.h"

namespace game::saveparts {

// Kept as loaded until EffectsManager is built (effectsData, SaveData).
void EffectsPart::Read(PlayerManager&, const SaveData&) {
    GameManager::LogEmptySlot("EffectsManager", "effectsData");
}

PartValue<EffectsData> EffectsPart::Write(const PlayerManager&, const SaveData& kept) {
    return PartValue<EffectsData>::Lend(kept.effectsData);
}

void EffectsPart::Default(PlayerManager&, SaveData& kept) {
    kept.effectsData = EffectsData{};
}

}  // namespace game::saveparts
