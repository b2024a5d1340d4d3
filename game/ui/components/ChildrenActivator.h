#pragma once

#include "engine/core/Component.h"

namespace game {

// Keeps the direct children's active state in step with its own enabled state.
class ChildrenActivator final : public engine::Component {
protected:
    void Awake() override { SetChildrenActive(false); }
    void OnEnable() override { SetChildrenActive(true); }
    void OnDisable() override { SetChildrenActive(false); }

private:
    void SetChildrenActive(bool active);
};

}  // namespace game
