#include "engine/io/DataFolder.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtil.h"
#include "engine/io/SafePath.h"

#include <fmt/format.h>

#include <system_error>

namespace engine {

DataFolder::DataFolder(std::filesystem::path root) : root_(std::move(root)) {}

IoResult DataFolder::Ensure() const {
    std::error_code ec;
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

IoResult DataFolder::Remove(std::string_view relative) const {
    auto path = PathOf(relative);
    if (!path) {
        return IoResult::Fail(fmt::format("refused path \"{}\"", relative));
    }
    return FileUtil::Remove(*path);
}

}  // namespace engine
