/*
 * Fills one inventory slot with an item's name, picture and owned look. Create asks the player's
 * inventory whether the item is owned, and that single answer drives the tint, the opacity and the
 * background. BuildTemplate makes the objects and wires the references that Create later reads; a
 * missing text, image or background is skipped.
 */
#include "game/hidden_object/InventorySlot.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/InventoryItem.h"
#include "game/hidden_object/Material.h"
#include "game/localization/LanguageManager.h"
#include "game/save/PlayerManager.h"
#include "game/ui/WindowLook.h"

namespace game {

namespace {

// Material holds single floats, so a colour is spread over four properties: "_Color.r",
// "_Color.g", "_Color.b" and "_Color.a".
void SetColor(Material& material, engine::Color c) {
    const std::string p = InventorySlot::colorPropertyId;
    material.SetFloat(p + ".r", c.r);
    material.SetFloat(p + ".g", c.g);
    material.SetFloat(p + ".b", c.b);
    material.SetFloat(p + ".a", c.a);
}

}  // namespace

void InventorySlot::Create(const std::string& itemId, const InventoryItem& item) {
    // The slot tints its own material, so a shared one must be copied first or every slot using it
    // would change colour.
    material_ = inventoryItemMaterial ? inventoryItemMaterial->Copy()
                                      : Material::WithShader(Material::DefaultShader);
    if (engine::Text* text = slotText.Get()) {
        LanguageManager* language = GameManager::LanguageManager.Get();
        text->SetText(language != nullptr ? language->GetLockit(itemId) : itemId);
    }
    const PlayerManager* player = GameManager::PlayerManager.Get();
    // The final true widens the search to the whole map, so an item picked up in another location
    // of that map also shows as owned. With no player manager the item counts as not owned.
    owned_ = player != nullptr && player->Inventory().IsItemInInventory(
                                      item.mapId, item.sectorId, item.locationId, itemId, true);
    // No shaders: the material's colour tints the picture itself.
    const engine::Color tint = owned_ ? engine::Color::White() : NOT_OWNED_TINT;
    SetColor(*material_, tint);
    if (engine::Image* image = slotImage.Get()) {
        if (const AssetManager* assets = GameManager::AssetManager.Get()) {
            image->SetSprite(assets->GetSprite(ResourceLoader::LoaderType::INVENTORY, itemId));
        }
        // Opacity is chosen apart from the tint, whose own alpha is 1 in both cases: a missing
        // item is drawn at 111/255, about 0.44, while the material keeps alpha 1.
        image->SetColor({tint.r, tint.g, tint.b, owned_ ? 1.0f : NOT_OWNED_ALPHA});
    }
    if (engine::GameObject* background = backgroundOn.Get()) {
        background->SetActive(owned_);
    }
}

engine::GameObject* InventorySlot::BuildTemplate(engine::Transform* parent) {
    engine::RectTransform* root = engine::RectTransform::Create("InventorySlot", parent);
    root->SetSizeDelta({160.0f, 200.0f});
    engine::Image* on = WindowLook::Box(root, "BackgroundOn", {0.0f, 20.0f}, {150.0f, 150.0f},
                                        {1.0f, 0.9f, 0.6f, 1.0f});
    engine::Image* picture =
        WindowLook::Box(root, "Picture", {0.0f, 20.0f}, {128.0f, 128.0f}, engine::Color::White());
    picture->preserveAspect = true;
    engine::Text* label = WindowLook::Label(root, "Name", {0.0f, -80.0f}, {160.0f, 40.0f}, 24);
    // inventoryItemMaterial is left unset here, so unless someone assigns it, Create falls back to
    // a material with the default shader.
    auto* slot = root->gameObject()->AddComponent<InventorySlot>();
    slot->backgroundOn = engine::Ref<engine::GameObject>(on->gameObject());
    slot->slotImage = engine::Ref<engine::Image>(picture);
    slot->slotText = engine::Ref<engine::Text>(label);
    return root->gameObject();
}

}  // namespace game
