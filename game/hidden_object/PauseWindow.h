#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/render/Sprite.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/VolumeSliders.h"

#include <cstdint>

namespace engine {
class GameObject;
class Image;
class Slider;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The hidden-object scene's pause: the play stands still (time scale 0)
// while the player sets the volumes, resumes, or quits to the map.
class PauseWindow final : public BaseWindow, public VolumeSliders {
public:
    static constexpr int32_t DEBUG_HELPER_PRESSES = 5;

    int32_t debugHelperCounter = 0;

    void Show() override;
    void Hide() override;
    void Close() override;
    void Create();
    void Resume();
    void Quit();
    void OnSliderFinishPlaySound() override;
    void StartTime();
    void StopTime();
    void DebugHelper();

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

    void OnMusicTurnedUp() override;
};

}  // namespace game
