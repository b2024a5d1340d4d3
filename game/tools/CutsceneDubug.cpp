/*
 * Builds a small debug panel that starts a story cutscene by its typed id or opens the video test.
 * BuildTemplate creates the box, the id field and both buttons, and hands the field's text and the
 * launch button to the component. Start then ties that button to Lounch, which checks the id
 * against the current map, sets the location and sector in GameManager and asks the MapController
 * to load the cutscene. Both buttons test DebugController when pressed, so the panel may exist
 * while debugging is off.
 */
#include "game/tools/CutsceneDubug.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/content/records/SectorRecords.h"
#include "game/core/GameManager.h"
#include "game/map/MapController.h"
#include "game/tools/CutsceneTest.h"
#include "game/tools/DebugController.h"
#include "game/tools/DebugLogger.h"
#include "game/ui/WindowLook.h"

namespace game {
namespace {

// Fills the id field when the panel is built, so a launch can be tried without typing.
constexpr const char* kDefaultId = "lamplighter";

// The on-screen log when it is there, and the game's log always.
void Report(const std::string& message) {
    engine::Log::Warn("debug: {}", message);
    if (auto* logger = engine::GameObject::FindObjectOfType<DebugLogger>()) {
        logger->Log(message);
    }
}

// The caption is centred on the box and given the same size, so text and press area coincide. The
// Button goes on the box's own object, and the caption is a child of it.
engine::Button* TextButton(engine::Transform* parent, const char* name, const char* text,
                           engine::Vec2 position, engine::Vec2 size) {
    engine::Image* box = WindowLook::Box(parent, name, position, size, WindowLook::PRIMARY_COLOR);
    auto* button = box->gameObject()->AddComponent<engine::Button>();
    engine::Text* caption = WindowLook::Label(box->transform(), "Label", {0.0f, 0.0f}, size, 28);
    caption->SetText(text);
    caption->SetColor(engine::Color::White());
    return button;
}

}  // namespace

void CutsceneDubug::Start() {
    if (engine::Button* button = lounchButton.Get()) {
        // The listener holds a Ref instead of the bare pointer and resolves it at each press, so a
        // press after the component is gone does nothing.
        engine::Ref<CutsceneDubug> self(this);
        button->SetListener([self] {
            if (CutsceneDubug* d = self.Get()) {
                d->Lounch();
            }
        });
    }
}

// Searches the current map alone, so a story of another map gives null. An ordinary location gives
// null too, because isCutscene must be set. The sector is returned, not the location, since Lounch
// needs the sector's id.
const Sector* CutsceneDubug::FindStorySector(const std::string& locationId) {
    const ContentManager* content = GameManager::ContentManager.Get();
    const Sector* sector = content != nullptr
                               ? content->GetSectorForLocation(GameManager::MapId, locationId)
                               : nullptr;
    const Location* location = sector != nullptr ? sector->FindLocation(locationId) : nullptr;
    return location != nullptr && location->isCutscene ? sector : nullptr;
}

void CutsceneDubug::Lounch() {
    if (!DebugController::IsEnabled()) {
        return;
    }
    const std::string id = idCutscene ? idCutscene->text() : std::string();
    const Sector* sector = FindStorySector(id);
    if (sector == nullptr) {
        Report("\"" + id + "\" is no story location of the map \"" + GameManager::MapId + "\"");
        return;
    }
    MapController* map = GameManager::MapController.Get();
    if (map == nullptr) {
        GameManager::LogEmptySlot("MapController", "LoadCutscene");
        return;
    }
    // The ids change only after the story and the MapController were both found, so a failed
    // launch leaves the current location and sector as they were.
    GameManager::LocationId = id;
    // As a start from the sector's list: the story finds its music and the map
    // reopens that list afterwards.
    GameManager::SectorId = sector->id;
    map->LoadCutscene(id);
}

engine::GameObject* CutsceneDubug::BuildTemplate(engine::Transform* panel,
                                                 engine::Transform* overlayParent) {
    engine::Image* box = WindowLook::Box(panel, "CutsceneDubug", {640.0f, -250.0f},
                                         {320.0f, 260.0f}, {0.1f, 0.1f, 0.1f, 0.85f});
    engine::Image* idBox = WindowLook::Box(box->transform(), "CutsceneId", {0.0f, 85.0f},
                                           {280.0f, 50.0f}, engine::Color::White());
    auto* field = idBox->gameObject()->AddComponent<engine::InputField>();
    engine::Text* id =
        WindowLook::Label(idBox->transform(), "Text", {0.0f, 0.0f}, {270.0f, 50.0f}, 28);
    // The field writes into this label, and the component reads the same label through idCutscene
    // below. Lounch thus sees the text on display without knowing about the input field.
    field->textComponent = engine::Ref<engine::Text>(id);
    field->SetText(kDefaultId);

    engine::Button* launch = TextButton(box->transform(), "CutsceneLaunchButton", "Launch",
                                        {0.0f, 15.0f}, {240.0f, 56.0f});
    engine::Button* videoTest = TextButton(box->transform(), "CutsceneTestButton", "Video test",
                                           {0.0f, -70.0f}, {240.0f, 56.0f});
    engine::Ref<engine::Transform> overlay(overlayParent);
    // The conditions are tested at each press, not when the panel is built, because debugging, the
    // overlay and a running test can all change in between.
    videoTest->SetListener([overlay] {
        engine::Transform* parent = overlay.Get();
        // One test at a time; its close button ends it.
        if (!DebugController::IsEnabled() || parent == nullptr ||
            engine::GameObject::FindObjectOfType<CutsceneTest>() != nullptr) {
            return;
        }
        CutsceneTest::BuildTemplate(parent);
    });

    auto* debug = box->gameObject()->AddComponent<CutsceneDubug>();
    debug->idCutscene = engine::Ref<engine::Text>(id);
    // Start does nothing when lounchButton is empty, so this has to be assigned before Start runs,
    // or the button gets no listener.
    debug->lounchButton = engine::Ref<engine::Button>(launch);
    return box->gameObject();
}

}  // namespace game
