/*
 * Plays the intro video once and then hands over to the main scene. Start checks the stored mark,
 * subscribes to the player's signals and begins playback; the started signal picks the subtitles
 * and launches a routine that ticks once per second. The skip button, the video's end, a video
 * error and a missing player all lead to Hide, which stops what is running and requests the next
 * scene a single time.
 */
#include "game/loader/Intro.h"

#include "engine/anim/Tween.h"
#include "engine/anim/UiTweens.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/core/Config.h"
#include "game/localization/LockitDatabase.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {
namespace {

// The text of a built-in timing file, stored with or without ".json".
std::optional<std::string> ReadTimingFile(std::string_view languageName) {
    engine::IoSystem* io = engine::IoSystem::Current();
    if (io == nullptr) {
        return std::nullopt;
    }
    // For "English" the candidates are "Language/EnglishTimings" and then
    // "Language/EnglishTimings.json". A file that exists but fails to read does not end the
    // search; the next name is still tried.
    const std::string base = fmt::format(fmt::runtime(Intro::TimingsResource), languageName);
    for (const std::string& path : {base, base + ".json"}) {
        if (io->resources().Exists(path)) {
            engine::ReadResult read = io->resources().LoadText(path);
            if (read.ok) {
                return read.Text();
            }
        }
    }
    return std::nullopt;
}

}  // namespace

void Intro::Awake() {
    // The desktop has no screen-sleep setting to hold off; the intro's sound starts muted.
    if (engine::AudioSource* audio = introAudioSource.Get()) {
        audio->SetVolume(0.0f);
    }
}

void Intro::Start() {
    if (engine::Text* subtitles = languageText.Get()) {
        subtitles->gameObject()->SetActive(false);
    }
    engine::IoSystem* io = engine::IoSystem::Current();
    engine::Prefs* prefs = io != nullptr ? &io->prefs() : nullptr;
    // Only the key's presence counts, which is why the value stored below can be 0. Without
    // preferences the mark can be neither checked nor kept, so the intro is skipped.
    if (prefs == nullptr || prefs->HasKey(IntroOneTimeKey)) {
        Hide();
        return;
    }
    // Stored before playing, so closing the app during the video never plays it again.
    prefs->SetInt(IntroOneTimeKey, 0);
    // A failed write is only logged, and the video plays anyway.
    if (auto saved = prefs->Save(); !saved) {
        engine::Log::Warn("intro: the one-time mark could not be written: {}", saved.error);
    }
    if (engine::AudioSource* audio = introAudioSource.Get()) {
        audio->SetVolume(1.0f);
    }
    engine::VideoPlayer* player = introVideoPlayer.Get();
    if (player == nullptr) {
        Hide();
        return;
    }
    // A URL already set on the player takes precedence over the built-in clip.
    if (player->url().empty()) {
        player->SetClip(io->resources(), IntroClip);
    }
    // All three subscriptions are made before Play, so a signal raised during that call still
    // reaches its handler.
    endSubscription_ =
        player->loopPointReached.Subscribe([this](engine::VideoPlayer& p) { EndReached(p); });
    startedSubscription_ =
        player->started.Subscribe([this](engine::VideoPlayer& p) { OnVideoStarted(p); });
    // Without its clip the intro must not hold the game: straight on to the loader.
    errorSubscription_ =
        player->errorReceived.Subscribe([this](engine::VideoPlayer&, const std::string& error) {
            engine::Log::Warn("intro: video failed ({}), going on", error);
            Hide();
        });
    played_ = true;
    player->Play();
    // The button's image starts fully transparent, and the tween brings it to full alpha after a
    // delay of half a second.
    ChangeAlpha(0.0f);
    if (engine::Image* button = buttonCloseImage.Get()) {
        engine::UiTweens::Alpha(button, 1.0f, 0.5).SetDelay(0.5);
    }
}

void Intro::EndReached(engine::VideoPlayer&) {
    Hide();
}

void Intro::ChangeAlpha(float a) {
    if (engine::Image* button = buttonCloseImage.Get()) {
        button->SetAlpha(a);
    }
}

void Intro::Hide() {
    // The skip button and the video's end may both arrive: the loader loads once.
    if (hidden_) {
        return;
    }
    // Set before the teardown, so a call that comes back in while the player is being stopped
    // returns at the check above.
    hidden_ = true;
    StopRoutine(timingsRoutine);
    timingsRoutine = {};
    startedSubscription_.Reset();
    if (engine::Image* button = buttonCloseImage.Get()) {
        button->gameObject()->SetActive(false);
    }
    endSubscription_.Reset();
    errorSubscription_.Reset();
    if (engine::VideoPlayer* player = introVideoPlayer.Get()) {
        player->Stop();
    }
    engine::Engine::Get().scenes().LoadSceneAsync(Config::MAIN_SCENE_ID);
}

void Intro::OnVideoStarted(engine::VideoPlayer&) {
    // Chosen once: a replay from the start must not stack a second routine.
    startedSubscription_.Reset();
    // Without timings the video simply plays on with the subtitle label still hidden from Start.
    std::optional<VideoTimings> timings = LoadTimings(DeviceLanguageName());
    if (!timings) {
        return;
    }
    timingsRoutine = StartRoutine(StartTimings(std::move(*timings)));
}

std::string Intro::DeviceLanguageName() {
    engine::PlatformServices* platform = engine::PlatformServices::Current();
    std::string name = platform != nullptr ? platform->device().SystemLanguageName() : "Unknown";
    // A missing platform and a language the platform cannot name take the same path to the
    // fallback.
    return name == "Unknown" ? std::string(FallbackLanguage) : name;
}

std::optional<VideoTimings> Intro::LoadTimings(std::string_view languageName) {
    std::string error;
    std::optional<LockitDatabase> lockits = LockitDatabase::LoadBuiltIn(&error);
    if (!lockits) {
        engine::Log::Warn("intro: no subtitles, the lockits do not read: {}", error);
        return std::nullopt;
    }
    // The name must match a record's export name exactly. A language without a record gets no
    // subtitles at all, not the English ones.
    const bool served =
        std::any_of(lockits->db.begin(), lockits->db.end(),
                    [&](const LanguageRecord& r) { return r.languageExportName == languageName; });
    if (!served) {
        engine::Log::Debug("intro: no subtitles for {}", languageName);
        return std::nullopt;
    }
    // English stands in only for a language that has a record but no readable file of its own.
    std::optional<std::string> text = ReadTimingFile(languageName);
    if (!text) {
        text = ReadTimingFile(FallbackLanguage);
    }
    if (!text) {
        engine::Log::Debug("intro: no subtitle file for {} nor {}", languageName, FallbackLanguage);
        return std::nullopt;
    }
    // A file that was read but does not parse is not replaced by the English one: the result stays
    // empty and the intro runs without subtitles.
    std::optional<VideoTimings> timings = VideoTimings::FromJson(*text, &error);
    if (!timings) {
        engine::Log::Warn("intro: the subtitles of {} do not read: {}", languageName, error);
    }
    return timings;
}

// The timings are taken by value so that the coroutine owns them. A reference to the caller's
// local would dangle after the first wait, because OnVideoStarted has returned by then.
engine::Routine Intro::StartTimings(VideoTimings timings) {
    // The loop has no end of its own and runs until Hide stops it through timingsRoutine. Time is
    // counted in waits, not read from the player.
    for (int t = 0;; ++t) {
        // Entries are matched as text, so their times must have exactly this zero-padded form:
        // "1:05" would never equal "01:05".
        const std::string now = GetFormattedTime(t);
        // Hidden before shown, so an entry may begin at the second the previous one ends.
        for (const VideoTimingData& entry : timings.Timings) {
            if (entry.End == now) {
                SetSubtitle(nullptr);
                break;
            }
        }
        for (const VideoTimingData& entry : timings.Timings) {
            if (entry.Begin == now) {
                SetSubtitle(&entry.Text);
                break;
            }
        }
        co_await engine::Wait(1.0);
    }
}

// A null text hides the label and leaves its old words in place; any other text is set before the
// label is shown, so old words do not flash up.
void Intro::SetSubtitle(const std::string* text) {
    engine::Text* label = languageText.Get();
    if (label == nullptr) {
        return;
    }
    if (text != nullptr) {
        label->SetText(*text);
    }
    label->gameObject()->SetActive(text != nullptr);
}

// Minutes need a leading zero below 600 seconds: 599 gives "09:59". Hours are not split off, so
// 3600 gives "60:00".
std::string Intro::GetFormattedTime(int timeInSeconds) {
    std::string out;
    if (timeInSeconds < 600) {
        out += '0';
    }
    out += std::to_string(timeInSeconds / 60);
    out += ':';
    if (timeInSeconds % 60 <= 9) {
        out += '0';
    }
    out += std::to_string(timeInSeconds % 60);
    return out;
}

}  // namespace game
