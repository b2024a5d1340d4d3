#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/map/changing/ChangingSlot.h"

namespace game {

// A row view of the location list and the row component on its root.
struct LocationViewsHolder {
    engine::Ref<engine::RectTransform> root;
    engine::Ref<::game::ChangingSlot> _changingSlot;
    int32_t itemIndex = -1;

    ::game::ChangingSlot* ChangingSlot() const { return _changingSlot.Get(); }
    // Looks the row component up on the row's root.
    void CollectViews() {
        engine::RectTransform* rt = root.Get();
        _changingSlot = engine::Ref<::game::ChangingSlot>(
            rt != nullptr ? rt->gameObject()->GetComponent<::game::ChangingSlot>() : nullptr);
    }
};

}  // namespace game
