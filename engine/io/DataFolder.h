#pragma once

#include "engine/io/IoResult.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// The folder of the files the game writes (save, settings, caches). Relative
// paths given to it must stay inside it.
class DataFolder {
public:
    explicit DataFolder(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root_; }
    // Creates the folder when missing.
    IoResult Ensure() const;

    // root/relative, or nothing (logged) when `relative` would leave the folder.
    std::optional<std::filesystem::path> PathOf(std::string_view relative) const;

    bool Exists(std::string_view relative) const;
    ReadResult Read(std::string_view relative) const;
    IoResult Write(std::string_view relative, ByteView bytes) const;
    IoResult Write(std::string_view relative, std::string_view text) const {
        return Write(relative, AsBytes(text));
    }
    IoResult Remove(std::string_view relative) const;

    // Removes the temporary files of writes that a crash or a kill interrupted
    // (the atomic writer's "<name>.tmp-XXXXXX"), in the folder and the folders
    // below it; returns how many went. Call at start, before anything writes.
    int RemoveLeftoverTemporaryFiles() const;

private:
    std::filesystem::path root_;
};

}  // namespace engine
