#pragma once

#include "engine/io/IoResult.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct VideoInfo {
    int width = 0;
    int height = 0;
    double duration = 0.0;  // seconds
    double frameRate = 0.0;
    bool hasAudio = false;
};

// One opened clip. A backend turns a file into frames on the caller's thread;
// nothing here starts threads.
class VideoDecoder {
public:
    virtual ~VideoDecoder() = default;

    // "ffmpeg" decodes; "null" only reads the container's facts. Null for another name.
    static std::unique_ptr<VideoDecoder> Create(std::string_view backend);

    // False with a reason for a missing, unreadable or undecodable file.
    virtual bool Open(const std::string& path, std::string* error) = 0;
    virtual const VideoInfo& info() const = 0;
    // Decodes every frame due at or before `seconds`; true when `rgba`
    // (width x height x 4, rows top to bottom) now holds a newer frame.
    virtual bool DecodeUntil(double seconds, std::vector<uint8_t>& rgba) = 0;
    // Back to the first frame (looping).
    virtual void Rewind() = 0;
    // The sound track as 16-bit stereo WAV bytes; empty without one.
    virtual Bytes DecodeAudio() = 0;
};

}  // namespace engine
