#pragma once

#include "engine/io/IoResult.h"

#include <filesystem>

namespace engine {

// Plain reads and removals. Every write goes through AtomicFile instead.
class FileUtil {
public:
    static ReadResult ReadBytes(const std::filesystem::path& path);
    static bool Exists(const std::filesystem::path& path);
    // Removing a file that is not there is not an error.
    static IoResult Remove(const std::filesystem::path& path);
    static IoResult Rename(const std::filesystem::path& from, const std::filesystem::path& to);
};

}  // namespace engine
