#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/progression/library/LibraryRecords.h"

#include <cstdint>
#include <string>

namespace game {

class LibraryPartSlot;

// One row of the library's list: a part of one person's chapter.
struct LibraryModel {
    std::string PersonId;
    LibraryChapter Chapter;
    LibraryPart Part;
};

// A row view of the library's list and the part slot on its root.
struct LibraryViewsHolder {
    engine::Ref<engine::RectTransform> root;
    engine::Ref<LibraryPartSlot> slot;
    int32_t itemIndex = -1;

    LibraryPartSlot* Slot() const { return slot.Get(); }
    void CollectViews();
};

}  // namespace game
