#pragma once

// The sound and music sliders of a window (the pause in a scene, the settings
// on the map): how they are built, filled from the volumes, kept in step with
// them and drawn on and off. A window that offers the volumes derives from it
// beside BaseWindow, builds the sliders with BuildVolumeSliders, calls
// FillVolumeSliders when it shows and Listen/StopListening as it is enabled
// and disabled, and says what its music does when it is turned up.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/render/Sprite.h"

#include <string>
#include <string_view>

namespace engine {
class Image;
class Slider;
class Text;
class Transform;
}  // namespace engine

namespace game {

class VolumeSliders {
public:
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

    void OnSoundFXVolumeChange(float value);
    void OnMusicVolumeChange(float value);
    // The sound a released effects slider plays, at the volume just set.
    virtual void OnSliderFinishPlaySound() = 0;

    // How the two sliders are drawn; positions from the panel's centre, the
    // caption left of its track.
    struct Look {
        float captionX = 0.0f;
        int captionFont = 40;
        bool captionBold = false;
        float trackX = 0.0f;
        engine::Vec2 trackSize;
        engine::Color trackColor;
        // A sliced sprite for the track; none: the plain colour.
        const char* trackSprite = nullptr;
        // Sliced fill and handle, their sprites set by the on and off looks.
        bool sliced = false;
        engine::Color fillColor = engine::Color::White();
        engine::Vec2 handleSize;
        engine::Color handleColor = engine::Color::White();
        // An off slider is also drawn grey.
        bool greyWhenOff = false;
    };

protected:
    virtual ~VolumeSliders() = default;

    // Both sliders on `panel`, the effects one at `fxY`, the music one at `musicY`.
    void BuildVolumeSliders(engine::Transform* panel, const Look& look, float fxY, float musicY);
    // The sliders show the volumes, the looks follow, and the volumes are set
    // again as a change would set them.
    void FillVolumeSliders();
    void ListenToVolumeSliders();
    void StopListeningToVolumeSliders();
    // The music was turned up from silence or moved above it.
    virtual void OnMusicTurnedUp() = 0;

private:
    void SetSliderLook(float value, engine::Image* fill, engine::Image* handle,
                       engine::Text* caption) const;

    bool greyWhenOff_ = false;
    engine::Subscription fxChanged_;
    engine::Subscription fxReleased_;
    engine::Subscription musicChanged_;
};

}  // namespace game
