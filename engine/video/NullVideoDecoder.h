#pragma once

#include "engine/video/VideoDecoder.h"

#include <string>

namespace engine {

// Reads the clip's size and duration from its container and shows a black
// frame: enough for players to prepare, run and reach the end on schedule.
// An MP4 clip is read without FFmpeg (engine/video/Mp4Info.h).
class NullVideoDecoder final : public VideoDecoder {
public:
    bool Open(const std::string& path, std::string* error) override;
    const VideoInfo& info() const override { return info_; }
    bool DecodeUntil(double seconds, std::vector<uint8_t>& rgba) override;
    void Rewind() override { delivered_ = false; }
    Bytes DecodeAudio() override { return {}; }

private:
    VideoInfo info_;
    bool delivered_ = false;
};

}  // namespace engine
