/*
 * Reads the length, sample rate and channel count of WAV and Ogg data without decoding any sound.
 * Load takes the first candidate file that exists and tries FromHeader, which needs only the start
 * of a WAV; if that fails, FromBytes parses the whole file. Either way a clip with a path on disk
 * keeps just that path in unread_, and the first bytes() call reads the data. Clips made directly
 * by FromBytes hold their bytes from the start. MakeWav goes the other way and puts a WAV header
 * before raw samples.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>

namespace engine {

namespace {

// Each byte is widened before its shift, so a high top byte does not land in the sign bit of an
// int.
uint32_t ReadLe32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t ReadLe16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
uint64_t ReadLe64(const uint8_t* p) {
    return uint64_t(ReadLe32(p)) | (uint64_t(ReadLe32(p + 4)) << 32);
}

struct Facts {
    double length = 0.0;
    int frequency = 0;
    int channels = 0;
};

// `b` is the first part of a file of `total` bytes. False with `error` empty
// when the part ends before the data chunk does begin.
bool ParseWav(ByteView b, uint64_t total, Facts& out, std::string& error) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    uint32_t byteRate = 0;
    bool haveFmt = false;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const uint8_t* chunk = b.data() + pos;
        uint32_t size = ReadLe32(chunk + 4);
        size_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // total is the real file size, so this catches a file that is itself cut short. The
            // next check only means that the part handed in is too small, and leaves error empty.
            if (size < 16 || body + 16 > total) {
                error = "truncated fmt chunk";
                return false;
            }
            if (body + 16 > b.size()) {
                return false;
            }
            out.channels = ReadLe16(b.data() + body + 2);
            out.frequency = static_cast<int>(ReadLe32(b.data() + body + 4));
            byteRate = ReadLe32(b.data() + body + 8);
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFmt || byteRate == 0 || out.channels == 0 || out.frequency == 0) {
                error = "data chunk before a valid fmt chunk";
                return false;
            }
            // A truncated file plays what it holds.
            uint64_t avail = std::min<uint64_t>(size, total - body);
            // For 44100 Hz stereo at 16 bits the byte rate is 176400, so 352800 data bytes give
            // 2.0 seconds.
            out.length = static_cast<double>(avail) / byteRate;
            return true;
        }
        // Chunks are padded to an even size: one of 5 bytes takes up 6. Without the extra byte the
        // next tag would be read one byte early.
        pos = body + size + (size & 1u);
    }
    // Only reaching the end of the file proves that there is no data chunk. If just the part ran
    // out, error stays empty and Load goes on to read the whole file.
    if (pos + 8 > total) {
        error = "no data chunk";
    }
    return false;
}

bool ParseOgg(const Bytes& b, Facts& out, std::string& error) {
    // First page carries the codec's identification header.
    if (b.size() < 28 + 19 || std::memcmp(b.data(), "OggS", 4) != 0) {
        error = "not an Ogg stream";
        return false;
    }
    // A page header is 27 bytes plus one length byte per segment, and byte 26 is the segment
    // count. The codec's header follows, with the fields read below in its first 19 bytes.
    size_t segments = b[26];
    size_t payload = 27 + segments;
    if (payload + 19 > b.size()) {
        error = "truncated Ogg page";
        return false;
    }
    const uint8_t* head = b.data() + payload;
    uint64_t preSkip = 0;
    if (head[0] == 1 && std::memcmp(head + 1, "vorbis", 6) == 0) {
        out.channels = head[11];
        out.frequency = static_cast<int>(ReadLe32(head + 12));
    } else if (std::memcmp(head, "OpusHead", 8) == 0) {
        out.channels = head[9];
        preSkip = ReadLe16(head + 10);
        out.frequency = 48000;  // Opus granules always count 48 kHz samples
    } else {
        error = "unsupported Ogg codec";
        return false;
    }
    if (out.frequency <= 0 || out.channels <= 0) {
        error = "bad Ogg identification header";
        return false;
    }
    // The last page's granule position is the stream's length in samples.
    for (size_t i = b.size() >= 27 ? b.size() - 27 : 0;; --i) {
        // The search runs backwards from the last place where a 27-byte page header fits, so
        // reading the granule at i + 6 stays in bounds. The first match is the last page; the
        // opening page at 0 ends the search at the latest.
        if (std::memcmp(b.data() + i, "OggS", 4) == 0) {
            uint64_t granule = ReadLe64(b.data() + i + 6);
            // All ones means that no packet ends on this page, so it gives no sample count and the
            // length stays 0.
            if (granule != ~uint64_t{0}) {
                // Opus counts its pre-skip samples in the granule although they are not played:
                // 96312 with a pre-skip of 312 leaves 96000 samples, 2.0 seconds at 48 kHz.
                uint64_t samples = granule > preSkip ? granule - preSkip : 0;
                out.length = static_cast<double>(samples) / out.frequency;
            }
            return true;
        }
        if (i == 0) {
            break;
        }
    }
    return true;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, Bytes bytes, std::string* error) {
    Facts facts;
    std::string why;
    Format format = Format::Wav;
    bool ok = false;
    // The content decides the format, not the name. ParseWav gets the full size as total here, so
    // it gives a reason for each failure.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        format = Format::Ogg;
        ok = ParseOgg(bytes, facts, why);
    } else {
        ok = ParseWav(bytes, bytes.size(), facts, why);
    }
    if (!ok) {
        if (error != nullptr) {
            *error = fmt::format("audio clip \"{}\": {}", name, why);
        }
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->format_ = format;
    clip->length_ = facts.length;
    clip->frequency_ = facts.frequency;
    clip->channels_ = facts.channels;
    clip->bytes_ = std::move(bytes);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const Resources& resources, std::string_view relative,
                                           std::string* error) {
    std::string base(relative);
    // The path as given wins over .ogg, and .ogg over .wav. The first one that exists settles the
    // result: if it cannot be parsed, the rest are not tried.
    for (const char* ext : {"", ".ogg", ".wav"}) {
        std::string path = base + ext;
        if (!resources.Exists(path)) {
            continue;
        }
        // Clips are named by their resource name without folder or extension.
        std::string name = base.substr(base.find_last_of('/') + 1);
        std::optional<std::filesystem::path> file = resources.PathOf(path);
        std::shared_ptr<AudioClip> clip = file ? FromHeader(name, *file) : nullptr;
        if (clip) {
            return clip;
        }
        // An Ogg stream's length is in its last page, and a WAV may put other
        // chunks first: those are read whole once for their facts.
        ReadResult read = resources.LoadBytes(path);
        if (!read.ok) {
            if (error != nullptr) {
                *error = read.error;
            }
            return nullptr;
        }
        clip = FromBytes(std::move(name), std::move(read.bytes), error);
        if (clip && file) {
            // Swapping with an empty buffer releases the memory, where clear() would keep the
            // capacity. Setting unread_ makes bytes() read the file again when it is needed.
            Bytes().swap(clip->bytes_);
            clip->unread_ = *file;
        }
        return clip;
    }
    if (error != nullptr) {
        *error = fmt::format("audio clip \"{}\" not found", relative);
    }
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::FromHeader(const std::string& name,
                                                 const std::filesystem::path& file) {
    std::error_code ec;
    const uint64_t total = std::filesystem::file_size(file, ec);
    if (ec) {
        return nullptr;
    }
    // Capped at the file size because a read past the end would set the stream's fail state, and a
    // short WAV would be turned away.
    Bytes head(static_cast<size_t>(std::min<uint64_t>(total, kHeaderBytes)));
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()))) {
        return nullptr;
    }
    if (head.size() >= 4 && std::memcmp(head.data(), "OggS", 4) == 0) {
        return nullptr;
    }
    Facts facts;
    std::string why;
    if (!ParseWav(head, total, facts, why)) {
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = name;
    clip->format_ = Format::Wav;
    clip->length_ = facts.length;
    clip->frequency_ = facts.frequency;
    clip->channels_ = facts.channels;
    clip->unread_ = file;
    return clip;
}

const Bytes& AudioClip::bytes() const {
    if (!unread_.empty()) {
        ReadResult read = FileUtil::ReadBytes(unread_);
        if (read.ok) {
            bytes_ = std::move(read.bytes);
        } else {
            Log::Warn("audio: clip \"{}\" cannot be read now: {}", name_, read.error);
        }
        // Cleared on failure too, so the file is tried and the warning logged only once; later
        // calls return the empty bytes.
        unread_.clear();
    }
    return bytes_;
}

Bytes AudioClip::MakeWav(std::span<const int16_t> samples, int channels, int sampleRate) {
    auto put32 = [](Bytes& b, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    };
    auto put16 = [](Bytes& b, uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    Bytes b;
    b.reserve(44 + dataSize);
    // Byte by byte: gcc 12 mistakes a range insert into a reserved vector for an overflow.
    auto putTag = [](Bytes& out, const char* tag) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<uint8_t>(tag[i]));
        }
    };
    putTag(b, "RIFF");
    // The RIFF size leaves out its own 8 bytes of tag and size, so the 44-byte header counts as
    // 36. 100 samples make 200 data bytes and a RIFF size of 236.
    put32(b, 36 + dataSize);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, static_cast<uint16_t>(channels));
    put32(b, static_cast<uint32_t>(sampleRate));
    put32(b, static_cast<uint32_t>(sampleRate * channels * 2));
    put16(b, static_cast<uint16_t>(channels * 2));
    put16(b, 16);
    putTag(b, "data");
    put32(b, dataSize);
    for (int16_t s : samples) {
        put16(b, static_cast<uint16_t>(s));
    }
    return b;
}

}  // namespace engine
