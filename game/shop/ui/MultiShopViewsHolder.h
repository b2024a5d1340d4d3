#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/shop/ui/MultiShopSlot.h"

namespace game {

// A row view of a shop list and the row component on its root.
struct MultiShopViewsHolder {
    engine::Ref<engine::RectTransform> root;
    engine::Ref<MultiShopSlot> _slot;
    int32_t itemIndex = -1;

    MultiShopSlot* Slot() const { return _slot.Get(); }
    void CollectViews() {
        engine::RectTransform* rt = root.Get();
        _slot = engine::Ref<MultiShopSlot>(
            rt != nullptr ? rt->gameObject()->GetComponent<MultiShopSlot>() : nullptr);
    }
};

}  // namespace game
