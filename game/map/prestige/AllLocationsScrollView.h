#pragma once

#include "engine/core/Routine.h"
#include "game/map/prestige/LocModel.h"
#include "game/map/prestige/LocViewsHolder.h"
#include "game/ui/ListView.h"

#include <cstdint>
#include <vector>

namespace game {

// The all-levels list: every location of the map in level order and a closing
// row, opened around the player's current location.
class AllLocationsScrollView final : public ListView<LocModel, LocViewsHolder> {
public:
    static constexpr float RowHeight = 300.0f;
    static constexpr float RowSpacing = 20.0f;

    // Set by the template before the object wakes.
    float rowWidth = 1400.0f;

    float _smoothScrollDuration = 1.0f;
    int32_t _smoothScrollOffset = 5;
    // Kept between openings.
    int32_t _currentLocationIndex = 0;

    // Starts the filling routine.
    void Create();
    engine::Routine Fill();
    void UpdateViewsHolder(LocViewsHolder& holder) override;

    // The row showing that item, or null while it is out of view.
    PrestigeSlotAll* GetSlot(int32_t itemIndex) const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ApplyPadding();
};

}  // namespace game
