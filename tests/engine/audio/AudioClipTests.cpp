/*
 * Builds small WAV and Ogg files in memory and checks what AudioClip reads from them: format,
 * length, rate and channels, or an error for bytes it can't use. Clips come in two ways: FromBytes
 * takes the data directly, while Load goes through Resources and leaves the bytes in the file
 * until they are first asked for. ClipFolder supplies a real directory for the second way, so the
 * tests can swap or remove a file between loading and reading.
 */
#include "engine/audio/AudioClip.h"
#include "engine/io/Resources.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using engine::AudioClip;
using engine::Bytes;

namespace {

// Samples are interleaved, so the count is frames times channels: 1.5 s at 22050 Hz in stereo
// gives 33075 * 2 = 66150 samples.
Bytes Tone(double seconds, int rate, int channels) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * rate) * channels, 100);
    return AudioClip::MakeWav(samples, channels, rate);
}

// Writes the low n bytes of v, least significant first, as both Ogg and Vorbis headers store
// numbers. The buffer must already reach at + n.
void PutLe(Bytes& b, size_t at, uint64_t v, int n) {
    for (int i = 0; i < n; ++i) {
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

// Two Ogg pages: a Vorbis identification header, then a page whose granule
// position is the stream length in samples.
Bytes TinyVorbis(int rate, uint64_t samples) {
    // An Ogg page is a 27-byte header, a table with one byte for each segment, then the payload.
    // One segment of 30 bytes puts the payload at offset 28.
    Bytes b(27 + 1 + 30, 0);
    std::memcpy(b.data(), "OggS", 4);
    b[26] = 1;
    b[27] = 30;
    size_t head = 28;
    b[head] = 1;
    std::memcpy(b.data() + head + 1, "vorbis", 6);
    b[head + 11] = 2;
    PutLe(b, head + 12, static_cast<uint64_t>(rate), 4);
    Bytes last(27 + 1 + 4, 0);
    std::memcpy(last.data(), "OggS", 4);
    // The granule position takes 8 bytes from offset 6 of the page header. Only this page sets it;
    // the first one leaves it at zero.
    PutLe(last, 6, samples, 8);
    last[26] = 1;
    last[27] = 4;
    b.insert(b.end(), last.begin(), last.end());
    return b;
}

}  // namespace

TEST(AudioClip, ReadsLengthAndFormatOfWav) {
    std::string error;
    auto clip = AudioClip::FromBytes("click", Tone(1.5, 22050, 2), &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->format(), AudioClip::Format::Wav);
    EXPECT_NEAR(clip->length(), 1.5, 1e-6);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->channels(), 2);
}

// The length is the last granule position over the sample rate: 132300 / 44100 = 3 s.
TEST(AudioClip, ReadsLengthOfOggFromLastGranule) {
    auto clip = AudioClip::FromBytes("ambient_map", TinyVorbis(44100, 44100 * 3));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->format(), AudioClip::Format::Ogg);
    EXPECT_NEAR(clip->length(), 3.0, 1e-6);
}

// Each case breaks in a different place, from no bytes at all to an Ogg page without a Vorbis
// header. The error must contain the clip's name, so a log line tells which asset is bad.
TEST(AudioClip, BadBytesGiveAnErrorNotAClip) {
    Bytes truncatedHeader = Tone(0.1, 8000, 1);
    truncatedHeader.resize(30);  // inside the fmt chunk
    Bytes noData = Tone(0.1, 8000, 1);
    // The data chunk's tag stands at offset 36, after 12 bytes of RIFF header and 24 bytes of fmt
    // chunk. Overwriting it leaves a well-formed format with no samples to play.
    std::memcpy(noData.data() + 36, "junk", 4);
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}},
        {"truncated header", truncatedHeader},
        {"no data chunk", noData},
        {"ogg of another codec", Bytes{'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                       0,   0,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& [what, bytes] : cases) {
        std::string error;
        EXPECT_FALSE(AudioClip::FromBytes("bad", bytes, &error)) << what;
        EXPECT_NE(error.find("bad"), std::string::npos) << what << ": " << error;
    }
}

TEST(AudioClip, TruncatedDataPlaysWhatItHolds) {
    Bytes wav = Tone(1.0, 8000, 1);  // 16000 data bytes
    // The header takes 44 bytes and still announces 16000 bytes of data. The 8000 that remain are
    // 4000 samples, or 0.5 s at 8000 Hz, so the length must come from what is present.
    wav.resize(44 + 8000);
    auto clip = AudioClip::FromBytes("cut", wav);
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length(), 0.5, 1e-6);
}

namespace {

// A folder of its own under the temp directory, removed with everything in it when the object
// goes. The process id in the name keeps test processes running side by side apart.
class ClipFolder {
public:
    ClipFolder()
        : root_(std::filesystem::temp_directory_path() /
                ("lanternhall-clips-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(root_);
    }
    ~ClipFolder() { std::filesystem::remove_all(root_); }

    // The stream is a temporary, so it is flushed and closed when the statement ends and the next
    // line can already read the file.
    void Put(const std::string& name, const Bytes& bytes) const {
        std::ofstream(root_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

// A WAV with a chunk before its fmt chunk larger than the header the loader reads first.
Bytes WithLeadingChunk(const Bytes& wav, size_t size) {
    // The first 12 bytes are the RIFF header, where the chunks begin. The new chunk goes in right
    // after them: tag, 4-byte little-endian size, then that many zero bytes.
    Bytes out(wav.begin(), wav.begin() + 12);
    const char tag[4] = {'L', 'I', 'S', 'T'};
    out.insert(out.end(), tag, tag + 4);
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(size >> (8 * i)));
    }
    out.resize(out.size() + size, 0);
    out.insert(out.end(), wav.begin() + 12, wav.end());
    return out;
}

}  // namespace

// A clip from the assets knows its facts from the start of its file and reads
// the rest when a backend first asks for the bytes, whatever the file holds then.
TEST(AudioClip, ALoadedClipReadsItsBytesOnFirstUse) {
    ClipFolder folder;
    engine::Resources resources(folder.root());
    const Bytes tone = Tone(1.5, 8000, 1);
    Bytes cut = Tone(1.0, 8000, 1);
    cut.resize(44 + 8000);
    struct Case {
        const char* what;
        Bytes file;
        double length;
    };
    const Case cases[] = {
        {"plain", tone, 1.5},
        {"a large chunk first", WithLeadingChunk(tone, 10000), 1.5},
        {"cut short", cut, 0.5},
        {"ogg", TinyVorbis(44100, 44100 * 3), 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The Ogg case is stored under a .wav name as well, so the format has to come from the
        // bytes and not from the extension.
        folder.Put("sound.wav", c.file);
        std::string error;
        auto clip = AudioClip::Load(resources, "sound", &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->name(), "sound");
        EXPECT_NEAR(clip->length(), c.length, 1e-6);
        const Bytes later = Tone(0.25, 8000, 1);
        // The file changes between Load and the first bytes() call. Getting the new content proves
        // that Load did not keep the old one.
        folder.Put("sound.wav", later);
        EXPECT_TRUE(clip->bytes() == later) << "read when first asked for";
        // Changed once more after the first read: the clip must now return its stored copy and
        // ignore the file.
        folder.Put("sound.wav", tone);
        EXPECT_TRUE(clip->bytes() == later) << "read once";
    }
    folder.Put("gone.wav", tone);
    auto gone = AudioClip::Load(resources, "gone");
    ASSERT_TRUE(gone);
    std::filesystem::remove(folder.root() / "gone.wav");
    EXPECT_TRUE(gone->bytes().empty()) << "a file gone since reads as nothing to decode";

    std::string error;
    folder.Put("bad.wav", Bytes{'n', 'o', 'p', 'e'});
    EXPECT_FALSE(AudioClip::Load(resources, "bad", &error));
    EXPECT_NE(error.find("bad"), std::string::npos) << error;
    EXPECT_FALSE(AudioClip::Load(resources, "missing", &error));
    EXPECT_NE(error.find("not found"), std::string::npos) << error;
}
