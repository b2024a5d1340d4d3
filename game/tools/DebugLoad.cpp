/*
 * Loads a puzzle location of the current map from the id shown on a label. Start wires the button
 * to OnClickLoad, which does nothing unless the debug tools are enabled, and checks the id against
 * the content before touching the shared GameManager state.
 */
#include "game/tools/DebugLoad.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/content/records/LocationRecords.h"
#include "game/core/GameManager.h"
#include "game/map/MapController.h"
#include "game/tools/DebugController.h"

namespace game {

void DebugLoad::Start() {
    if (engine::Button* button = loadBuddon.Get()) {
        engine::Ref<DebugLoad> self(this);
        button->SetListener([self] {
            if (DebugLoad* d = self.Get()) {
                d->OnClickLoad();
            }
        });
    }
}

void DebugLoad::OnClickLoad() {
    if (!DebugController::IsEnabled()) {
        return;
    }
    // Without a label the id is empty and goes through the same lookup as any other.
    const std::string id = levelId ? levelId->text() : std::string();
    MapController* map = GameManager::MapController.Get();
    if (map == nullptr) {
        GameManager::LogEmptySlot("MapController", "LoadPuzzle");
        return;
    }
    // The session looks its record up by the current sector and location.
    const ContentManager* content = GameManager::ContentManager.Get();
    const Sector* sector =
        content != nullptr ? content->GetSectorForLocation(GameManager::MapId, id) : nullptr;
    // A sector can only have come from a non-null content, so testing the sector is enough here.
    const Location* location =
        sector != nullptr ? content->GetLocation(GameManager::MapId, sector->id, id) : nullptr;
    if (location == nullptr || !location->isMiniGame) {
        engine::Log::Warn("debug: \"{}\" is no puzzle location of the map", id);
        return;
    }
    // Written only after every check has passed, so a refused id leaves the current sector and
    // location as they were.
    GameManager::SectorId = sector->id;
    GameManager::LocationId = id;
    map->LoadPuzzle(id);
}

}  // namespace game
