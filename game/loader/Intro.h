#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/loader/VideoTimings.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class AudioSource;
class Image;
class Text;
class VideoPlayer;
}  // namespace engine

namespace game {

// Scene 0: the story's intro video, played once per install with subtitles in
// the device's language, then the loader.
class Intro final : public engine::Component {
public:
    static constexpr std::string_view IntroOneTimeKey = "IntroOneTimeKey";
    static constexpr int SleepTimeoutTime = 300;
    static constexpr std::string_view IntroClip = "Video/intro";
    // "{0}" is the platform's name of a language ("English").
    static constexpr std::string_view TimingsResource = "Language/{}Timings";
    static constexpr std::string_view FallbackLanguage = "English";

    engine::Ref<engine::VideoPlayer> introVideoPlayer;
    engine::Ref<engine::Image> buttonCloseImage;
    engine::Ref<engine::AudioSource> introAudioSource;
    engine::Ref<engine::Text> languageText;
    // The running subtitle routine; empty before the video starts and after Hide.
    engine::RoutineHandle timingsRoutine;

    // Ends the intro and loads the loader scene; the skip button calls it.
    void Hide();
    void EndReached(engine::VideoPlayer& player);
    // Picks the subtitles once, when the video starts.
    void OnVideoStarted(engine::VideoPlayer& player);
    // Counts whole seconds from the video's start: at each one, hides the label
    // when an entry ends there, then shows the first entry that begins there.
    engine::Routine StartTimings(VideoTimings timings);
    // "mm:ss": 0 -> "00:00", 65 -> "01:05", 600 -> "10:00".
    static std::string GetFormattedTime(int timeInSeconds);
    void ChangeAlpha(float a);

    // The subtitles for a platform language name: the file of the language
    // whose lockit record serves that name, else the English file; nothing
    // without a record or without either file.
    static std::optional<VideoTimings> LoadTimings(std::string_view languageName);
    // The device's language as the platform names it; an undetermined one is English.
    static std::string DeviceLanguageName();

    // The video was started in this scene.
    bool played() const { return played_; }

protected:
    void Awake() override;
    void Start() override;

private:
    void SetSubtitle(const std::string* text);

    engine::Subscription endSubscription_;
    engine::Subscription startedSubscription_;
    engine::Subscription errorSubscription_;
    bool played_ = false;
    bool hidden_ = false;
};

}  // namespace game
