/*
 * Shows one reward as an icon with an amount, in a cell that is switched on and off instead of
 * being rebuilt. BuildTemplate lays the cell out, wires its references and leaves it inactive.
 * Create fills and activates it, and can be called again for another reward because it overwrites
 * the old content.
 */
#include "game/social/FacebookRewardSlot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/ui/WindowLook.h"

#include <string>

namespace game {

void FacebookRewardSlot::Create(Config::Resources type, int32_t value) {
    if (engine::Image* image = resourceImage.Get()) {
        const ContentManager* content = GameManager::ContentManager.Get();
        const Resource* resource = content != nullptr ? content->GetResource(type) : nullptr;
        const AssetManager* assets = GameManager::AssetManager.Get();
        // The sprite is set even when the lookup fails: null clears the icon that an earlier
        // reward left in the cell.
        image->SetSprite(
            assets != nullptr && resource != nullptr
                ? assets->GetSprite(ResourceLoader::LoaderType::RESOURCE, resource->image)
                : nullptr);
    }
    if (engine::Text* text = resourceValueText.Get()) {
        text->SetText(std::to_string(value));
    }
    // Activated last, so the cell appears with its content already in place.
    gameObject()->SetActive(true);
}

void FacebookRewardSlot::Hide() {
    gameObject()->SetActive(false);
}

engine::Vec3 FacebookRewardSlot::GetPosition() const {
    return transform()->position();
}

FacebookRewardSlot* FacebookRewardSlot::BuildTemplate(engine::Transform* parent,
                                                      engine::Vec2 position, engine::Vec2 size) {
    engine::Image* cell =
        WindowLook::Box(parent, "RewardSlot", position, size, {0.93f, 0.85f, 0.70f, 1.0f});
    auto* slot = cell->gameObject()->AddComponent<FacebookRewardSlot>();
    // Both icon sides come from the width, which keeps it square. A cell of 200 by 250 gets an
    // icon of 120 by 120 at height offset 30, and a label 70 high at offset -85.
    engine::Image* icon =
        WindowLook::Box(cell->transform(), "ResourceImage", {0.0f, size.y * 0.12f},
                        {size.x * 0.6f, size.x * 0.6f}, engine::Color::White());
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    slot->resourceImage = engine::Ref<engine::Image>(icon);
    engine::Text* value = WindowLook::Label(cell->transform(), "ResourceValue",
                                            {0.0f, -size.y * 0.34f}, {size.x, size.y * 0.28f}, 40);
    value->SetBold(true);
    slot->resourceValueText = engine::Ref<engine::Text>(value);
    cell->gameObject()->SetActive(false);
    return slot;
}

}  // namespace game
