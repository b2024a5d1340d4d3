#include "engine/io/FileUtil.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <sys/stat.h>

namespace engine {

ReadResult FileUtil::ReadBytes(const std::filesystem::path& path) {
    ReadResult result;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        int err = errno;
        result.missing = (err == ENOENT || err == ENOTDIR);
        result.error = fmt::format("cannot open {}: {}", path.string(), std::strerror(err));
        return result;
    }
    // A file of known size is read in one go into a buffer of that size: the
    // game's pages and sounds are megabytes, and growing a buffer chunk by chunk
    // copied each of them several times.
    struct stat st {};
    bool more = true;
    if (::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        result.bytes.resize(static_cast<size_t>(st.st_size));
        const size_t n = std::fread(result.bytes.data(), 1, result.bytes.size(), f);
        more = n == result.bytes.size();
        result.bytes.resize(n);
    }
    // Whatever else there is (a file that grew, or one whose size is not told).
    std::uint8_t buffer[64 * 1024];
    while (more) {
        size_t n = std::fread(buffer, 1, sizeof(buffer), f);
        result.bytes.insert(result.bytes.end(), buffer, buffer + n);
        more = n == sizeof(buffer);
    }
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        result.bytes.clear();
        result.error = fmt::format("cannot read {}", path.string());
        return result;
    }
    // A folder opens fine with fopen but is not a file.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        result.bytes.clear();
        result.error = fmt::format("{} is a folder", path.string());
        return result;
    }
    result.ok = true;
    return result;
}

bool FileUtil::Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

IoResult FileUtil::Remove(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (ec) {
        return IoResult::Fail(fmt::format("cannot remove {}: {}", path.string(), ec.message()));
    }
    return IoResult::Ok();
}

IoResult FileUtil::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (ec) {
        return IoResult::Fail(
            fmt::format("cannot rename {} to {}: {}", from.string(), to.string(), ec.message()));
    }
    return IoResult::Ok();
}

}  // namespace engine
