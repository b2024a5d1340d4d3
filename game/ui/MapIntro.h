#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

namespace engine {
class Image;
class VideoPlayer;
}  // namespace engine

namespace game {

// The story's intro replayed over the town map from the settings window: the
// same clip as the first launch's, without subtitles and without touching the
// one-time mark. It lies over every window and the top bar until it ends or
// its close button is tapped.
class MapIntro final : public engine::Component {
public:
    static constexpr const char* CLOSE_BUTTON_NAME = "MapIntroCloseButton";

    engine::Ref<engine::VideoPlayer> introVideoPlayer;
    engine::Ref<engine::Image> buttonCloseImage;

    void Show();
    // Stops the video and hides the overlay; the close button calls it.
    void Hide();
    void EndReached(engine::VideoPlayer& player);
    void ChangeAlpha(float a);

    // The hidden overlay on a canvas of its own, above the map's others.
    static MapIntro* BuildTemplate();

private:
    engine::Subscription endSubscription_;
    engine::Subscription errorSubscription_;
    engine::TweenHandle fade_;
};

}  // namespace game
