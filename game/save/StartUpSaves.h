#pragma once

namespace game {

class PlayerManager;

// The saves of a start. The services that set themselves up while the game
// starts each save what they set up (the energy refill, today's promotion, the
// safe), and every save waits for the disk twice. From Hold to the end of the
// first frame of the scene the loader hands over to (the map), a save of the
// player only notes that it was asked for (SaveData says false: nothing is on
// the disk yet); that frame's end writes once. A
// pause, a quit or a save that must be durable (a purchase) writes at once.
// One hold a run, bound to its player: a hold of a player that is gone holds
// nothing.
class StartUpSaves {
public:
    static void Hold(PlayerManager& player);
    // Ends the hold now; writes once when a save was asked for during it.
    static void Release();
    static bool Held(const PlayerManager& player);

    // For PlayerManager::SaveData: true, noting the request, while `player`'s
    // saves are held.
    static bool Defer(const PlayerManager& player);
    // A save on the disk when it returns, held or not; false when it failed.
    static bool SaveNow(PlayerManager& player);
};

}  // namespace game
