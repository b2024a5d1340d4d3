#pragma once

#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Video decoding and writing run on FFmpeg, which lives in a module of its own
// (lanternhall_ffmpeg) loaded the first time a clip is opened or written: FFmpeg
// brings a hundred libraries with it, and a run that plays no video (most
// headless ones and every tool but the content generator) never loads them.
// This header is shared by the engine and the module.

// One clip opened by the module.
class FfmpegClip {
public:
    virtual ~FfmpegClip() = default;
    virtual bool Open(const std::string& path, VideoInfo& info, std::string* error) = 0;
    virtual bool DecodeUntil(double seconds, std::vector<uint8_t>& rgba) = 0;
    virtual void Rewind() = 0;
    // The sound track as 16-bit stereo samples at 44.1 kHz; empty without one.
    virtual std::vector<int16_t> DecodeAudio() = 0;
};

// What the module hands out.
struct FfmpegModuleApi {
    int version;
    FfmpegClip* (*newClip)();
    bool (*probe)(const std::string& path, VideoInfo& info, std::string* error);
    bool (*write)(const std::string& path, const VideoWriter::Options& options,
                  const VideoWriter::FramePainter& paint, std::string* error);
};

class FfmpegModule {
public:
    static constexpr int kVersion = 1;
    // The module's functions, loading it on the first call; null with the reason
    // when it cannot be loaded (the video is then reported as not playable).
    static const FfmpegModuleApi* Get(std::string* error = nullptr);
    static bool IsLoaded();
};

// Inside the module.
FfmpegClip* NewFfmpegClip();
bool ProbeWithFfmpeg(const std::string& path, VideoInfo& info, std::string* error);
bool WriteWithFfmpeg(const std::string& path, const VideoWriter::Options& options,
                     const VideoWriter::FramePainter& paint, std::string* error);

}  // namespace engine

// The module's one entry point, looked up by name.
extern "C" const engine::FfmpegModuleApi* lanternhall_ffmpeg_module();
