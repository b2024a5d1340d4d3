#pragma once

// What the buttons of a scene's end windows do (the summary after a play, the
// failure window when the time ran out): a replay paid in energy, the energy
// flying into the play button before the scene loads again, the way back to
// the map, and the two energy offers. A new end-of-play window uses these
// rather than its own copies, so every replay costs and leaves alike.

#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class Component;
class Image;
}  // namespace engine

namespace game {

class SceneEndButtons {
public:
    static constexpr float IconFlight = 0.3375f;
    static constexpr float IconStagger = 0.0375f;
    static constexpr float LoadDelay = 1.0f;
    static constexpr float ExtraEnergyDelay = 0.5f;

    // The play-again press: the click, then the replay paid. False (nothing
    // paid) while an exit runs or when the energy is short.
    static bool PayReplay(int32_t cost);
    // The paid replay plays `sceneVersion`; no other exit starts after it.
    static void StartReplay(int32_t sceneVersion);
    // Flies every icon there is from where `place` puts it (it shows the icon
    // and returns its start) to `target`, one a little after another. `done`
    // gets the last icon's index when it lands, or -1 at once without icons.
    static void FlyEnergyIcons(const std::vector<engine::Ref<engine::Image>>& icons,
                               const std::function<engine::Vec3(engine::Image& icon)>& place,
                               engine::Vec3 target, const std::function<void(int32_t)>& done);
    // The scene again, a moment after the icons landed.
    static void ReloadSceneLater(engine::Component* owner);
    // The way back to the map: the click, no more input, the sounds' timers
    // reset and the map loaded. Callers check that no exit runs yet.
    static void LeaveToMap();
    // The video that makes scenes cheaper for a while.
    static void OfferAdEnergy();
    // The extra energy for a video or crystals, `delay` seconds later; `first`
    // runs just before it opens.
    static void OfferExtraEnergyLater(engine::Component* owner, float delay,
                                      std::function<void()> first);
};

}  // namespace game
