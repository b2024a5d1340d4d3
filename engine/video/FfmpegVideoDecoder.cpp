/*
 * Forwards the decoder interface to a clip object created by the FFmpeg module. Open has to
 * succeed first: without a clip, decoding returns false, rewinding does nothing and the audio is
 * empty. Probe needs no instance and asks the module directly.
 */
#include "engine/video/FfmpegVideoDecoder.h"

#include "engine/audio/AudioClip.h"
#include "engine/video/FfmpegModule.h"

namespace engine {

struct FfmpegVideoDecoder::Impl {
    std::unique_ptr<FfmpegClip> clip;
};

FfmpegVideoDecoder::FfmpegVideoDecoder() : impl_(std::make_unique<Impl>()) {}
FfmpegVideoDecoder::~FfmpegVideoDecoder() = default;

bool FfmpegVideoDecoder::Probe(const std::string& path, VideoInfo& info, std::string* error) {
    const FfmpegModuleApi* api = FfmpegModule::Get(error);
    return api != nullptr && api->probe(path, info, error);
}

bool FfmpegVideoDecoder::Open(const std::string& path, std::string* error) {
    // The old clip and its info go first, so a failed Open does not leave the previous video
    // playable.
    impl_->clip.reset();
    info_ = {};
    const FfmpegModuleApi* api = FfmpegModule::Get(error);
    if (api == nullptr) {
        return false;
    }
    impl_->clip.reset(api->newClip());
    if (!impl_->clip->Open(path, info_, error)) {
        impl_->clip.reset();
        return false;
    }
    return true;
}

bool FfmpegVideoDecoder::DecodeUntil(double seconds, std::vector<uint8_t>& rgba) {
    return impl_->clip && impl_->clip->DecodeUntil(seconds, rgba);
}

void FfmpegVideoDecoder::Rewind() {
    if (impl_->clip) {
        impl_->clip->Rewind();
    }
}

Bytes FfmpegVideoDecoder::DecodeAudio() {
    if (!impl_->clip) {
        return {};
    }
    std::vector<int16_t> samples = impl_->clip->DecodeAudio();
    // No samples gives empty bytes, not a WAV with a header and no sound.
    if (samples.empty()) {
        return {};
    }
    // The samples carry no format of their own, so these numbers must match what the clip
    // delivers.
    return AudioClip::MakeWav(samples, 2, 44100);
}

}  // namespace engine
