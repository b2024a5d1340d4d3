#include "game/ui/components/ChildrenActivator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <vector>

namespace game {

void ChildrenActivator::SetChildrenActive(bool active) {
    // A copy: a child's own handlers may reparent objects while we walk.
    const std::vector<engine::Transform*> children = transform()->children();
    for (engine::Transform* child : children) {
        child->gameObject()->SetActive(active);
    }
}

}  // namespace game
