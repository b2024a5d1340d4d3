#pragma once

#include "engine/core/Routine.h"
#include "game/leaderboard/LeaderboardSlots.h"
#include "game/ui/ListView.h"

#include <cstdint>
#include <vector>

namespace game {

// The current location's board from the second place on (the first is shown
// apart); a moment after it opens it scrolls to the player's row.
class LeaderboardAllPlaces final
    : public ListView<LeaderboardSlotModel, LeaderboardSlotViewsHolder> {
public:
    static constexpr float ScrollDelay = 1.5f;
    static constexpr float ScrollDuration = 0.5f;

    // Set by the template before the object wakes.
    float rowHeight = 64.0f;
    float rowSpacing = 6.0f;

    void UpdateViewsHolder(LeaderboardSlotViewsHolder& holder) override;

    // The model index of the player's row; -1 when the player is first or absent.
    int32_t PlayerIndex() const { return playerIndex_; }
    // The row view showing that item, or null while it is out of view.
    const LeaderboardSlotViewsHolder* GetHolder(int32_t itemIndex) const {
        return ShownHolder(itemIndex);
    }

    // The list with its scroll view and row template, `size` in canvas units.
    static LeaderboardAllPlaces* BuildTemplate(engine::Transform* parent, engine::Vec2 position,
                                               engine::Vec2 size);
    static engine::RectTransform* BuildRow(engine::RectTransform* content, float width,
                                           float height);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine ScrollToPlayer();

    int32_t playerIndex_ = -1;
};

}  // namespace game
