/*
 * Gives the game file access by relative path under one root folder. Read, write, remove and
 * existence checks first resolve the path through PathOf, which refuses and logs one that SafePath
 * rejects, and then hand over to FileUtil or AtomicFile. The object holds nothing but the root, so
 * calls share no other state. The sweep for leftover temporaries walks the root itself instead.
 */
#include "engine/io/DataFolder.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtil.h"
#include "engine/io/SafePath.h"

#include <fmt/format.h>

#include <system_error>
#include <vector>

namespace engine {

DataFolder::DataFolder(std::filesystem::path root) : root_(std::move(root)) {}

IoResult DataFolder::Ensure() const {
    std::error_code ec;
    // A folder that already exists is no error here, so Ensure may be called again.
    std::filesystem::create_directories(root_, ec);
    if (ec) {
        return IoResult::Fail(
            fmt::format("cannot create data folder {}: {}", root_.string(), ec.message()));
    }
    return IoResult::Ok();
}

std::optional<std::filesystem::path> DataFolder::PathOf(std::string_view relative) const {
    auto path = SafePath::Join(root_, relative);
    if (!path) {
        Log::Warn("data folder: refused path \"{}\"", relative);
    }
    return path;
}

bool DataFolder::Exists(std::string_view relative) const {
    auto path = PathOf(relative);
    return path && FileUtil::Exists(*path);
}

ReadResult DataFolder::Read(std::string_view relative) const {
    auto path = PathOf(relative);
    if (!path) {
        ReadResult r;
        r.error = fmt::format("refused path \"{}\"", relative);
        return r;
    }
    return FileUtil::ReadBytes(*path);
}

IoResult DataFolder::Write(std::string_view relative, ByteView bytes) const {
    auto path = PathOf(relative);
    if (!path) {
        return IoResult::Fail(fmt::format("refused path \"{}\"", relative));
    }
    return AtomicFile::Write(*path, bytes);
}

namespace {

// "<name>.tmp-" and the six characters mkstemp put in place of "XXXXXX".
bool IsLeftoverTemporary(const std::string& file) {
    // The last marker counts, with a name before it and six characters after: "save.tmp-a1B2c3"
    // has it at 4, and 4 + 5 + 6 is the full 15.
    size_t at = file.rfind(AtomicFile::kTempMarker);
    return at != std::string::npos && at > 0 &&
           file.size() == at + AtomicFile::kTempMarker.size() + 6;
}

}  // namespace

int DataFolder::RemoveLeftoverTemporaryFiles() const {
    int removed = 0;
    std::error_code ec;
    // Collected first and removed after the walk, since deleting entries while a directory
    // iterator is open leaves it unspecified what the iterator still returns.
    std::vector<std::filesystem::path> doomed;
    auto options = std::filesystem::directory_options::skip_permission_denied;
    // A missing root or a failed step sets ec and ends the walk; what was found until then is
    // still removed.
    for (auto it = std::filesystem::recursive_directory_iterator(root_, options, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Links are not followed: the sweep stays inside the data folder.
        if (it->is_symlink(ec)) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(ec) && IsLeftoverTemporary(it->path().filename().string())) {
            doomed.push_back(it->path());
        }
    }
    for (const auto& path : doomed) {
        // A file that has gone in the meantime counts as removed, because FileUtil::Remove reports
        // no error for it.
        if (IoResult r = FileUtil::Remove(path); r) {
            ++removed;
        } else {
            Log::Warn("data folder: {}", r.error);
        }
    }
    if (removed > 0) {
        Log::Info("data folder: removed {} temporary files of interrupted writes", removed);
    }
    return removed;
}

IoResult DataFolder::Remove(std::string_view relative) const {
    auto path = PathOf(relative);
    if (!path) {
        return IoResult::Fail(fmt::format("refused path \"{}\"", relative));
    }
    return FileUtil::Remove(*path);
}

}  // namespace engine
