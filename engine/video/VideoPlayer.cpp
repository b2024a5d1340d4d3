/*
 * Runs one clip through a small state machine: asking to prepare only changes the state, and a
 * later Update opens the decoder, makes a black texture and decodes the sound. While playing,
 * Update adds unscaled frame time to a clock, asks the decoder for the picture due by then and
 * copies it into the texture. That clock, not the sound, decides what is shown and when the clip
 * ends; the audio source is started, paused and repositioned to follow it. Signal handlers may
 * call back into the player, so the state is settled before each dispatch.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "engine/io/SafePath.h"
#include "engine/video/VideoDecoder.h"

#include <filesystem>

namespace engine {

namespace {
// One name shared by all players. It is read when a clip opens, so a change also reaches an
// existing player the next time it opens one.
std::string& BackendName() {
    static std::string name = "ffmpeg";
    return name;
}
// Slack in seconds for summed frame times that land just short of the end: with a length of 2.0, a
// clock at 1.9999995 counts as finished.
constexpr double kEpsilon = 1e-6;
}  // namespace

// Defined here, where VideoDecoder is a complete type; the header only declares it, and its
// unique_ptr could not be destroyed there.
VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

// Unknown names leave the setting untouched. Open relies on this, as it uses the created decoder
// without a null check.
bool VideoPlayer::SetBackend(std::string_view name) {
    if (name != "ffmpeg" && name != "null") {
        return false;
    }
    BackendName() = std::string(name);
    return true;
}

const std::string& VideoPlayer::backend() {
    return BackendName();
}

// A refused path leaves path_ empty, so a later Prepare ends in errorReceived with "no clip set".
void VideoPlayer::SetClip(const Resources& resources, std::string_view relative) {
    Release();
    std::string base(relative);
    path_.clear();
    if (!SafePath::IsSafeRelative(base)) {
        Log::Warn("video: refused clip path \"{}\"", base);
        name_ = base;
        return;
    }
    // The name as given is tried first, then the extensions in order, so a.mp4 wins over a.webm.
    // The regular-file test keeps a folder of the same name from matching.
    for (const char* ext : {"", ".mp4", ".webm", ".mkv", ".avi", ".mov"}) {
        std::string candidate = base + ext;
        if (resources.Exists(candidate) &&
            std::filesystem::is_regular_file(resources.Root() / candidate)) {
            path_ = (resources.Root() / candidate).string();
            break;
        }
    }
    if (path_.empty()) {
        path_ = (resources.Root() / base).string();  // reported as missing on Prepare
    }
    name_ = std::filesystem::path(base).stem().string();
}

void VideoPlayer::SetUrl(std::string_view pathOrFileUrl) {
    Release();
    std::string p(pathOrFileUrl);
    if (p.rfind("file://", 0) == 0) {
        p = p.substr(7);
    }
    path_ = p;
    name_ = std::filesystem::path(p).stem().string();
}

// Set this before the clip opens: Open decodes the sound only when a source is present.
void VideoPlayer::SetTargetAudioSource(AudioSource* source) {
    audio_ = source;
}

void VideoPlayer::Prepare() {
    if (state_ == State::Idle || state_ == State::Failed) {
        state_ = State::Preparing;
    }
}

void VideoPlayer::Play() {
    switch (state_) {
        case State::Playing:
            return;
        case State::Paused:
            state_ = State::Playing;
            if (AudioSource* a = audio_.Get()) {
                a->UnPause();
            }
            return;
        case State::Prepared:
            StartPlayback();
            return;
        // Idle, Failed or Preparing: the wish is remembered, and Open starts playback once the
        // clip is ready.
        default:
            playWhenPrepared_ = true;
            Prepare();
    }
}

void VideoPlayer::Pause() {
    if (state_ == State::Playing) {
        state_ = State::Paused;
        if (AudioSource* a = audio_.Get()) {
            a->Pause();
        }
    }
}

void VideoPlayer::Stop() {
    playWhenPrepared_ = false;
    // The source may have been given another clip since; it is stopped only while it still holds
    // this player's sound.
    if (AudioSource* a = audio_.Get(); a != nullptr && sound_ && a->clip() == sound_) {
        a->Stop();
    }
    if (state_ == State::Playing || state_ == State::Paused) {
        state_ = State::Prepared;
    }
    // Cancels an opening that Update has not reached yet.
    if (state_ == State::Preparing) {
        state_ = State::Idle;
    }
    // At time 0 the decoder has gone no further than the first frame, so the seek is saved.
    if (time_ != 0.0 && decoder_) {
        decoder_->Rewind();
    }
    time_ = 0.0;
}

void VideoPlayer::Release() {
    // Stop needs the decoder and sound_, so it runs before they are dropped; the source is
    // likewise detached while sound_ can still be compared.
    Stop();
    if (AudioSource* a = audio_.Get(); a != nullptr && sound_ && a->clip() == sound_) {
        a->SetClip(nullptr);
    }
    decoder_.reset();
    texture_.reset();
    sound_.reset();
    scratch_.clear();
    framesDecoded_ = 0;
    state_ = State::Idle;
}

double VideoPlayer::length() const {
    return decoder_ ? decoder_->info().duration : 0.0;
}
int VideoPlayer::width() const {
    return decoder_ ? decoder_->info().width : 0;
}
int VideoPlayer::height() const {
    return decoder_ ? decoder_->info().height : 0;
}

Rect VideoPlayer::DisplayRect(float screenWidth, float screenHeight) const {
    float w = static_cast<float>(width());
    float h = static_cast<float>(height());
    if (w <= 0 || h <= 0) {
        return {0, 0, screenWidth, screenHeight};
    }
    float outW = w;
    float outH = h;
    switch (aspect_) {
        case AspectRatio::NoScaling:
            break;
        case AspectRatio::FitVertically:
            outH = screenHeight;
            outW = screenHeight * w / h;
            break;
        case AspectRatio::FitHorizontally:
            outW = screenWidth;
            outH = screenWidth * h / w;
            break;
        case AspectRatio::FitInside:
        case AspectRatio::FitOutside: {
            // A 1920x1080 clip on a 1024x768 screen has scales 0.533 and 0.711. FitInside takes
            // the smaller, giving 1024x576 at y 96; FitOutside takes the larger, giving about
            // 1365x768 with a negative x, so the sides are cropped.
            float sx = screenWidth / w;
            float sy = screenHeight / h;
            float s = aspect_ == AspectRatio::FitInside ? std::min(sx, sy) : std::max(sx, sy);
            outW = w * s;
            outH = h * s;
            break;
        }
        case AspectRatio::Stretch:
            outW = screenWidth;
            outH = screenHeight;
            break;
    }
    return {(screenWidth - outW) * 0.5f, (screenHeight - outH) * 0.5f, outW, outH};
}

void VideoPlayer::Fail(const std::string& error) {
    Log::Warn("video: {}", error);
    decoder_.reset();
    state_ = State::Failed;
    playWhenPrepared_ = false;
    errorReceived.Dispatch(*this, error);
}

void VideoPlayer::Open() {
    if (path_.empty()) {
        Fail("no clip set");
        return;
    }
    decoder_ = VideoDecoder::Create(backend());
    std::string error;
    if (!decoder_->Open(path_, &error)) {
        Fail(error);
        return;
    }
    const VideoInfo& info = decoder_->info();
    texture_ = Texture::Solid(name_, info.width, info.height, 0, 0, 0, 255);
    if (info.hasAudio && audio_) {
        Bytes wav = decoder_->DecodeAudio();
        if (!wav.empty()) {
            sound_ = AudioClip::FromBytes(name_, std::move(wav));
        }
    }
    time_ = 0.0;
    state_ = State::Prepared;
    prepareCompleted.Dispatch(*this);
    // A handler may already have called Play, Stop or Release; the state test keeps playback from
    // starting twice or on a released clip.
    if (playWhenPrepared_ && state_ == State::Prepared) {
        StartPlayback();
    }
}

void VideoPlayer::StartPlayback() {
    playWhenPrepared_ = false;
    state_ = State::Playing;
    startFrame_ = Time::frameCount();
    PresentUntil(time_);
    if (AudioSource* a = audio_.Get(); a != nullptr && sound_) {
        a->SetClip(sound_);
        // Update does the looping, restarting sound and picture together.
        a->SetLoop(false);
        a->SetTime(time_);
        a->Play();
    }
    started.Dispatch(*this);
}

void VideoPlayer::PresentUntil(double seconds) {
    if (decoder_ && decoder_->DecodeUntil(seconds, scratch_)) {
        const VideoInfo& info = decoder_->info();
        texture_->SetPixels(info.width, info.height, scratch_);
        // Counts pictures put into the texture; late frames the decoder passed over are not
        // included.
        ++framesDecoded_;
    }
}

void VideoPlayer::Update() {
    if (state_ == State::Preparing) {
        Open();
        return;
    }
    if (state_ != State::Playing) {
        return;
    }
    // An Update in the frame that started playback would otherwise add time from before the start.
    if (Time::frameCount() != startFrame_) {
        time_ += Time::unscaledDeltaTime();
    }
    PresentUntil(time_);
    double len = length();
    if (time_ + kEpsilon < len) {
        return;
    }
    if (looping_) {
        // The overshoot carries into the next round: 2.016 in a 2.0 second clip continues at
        // 0.016. Ending within the slack would give a negative time, hence the clamp.
        time_ = len > 0.0 ? std::max(0.0, time_ - len) : 0.0;
        // Decoding only moves forward, so the rewind must come before the early frames are asked
        // for.
        decoder_->Rewind();
        PresentUntil(time_);
        if (AudioSource* a = audio_.Get(); a != nullptr && sound_) {
            a->SetTime(time_);
            a->Play();
        }
        loopPointReached.Dispatch(*this);
        return;
    }
    time_ = len;
    state_ = State::Prepared;
    loopPointReached.Dispatch(*this);
}

void VideoPlayer::OnDisable() {
    // An opened clip keeps its decoder and texture, so playing again needs no new opening.
    Stop();
}

void VideoPlayer::OnDestroy() {
    Release();
}

}  // namespace engine
