#include "game/save/PCSettings.h"

#include "engine/io/Prefs.h"
#include "game/save/SaveJson.h"

namespace game {

void PCSettings::Init(engine::Prefs& prefs) {
    _prefs = &prefs;
    _pcSettingsData = PCSettingsData{};
    if (prefs.HasKey(PC_SETTINGS)) {
        SaveJson::Json j = SaveJson::Json::parse(prefs.GetString(PC_SETTINGS), nullptr, false);
        SaveJson::FromJson(j, _pcSettingsData);
    } else {
        Save();
    }
    SetFullscreen(IsFullscreen());
}

void PCSettings::Save() {
    if (_prefs == nullptr) {
        return;
    }
    _prefs->SetString(PC_SETTINGS, SaveJson::Dump(SaveJson::ToJson(_pcSettingsData)));
    _prefs->Save();
}

bool PCSettings::IsFullscreen() {
    return _pcSettingsData.Fullscreen;
}

void PCSettings::SetFullscreen(bool value) {
    _pcSettingsData.Fullscreen = value;
    Save();
}

}  // namespace game
