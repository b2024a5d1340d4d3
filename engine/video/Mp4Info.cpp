#include "engine/video/Mp4Info.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <numeric>
#include <span>
#include <vector>

namespace engine {

namespace {

// A movie box larger than this is not one the game wrote; FFmpeg may judge it.
constexpr uint64_t kMaxMovieBox = 16u << 20;

constexpr uint32_t Tag(const char (&s)[5]) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(s[0])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 8) |
           static_cast<uint32_t>(static_cast<uint8_t>(s[3]));
}

using Span = std::span<const uint8_t>;

uint16_t Be16(Span s, size_t at) {
    return static_cast<uint16_t>((s[at] << 8) | s[at + 1]);
}
uint32_t Be32(Span s, size_t at) {
    return (static_cast<uint32_t>(s[at]) << 24) | (static_cast<uint32_t>(s[at + 1]) << 16) |
           (static_cast<uint32_t>(s[at + 2]) << 8) | static_cast<uint32_t>(s[at + 3]);
}
uint64_t Be64(Span s, size_t at) {
    return (static_cast<uint64_t>(Be32(s, at)) << 32) | Be32(s, at + 4);
}

struct Box {
    uint32_t type = 0;
    Span body;
};

// The boxes inside `s`; false when one has an impossible size or runs past the end.
bool Children(Span s, std::vector<Box>& out) {
    out.clear();
    size_t at = 0;
    while (at < s.size()) {
        if (s.size() - at < 8) {
            return false;
        }
        uint64_t size = Be32(s, at);
        const uint32_t type = Be32(s, at + 4);
        size_t header = 8;
        if (size == 1) {
            if (s.size() - at < 16) {
                return false;
            }
            size = Be64(s, at + 8);
            header = 16;
        } else if (size == 0) {
            size = s.size() - at;
        }
        if (size < header || size > s.size() - at) {
            return false;
        }
        out.push_back({type, s.subspan(at + header, static_cast<size_t>(size) - header)});
        at += static_cast<size_t>(size);
    }
    return true;
}

// The only child of this type; null when there is none or more than one.
const Box* Only(const std::vector<Box>& boxes, uint32_t type) {
    const Box* found = nullptr;
    for (const Box& b : boxes) {
        if (b.type == type) {
            if (found != nullptr) {
                return nullptr;
            }
            found = &b;
        }
    }
    return found;
}

// The single sample entry of a track's sample description.
bool SampleEntry(Span stsd, Span& entry) {
    if (stsd.size() < 8 || Be32(stsd, 4) != 1) {
        return false;
    }
    std::vector<Box> entries;
    if (!Children(stsd.subspan(8), entries) || entries.size() != 1) {
        return false;
    }
    entry = entries[0].body;
    return true;
}

struct Track {
    uint32_t handler = 0;
    uint32_t timescale = 0;
    Span entry;  // the sample entry's body (after its box header)
    Span stts;
};

bool ReadTrack(Span trak, Track& t) {
    std::vector<Box> boxes;
    if (!Children(trak, boxes)) {
        return false;
    }
    const Box* mdia = Only(boxes, Tag("mdia"));
    if (mdia == nullptr || !Children(mdia->body, boxes)) {
        return false;
    }
    const Box* hdlr = Only(boxes, Tag("hdlr"));
    const Box* mdhd = Only(boxes, Tag("mdhd"));
    const Box* minf = Only(boxes, Tag("minf"));
    if (hdlr == nullptr || mdhd == nullptr || minf == nullptr || hdlr->body.size() < 12 ||
        mdhd->body.size() < 4) {
        return false;
    }
    t.handler = Be32(hdlr->body, 8);
    const uint8_t version = mdhd->body[0];
    const size_t scaleAt = version == 1 ? 20 : 12;
    if (version > 1 || mdhd->body.size() < scaleAt + 4) {
        return false;
    }
    t.timescale = Be32(mdhd->body, scaleAt);
    const Span minfBody = minf->body;
    if (!Children(minfBody, boxes)) {
        return false;
    }
    const Box* stbl = Only(boxes, Tag("stbl"));
    if (stbl == nullptr || !Children(stbl->body, boxes)) {
        return false;
    }
    const Box* stsd = Only(boxes, Tag("stsd"));
    const Box* stts = Only(boxes, Tag("stts"));
    if (stsd == nullptr || stts == nullptr || !SampleEntry(stsd->body, t.entry)) {
        return false;
    }
    t.stts = stts->body;
    return true;
}

// Frames per second as FFmpeg's MP4 reader averages them over the track.
bool FrameRate(const Track& video, double& rate) {
    const Span s = video.stts;
    if (s.size() < 8 || video.timescale == 0) {
        return false;
    }
    const uint32_t entries = Be32(s, 4);
    if ((s.size() - 8) / 8 < entries) {
        return false;
    }
    uint64_t duration = 0;
    uint64_t frames = 0;
    for (uint32_t i = 0; i < entries; ++i) {
        const uint64_t count = Be32(s, 8 + 8 * i);
        uint64_t delta = Be32(s, 12 + 8 * i);
        if (count > std::numeric_limits<int32_t>::max() ||
            delta > std::numeric_limits<int32_t>::max()) {
            return false;
        }
        // A long last frame of a long clip does not count at its own length.
        if (i + 1 == entries && i > 0 && count == 1 && frames > 100 &&
            delta / 10 > duration / frames) {
            delta = duration / frames;
        }
        duration += count * delta;
        frames += count;
    }
    if (frames == 0 || duration == 0 || frames > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    uint64_t num = static_cast<uint64_t>(video.timescale) * frames;
    uint64_t den = duration;
    const uint64_t g = std::gcd(num, den);
    num /= g;
    den /= g;
    if (num > std::numeric_limits<int32_t>::max() || den > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    rate = static_cast<double>(num) / static_cast<double>(den);
    return true;
}

std::optional<VideoInfo> FromMovie(Span moov) {
    std::vector<Box> boxes;
    if (!Children(moov, boxes) || Only(boxes, Tag("mvex")) != nullptr) {
        return std::nullopt;  // fragments carry their own timing
    }
    const Box* mvhd = Only(boxes, Tag("mvhd"));
    if (mvhd == nullptr || mvhd->body.size() < 4) {
        return std::nullopt;
    }
    const Span h = mvhd->body;
    uint32_t timescale = 0;
    uint64_t duration = 0;
    if (h[0] == 0 && h.size() >= 20) {
        timescale = Be32(h, 12);
        duration = Be32(h, 16);
        if (duration == std::numeric_limits<uint32_t>::max()) {
            return std::nullopt;
        }
    } else if (h[0] == 1 && h.size() >= 32) {
        timescale = Be32(h, 20);
        duration = Be64(h, 24);
    } else {
        return std::nullopt;
    }
    if (timescale == 0 || duration == 0 ||
        duration > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) / 1000000u) {
        return std::nullopt;
    }
    VideoInfo info;
    // Microseconds, rounded half up as FFmpeg rescales to its time base.
    const uint64_t micros = (duration * 1000000u + timescale / 2) / timescale;
    info.duration = static_cast<double>(micros) / 1000000.0;

    const Track* video = nullptr;
    std::vector<Track> tracks;
    for (const Box& b : boxes) {
        if (b.type != Tag("trak")) {
            continue;
        }
        Track t;
        if (!ReadTrack(b.body, t)) {
            return std::nullopt;
        }
        tracks.push_back(t);
    }
    for (const Track& t : tracks) {
        if (t.handler == Tag("vide")) {
            if (video != nullptr) {
                return std::nullopt;  // FFmpeg picks among several by its own measure
            }
            video = &t;
        } else if (t.handler == Tag("soun")) {
            // Sample entry: 8 bytes of reference, then version, revision, vendor,
            // channels at 16 and the rate (16.16) at 24.
            // Version 2 moves both; a zero in either (a rate over 16 bits, channels
            // told by the codec's own header) is for FFmpeg to settle.
            if (t.entry.size() < 28 || Be16(t.entry, 8) > 1 || Be16(t.entry, 16) == 0 ||
                Be16(t.entry, 24) == 0) {
                return std::nullopt;
            }
            info.hasAudio = true;
        }
    }
    // Visual sample entry: 8 bytes of reference, 16 reserved, then width and height.
    if (video == nullptr || video->entry.size() < 28) {
        return std::nullopt;
    }
    info.width = Be16(video->entry, 24);
    info.height = Be16(video->entry, 26);
    if (info.width == 0 || info.height == 0 || !FrameRate(*video, info.frameRate)) {
        return std::nullopt;
    }
    return info;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::optional<VideoInfo> ReadMp4Info(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file || ::fseeko(file.get(), 0, SEEK_END) != 0) {
        return std::nullopt;
    }
    const off_t end = ::ftello(file.get());
    if (end <= 0) {
        return std::nullopt;
    }
    const uint64_t fileSize = static_cast<uint64_t>(end);
    // The top-level boxes must tile the whole file: a cut file is left to FFmpeg.
    std::vector<uint8_t> movie;
    bool typed = false;
    uint64_t at = 0;
    while (at < fileSize) {
        uint8_t head[16];
        if (fileSize - at < 8 || ::fseeko(file.get(), static_cast<off_t>(at), SEEK_SET) != 0 ||
            std::fread(head, 1, 8, file.get()) != 8) {
            return std::nullopt;
        }
        const Span hs(head, sizeof head);
        uint64_t size = Be32(hs, 0);
        const uint32_t type = Be32(hs, 4);
        uint64_t header = 8;
        if (size == 1) {
            if (fileSize - at < 16 || std::fread(head + 8, 1, 8, file.get()) != 8) {
                return std::nullopt;
            }
            size = Be64(hs, 8);
            header = 16;
        } else if (size == 0) {
            size = fileSize - at;
        }
        if (size < header || size > fileSize - at) {
            return std::nullopt;
        }
        if (at == 0 && type != Tag("ftyp")) {
            return std::nullopt;  // not an ISO media file, or one FFmpeg should sniff
        }
        typed = true;
        if (type == Tag("moov")) {
            if (!movie.empty() || size - header > kMaxMovieBox || size == header) {
                return std::nullopt;
            }
            movie.resize(static_cast<size_t>(size - header));
            if (std::fread(movie.data(), 1, movie.size(), file.get()) != movie.size()) {
                return std::nullopt;
            }
        }
        at += size;
    }
    if (!typed || movie.empty()) {
        return std::nullopt;
    }
    return FromMovie(Span(movie.data(), movie.size()));
}

}  // namespace engine
