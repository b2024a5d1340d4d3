#pragma once

// What the quest types read and listen to, each through its slot; an empty
// slot leaves a debug line and reads as nothing.

#include "game/core/GameManager.h"

#include <string_view>

namespace game::questsources {

template <typename T>
T* Slot(engine::Ref<T>& slot, std::string_view name, std::string_view call) {
    T* service = slot.Get();
    if (service == nullptr) {
        GameManager::LogEmptySlot(name, call);
    }
    return service;
}

}  // namespace game::questsources
