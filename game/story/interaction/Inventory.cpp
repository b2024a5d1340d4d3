/*
 * Keeps a bar of collected items, with a slot object built from a template for each one. Add
 * builds the slot, binds it to its item and files it under the item's instance id; the other bar
 * operations look the slot up by that id and do nothing when there is none. Slots copy their
 * pictures from the item when locked or unlocked, while items pass on select and deselect signals
 * from their Selectable. References to items and slots are handles that can read null, so they are
 * checked at each use.
 */
#include "game/story/interaction/Inventory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/Selectable.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/templates/ObjectTemplate.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/story/CutsceneAssets.h"

#include <string>

namespace game::Cutscene {

void InventoryItem::Awake() {
    // Without a Selectable on the object, the item never raises its signals by itself.
    if (auto* selectable = gameObject()->GetComponent<engine::Selectable>()) {
        selected_ = selectable->selected.Subscribe([this](engine::Selectable*) { OnSelect(); });
        deselected_ =
            selectable->deselected.Subscribe([this](engine::Selectable*) { OnDeselect(); });
    }
}

void InventoryItem::Start() {
    auto* box = gameObject()->GetComponent<engine::BoxCollider2D>();
    auto* renderer = gameObject()->GetComponent<engine::SpriteRenderer>();
    // The box keeps its size if there is no sprite to measure.
    if (box == nullptr || renderer == nullptr || renderer->sprite() == nullptr) {
        return;
    }
    box->SetSize(renderer->sprite()->bounds());
}

void InventoryItem::OnSelect() {
    OnSelected.Dispatch();
}

void InventoryItem::OnDeselect() {
    OnDeselected.Dispatch();
}

void InventorySlot::Awake() {
    _bgImage = gameObject()->GetComponent<engine::Image>();
}

void InventorySlot::OnDestroy() {
    _item.Reset();
}

void InventorySlot::Initialize(InventoryItem* item) {
    _item = item;
    // After _item is set, because Unlock takes the item's picture from it.
    Unlock();
}

void InventorySlot::Lock() {
    // Background and item picture are set independently, so a slot lacking one still updates the
    // other.
    if (engine::Image* bg = _bgImage.Get()) {
        bg->SetSprite(_lockedSprite);
    }
    const InventoryItem* item = _item.Get();
    if (engine::Image* image = _itemImage.Get(); image != nullptr && item != nullptr) {
        image->SetSprite(item->InventoryLockedSprite());
    }
}

void InventorySlot::Unlock() {
    if (engine::Image* bg = _bgImage.Get()) {
        bg->SetSprite(_unlockedSprite);
    }
    const InventoryItem* item = _item.Get();
    if (engine::Image* image = _itemImage.Get(); image != nullptr && item != nullptr) {
        image->SetSprite(item->InventoryUnlockedSprite());
    }
}

// Switches the picture alone and leaves the background visible, unlike Inventory::Show, which
// switches the whole slot object.
void InventorySlot::Show() {
    if (engine::Image* image = _itemImage.Get()) {
        image->SetEnabled(true);
    }
}

void InventorySlot::Hide() {
    if (engine::Image* image = _itemImage.Get()) {
        image->SetEnabled(false);
    }
}

void Inventory::Add(InventoryItem* item) {
    engine::Transform* content = _contentTransform.Get();
    // Tested before Remove below, so a refused call leaves an existing slot in place.
    if (item == nullptr || content == nullptr || _inventorySlotTemplate == nullptr) {
        engine::Log::Error("content error: the inventory \"{}\" cannot take an item",
                           gameObject()->name());
        return;
    }
    // One slot per item: a second add replaces the first.
    Remove(item);
    engine::TemplateInstantiateOptions options;
    const std::string atlas = GameManager::LocationId;
    // The resolver holds its own copy of the atlas name, so sprite names in the slot template
    // resolve against the current location.
    options.assets = [atlas](std::string_view name) {
        return CutsceneAssets::Resolve(name, atlas);
    };
    std::string error;
    engine::GameObject* slotObject = _inventorySlotTemplate->Instantiate(content, &error, options);
    InventorySlot* slot =
        slotObject != nullptr ? slotObject->GetComponent<InventorySlot>() : nullptr;
    if (slot == nullptr) {
        engine::Log::Error("content error: the slot of inventory \"{}\": {}", gameObject()->name(),
                           error.empty() ? "it has no inventory slot" : error);
        // A tree without an InventorySlot was still built under the bar, so it has to be taken out
        // again.
        if (slotObject != nullptr) {
            engine::Destroy(slotObject);
        }
        return;
    }
    slotObject->SetActive(true);
    slotObject->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    slotObject->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    // Unlock skips the background while _bgImage is unset, and it is the slot's Awake that fills
    // it, so this comes after the object is active.
    slot->Initialize(item);
    _inventory[item->GetInstanceId()] = slot;
}

void Inventory::Remove(InventoryItem* item) {
    if (item == nullptr) {
        return;
    }
    auto it = _inventory.find(item->GetInstanceId());
    if (it == _inventory.end()) {
        return;
    }
    // The slot may already be gone by other means; the map entry is erased either way.
    if (InventorySlot* slot = it->second.Get()) {
        // Out of the layout at once; the object goes at the end of the frame.
        slot->gameObject()->SetActive(false);
        engine::Destroy(slot->gameObject());
    }
    _inventory.erase(it);
}

// Null has three causes: a null item, an item not in the map, or a slot object destroyed since.
InventorySlot* Inventory::GetSlot(InventoryItem* item) const {
    if (item == nullptr) {
        return nullptr;
    }
    auto it = _inventory.find(item->GetInstanceId());
    return it != _inventory.end() ? it->second.Get() : nullptr;
}

void Inventory::Show(InventoryItem* item) {
    if (InventorySlot* slot = GetSlot(item)) {
        slot->gameObject()->SetActive(true);
    }
}

void Inventory::Hide(InventoryItem* item) {
    if (InventorySlot* slot = GetSlot(item)) {
        slot->gameObject()->SetActive(false);
    }
}

// Changes the look only; the item stays in the bar under the same slot.
void Inventory::Lock(InventoryItem* item) {
    if (InventorySlot* slot = GetSlot(item)) {
        slot->Lock();
    }
}

void Inventory::Unlock(InventoryItem* item) {
    if (InventorySlot* slot = GetSlot(item)) {
        slot->Unlock();
    }
}

void Inventory::OnDestroy() {
    // Drops only the handles and destroys no slot objects.
    _inventory.clear();
}

}  // namespace game::Cutscene
