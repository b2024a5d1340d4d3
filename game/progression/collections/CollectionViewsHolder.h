#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/progression/collections/CollectionContainerSlot.h"

#include <cstdint>

namespace game {

// A row view of the collections list and the row component on its root.
struct CollectionViewsHolder {
    engine::Ref<engine::RectTransform> root;
    engine::Ref<CollectionContainerSlot> slot;
    int32_t itemIndex = -1;

    CollectionContainerSlot* Slot() const { return slot.Get(); }
    void CollectViews() {
        engine::RectTransform* rt = root.Get();
        slot = engine::Ref<CollectionContainerSlot>(
            rt != nullptr ? rt->gameObject()->GetComponent<CollectionContainerSlot>() : nullptr);
    }
};

}  // namespace game
