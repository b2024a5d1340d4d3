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
    if (loadPuzzle) {
        loadPuzzle(id);
    } else {
        engine::Log::Debug("debug: no map to load puzzle \"{}\"", id);
    }
}

}  // namespace game
