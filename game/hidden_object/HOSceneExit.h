#pragma once

#include <cstdint>

namespace game {

// The ways out of the hidden-object scene that its windows share.
class HOSceneExit {
public:
    // UI input off, so a second press of any button does nothing.
    static void DisableInput();
    // Empties the window stack without hiding, clears the scene's countdowns
    // (the lasting ones stay), drops the location's atlas and layouts, puts
    // multi-touch back and loads the map through the loading overlay.
    static void DropLocationAndLoadMap();
    // The energy a replay of the location costs is paid: play it again
    // without a download.
    static void LoadSceneAgain();
    // The layout version of a replay: the location's stars up to 4, or the
    // current one for a location with a single version.
    static int32_t ReplaySceneVersion();
    static void PlaySound(const char* name);
};

}  // namespace game
