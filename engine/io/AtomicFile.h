#pragma once

#include "engine/io/IoResult.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class WallClock;

// The one writer for every file the game writes: a temporary file in the same
// folder is written and synced, then renamed over the old file, then the folder
// is synced. Any failure leaves the old file as it was.
class AtomicFile {
public:
    enum class Step { None, Create, Write, Sync, Rename, SyncFolder };

    // Creates missing parent folders.
    static IoResult Write(const std::filesystem::path& path, ByteView bytes);
    static IoResult Write(const std::filesystem::path& path, std::string_view text) {
        return Write(path, AsBytes(text));
    }

    // Creates or truncates `path` itself, writes it and syncs it: for a file that is
    // a temporary one by its name (a save's "TempSave.dat"), moved into place with
    // Replace afterwards. A failure removes the unfinished file. Creates missing
    // parent folders.
    static IoResult WriteInPlace(const std::filesystem::path& path, ByteView bytes);
    static IoResult WriteInPlace(const std::filesystem::path& path, std::string_view text) {
        return WriteInPlace(path, AsBytes(text));
    }

    // Renames `from` over `to` in one step, then syncs the folder of `to` so the
    // new name is durable; for a file written elsewhere first (a save through its
    // temporary file). On failure `to` is as it was.
    static IoResult Replace(const std::filesystem::path& from, const std::filesystem::path& to);

    // Moves a file that cannot be used out of the way under
    // "<name>.<label>-<local time>" (a counter added when that name is taken), so
    // no kept copy is ever written over. Returns the new path, or empty when the
    // file stays where it was.
    static std::filesystem::path MoveAside(const std::filesystem::path& path,
                                           const WallClock& clock,
                                           std::string_view label = "corrupt");

    // Test hook: the next writes and replaces fail at `step` as if the system call had failed.
    // Step::None turns it off. `error` is the system error a write reports (0: a
    // plain I/O error). The first `passes` times the step is reached still pass,
    // for a failure in the middle of a file written in pieces. Main thread only.
    static void InjectFailure(Step step, int error = 0, int passes = 0);

    // Syncs that reached the system since the process started, so a test can see
    // that a write is durable and not only renamed.
    struct SyncCounts {
        uint64_t files = 0;
        uint64_t folders = 0;
    };
    static SyncCounts Syncs();

    // Suffix of the temporary files, so folders can sweep leftovers of a crash.
    static constexpr std::string_view kTempMarker = ".tmp-";
};

// WriteInPlace in pieces, for a file too large to make whole in memory first
// (a late game's save): each piece goes out as it is made. WriteAt writes over
// bytes already appended (a header filled in last). Finish syncs and closes the
// file. A failure, or dropping it unfinished, removes the file.
class InPlaceStream {
public:
    explicit InPlaceStream(std::filesystem::path path);
    ~InPlaceStream();
    InPlaceStream(const InPlaceStream&) = delete;
    InPlaceStream& operator=(const InPlaceStream&) = delete;

    // Creates missing parent folders; creates or truncates the file.
    IoResult Open();
    IoResult Append(ByteView bytes);
    // Within what was appended.
    IoResult WriteAt(std::uint64_t offset, ByteView bytes);
    IoResult Finish();
    // Closes and removes the file.
    void Abandon();

    const std::filesystem::path& Path() const { return path_; }
    std::uint64_t Size() const { return size_; }

private:
    IoResult Fail(std::string message);

    std::filesystem::path path_;
    int fd_ = -1;
    bool created_ = false;
    std::uint64_t size_ = 0;
};

// A file written in pieces as they arrive (a download), so it never has to fit
// in memory: the pieces go to a temporary file beside `path` (named as
// AtomicFile's, so a crash leaves nothing a folder sweep misses), and Commit
// syncs it and renames it over `path`. Dropped uncommitted, the temporary file
// is removed and `path` is as it was.
class AtomicStream {
public:
    explicit AtomicStream(std::filesystem::path path);
    ~AtomicStream();
    AtomicStream(const AtomicStream&) = delete;
    AtomicStream& operator=(const AtomicStream&) = delete;

    // Creates missing parent folders and the temporary file.
    IoResult Open();
    IoResult Append(ByteView bytes);
    IoResult Commit();
    // Removes the temporary file; `path` is untouched.
    void Abandon();

    const std::filesystem::path& Path() const { return path_; }
    const std::string& TempPath() const { return tempPath_; }
    std::uint64_t Size() const { return size_; }

private:
    std::filesystem::path path_;
    std::string tempPath_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

}  // namespace engine
