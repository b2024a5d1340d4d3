#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

#include <string_view>

namespace engine {
class AudioSource;
class Image;
class Text;
class VideoPlayer;
}  // namespace engine

namespace game {

// Scene 0: the story's intro video, played once per install, then the loader.
class Intro final : public engine::Component {
public:
    static constexpr std::string_view IntroOneTimeKey = "IntroOneTimeKey";
    static constexpr int SleepTimeoutTime = 300;
    static constexpr std::string_view IntroClip = "Video/intro";

    engine::Ref<engine::VideoPlayer> introVideoPlayer;
    engine::Ref<engine::Image> buttonCloseImage;
    engine::Ref<engine::AudioSource> introAudioSource;
    engine::Ref<engine::Text> languageText;

    // Ends the intro and loads the loader scene; the skip button calls it.
    void Hide();
    void EndReached(engine::VideoPlayer& player);
    void ChangeAlpha(float a);

    // The video was started in this scene.
    bool played() const { return played_; }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Subscription endSubscription_;
    engine::Subscription errorSubscription_;
    bool played_ = false;
    bool hidden_ = false;
};

}  // namespace game
