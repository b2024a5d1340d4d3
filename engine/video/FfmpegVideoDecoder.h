#pragma once

#include "engine/video/VideoDecoder.h"

#include <memory>

namespace engine {

// Decodes with FFmpeg (through its module, loaded on the first clip) and gives
// frames as RGBA.
class FfmpegVideoDecoder final : public VideoDecoder {
public:
    FfmpegVideoDecoder();
    ~FfmpegVideoDecoder() override;

    bool Open(const std::string& path, std::string* error) override;
    const VideoInfo& info() const override { return info_; }
    bool DecodeUntil(double seconds, std::vector<uint8_t>& rgba) override;
    void Rewind() override;
    Bytes DecodeAudio() override;

    // Reads only the container's facts (size, duration) without opening a decoder.
    static bool Probe(const std::string& path, VideoInfo& info, std::string* error);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    VideoInfo info_;
};

}  // namespace engine
