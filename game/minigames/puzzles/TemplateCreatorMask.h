#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace game::Orvo {

// One mask while a template is authored: its edge flag and the objects of
// its neighbours, whose names become the piece's adjacent ids.
class TemplateCreatorMask {
public:
    bool IsOnEdge() const { return _isOnEdge; }
    void SetIsOnEdge(bool onEdge) { _isOnEdge = onEdge; }

    void AddAdjacent(engine::Transform* position);
    // The names of the listed objects, in order (an object gone reads empty).
    std::vector<std::string> GetAdjacentsList() const;

private:
    bool _isOnEdge = false;
    std::unique_ptr<std::vector<engine::Ref<engine::Transform>>> _adjacents;
};

}  // namespace game::Orvo
