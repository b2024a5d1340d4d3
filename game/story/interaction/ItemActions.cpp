/*
 * Runs the story steps that work with the inventory bar. The add, remove, lock and unlock steps
 * hand their item to the inventory and finish in the same call, even when the inventory is gone,
 * so the story moves on. The move step works out its end point and leaves the flight to its base
 * class. The use step stays open after Execute: the item's select and deselect signals switch it
 * between resting and held, until a release over a drop collider calls Finish.
 */
#include "game/story/interaction/ItemActions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/story/interaction/HintController.h"
#include "game/story/interaction/Inventory.h"
#include "game/story/interaction/WorldPoint.h"

namespace game::Cutscene {

namespace {

void SetCollider(InventoryItem& item, bool on) {
    if (auto* collider = item.gameObject()->GetComponent<engine::Collider2D>()) {
        collider->SetEnabled(on);
    }
}

void SetSpriteShown(InventoryItem& item, bool on) {
    if (auto* renderer = item.gameObject()->GetComponent<engine::SpriteRenderer>()) {
        renderer->SetEnabled(on);
    }
}

}  // namespace

void AddItemAction::Execute() {
    if (Inventory* inventory = _inventory.Get()) {
        inventory->Add(_item.Get());
    }
    Finish();
}

void RemoveItemAction::Execute() {
    if (Inventory* inventory = _inventory.Get()) {
        inventory->Remove(_item.Get());
    }
    Finish();
}

void LockItemAction::Execute() {
    if (Inventory* inventory = _inventory.Get()) {
        inventory->Lock(_item.Get());
    }
    Finish();
}

void UnlockItemAction::Execute() {
    if (Inventory* inventory = _inventory.Get()) {
        inventory->Unlock(_item.Get());
    }
    Finish();
}

// _end has to be written before the base Execute runs, so that call stays last on both paths. Only
// x and y of the slot's world point are taken.
void MoveItemAction::Execute() {
    Inventory* inventory = _inventory.Get();
    InventorySlot* slot = inventory != nullptr ? inventory->GetSlot(_item.Get()) : nullptr;
    if (slot != nullptr) {
        const engine::Vec3 end = WorldPointOf(*slot->transform());
        _end = {end.x, end.y};
    } else {
        // Without a slot the move has nowhere to go: it ends where it starts.
        engine::Log::Error("content error: \"{}\" moves an item that is not in the bar",
                           gameObject()->name());
        if (const engine::Transform* target = _target.Get()) {
            _end = target->position().xy();
        }
    }
    AnimateTransformAction::Execute();
}

// The slot is looked up once here and kept in _inventorySlot, which the later handlers read. A
// null slot is tolerated: the item then rests where it stands and no slot image is hidden or
// shown.
void UseItemAction::Execute() {
    InventoryItem* item = _item.Get();
    Inventory* inventory = _inventory.Get();
    _inventorySlot = inventory != nullptr ? inventory->GetSlot(item) : nullptr;
    if (item == nullptr) {
        engine::Log::Error("content error: \"{}\" uses no item", gameObject()->name());
        return;
    }
    // Both callbacks capture this, so the subscriptions must not outlive the action; Finish and
    // OnDestroy reset them.
    useStart_ = item->OnSelected.Subscribe([this] { OnUseStart(); });
    useStop_ = item->OnDeselected.Subscribe([this] { OnUseStop(); });
    item->gameObject()->SetActive(true);
    SetDefault();
}

// Puts the item in its resting state, at the start and again after each missed drop. The hidden
// sprite still needs its collider on, or the player could not grab it again.
void UseItemAction::SetDefault() {
    InventoryItem* item = _item.Get();
    if (item == nullptr) {
        return;
    }
    SetSpriteShown(*item, false);
    if (const InventorySlot* slot = _inventorySlot.Get()) {
        const engine::Vec3 at = WorldPointOf(*slot->transform());
        const engine::Vec3 own = item->transform()->position();
        // Keeps the item's own depth: with the slot at (3, -4) and the item at z 2, it lands on
        // (3, -4, 2).
        item->transform()->SetPosition({at.x, at.y, own.z});
    }
    SetCollider(*item, true);
}

void UseItemAction::OnUseStart() {
    if (InventoryItem* item = _item.Get()) {
        SetSpriteShown(*item, true);
    }
    if (InventorySlot* slot = _inventorySlot.Get()) {
        slot->Hide();
    }
}

// Switches back to the slot image first, then looks for a drop collider. The item's collider goes
// off here and comes on again only through SetDefault, when nothing was hit.
void UseItemAction::OnUseStop() {
    InventoryItem* item = _item.Get();
    if (item == nullptr) {
        return;
    }
    SetSpriteShown(*item, false);
    SetCollider(*item, false);
    if (InventorySlot* slot = _inventorySlot.Get()) {
        slot->Show();
    }
    // The release point is the item's own position, not the finger's.
    const engine::Vec2 at = item->transform()->position().xy();
    for (const engine::Ref<engine::Collider2D>& ref : _colliders) {
        const engine::Collider2D* target = ref.Get();
        if (target == nullptr || !target->OverlapPoint(at)) {
            continue;
        }
        if (_useItem != nullptr) {
            if (AudioManager* audio = GameManager::AudioManager.Get()) {
                audio->PlaySound(_useItem);
            } else {
                GameManager::LogEmptySlot("AudioManager", "PlaySound");
            }
        }
        // Returning at once lets one release finish the step only once, even where drop colliders
        // overlap.
        Finish();
        return;
    }
    SetDefault();
}

void UseItemAction::Finish() {
    // The subscriptions go first, so a deselect caused by switching the item off cannot come back
    // into OnUseStop.
    useStart_.Reset();
    useStop_.Reset();
    if (InventoryItem* item = _item.Get()) {
        SetCollider(*item, false);
        item->gameObject()->SetActive(false);
    }
    Action::Finish();
}

void UseItemAction::OnDestroy() {
    useStart_.Reset();
    useStop_.Reset();
}

bool UseItemAction::IsHintAvailable() {
    return true;
}

void UseItemAction::UseHint(HintController& controller) {
    // Only the first entry counts: if it is gone, no hint is given, even with later colliders
    // alive.
    const engine::Collider2D* first = _colliders.empty() ? nullptr : _colliders.front().Get();
    if (first == nullptr) {
        return;
    }
    const engine::Vec3 p = first->transform()->position();
    const engine::Vec2 offset = first->offset();
    // The offset moves the hint from the object's origin to the collider: position (2, 1) with
    // offset (0.5, -1) gives (2.5, 0).
    controller.Use(engine::Vec3(p.x + offset.x, p.y + offset.y, p.z));
}

}  // namespace game::Cutscene
