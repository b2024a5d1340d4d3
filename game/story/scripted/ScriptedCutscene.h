#pragma once

#include "engine/core/Object.h"
#include "engine/core/Signal.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Button;
class Camera;
class GameObject;
class Image;
class Object;
class ParticleSystem;
class VideoPlayer;
}  // namespace engine

namespace game {
class IWindow;
struct Location;
}  // namespace game

namespace game::Cutscene {

struct CutsceneResourceData;

// What every scripted cutscene shares: its location's entries, videos, music,
// dialogs by position, and the two ways back to the map.
class ScriptedCutscene {
public:
    // The scene loader's entry for GameManager::LocationId, or null.
    static const CutsceneResourceData* ResourceEntry();
    static const Location* CurrentLocation();
    // Stops the music and plays the location's own when it has one.
    static void PlayLocationMusic();
    // Dialog `index` of the location; empty (and a content error) when it lacks it.
    static std::string DialogId(size_t index);
    // Creates dialog `index` in the window and registers `onDone` (owned by
    // `owner`) for its completion. A dialog the location lacks, or one without
    // lines, counts as played: false, and the caller goes on at once.
    static bool PlayDialog(size_t index, IWindow* window, engine::Object* owner,
                           const std::string& key, std::function<void()> onDone);
    // Plays video `index` from the data folder; its end (or a missing entry or
    // a failure to play, which count as played) runs onEnd once.
    static void PlayVideo(engine::VideoPlayer& player, size_t index, engine::Subscription& endSub,
                          engine::Subscription& errorSub, std::function<void()> onEnd);
    static void SetHudMask(engine::Camera* hudCamera, bool videoPlaying, uint32_t whenVideoPlay,
                           uint32_t whenVideoNotPlay);
    // The hint button after a use: off, its fill and the two rings under it
    // emptied, then refilled over `seconds` (a tween of `owner`) and on again.
    static void RefillHintButton(engine::GameObject* owner, engine::Ref<engine::Button> button,
                                 engine::Ref<engine::Image> fill,
                                 engine::Ref<engine::ParticleSystem> ring1,
                                 engine::Ref<engine::ParticleSystem> ring2, float seconds);

    // Steps 1 to 3: the event on the first completion, the watched mark
    // (saved at once), the sector's list reopened on the map.
    static void MarkCompleted();
    // Steps 4 to 9: music positions, Back blocked, the location's art dropped,
    // the completion raised, and the map through the loading overlay.
    static void LeaveForMap();
    static void Finish();
    // Steps 1 to 3, then the map without the overlay; the art stays loaded.
    static void ShortFinish();
};

}  // namespace game::Cutscene
