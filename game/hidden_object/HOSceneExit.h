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
    // A replay's price: the energy is taken (or permanent energy spent),
    // input is turned off and the window stack emptied. False, with nothing
    // paid, when the player is short of energy and the energy window opened.
    static bool PayForReplay(int32_t cost);
    static void PlaySound(const char* name);
};

}  // namespace game
