#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using engine::AudioClip;
using engine::Bytes;

namespace {

Bytes Tone(double seconds, int rate, int channels) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * rate) * channels, 100);
    return AudioClip::MakeWav(samples, channels, rate);
}

void PutLe(Bytes& b, size_t at, uint64_t v, int n) {
    for (int i = 0; i < n; ++i) {
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

// Two Ogg pages: a Vorbis identification header, then a page whose granule
// position is the stream length in samples.
Bytes TinyVorbis(int rate, uint64_t samples) {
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

TEST(AudioClip, ReadsLengthOfOggFromLastGranule) {
    auto clip = AudioClip::FromBytes("ambient_map", TinyVorbis(44100, 44100 * 3));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->format(), AudioClip::Format::Ogg);
    EXPECT_NEAR(clip->length(), 3.0, 1e-6);
}

TEST(AudioClip, BadBytesGiveAnErrorNotAClip) {
    Bytes truncatedHeader = Tone(0.1, 8000, 1);
    truncatedHeader.resize(30);  // inside the fmt chunk
    Bytes noData = Tone(0.1, 8000, 1);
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
    wav.resize(44 + 8000);
    auto clip = AudioClip::FromBytes("cut", wav);
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length(), 0.5, 1e-6);
}
