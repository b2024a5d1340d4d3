#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/map/changing/LocationModel.h"
#include "game/map/changing/LocationViewsHolder.h"
#include "game/ui/ListView.h"

#include <functional>
#include <vector>

namespace game {

// The location list's recycling view: a few row views bound to the locations
// of the sector as the list scrolls.
class ChangingWindowScrollView final : public ListView<LocationModel, LocationViewsHolder> {
public:
    static constexpr double InitDelay = 0.2;
    static constexpr float RowHeight = 280.0f;
    static constexpr float RowSpacing = 18.0f;

    std::vector<Location> _locations;

    void Create(const std::vector<Location>& locations);
    // After a short wait: one model per location, with the player's record.
    engine::Routine Init();
    void UpdateViewsHolder(LocationViewsHolder& holder) override;
    // Scrolls the row's centre to the view's centre; false when another smooth
    // scroll runs and `overrideRunning` is off. `onDone` runs when it ends.
    bool SmoothScrollTo(int32_t index, float seconds, std::function<void()> onDone,
                        bool overrideRunning);
    bool IsScrolling() const;
    // The row showing that item, or null while it is out of view.
    ChangingSlot* GetSlot(int32_t itemIndex) const;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::function<void()> onScrolled_;
    engine::Subscription scrolled_;
};

}  // namespace game
