#pragma once

#include "engine/io/IoResult.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class Resources;

// Encoded sound data (WAV or Ogg) with the facts read from its header. The
// bytes stay with the clip because streamed music reads them while it plays.
class AudioClip {
public:
    enum class Format { Wav, Ogg };

    // Null with a reason when the bytes are neither a readable WAV nor an Ogg stream.
    static std::shared_ptr<AudioClip> FromBytes(std::string name, Bytes bytes,
                                                std::string* error = nullptr);
    // `relative` as given, else with ".ogg" or ".wav" appended.
    static std::shared_ptr<AudioClip> Load(const Resources& resources, std::string_view relative,
                                           std::string* error = nullptr);
    // 16-bit PCM WAV bytes of interleaved samples (generated sounds, a video's track).
    static Bytes MakeWav(std::span<const int16_t> samples, int channels, int sampleRate);

    const std::string& name() const { return name_; }
    Format format() const { return format_; }
    double length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    const Bytes& bytes() const { return bytes_; }

    // Decoded copy owned by a playing backend; opaque to everything else.
    struct BackendData {
        virtual ~BackendData() = default;
    };
    std::shared_ptr<BackendData>& backendData() const { return backend_; }

private:
    AudioClip() = default;

    std::string name_;
    Format format_ = Format::Wav;
    double length_ = 0.0;
    int frequency_ = 0;
    int channels_ = 0;
    Bytes bytes_;
    mutable std::shared_ptr<BackendData> backend_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
