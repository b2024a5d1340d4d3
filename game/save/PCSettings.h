#pragma once

#include "game/save/records/SettingsRecords.h"

#include <string_view>

namespace engine {
class Prefs;
}

namespace game {

// The desktop full-screen flag, as JSON in the preference store.
class PCSettings {
public:
    static constexpr std::string_view PC_SETTINGS = "pc_settings";

    // Reads the record, or stores a new one with Fullscreen on.
    static void Init(engine::Prefs& prefs);
    static void Save();
    static bool IsFullscreen();
    static void SetFullscreen(bool value);

private:
    static inline PCSettingsData _pcSettingsData;
    static inline engine::Prefs* _prefs = nullptr;
};

}  // namespace game
