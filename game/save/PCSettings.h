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

    // Reads the record, or stores a new one with Fullscreen on. The game's
    // start-up runs it once, before any window reads the flag.
    static void Init(engine::Prefs& prefs);
    // True once Init has read the stored record in this process.
    static bool IsInited() { return _inited; }
    static void Save();
    static bool IsFullscreen();
    // Stores the choice and switches the window to it.
    static void SetFullscreen(bool value);
    // F11 and Alt+Return: the other choice.
    static void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
    // Puts the window in the stored choice (a run without one ignores it).
    static void Apply();

private:
    static void SaveTo(engine::Prefs& prefs);

    static inline PCSettingsData _pcSettingsData;
    static inline bool _inited = false;
};

}  // namespace game
