#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AudioClip;
class AudioSource;
class Resources;
class VideoDecoder;

// Plays a clip into a texture (shown by a raw image widget) in real time: it
// keeps running while the game's time scale is 0. Decoding is stepped once a
// frame on the main thread.
class VideoPlayer : public Component {
public:
    enum class AspectRatio {
        NoScaling,
        FitVertically,
        FitHorizontally,
        FitInside,
        FitOutside,
        Stretch
    };

    VideoPlayer();
    ~VideoPlayer() override;

    // Backend of players created from now on: "ffmpeg" or "null". False for another name.
    static bool SetBackend(std::string_view name);
    static const std::string& backend();

    // A clip of the built-in assets, by path with or without extension
    // ("Video/post_intro" finds "Video/post_intro.mp4").
    void SetClip(const Resources& resources, std::string_view relative);
    // A file on disk, as a path or a file:// URL.
    void SetUrl(std::string_view pathOrFileUrl);
    const std::string& url() const { return path_; }

    AspectRatio aspectRatio() const { return aspect_; }
    void SetAspectRatio(AspectRatio a) { aspect_ = a; }
    bool isLooping() const { return looping_; }
    void SetLooping(bool looping) { looping_ = looping; }
    // The clip's sound plays on this source (its clip is replaced); none mutes it.
    void SetTargetAudioSource(AudioSource* source);

    // Opens the clip on the next frame; prepareCompleted or errorReceived follows.
    void Prepare();
    // Prepares first when needed, then plays from the current position.
    void Play();
    void Pause();
    // Back to the start; the picture is kept until Release.
    void Stop();
    // Drops the decoder, the texture and the sound.
    void Release();

    bool isPrepared() const {
        return state_ == State::Prepared || state_ == State::Playing || state_ == State::Paused;
    }
    bool isPlaying() const { return state_ == State::Playing; }
    double time() const { return time_; }
    double length() const;
    int width() const;
    int height() const;
    uint64_t framesDecoded() const { return framesDecoded_; }
    const TexturePtr& texture() const { return texture_; }

    // Where the picture goes on a screen of this size under the aspect mode
    // (pixels, origin bottom left, centred).
    Rect DisplayRect(float screenWidth, float screenHeight) const;

    Signal<VideoPlayer&> prepareCompleted;
    Signal<VideoPlayer&> started;
    Signal<VideoPlayer&> loopPointReached;
    Signal<VideoPlayer&, const std::string&> errorReceived;

protected:
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    enum class State { Idle, Preparing, Prepared, Playing, Paused, Failed };

    void Open();
    void StartPlayback();
    void PresentUntil(double seconds);
    void Fail(const std::string& error);

    std::string path_;
    std::string name_;
    std::unique_ptr<VideoDecoder> decoder_;
    TexturePtr texture_;
    std::shared_ptr<AudioClip> sound_;
    Ref<AudioSource> audio_;
    State state_ = State::Idle;
    AspectRatio aspect_ = AspectRatio::FitInside;
    double time_ = 0.0;
    uint64_t framesDecoded_ = 0;
    bool looping_ = false;
    bool playWhenPrepared_ = false;
    uint64_t startFrame_ = 0;  // the start frame shows frame 0; time runs from the next
    std::vector<uint8_t> scratch_;
};

}  // namespace engine
