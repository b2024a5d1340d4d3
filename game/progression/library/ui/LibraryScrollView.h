#pragma once

#include "engine/core/Routine.h"
#include "game/progression/library/ui/LibraryModel.h"
#include "game/ui/ListView.h"

#include <cstdint>
#include <vector>

namespace game {

// The library window's recycling list of story parts.
class LibraryScrollView final : public ListView<LibraryModel, LibraryViewsHolder> {
public:
    static constexpr double ItemsDelay = 0.2;
    static constexpr float ScrollSeconds = 0.5f;
    static constexpr double ScrollDelay = 0.5;
    static constexpr float RowSpacing = 18.0f;

    void SetItems(std::vector<LibraryModel> items, bool withDelay);
    // Centres the row at once.
    void JumpTo(int32_t index);
    void ScrollToWithAnimation(int32_t index) { ScrollToWithAnimationAndDelay(index, ScrollDelay); }
    void ScrollToWithAnimationAndDelay(int32_t index, double delay);
    void UpdateViewsHolder(LibraryViewsHolder& holder) override;
    // The row showing that item, or null while it is out of view.
    LibraryPartSlot* GetSlot(int32_t itemIndex) const;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine SetItemsLater(std::vector<LibraryModel> items);
    engine::Routine ScrollLater(int32_t index, double delay);
};

}  // namespace game
