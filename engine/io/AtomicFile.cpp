/*
 * Writes files and syncs them to disk in two ways. Write and AtomicStream fill a temporary file
 * beside the target, sync and close it, rename it over the target and then sync the folder, so the
 * old file stays whole until the rename. WriteInPlace and InPlaceStream truncate the target itself
 * and delete it if a later step fails. Both ways share the folder, write and sync helpers, and
 * process-wide state that counts syncs and can make a chosen step fail.
 */
#include "engine/io/AtomicFile.h"

#include "engine/core/Clock.h"
#include "engine/io/FileUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

namespace engine {

namespace {

AtomicFile::Step g_injected = AtomicFile::Step::None;
// Used by the write step only, where 0 selects a generic message; the other injected failures read
// as EIO.
int g_injectedError = 0;
int g_injectedPasses = 0;
AtomicFile::SyncCounts g_syncs;

// Asked once each time a step is reached.
bool Injected(AtomicFile::Step step) {
    if (g_injected != step) {
        return false;
    }
    // With passes at 2, the step succeeds twice and fails from the third time on. It keeps failing
    // until InjectFailure is called again, because nothing here clears g_injected.
    if (g_injectedPasses > 0) {
        --g_injectedPasses;
        return false;
    }
    return true;
}

std::string ErrnoText(int err) {
    return std::strerror(err);
}

// Owns a descriptor and closes it once. Close can be called early to see the result, and the
// destructor covers the remaining returns.
class FdCloser {
public:
    explicit FdCloser(int fd) : fd_(fd) {}
    ~FdCloser() { Close(); }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;
    int Close() {
        int rc = 0;
        if (fd_ >= 0) {
            rc = ::close(fd_);
            // Forgotten even when close fails: the system may already have given the number to
            // another file.
            fd_ = -1;
        }
        return rc;
    }

private:
    int fd_;
};

IoResult InjectedWriteFailure() {
    return IoResult::Fail(g_injectedError != 0 ? "write failed: " + ErrnoText(g_injectedError)
                                               : std::string("write failed: injected failure"));
}

IoResult WriteAll(int fd, ByteView bytes) {
    if (Injected(AtomicFile::Step::Write)) {
        return InjectedWriteFailure();
    }
    size_t done = 0;
    // A write may take only part of the data: if 4 of 10 bytes go out, the next round starts at
    // byte 4 with 6 left. Empty input skips the loop and succeeds.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // A signal interrupted the call before anything was written, so the same range is
            // tried again.
            if (errno == EINTR) {
                continue;
            }
            return IoResult::Fail("write failed: " + ErrnoText(errno));
        }
        done += static_cast<size_t>(n);
    }
    return IoResult::Ok();
}

IoResult WriteAllAt(int fd, std::uint64_t offset, ByteView bytes) {
    if (Injected(AtomicFile::Step::Write)) {
        return InjectedWriteFailure();
    }
    size_t done = 0;
    while (done < bytes.size()) {
        // pwrite leaves the file position alone, so a later append still continues at the end.
        ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                             static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return IoResult::Fail("write failed: " + ErrnoText(errno));
        }
        done += static_cast<size_t>(n);
    }
    return IoResult::Ok();
}

// Each step's injected failure reads as the system's I/O error.
int FailedErrno(bool injected) {
    // errno holds only until the next call that may change it, so this has to be asked right after
    // the failed one.
    return injected ? EIO : errno;
}

// Every sync goes through here, so the counts see a dropped one.
int Sync(int fd, uint64_t& count) {
    // Counted before the call, so a sync that fails is included. An injected sync failure never
    // gets here and is not.
    ++count;
    return ::fsync(fd);
}

// The new name is only durable once the folder entry is on disk too.
IoResult SyncFolder(const std::filesystem::path& folder, const std::filesystem::path& path) {
    const bool injected = Injected(AtomicFile::Step::SyncFolder);
    int dirFd = injected ? -1 : ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd < 0) {
        // The file already has its new name at this point. The failure means that the name may not
        // survive a crash, not that the file is missing.
        return IoResult::Fail(fmt::format("written {} but cannot sync its folder: {}",
                                          path.string(), ErrnoText(FailedErrno(injected))));
    }
    FdCloser dirCloser(dirFd);
    if (Sync(dirFd, g_syncs.folders) != 0) {
        return IoResult::Fail(
            fmt::format("written {} but folder sync failed: {}", path.string(), ErrnoText(errno)));
    }
    return IoResult::Ok();
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    // A bare "save.dat" has an empty parent, which could not be opened as a folder, so the current
    // one is used.
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// Every write's first step.
IoResult MakeFolderOf(const std::filesystem::path& path) {
    std::filesystem::path folder = FolderOf(path);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A folder that already exists sets no error.
    if (ec) {
        return IoResult::Fail(
            fmt::format("cannot create folder {}: {}", folder.string(), ec.message()));
    }
    return IoResult::Ok();
}

}  // namespace

void AtomicFile::InjectFailure(Step step, int error, int passes) {
    // Replaces any earlier setting. Step::None turns injection off, since no step asks for it.
    g_injected = step;
    g_injectedError = error;
    g_injectedPasses = passes;
}

AtomicFile::SyncCounts AtomicFile::Syncs() {
    return g_syncs;
}

IoResult AtomicFile::Write(const std::filesystem::path& path, ByteView bytes) {
    if (IoResult r = MakeFolderOf(path); !r) {
        return r;
    }

    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    // mkstemp replaces the six X characters with a unique ending.
    std::string tempName = path.string() + std::string(kTempMarker) + "XXXXXX";
    // mkstemp edits the name in place, so it needs a writable buffer with a terminating null.
    std::vector<char> temp(tempName.begin(), tempName.end());
    temp.push_back('\0');
    const bool failCreate = Injected(Step::Create);
    int fd = failCreate ? -1 : ::mkstemp(temp.data());
    if (fd < 0) {
        return IoResult::Fail(fmt::format("cannot create a temporary file for {}: {}",
                                          path.string(), ErrnoText(FailedErrno(failCreate))));
    }
    std::string tempPath(temp.data());
    FdCloser closer(fd);
    // Removes the temporary file only; until the rename the target has not been touched.
    auto fail = [&](std::string message) {
        closer.Close();
        ::unlink(tempPath.c_str());
        return IoResult::Fail(fmt::format("writing {}: {}", path.string(), message));
    };

    // mkstemp makes the file private; game files are ordinary user files.
    ::fchmod(fd, 0644);
    if (IoResult r = WriteAll(fd, bytes); !r) {
        return fail(r.error);
    }
    // The contents must be on disk before the rename, or a crash could leave the target's name on
    // a file with missing data.
    if (const bool failSync = Injected(Step::Sync); failSync || Sync(fd, g_syncs.files) != 0) {
        // The message is built before `fail` runs, so its close and unlink cannot change errno
        // first.
        return fail("fsync failed: " + ErrnoText(FailedErrno(failSync)));
    }
    // close can report a write error that surfaced late, so its result is checked while the old
    // file is still in place.
    if (closer.Close() != 0) {
        return fail("close failed: " + ErrnoText(errno));
    }
    // rename swaps the target in one step: a reader opening the path gets either the old file or
    // the complete new one.
    if (const bool failRename = Injected(Step::Rename);
        failRename || ::rename(tempPath.c_str(), path.c_str()) != 0) {
        return fail("rename failed: " + ErrnoText(FailedErrno(failRename)));
    }

    return SyncFolder(FolderOf(path), path);
}

IoResult AtomicFile::WriteInPlace(const std::filesystem::path& path, ByteView bytes) {
    if (IoResult r = MakeFolderOf(path); !r) {
        return r;
    }
    const bool failCreate = Injected(Step::Create);
    // The old contents are gone once this succeeds. A failure after it deletes the path, so a
    // half-written file is not left behind.
    int fd = failCreate ? -1 : ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return IoResult::Fail(
            fmt::format("cannot create {}: {}", path.string(), ErrnoText(FailedErrno(failCreate))));
    }
    FdCloser closer(fd);
    auto fail = [&](std::string message) {
        closer.Close();
        ::unlink(path.c_str());
        return IoResult::Fail(fmt::format("writing {}: {}", path.string(), message));
    };
    if (IoResult r = WriteAll(fd, bytes); !r) {
        return fail(r.error);
    }
    if (const bool failSync = Injected(Step::Sync); failSync || Sync(fd, g_syncs.files) != 0) {
        return fail("fsync failed: " + ErrnoText(FailedErrno(failSync)));
    }
    if (closer.Close() != 0) {
        return fail("close failed: " + ErrnoText(errno));
    }
    // Only the file itself has been synced; unlike Write, this does not sync the folder entry.
    return IoResult::Ok();
}

IoResult AtomicFile::Replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Both paths must be on one file system. The contents of `from` are not synced here, only the
    // folder of `to`.
    if (const bool failRename = Injected(Step::Rename);
        failRename || ::rename(from.c_str(), to.c_str()) != 0) {
        return IoResult::Fail(fmt::format("cannot rename {} to {}: {}", from.string(), to.string(),
                                          ErrnoText(FailedErrno(failRename))));
    }
    return SyncFolder(FolderOf(to), to);
}

std::filesystem::path AtomicFile::MoveAside(const std::filesystem::path& path,
                                            const WallClock& clock, std::string_view label) {
    CivilTime t = clock.LocalNow();
    // Fields are padded with zeros, so 7:08:09 becomes 070809 and names with the same label sort
    // by time.
    std::string stamp = fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", t.year, t.month, t.day,
                                    t.hour, t.minute, t.second);
    std::filesystem::path target = path;
    target += fmt::format(".{}-{}", label, stamp);
    // If the name is taken, -1, -2 and so on are tried. Each round starts again from `path`, so
    // the endings do not pile up.
    for (int n = 1; FileUtil::Exists(target); ++n) {
        target = path;
        target += fmt::format(".{}-{}-{}", label, stamp, n);
    }
    if (!Replace(path, target)) {
        // Renamed, only the folder sync failed: the file is aside all the same.
        if (!FileUtil::Exists(path) && FileUtil::Exists(target)) {
            return target;
        }
        // An empty path tells the caller that the file was not moved.
        return {};
    }
    return target;
}

namespace {

// The two streams' shared steps.
IoResult NotOpen(const std::filesystem::path& path) {
    return IoResult::Fail(fmt::format("writing {}: the file is not open", path.string()));
}

// Makes the file durable and closes it (`fd` is -1 once closed); the reason on a
// failure, empty on success. A failed sync leaves `fd` open for the caller's clean-up.
std::string SyncAndClose(int& fd) {
    if (const bool failSync = Injected(AtomicFile::Step::Sync);
        failSync || Sync(fd, g_syncs.files) != 0) {
        return "fsync failed: " + ErrnoText(FailedErrno(failSync));
    }
    // Cleared before close is checked, so that the caller's clean-up does not close the same
    // number again after a failure.
    const int closing = fd;
    fd = -1;
    if (::close(closing) != 0) {
        return "close failed: " + ErrnoText(errno);
    }
    return {};
}

}  // namespace

// Nothing touches the disk until Open.
InPlaceStream::InPlaceStream(std::filesystem::path path) : path_(std::move(path)) {}

InPlaceStream::~InPlaceStream() {
    // A stream destroyed before Finish succeeds takes its partial file with it; a finished one is
    // left in place.
    Abandon();
}

IoResult InPlaceStream::Open() {
    // Opening again first drops an unfinished earlier attempt, including its file.
    Abandon();
    if (IoResult r = MakeFolderOf(path_); !r) {
        return r;
    }
    const bool failCreate = Injected(AtomicFile::Step::Create);
    int fd =
        failCreate ? -1 : ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return IoResult::Fail(fmt::format("cannot create {}: {}", path_.string(),
                                          ErrnoText(FailedErrno(failCreate))));
    }
    fd_ = fd;
    // Tells Abandon that there is a file to delete. It is set only after a successful open, so a
    // failed one leaves an existing file alone.
    created_ = true;
    size_ = 0;
    return IoResult::Ok();
}

IoResult InPlaceStream::Fail(std::string message) {
    // An error ends the stream: the file is removed, and later calls report that it is not open
    // until Open is called again.
    Abandon();
    return IoResult::Fail(fmt::format("writing {}: {}", path_.string(), message));
}

IoResult InPlaceStream::Append(ByteView bytes) {
    if (fd_ < 0) {
        return NotOpen(path_);
    }
    if (IoResult r = WriteAll(fd_, bytes); !r) {
        return Fail(r.error);
    }
    size_ += bytes.size();
    return IoResult::Ok();
}

IoResult InPlaceStream::WriteAt(std::uint64_t offset, ByteView bytes) {
    if (fd_ < 0) {
        return NotOpen(path_);
    }
    // Only bytes already appended can be overwritten. With 100 written, 10 bytes at 90 fit and 11
    // do not. Testing the offset first keeps the subtraction from wrapping below zero.
    if (offset > size_ || bytes.size() > size_ - offset) {
        return Fail(
            fmt::format("{} bytes at {} lie past the end ({} bytes)", bytes.size(), offset, size_));
    }
    if (IoResult r = WriteAllAt(fd_, offset, bytes); !r) {
        return Fail(r.error);
    }
    return IoResult::Ok();
}

IoResult InPlaceStream::Finish() {
    if (fd_ < 0) {
        return NotOpen(path_);
    }
    if (std::string why = SyncAndClose(fd_); !why.empty()) {
        return Fail(std::move(why));
    }
    // From here on Abandon keeps the file. It is cleared last, so a failed sync or close still
    // deletes it.
    created_ = false;
    return IoResult::Ok();
}

void InPlaceStream::Abandon() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    // Separate from the descriptor check: after a failed close fd_ is already -1, but the file
    // must still be removed.
    if (created_) {
        ::unlink(path_.c_str());
        created_ = false;
    }
}

AtomicStream::AtomicStream(std::filesystem::path path) : path_(std::move(path)) {}

AtomicStream::~AtomicStream() {
    Abandon();
}

IoResult AtomicStream::Open() {
    // Drops the temporary file of an uncommitted earlier attempt, whose name would be overwritten
    // below.
    Abandon();
    if (IoResult r = MakeFolderOf(path_); !r) {
        return r;
    }
    std::string tempName = path_.string() + std::string(AtomicFile::kTempMarker) + "XXXXXX";
    std::vector<char> temp(tempName.begin(), tempName.end());
    temp.push_back('\0');
    const bool failCreate = Injected(AtomicFile::Step::Create);
    int fd = failCreate ? -1 : ::mkstemp(temp.data());
    if (fd < 0) {
        return IoResult::Fail(fmt::format("cannot create a temporary file for {}: {}",
                                          path_.string(), ErrnoText(FailedErrno(failCreate))));
    }
    ::fchmod(fd, 0644);
    fd_ = fd;
    // A non-empty path means there is a temporary file for Abandon to remove.
    tempPath_ = temp.data();
    size_ = 0;
    return IoResult::Ok();
}

IoResult AtomicStream::Append(ByteView bytes) {
    if (fd_ < 0) {
        return NotOpen(path_);
    }
    if (IoResult r = WriteAll(fd_, bytes); !r) {
        return IoResult::Fail(fmt::format("writing {}: {}", path_.string(), r.error));
    }
    size_ += bytes.size();
    return IoResult::Ok();
}

IoResult AtomicStream::Commit() {
    if (fd_ < 0) {
        return NotOpen(path_);
    }
    auto fail = [&](std::string message) {
        Abandon();
        return IoResult::Fail(fmt::format("writing {}: {}", path_.string(), message));
    };
    // Same order as in AtomicFile::Write: sync, close, rename, then the folder. A failure before
    // the rename completes leaves the old target as it was.
    if (std::string why = SyncAndClose(fd_); !why.empty()) {
        return fail(std::move(why));
    }
    if (const bool failRename = Injected(AtomicFile::Step::Rename);
        failRename || ::rename(tempPath_.c_str(), path_.c_str()) != 0) {
        return fail("rename failed: " + ErrnoText(FailedErrno(failRename)));
    }
    // After the rename the temporary name no longer exists, so Abandon has nothing to delete even
    // if the folder sync fails.
    tempPath_.clear();
    return SyncFolder(FolderOf(path_), path_);
}

// Each part resets its own marker, so repeated calls do nothing, and after a successful Commit the
// destructor's call leaves the target alone.
void AtomicStream::Abandon() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
}

}  // namespace engine
