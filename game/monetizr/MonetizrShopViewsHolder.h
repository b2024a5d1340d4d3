#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/monetizr/MonetizrSlotSettings.h"

#include <cstdint>

namespace game {

// A row view of the branded-goods list and the row component on its root.
struct MonetizrShopViewsHolder {
    engine::Ref<engine::RectTransform> root;
    engine::Ref<MonetizrSlotSettings> _slot;
    int32_t itemIndex = -1;

    MonetizrSlotSettings* Slot() const { return _slot.Get(); }
    void CollectViews() {
        engine::RectTransform* rt = root.Get();
        _slot = engine::Ref<MonetizrSlotSettings>(
            rt != nullptr ? rt->gameObject()->GetComponent<MonetizrSlotSettings>() : nullptr);
    }
};

}  // namespace game
