#include "engine/video/NullVideoDecoder.h"

#include "engine/video/FfmpegVideoDecoder.h"
#include "engine/video/Mp4Info.h"

namespace engine {

bool NullVideoDecoder::Open(const std::string& path, std::string* error) {
    delivered_ = false;
    // The game's clips are MP4 files whose facts their boxes give; FFmpeg is
    // opened only for a file that reader leaves open, and its word stands.
    if (std::optional<VideoInfo> info = ReadMp4Info(path)) {
        info_ = *info;
        return true;
    }
    return FfmpegVideoDecoder::Probe(path, info_, error);
}

bool NullVideoDecoder::DecodeUntil(double /*seconds*/, std::vector<uint8_t>& rgba) {
    if (delivered_) {
        return false;
    }
    delivered_ = true;
    rgba.assign(static_cast<size_t>(info_.width) * info_.height * 4, 0);
    for (size_t i = 3; i < rgba.size(); i += 4) {
        rgba[i] = 255;
    }
    return true;
}

std::unique_ptr<VideoDecoder> VideoDecoder::Create(std::string_view backend) {
    if (backend == "null") {
        return std::make_unique<NullVideoDecoder>();
    }
    if (backend == "ffmpeg") {
        return std::make_unique<FfmpegVideoDecoder>();
    }
    return nullptr;
}

}  // namespace engine
