#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/map/prestige/PrestigeSlotAll.h"

#include <cstdint>

namespace game {

// A row view of the all-levels list and the row component on its root.
struct LocViewsHolder {
    engine::Ref<engine::RectTransform> root;
    engine::Ref<PrestigeSlotAll> _slot;
    int32_t itemIndex = -1;

    PrestigeSlotAll* Slot() const { return _slot.Get(); }
    void CollectViews() {
        engine::RectTransform* rt = root.Get();
        _slot = engine::Ref<PrestigeSlotAll>(
            rt != nullptr ? rt->gameObject()->GetComponent<PrestigeSlotAll>() : nullptr);
    }
};

}  // namespace game
