/*
 * Collects the neighbours of a mask as references and turns them into names on request.
 */
#include "game/minigames/puzzles/TemplateCreatorMask.h"

#include "engine/core/GameObject.h"

namespace game::Orvo {

void TemplateCreatorMask::AddAdjacent(engine::Transform* position) {
    // The list is made on the first add, so a mask without neighbours holds none.
    if (_adjacents == nullptr) {
        _adjacents = std::make_unique<std::vector<engine::Ref<engine::Transform>>>();
    }
    _adjacents->emplace_back(position);
}

std::vector<std::string> TemplateCreatorMask::GetAdjacentsList() const {
    std::vector<std::string> names;
    if (_adjacents == nullptr) {
        return names;
    }
    for (const auto& t : *_adjacents) {
        engine::Transform* transform = t.Get();
        // An object that is gone still gets an empty entry, which keeps names in step with the
        // list.
        names.push_back(transform != nullptr ? transform->gameObject()->name() : std::string());
    }
    return names;
}

}  // namespace game::Orvo
