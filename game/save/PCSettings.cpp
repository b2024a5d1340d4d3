#include "game/save/PCSettings.h"

#include "engine/io/IoSystem.h"
#include "engine/io/Prefs.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "game/save/SaveJson.h"

namespace game {

namespace {

// The store of the running game, looked up at each use: the settings outlive
// any one game (tests boot many in a process) and must never write to a gone one.
engine::Prefs* CurrentPrefs() {
    engine::IoSystem* io = engine::IoSystem::Current();
    return io != nullptr ? &io->prefs() : nullptr;
}

}  // namespace

void PCSettings::Init(engine::Prefs& prefs) {
    _pcSettingsData = PCSettingsData{};
    if (prefs.HasKey(PC_SETTINGS)) {
        // An unreadable record keeps the defaults, as a missing one would.
        SaveJson::Json j = SaveJson::Json::parse(prefs.GetString(PC_SETTINGS), nullptr, false);
        SaveJson::FromJson(j, _pcSettingsData);
    } else {
        SaveTo(prefs);
    }
    _pcSettingsData.Fullscreen = IsFullscreen();
    SaveTo(prefs);
    _inited = true;
    Apply();
}

void PCSettings::Apply() {
    if (engine::Renderer* renderer = engine::Renderer::Current()) {
        renderer->backend().SetFullscreen(_pcSettingsData.Fullscreen);
    }
}

void PCSettings::SaveTo(engine::Prefs& prefs) {
    prefs.SetString(PC_SETTINGS, SaveJson::Dump(SaveJson::ToJson(_pcSettingsData)));
    prefs.Save();
}

void PCSettings::Save() {
    if (engine::Prefs* prefs = CurrentPrefs()) {
        SaveTo(*prefs);
    }
}

bool PCSettings::IsFullscreen() {
    return _pcSettingsData.Fullscreen;
}

void PCSettings::SetFullscreen(bool value) {
    _pcSettingsData.Fullscreen = value;
    Save();
    Apply();
}

}  // namespace game
