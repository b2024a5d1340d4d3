/*
 * Builds and fills one icon tile for a special object. BuildTemplate creates the object tree and
 * wires the two image references, Create then sets the sprite and switches the frame by asking the
 * player's inventory, and Held reads that answer back from the frame. The frame's active flag is
 * the only place possession is kept here, so Held reports the state as of the last Create, not the
 * live inventory.
 */
#include "game/map/changing/ChangingDataSlot.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/save/PlayerManager.h"

namespace game {

void ChangingDataSlot::Create(const std::string& specialObjectId, const std::string& locationId) {
    if (engine::Image* icon = iconImage.Get()) {
        const AssetManager* assets = GameManager::AssetManager.Get();
        icon->SetSprite(
            assets != nullptr
                ? assets->GetSprite(ResourceLoader::LoaderType::SPECIAL_OBJECTS, specialObjectId)
                : nullptr);
    }
    // Stays false when there is no player manager, so the frame is switched off instead of keeping
    // an earlier state.
    bool held = false;
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        held = player->Inventory().IsItemInInventory(GameManager::MapId, GameManager::SectorId,
                                                     locationId, specialObjectId, true);
    } else {
        GameManager::LogEmptySlot("PlayerManager", "Inventory");
    }
    if (engine::Image* frame = fullFrameImage.Get()) {
        frame->gameObject()->SetActive(held);
    }
}

bool ChangingDataSlot::Held() const {
    const engine::Image* frame = fullFrameImage.Get();
    return frame != nullptr && frame->gameObject()->activeSelf();
}

ChangingDataSlot* ChangingDataSlot::BuildTemplate(engine::Transform* parent) {
    constexpr float kSize = Size;
    engine::RectTransform* root = engine::RectTransform::Create("ChangingDataSlot", parent);
    root->SetSizeDelta({kSize, kSize});
    auto* back = root->gameObject()->AddComponent<engine::Image>();
    back->SetColor({0.45f, 0.33f, 0.22f, 0.35f});
    back->raycastTarget = false;

    engine::RectTransform* frameRt = engine::RectTransform::Create("FullFrame", root);
    frameRt->SetSizeDelta({kSize, kSize});
    auto* frame = frameRt->gameObject()->AddComponent<engine::Image>();
    frame->SetColor({0.95f, 0.78f, 0.25f, 1.0f});
    frame->raycastTarget = false;
    // Hidden from the start, so a tile that was built but not yet filled answers false from Held.
    frameRt->gameObject()->SetActive(false);

    engine::RectTransform* iconRt = engine::RectTransform::Create("Icon", root);
    // 14 units less than the tile on each axis, 72 - 14 = 58, so the frame behind has room to show
    // around the icon.
    iconRt->SetSizeDelta({kSize - 14.0f, kSize - 14.0f});
    auto* icon = iconRt->gameObject()->AddComponent<engine::Image>();
    icon->raycastTarget = false;
    icon->preserveAspect = true;

    auto* slot = root->gameObject()->AddComponent<ChangingDataSlot>();
    slot->iconImage = engine::Ref<engine::Image>(icon);
    slot->fullFrameImage = engine::Ref<engine::Image>(frame);
    return slot;
}

}  // namespace game
