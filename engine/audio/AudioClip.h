#pragma once

#include "engine/io/IoResult.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class Resources;

// Encoded sound data (WAV or Ogg) with the facts read from its header. The
// bytes stay with the clip because streamed music reads them while it plays.
// A clip loaded from a file reads only the header at first: its bytes are read
// when a backend first asks for them, so a silent run never reads a sound.
class AudioClip {
public:
    enum class Format { Wav, Ogg };

    // Null with a reason when the bytes are neither a readable WAV nor an Ogg stream.
    static std::shared_ptr<AudioClip> FromBytes(std::string name, Bytes bytes,
                                                std::string* error = nullptr);
    // `relative` as given, else with ".ogg" or ".wav" appended. Null with a
    // reason when the file is missing or its header cannot be read.
    static std::shared_ptr<AudioClip> Load(const Resources& resources, std::string_view relative,
                                           std::string* error = nullptr);
    // 16-bit PCM WAV bytes of interleaved samples (generated sounds, a video's track).
    static Bytes MakeWav(std::span<const int16_t> samples, int channels, int sampleRate);

    const std::string& name() const { return name_; }
    Format format() const { return format_; }
    double length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // A loaded clip reads its file on the first call; empty (and logged) when
    // the file can no longer be read, which a backend takes as undecodable.
    const Bytes& bytes() const;

    // Decoded copy owned by a playing backend; opaque to everything else.
    struct BackendData {
        virtual ~BackendData() = default;
    };
    std::shared_ptr<BackendData>& backendData() const { return backend_; }

private:
    // Enough for the header of every WAV the game writes.
    static constexpr uint64_t kHeaderBytes = 4096;

    AudioClip() = default;
    // A WAV's facts from the start of its file, the bytes left unread; null
    // when the start does not tell them (then the file is read whole).
    static std::shared_ptr<AudioClip> FromHeader(const std::string& name,
                                                 const std::filesystem::path& file);

    std::string name_;
    Format format_ = Format::Wav;
    double length_ = 0.0;
    int frequency_ = 0;
    int channels_ = 0;
    mutable Bytes bytes_;
    // The file whose bytes are not read yet; empty once they are.
    mutable std::filesystem::path unread_;
    mutable std::shared_ptr<BackendData> backend_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
