#include "game/tools/DebugLoad.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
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
    GameManager::SectorId = "sector_46";
    GameManager::LocationId = "puzzle_01";
    const std::string id = levelId ? levelId->text() : std::string();
    if (!GameManager::MapController) {
        GameManager::LogEmptySlot("MapController", "LoadPuzzle");
        return;
    }
    // Puzzle launches come with the puzzle scenes: MapController.LoadPuzzle(id).
    engine::Log::Debug("debug: puzzle \"{}\" not loaded, the map has no puzzle launch yet", id);
}

}  // namespace game
