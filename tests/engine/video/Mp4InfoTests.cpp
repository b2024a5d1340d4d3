/*
 * Each test puts an MP4 file through two readers and demands the same answer from both:
 * ReadMp4Info, which parses the file itself, and FfmpegVideoDecoder::Probe, which is the
 * reference. The clips are either encoded on the spot into a temporary folder or found in the
 * game's own folders. Files that ReadMp4Info declines are also opened with NullVideoDecoder, whose
 * result and error text must match the probe's. The last test depends on process-wide state, since
 * it can only run while FfmpegModule is still unloaded.
 */
#include "engine/video/FfmpegModule.h"
#include "engine/video/FfmpegVideoDecoder.h"
#include "engine/video/Mp4Info.h"
#include "engine/video/NullVideoDecoder.h"
#include "engine/video/VideoWriter.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The null backend reads an MP4 clip's facts itself; they must be FFmpeg's,
// so that a run without a window reaches every clip's end on the same frame.
namespace engine {
namespace {

using testsupport::TempDir;

std::vector<uint8_t> ReadAll(const std::filesystem::path& p) {
    // A file that can't be opened gives an empty vector, so callers have to check the size before
    // slicing.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // bytes are on disk before a reader opens the path.
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::string Write(const std::filesystem::path& dir, const std::string& file,
                  const VideoWriter::Options& o) {
    const std::string path = (dir / file).string();
    std::string error;
    // EXPECT rather than ASSERT, because ASSERT macros only compile in functions returning void.
    // After a failure the path is still returned.
    EXPECT_TRUE(VideoWriter::Write(
        path, o,
        [](int i, std::vector<uint8_t>& rgba) {
            for (size_t p = 0; p < rgba.size(); p += 4) {
                // Red steps by 40 per frame and wraps at 256, so frame 7 gets 280 - 256 = 24. The
                // wrap does no harm, as no test here looks at pixel values.
                rgba[p] = static_cast<uint8_t>(i * 40);
                rgba[p + 1] = 90;
                rgba[p + 2] = 200;
                rgba[p + 3] = 255;
            }
        },
        &error))
        << error;
    return path;
}

// A failed ASSERT leaves only this helper, so a caller's loop goes on to its next clip. The path
// is in every message because one test checks many files.
void ExpectSameAsFfmpeg(const std::string& path) {
    VideoInfo probed;
    std::string error;
    ASSERT_TRUE(FfmpegVideoDecoder::Probe(path, probed, &error)) << path << ": " << error;
    std::optional<VideoInfo> read = ReadMp4Info(path);
    ASSERT_TRUE(read.has_value()) << path;
    EXPECT_EQ(read->width, probed.width) << path;
    EXPECT_EQ(read->height, probed.height) << path;
    EXPECT_EQ(read->duration, probed.duration) << path;  // exactly: clip ends are compared to it
    EXPECT_EQ(read->frameRate, probed.frameRate) << path;
    EXPECT_EQ(read->hasAudio, probed.hasAudio) << path;
}

std::vector<std::filesystem::path> GameClips() {
    std::vector<std::filesystem::path> clips;
    const std::filesystem::path assets(LANTERNHALL_DEFAULT_ASSET_DIR);
    // The second root is a folder named "server" beside the asset folder.
    const std::filesystem::path server =
        std::filesystem::path(LANTERNHALL_DEFAULT_ASSET_DIR).parent_path() / "server";
    for (const auto& root : {assets, server}) {
        std::error_code ec;
        // With an error code instead of exceptions, a root that doesn't exist yields the end
        // iterator and is skipped. A failed increment also ends the walk. Callers must therefore
        // check that something was found.
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            const std::string ext = it->path().extension().string();
            // The comparison is case-sensitive, so a file ending in ".MP4" is not collected.
            if (ext == ".mp4" || ext == ".m4v") {
                clips.push_back(it->path());
            }
        }
    }
    return clips;
}

TEST(Mp4InfoTest, AgreesWithFfmpegOnWrittenClips) {
    TempDir dir;
    struct Case {
        const char* name;
        int width, height, fps, frames;
        double toneHz;
    };
    // The rows mix silent and toned clips, both extensions and frame counts from 1 to 130. Some
    // lengths have no exact binary value, such as 7 frames at 30 per second (0.2333... s) or 130
    // at 24 (5.41666... s), so a different rounding in either reader would show up in the exact
    // comparison.
    const Case cases[] = {
        {"silent.mp4", 64, 48, 10, 5, 0.0},   {"toned.mp4", 320, 180, 15, 45, 440.0},
        {"odd.m4v", 66, 34, 30, 7, 220.0},    {"one_frame.mp4", 16, 16, 25, 1, 0.0},
        {"long.mp4", 32, 24, 24, 130, 330.0},
    };
    for (const Case& c : cases) {
        VideoWriter::Options o;
        o.width = c.width;
        o.height = c.height;
        o.framesPerSecond = c.fps;
        o.frameCount = c.frames;
        o.toneHz = c.toneHz;
        ExpectSameAsFfmpeg(Write(dir.path(), c.name, o));
    }
}

TEST(Mp4InfoTest, AgreesWithFfmpegOnTheGamesClips) {
    const std::vector<std::filesystem::path> clips = GameClips();
    // Without this the loop could pass by checking nothing.
    ASSERT_GE(clips.size(), 3u) << "the sample content's clips";
    for (const auto& clip : clips) {
        ExpectSameAsFfmpeg(clip.string());
    }
}

// What the reader cannot vouch for goes to FFmpeg, whose answer stands: the
// null decoder then opens or refuses the file exactly as the probe does.
TEST(Mp4InfoTest, LeavesEveryOtherFileToFfmpeg) {
    TempDir dir;
    VideoWriter::Options o;
    o.toneHz = 440.0;
    const std::string good = Write(dir.path(), "good.mp4", o);
    const std::vector<uint8_t> bytes = ReadAll(good);
    // The slices below need this: the shortest one takes 24 bytes from the front.
    ASSERT_GT(bytes.size(), 200u);

    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    files.push_back({"cut_half.mp4", {bytes.begin(), bytes.begin() + bytes.size() / 2}});
    files.push_back({"cut_last_byte.mp4", {bytes.begin(), bytes.end() - 1}});
    files.push_back({"header_only.mp4", {bytes.begin(), bytes.begin() + 24}});
    files.push_back({"empty.mp4", {}});
    std::vector<uint8_t> grown = bytes;
    grown.push_back(0);
    files.push_back({"trailing_byte.mp4", grown});
    const std::string text = "not a clip at all";
    files.push_back({"text.mp4", {text.begin(), text.end()}});
    for (auto& [name, content] : files) {
        WriteAll(dir.path() / name, content);
    }
    // A child of the movie box whose size runs past the movie.
    std::vector<uint8_t> overrun = bytes;
    // A box starts with a four-byte big-endian size followed by its four-letter type, so a type
    // found at at + 4 has its size at at. Setting the top byte to 0x7f makes the size at least
    // 0x7f000000, about 2 GB. The loop bound keeps at + 8 inside the buffer, and only the first
    // match is changed.
    for (size_t at = 0; at + 16 < overrun.size(); ++at) {
        if (std::string(overrun.begin() + at + 4, overrun.begin() + at + 8) == "mvhd") {
            overrun[at] = 0x7f;
            break;
        }
    }
    files.push_back({"overrun.mp4", overrun});
    WriteAll(dir.path() / "overrun.mp4", overrun);
    // From here on only the name counts: Write puts the real clip on disk, and the check loop
    // never reads the stored content. These two are intact clips in other containers, which
    // ReadMp4Info must also decline.
    files.push_back({"clip.avi", {}});
    Write(dir.path(), "clip.avi", o);
    files.push_back({"clip.mkv", {}});
    Write(dir.path(), "clip.mkv", o);
    files.push_back({"missing.mp4", {}});
    // Removing a file that isn't there is not an error, so this merely guarantees its absence.
    std::filesystem::remove(dir.path() / "missing.mp4");

    for (const auto& [name, content] : files) {
        const std::string path = (dir.path() / name).string();
        EXPECT_FALSE(ReadMp4Info(path).has_value()) << name;
        VideoInfo probed;
        std::string probeError;
        const bool probeOk = FfmpegVideoDecoder::Probe(path, probed, &probeError);
        NullVideoDecoder null;
        std::string nullError;
        // Compared with the probe's result rather than a fixed true or false, because FFmpeg may
        // accept some of the damaged files, such as the one with a trailing byte.
        EXPECT_EQ(null.Open(path, &nullError), probeOk) << name;
        EXPECT_EQ(nullError, probeError) << name;
        if (probeOk) {
            EXPECT_EQ(null.info().duration, probed.duration) << name;
            EXPECT_EQ(null.info().width, probed.width) << name;
        }
    }
}

// ctest runs each test in a process of its own, so the module is not yet loaded.
TEST(Mp4InfoTest, TheNullBackendOpensTheGamesClipsWithoutFfmpeg) {
    if (FfmpegModule::IsLoaded()) {
        GTEST_SKIP() << "an earlier test of this process opened a clip";
    }
    const std::vector<std::filesystem::path> clips = GameClips();
    // An empty list would leave the final check on the module with nothing to prove.
    ASSERT_FALSE(clips.empty());
    for (const auto& clip : clips) {
        NullVideoDecoder decoder;
        std::string error;
        ASSERT_TRUE(decoder.Open(clip.string(), &error)) << clip << ": " << error;
        EXPECT_GT(decoder.info().duration, 0.0) << clip;
        std::vector<uint8_t> rgba;
        // The null decoder still has to hand out a full RGBA buffer, four bytes per pixel, at time
        // zero.
        EXPECT_TRUE(decoder.DecodeUntil(0.0, rgba));
        EXPECT_EQ(rgba.size(),
                  static_cast<size_t>(decoder.info().width) * decoder.info().height * 4);
    }
    // Checked after all clips, so a single one that fell back to FFmpeg would fail the test.
    EXPECT_FALSE(FfmpegModule::IsLoaded());
}

}  // namespace
}  // namespace engine
