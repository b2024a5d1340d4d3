#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <string>

namespace engine {
class Button;
class Spotlight;
class Text;
}  // namespace engine

namespace game {

class SectorUpgradeWindow;

// What the map steps of the tour do the same way for each sector they
// teach: where their overlay stands, the real actions of the sector's
// tooltips, and the start-building copy of the upgrade window.
class SectorTour {
public:
    static constexpr float OverlayY = -100.0f;

    // (a quarter of the interface canvas's width, -100) from the overlay's anchor.
    static engine::Vec2 OverSector();
    static std::string PlayerMapId();
    // Seconds of the sector's next upgrade level; 0 without one.
    static int32_t NextUpgradeTime(const char* sectorId);

    // The unlock tooltip's action: the ids set, the sector deselected and its
    // unlock window opened.
    static void OpenUnlockWindow(const char* sectorId);
    // The upgrade-ready tooltip's action: the ids set, the sector selected and
    // its building or plain upgrade window opened, as the content marks it.
    static void OpenUpgradeWindow(const char* sectorId);

    // Stands `copy` over the window's start-building button inside `overlay`'s
    // hole and writes the next level's time on it; returns that label.
    static engine::Text* StandOnStartBuilding(engine::Button* copy, SectorUpgradeWindow* window,
                                              engine::Spotlight* overlay, engine::Vec2 hole,
                                              const char* sectorId);
    // The copy is toggled off and on over two frame ends, so that it lays out
    // its new time.
    static engine::Routine Relayout(engine::Ref<engine::Button> copy);
};

}  // namespace game
