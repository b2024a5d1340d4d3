#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// Relative paths handed to the file layer must stay below their root folder.
class SafePath {
public:
    // True for "a", "a/b.json": relative, '/'-separated, no "..", ".", empty parts,
    // backslashes or NUL bytes.
    static bool IsSafeRelative(std::string_view relative);
    // root / relative, or nothing when `relative` is not safe.
    static std::optional<std::filesystem::path> Join(const std::filesystem::path& root,
                                                     std::string_view relative);
};

}  // namespace engine
