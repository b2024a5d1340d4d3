/*
 * Holds game events as plain value records, where each event owns its list of windows and
 * GameEvents owns the events. Windows are added and removed only at the end, so the remaining ones
 * keep their positions.
 */
#pragma once

#include "game/content/records/SceneRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// One screen of a game event's window.
struct GameEventWindowData {
    enum class WindowDestination : int32_t {
        Hangar = 0,
        NextWindow = 1,
        Share = 2,
        EventChallenge = 3,
        ShareWithPromoCodeAndEffect = 4,
        GoToPromotionsWindow = 5,
        None = 6,
    };

    std::string WindowTitleId;
    std::string TitleId;
    std::string DescriptionId;
    std::string ImageName;
    std::string EventImage;
    WindowDestination Destination = WindowDestination::None;
    std::string ShareLink;
    SceneReward ShareReward;
    std::string PromoCode;
    std::string EffectId;
};

struct GameEvent {
    std::string Id = "New Game Event";
    int64_t InitialTimestamp = 0;
    int64_t EndTimestamp = 0;
    std::string HangarEventTabLockitId;
    std::vector<GameEventWindowData> WindowData;

    // Appending may reallocate the list, so references to existing windows must not be kept across
    // this call.
    void AddWindowData() { WindowData.emplace_back(); }
    // An empty list is left alone, because pop_back on an empty vector is undefined behaviour.
    void RemoveLastWindowData() {
        if (!WindowData.empty()) {
            WindowData.pop_back();
        }
    }
};

struct GameEvents {
    std::vector<GameEvent> Events;
};

}  // namespace game
