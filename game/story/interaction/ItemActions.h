#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/story/Action.h"
#include "game/story/AnimateTransformAction.h"
#include "game/story/FallbackAction.h"

namespace game::Cutscene {

class Inventory;
class InventoryItem;
class InventorySlot;

// The steps that change the bar; each completes inside its Execute.
class AddItemAction : public Action {
public:
    engine::Ref<Inventory> _inventory;
    engine::Ref<InventoryItem> _item;
    void Execute() override;
};

class RemoveItemAction : public Action {
public:
    engine::Ref<Inventory> _inventory;
    engine::Ref<InventoryItem> _item;
    void Execute() override;
};

class LockItemAction : public Action {
public:
    engine::Ref<Inventory> _inventory;
    engine::Ref<InventoryItem> _item;
    void Execute() override;
};

class UnlockItemAction : public Action {
public:
    engine::Ref<Inventory> _inventory;
    engine::Ref<InventoryItem> _item;
    void Execute() override;
};

// Flies its target (set in the template: the object to take into the bar)
// along the bent move to the item's slot; completes when it arrives.
class MoveItemAction : public AnimateTransformAction {
public:
    engine::Ref<Inventory> _inventory;
    engine::Ref<InventoryItem> _item;
    void Execute() override;
};

// Waits until the player drags the item from its slot onto one of the drop
// colliders. The item rests invisible over its slot, ready to be grabbed;
// while held it shows and its slot image hides; let go, the first listed drop
// collider holding the release point takes it, otherwise it goes back.
class UseItemAction : public Action {
public:
    engine::Ref<Inventory> _inventory;
    engine::Ref<InventoryItem> _item;
    ColliderList _colliders;
    engine::AudioClipPtr _useItem;
    engine::Ref<InventorySlot> _inventorySlot;

    bool IsHintAvailable() override;
    // The first drop collider's place.
    void UseHint(HintController& controller) override;
    void Execute() override;
    void Finish() override;

    // Running and listening to its item.
    bool waiting() const { return useStop_.Active(); }

    void SetDefault();
    void OnUseStart();
    void OnUseStop();

protected:
    void OnDestroy() override;

private:
    engine::Subscription useStart_;
    engine::Subscription useStop_;
};

}  // namespace game::Cutscene
