/*
 * Builds a column of buttons, one for each hidden-object location of the current map, and starts
 * the clicked location through ClassicMemory. BuildTemplate gives each button its own
 * DebugMemoryLoad holding the location id, and Start connects the two. A click checks the debug
 * switch, the sector and the map controller before it changes the shared GameManager state.
 */
#include "game/tools/DebugMemoryLoad.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/map/MapController.h"
#include "game/minigames/legacy/ClassicMemory.h"
#include "game/tools/DebugController.h"
#include "game/ui/WindowLook.h"

#include <vector>

namespace game {
namespace {

constexpr float kRowHeight = 56.0f;
constexpr float kRowPitch = 64.0f;
constexpr float kWidth = 400.0f;

// Walks sectors and their locations in stored order. Missing content or an unknown map gives an
// empty list, so the box is built without rows.
std::vector<std::string> HiddenObjectLocations() {
    std::vector<std::string> out;
    ContentManager* content = GameManager::ContentManager.Get();
    const std::vector<Sector>* sectors =
        content != nullptr ? content->GetSectors(GameManager::MapId) : nullptr;
    if (sectors == nullptr) {
        return out;
    }
    for (const Sector& sector : *sectors) {
        for (const Location& location : sector.locations) {
            if (location.isHO) {
                out.push_back(location.id);
            }
        }
    }
    return out;
}

}  // namespace

void DebugMemoryLoad::Start() {
    // Wired here and not on waking, because BuildTemplate assigns the button only after adding the
    // component.
    if (engine::Button* b = button.Get()) {
        engine::Ref<DebugMemoryLoad> self(this);
        b->SetListener([self] {
            if (DebugMemoryLoad* d = self.Get()) {
                d->OnClickLoad();
            }
        });
    }
}

void DebugMemoryLoad::OnClickLoad() {
    if (!DebugController::IsEnabled()) {
        return;
    }
    ContentManager* content = GameManager::ContentManager.Get();
    // The rows are fixed when the panel is built, but the map is read at click time. An id that no
    // longer belongs to the current map ends here with an error.
    const Sector* sector = content != nullptr
                               ? content->GetSectorForLocation(GameManager::MapId, locationId)
                               : nullptr;
    if (sector == nullptr) {
        engine::Log::Error("debug: \"{}\" is in no sector of \"{}\"", locationId,
                           GameManager::MapId);
        return;
    }
    MapController* map = GameManager::MapController.Get();
    if (map == nullptr) {
        GameManager::LogEmptySlot("MapController", "LoadHOScene");
        return;
    }
    // The shared ids and ClassicMemory are both given the location before LoadHOScene is called,
    // so the load starts with them in place.
    GameManager::SectorId = sector->id;
    GameManager::LocationId = locationId;
    ClassicMemory::PlayNextScene(locationId);
    map->LoadHOScene(locationId);
}

engine::GameObject* DebugMemoryLoad::BuildTemplate(engine::Transform* panel) {
    const std::vector<std::string> ids = HiddenObjectLocations();
    // One pitch per row plus 12 of padding at top and bottom. Three rows give 64 * 3 + 24 = 216.
    const float height = kRowPitch * static_cast<float>(ids.size()) + 24.0f;
    engine::Image* box = WindowLook::Box(panel, "DebugMemory", {-680.0f, 0.0f}, {kWidth, height},
                                         {0.1f, 0.1f, 0.1f, 0.85f});
    // Centre of the first row, measured from the middle of the box: for three rows 108 - 12 - 32 =
    // 64, so the rows sit at 64, 0 and -64.
    float y = height / 2.0f - 12.0f - kRowPitch / 2.0f;
    for (const std::string& id : ids) {
        const std::string name = "memory_" + id;
        engine::Image* face =
            WindowLook::Box(box->transform(), name, {0.0f, y}, {kWidth - 30.0f, kRowHeight},
                            WindowLook::PRIMARY_COLOR);
        auto* b = face->gameObject()->AddComponent<engine::Button>();
        engine::Text* caption = WindowLook::Label(face->transform(), "Label", {0.0f, 0.0f},
                                                  {kWidth - 40.0f, kRowHeight}, 26);
        caption->SetText(name);
        caption->SetColor(engine::Color::White());
        auto* row = face->gameObject()->AddComponent<DebugMemoryLoad>();
        row->locationId = id;
        row->button = engine::Ref<engine::Button>(b);
        y -= kRowPitch;
    }
    return box->gameObject();
}

}  // namespace game
