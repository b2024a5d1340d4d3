/*
 * Holds the sector actions that several map steps share. The two Open methods write the map and
 * sector ids into GameManager, change the map's selection and then open a window through
 * UIController, so the ids are in place before any window shows. StandOnStartBuilding lays a copy
 * over the upgrade window's button and labels it with the time from NextUpgradeTime. Relayout then
 * switches that copy off and on across frames.
 */
#include "game/tutorial/steps/SectorTour.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/map/MapController.h"
#include "game/map/MapSector.h"
#include "game/map/changing/ChangingWindow.h"
#include "game/map/upgrade/SectorUpgradeWindow.h"
#include "game/save/PlayerManager.h"
#include "game/tutorial/TargetCopy.h"
#include "game/ui/UIController.h"
#include "game/upgrade/UpgradeManager.h"

#include <algorithm>

namespace game {

// The x offset follows the measured canvas width: a width of 1920 gives (480, -100).
engine::Vec2 SectorTour::OverSector() {
    return {0.25f * ChangingWindow::MeasuredCanvasWidth(), OverlayY};
}

// The player's own map id wins; the global MapId is used only while there is no player manager.
std::string SectorTour::PlayerMapId() {
    const PlayerManager* player = GameManager::PlayerManager.Get();
    return player != nullptr ? player->GetMapId() : GameManager::MapId;
}

int32_t SectorTour::NextUpgradeTime(const char* sectorId) {
    const UpgradeManager* upgrades = GameManager::UpgradeManager.Get();
    const SectorUpgrade* next =
        upgrades != nullptr ? upgrades->GetNextUpgradeLevelData(PlayerMapId(), sectorId) : nullptr;
    // Zero stands for a missing manager, no next level or a negative time alike, so callers cannot
    // tell these apart.
    return next != nullptr ? std::max(0, next->time) : 0;
}

void SectorTour::OpenUnlockWindow(const char* sectorId) {
    // Without a player manager MapId keeps its old value, and the sector id is still set.
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        GameManager::MapId = player->GetMapId();
    }
    GameManager::SectorId = sectorId;
    if (MapController* map = GameManager::MapController.Get()) {
        map->Deselect(false);
    } else {
        GameManager::LogEmptySlot("MapController", "Deselect");
    }
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->ShowSectorUnlockWindow(false);
    } else {
        GameManager::LogEmptySlot("UIController", "ShowSectorUnlockWindow");
    }
}

// A missing map or sector only skips the selection, and the window still opens. A missing
// UIController ends the call after the ids and the selection have already changed.
void SectorTour::OpenUpgradeWindow(const char* sectorId) {
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        GameManager::MapId = player->GetMapId();
    }
    GameManager::SectorId = sectorId;
    if (MapController* map = GameManager::MapController.Get()) {
        MapSector* sector = map->GetSector(sectorId);
        // A sector that is already selected is left as it is, so Select is not run on it twice.
        if (sector != nullptr && !sector->Selected()) {
            map->Select(sector->Selectable());
        }
    } else {
        GameManager::LogEmptySlot("MapController", "Select");
    }
    UIController* ui = GameManager::UIController.Get();
    if (ui == nullptr) {
        GameManager::LogEmptySlot("UIController", "ShowSectorUpgradeWindow");
        return;
    }
    // The lookup uses the MapId written above. Without content or a matching sector the plain
    // upgrade window is opened.
    const ContentManager* content = GameManager::ContentManager.Get();
    const Sector* sector =
        content != nullptr ? content->GetSector(GameManager::MapId, sectorId) : nullptr;
    if (sector != nullptr && sector->isBuildingUpgrade) {
        ui->ShowSectorBuildingUpgradeWindow();
    } else {
        ui->ShowSectorUpgradeWindow();
    }
}

// Returns null when there is no copy, or when the copy has no "Value" child with a Text. A missing
// window or real button does not stop it: the copy is still activated and given its time.
engine::Text* SectorTour::StandOnStartBuilding(engine::Button* copy, SectorUpgradeWindow* window,
                                               engine::Spotlight* overlay, engine::Vec2 hole,
                                               const char* sectorId) {
    if (copy == nullptr) {
        return nullptr;
    }
    const engine::Button* real = window != nullptr ? window->startBuildingButton.Get() : nullptr;
    TargetCopy::Stand(copy->gameObject(), real != nullptr ? real->gameObject() : nullptr,
                      overlay != nullptr ? overlay->rectTransform() : nullptr, nullptr, hole);
    copy->gameObject()->SetActive(true);
    // The copy's time is the level's own, whatever the real button shows.
    engine::GameObject* value = copy->gameObject()->FindChild("Value");
    engine::Text* time = value != nullptr ? value->GetComponent<engine::Text>() : nullptr;
    if (time != nullptr) {
        time->SetText(Helper::FormatTime(NextUpgradeTime(sectorId)));
    }
    return time;
}

// The copy is held by Ref and tested again after each wait, because it may be destroyed between
// frames. It always ends active if it survives, whatever its state was before.
engine::Routine SectorTour::Relayout(engine::Ref<engine::Button> copy) {
    if (!copy) {
        co_return;
    }
    copy->gameObject()->SetActive(true);
    co_await engine::EndOfFrame();
    if (copy) {
        copy->gameObject()->SetActive(false);
    }
    // Moving to the next frame first makes the second end of frame a later one, so the copy stays
    // off across a frame boundary.
    co_await engine::NextFrame();
    co_await engine::EndOfFrame();
    if (copy) {
        copy->gameObject()->SetActive(true);
    }
}

}  // namespace game
