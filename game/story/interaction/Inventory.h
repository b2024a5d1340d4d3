#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"

#include <cstdint>
#include <map>
#include <memory>

namespace engine {
class Image;
class ObjectTemplate;
}  // namespace engine

namespace game::Cutscene {

// An object of the scene the player can collect into the cutscene's bar and
// drag from there. Its finger down and finger up come from the Selectable on
// its object (a pressing selector picks it, a DragFollow moves it).
class InventoryItem : public engine::Component {
public:
    engine::Signal<> OnSelected;
    engine::Signal<> OnDeselected;
    engine::SpritePtr _inventoryLockedSprite;
    engine::SpritePtr _inventoryUnlockedSprite;

    const engine::SpritePtr& InventoryLockedSprite() const { return _inventoryLockedSprite; }
    const engine::SpritePtr& InventoryUnlockedSprite() const { return _inventoryUnlockedSprite; }

    void OnSelect();
    void OnDeselect();

protected:
    void Awake() override;
    // Its box is as big as its sprite.
    void Start() override;

private:
    engine::Subscription selected_;
    engine::Subscription deselected_;
};

// One place of the bar: its own image is the background (locked or not), a
// child image shows the item.
class InventorySlot : public engine::Component {
public:
    engine::SpritePtr _lockedSprite;
    engine::SpritePtr _unlockedSprite;
    engine::Ref<engine::Image> _itemImage;
    engine::Ref<engine::Image> _bgImage;
    engine::Ref<InventoryItem> _item;

    void Initialize(InventoryItem* item);
    void Lock();
    void Unlock();
    // The item image on or off.
    void Show();
    void Hide();

protected:
    void Awake() override;
    void OnDestroy() override;
};

// The bar of collected items. Each item gets one slot, made from the slot
// template as the last child of _contentTransform, whose layout places it.
// Nothing of it is saved.
class Inventory : public engine::Component {
public:
    engine::Ref<engine::Transform> _contentTransform;
    std::shared_ptr<const engine::ObjectTemplate> _inventorySlotTemplate;

    void Add(InventoryItem* item);
    void Remove(InventoryItem* item);
    void Show(InventoryItem* item);
    void Hide(InventoryItem* item);
    void Lock(InventoryItem* item);
    void Unlock(InventoryItem* item);
    // Null for an item that is not in the bar.
    InventorySlot* GetSlot(InventoryItem* item) const;

protected:
    void OnDestroy() override;

private:
    // Keyed by the item's instance id.
    std::map<uint64_t, engine::Ref<InventorySlot>> _inventory;
};

}  // namespace game::Cutscene
