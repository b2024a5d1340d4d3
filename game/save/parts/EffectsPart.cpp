#include "game/core/GameManager.h"
#include "game/rewards/events/EffectsManager.h"
#include "game/save/parts/SaveParts.h"

namespace game::saveparts {

void EffectsPart::Read(PlayerManager&, const SaveData& loaded) {
    // Kept by the manager until the content arrives and the effects start.
    if (EffectsManager* effects = GameManager::EffectsManager.Get()) {
        effects->LoadData(loaded.effectsData);
    } else {
        GameManager::LogEmptySlot("EffectsManager", "effectsData");
    }
}

PartValue<EffectsData> EffectsPart::Write(const PlayerManager&, const SaveData& kept) {
    // Before the effects start, the record goes back as it was loaded.
    if (const EffectsManager* effects = GameManager::EffectsManager.Get();
        effects != nullptr && effects->Inited()) {
        return PartValue<EffectsData>(effects->SaveData());
    }
    return PartValue<EffectsData>::Lend(kept.effectsData);
}

void EffectsPart::Default(PlayerManager&, SaveData& kept) {
    kept.effectsData = EffectsData{};
    if (EffectsManager* effects = GameManager::EffectsManager.Get()) {
        effects->LoadData(std::nullopt);
    }
}

}  // namespace game::saveparts
