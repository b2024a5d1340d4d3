/*
 * Fills one requirement row and measures the player's balance against the need. Create stores the
 * requirement and then draws through UpdateSlot, which has to run again after a balance change.
 * IsFull reads the balance live, while CurrentCount returns what the last UpdateSlot stored.
 */
#include "game/map/unlock/UnlockResourceSlot.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/map/MapServices.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

void UnlockResourceSlot::Create(const UnlockSectorRequirement& row) {
    data = row;
    const ContentManager* content = GameManager::ContentManager.Get();
    const Resource* resource = content != nullptr ? content->GetResource(row.resource) : nullptr;
    if (engine::Image* icon = iconImage.Get()) {
        const AssetManager* assets = GameManager::AssetManager.Get();
        // A resource without a record clears the sprite and the name, so a reused row keeps
        // nothing of its former one.
        icon->SetSprite(
            assets != nullptr && resource != nullptr
                ? assets->GetSprite(ResourceLoader::LoaderType::RESOURCE, resource->image)
                : nullptr);
    }
    if (engine::Text* name = nameText.Get()) {
        name->SetText(resource != nullptr ? MapServices::Lockit(resource->id) : std::string());
    }
    UpdateSlot();
}

bool UnlockResourceSlot::IsFull() const {
    return MapServices::Have(data.resource) >= data.value;
}

void UnlockResourceSlot::UpdateSlot() {
    const int32_t have = MapServices::Have(data.resource);
    const bool full = have >= data.value;
    const AssetManager* assets = GameManager::AssetManager.Get();
    if (engine::Text* count = countText.Get()) {
        count->SetColor(full ? fullColor : emptyColor);
        // The shown count stops at the need: with 120 of 80 it reads 80/80, with 30 of 80 it reads
        // 30/80.
        count->SetText(fmt::format("{}/{}", full ? data.value : have, data.value));
    }
    if (engine::Image* progress = progressImage.Get()) {
        if (assets != nullptr) {
            progress->SetSprite(
                assets->GetSprite(ResourceLoader::LoaderType::OTHER,
                                  full ? FullSlotImageName : ProgressSlotImageName));
        }
        // The cast avoids whole-number division, so 30 of 80 gives 0.375. The test for a need
        // above zero prevents a division by zero when the balance is negative.
        progress->SetFillAmount(
            full ? 1.0f
                 : (data.value > 0 ? static_cast<float>(have) / static_cast<float>(data.value)
                                   : 1.0f));
    }
    // A balance below zero covers nothing; paying it would hand resources out.
    currentCount = full ? data.value : std::max(0, have);
}

}  // namespace game
