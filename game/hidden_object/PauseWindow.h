#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/render/Sprite.h"
#include "game/ui/BaseWindow.h"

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
class PauseWindow final : public BaseWindow {
public:
    static constexpr int32_t DEBUG_HELPER_PRESSES = 5;

    engine::SpritePtr activeFillSprite;
    engine::SpritePtr inactiveFillSprite;
    engine::SpritePtr activeHandleSprite;
    engine::SpritePtr inactiveHandleSprite;
    engine::Color activeColor{0.25f, 0.16f, 0.10f, 1.0f};
    engine::Color inactiveColor{0.55f, 0.55f, 0.55f, 1.0f};
    engine::Ref<engine::Slider> soundFXSlider;
    engine::Ref<engine::Image> fxFillImage;
    engine::Ref<engine::Image> fxHandleImage;
    engine::Ref<engine::Text> soundFXText;
    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Image> musicFillImage;
    engine::Ref<engine::Image> musicHandleImage;
    engine::Ref<engine::Text> musicText;
    int32_t debugHelperCounter = 0;

    void Show() override;
    void Hide() override;
    void Close() override;
    void Create();
    void Resume();
    void Quit();
    void OnSoundFXVolumeChange(float value);
    void OnMusicVolumeChange(float value);
    void OnSliderFinishPlaySound();
    void StartTime();
    void StopTime();
    void DebugHelper();

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetSliderLook(float value, engine::Image* fill, engine::Image* handle,
                       engine::Text* caption) const;

    engine::Subscription fxChanged_;
    engine::Subscription fxReleased_;
    engine::Subscription musicChanged_;
};

}  // namespace game
