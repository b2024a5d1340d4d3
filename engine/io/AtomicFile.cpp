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
int g_injectedError = 0;
AtomicFile::SyncCounts g_syncs;

bool Injected(AtomicFile::Step step) {
    return g_injected == step;
}

std::string ErrnoText(int err) {
    return std::strerror(err);
}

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
            fd_ = -1;
        }
        return rc;
    }

private:
    int fd_;
};

IoResult WriteAll(int fd, ByteView bytes) {
    if (Injected(AtomicFile::Step::Write)) {
        return IoResult::Fail(g_injectedError != 0 ? "write failed: " + ErrnoText(g_injectedError)
                                                   : std::string("write failed: injected failure"));
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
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

// Every sync goes through here, so the counts see a dropped one.
int Sync(int fd, uint64_t& count) {
    ++count;
    return ::fsync(fd);
}

// The new name is only durable once the folder entry is on disk too.
IoResult SyncFolder(const std::filesystem::path& folder, const std::filesystem::path& path) {
    int dirFd = Injected(AtomicFile::Step::SyncFolder)
                    ? -1
                    : ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd < 0) {
        return IoResult::Fail(
            fmt::format("written {} but cannot sync its folder: {}", path.string(),
                        ErrnoText(Injected(AtomicFile::Step::SyncFolder) ? EIO : errno)));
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
    return folder.empty() ? std::filesystem::path(".") : folder;
}

}  // namespace

void AtomicFile::InjectFailure(Step step, int error) {
    g_injected = step;
    g_injectedError = error;
}

AtomicFile::SyncCounts AtomicFile::Syncs() {
    return g_syncs;
}

IoResult AtomicFile::Write(const std::filesystem::path& path, ByteView bytes) {
    std::filesystem::path folder = FolderOf(path);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        return IoResult::Fail(
            fmt::format("cannot create folder {}: {}", folder.string(), ec.message()));
    }

    std::string tempName = path.string() + std::string(kTempMarker) + "XXXXXX";
    std::vector<char> temp(tempName.begin(), tempName.end());
    temp.push_back('\0');
    int fd = Injected(Step::Create) ? -1 : ::mkstemp(temp.data());
    if (fd < 0) {
        int err = Injected(Step::Create) ? EIO : errno;
        return IoResult::Fail(fmt::format("cannot create a temporary file for {}: {}",
                                          path.string(), ErrnoText(err)));
    }
    std::string tempPath(temp.data());
    FdCloser closer(fd);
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
    if (Injected(Step::Sync) || Sync(fd, g_syncs.files) != 0) {
        return fail("fsync failed: " + ErrnoText(Injected(Step::Sync) ? EIO : errno));
    }
    if (closer.Close() != 0) {
        return fail("close failed: " + ErrnoText(errno));
    }
    if (Injected(Step::Rename) || ::rename(tempPath.c_str(), path.c_str()) != 0) {
        return fail("rename failed: " + ErrnoText(Injected(Step::Rename) ? EIO : errno));
    }

    return SyncFolder(folder, path);
}

IoResult AtomicFile::WriteInPlace(const std::filesystem::path& path, ByteView bytes) {
    std::filesystem::path folder = FolderOf(path);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        return IoResult::Fail(
            fmt::format("cannot create folder {}: {}", folder.string(), ec.message()));
    }
    int fd = Injected(Step::Create)
                 ? -1
                 : ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        int err = Injected(Step::Create) ? EIO : errno;
        return IoResult::Fail(fmt::format("cannot create {}: {}", path.string(), ErrnoText(err)));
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
    if (Injected(Step::Sync) || Sync(fd, g_syncs.files) != 0) {
        return fail("fsync failed: " + ErrnoText(Injected(Step::Sync) ? EIO : errno));
    }
    if (closer.Close() != 0) {
        return fail("close failed: " + ErrnoText(errno));
    }
    return IoResult::Ok();
}

IoResult AtomicFile::Replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (Injected(Step::Rename) || ::rename(from.c_str(), to.c_str()) != 0) {
        return IoResult::Fail(fmt::format("cannot rename {} to {}: {}", from.string(), to.string(),
                                          ErrnoText(Injected(Step::Rename) ? EIO : errno)));
    }
    return SyncFolder(FolderOf(to), to);
}

std::filesystem::path AtomicFile::MoveAside(const std::filesystem::path& path,
                                            const WallClock& clock, std::string_view label) {
    CivilTime t = clock.LocalNow();
    std::string stamp = fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", t.year, t.month, t.day,
                                    t.hour, t.minute, t.second);
    std::filesystem::path target = path;
    target += fmt::format(".{}-{}", label, stamp);
    for (int n = 1; FileUtil::Exists(target); ++n) {
        target = path;
        target += fmt::format(".{}-{}-{}", label, stamp, n);
    }
    if (!Replace(path, target)) {
        // Renamed, only the folder sync failed: the file is aside all the same.
        if (!FileUtil::Exists(path) && FileUtil::Exists(target)) {
            return target;
        }
        return {};
    }
    return target;
}

AtomicStream::AtomicStream(std::filesystem::path path) : path_(std::move(path)) {}

AtomicStream::~AtomicStream() {
    Abandon();
}

IoResult AtomicStream::Open() {
    Abandon();
    std::filesystem::path folder = FolderOf(path_);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        return IoResult::Fail(
            fmt::format("cannot create folder {}: {}", folder.string(), ec.message()));
    }
    std::string tempName = path_.string() + std::string(AtomicFile::kTempMarker) + "XXXXXX";
    std::vector<char> temp(tempName.begin(), tempName.end());
    temp.push_back('\0');
    int fd = Injected(AtomicFile::Step::Create) ? -1 : ::mkstemp(temp.data());
    if (fd < 0) {
        int err = Injected(AtomicFile::Step::Create) ? EIO : errno;
        return IoResult::Fail(fmt::format("cannot create a temporary file for {}: {}",
                                          path_.string(), ErrnoText(err)));
    }
    ::fchmod(fd, 0644);
    fd_ = fd;
    tempPath_ = temp.data();
    size_ = 0;
    return IoResult::Ok();
}

IoResult AtomicStream::Append(ByteView bytes) {
    if (fd_ < 0) {
        return IoResult::Fail(fmt::format("writing {}: the file is not open", path_.string()));
    }
    if (IoResult r = WriteAll(fd_, bytes); !r) {
        return IoResult::Fail(fmt::format("writing {}: {}", path_.string(), r.error));
    }
    size_ += bytes.size();
    return IoResult::Ok();
}

IoResult AtomicStream::Commit() {
    if (fd_ < 0) {
        return IoResult::Fail(fmt::format("writing {}: the file is not open", path_.string()));
    }
    auto fail = [&](std::string message) {
        Abandon();
        return IoResult::Fail(fmt::format("writing {}: {}", path_.string(), message));
    };
    if (Injected(AtomicFile::Step::Sync) || Sync(fd_, g_syncs.files) != 0) {
        return fail("fsync failed: " + ErrnoText(Injected(AtomicFile::Step::Sync) ? EIO : errno));
    }
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        return fail("close failed: " + ErrnoText(errno));
    }
    if (Injected(AtomicFile::Step::Rename) || ::rename(tempPath_.c_str(), path_.c_str()) != 0) {
        return fail("rename failed: " +
                    ErrnoText(Injected(AtomicFile::Step::Rename) ? EIO : errno));
    }
    tempPath_.clear();
    return SyncFolder(FolderOf(path_), path_);
}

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
