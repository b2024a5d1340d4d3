/*
 * Vets a relative path part by part, purely as text, before Join appends it to a root.
 */
#include "engine/io/SafePath.h"

namespace engine {

bool SafePath::IsSafeRelative(std::string_view relative) {
    if (relative.empty() || relative.front() == '/') {
        return false;
    }
    size_t start = 0;
    // The `<=` matters for a trailing slash: in "a/" start reaches 2, the size, and the empty last
    // part is refused. For "a" start also becomes 2, past size 1, and the loop ends.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos) {
            end = relative.size();
        }
        std::string_view part = relative.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        for (char c : part) {
            if (c == '\\' || c == '\0') {
                return false;
            }
        }
        start = end + 1;
    }
    return true;
}

std::optional<std::filesystem::path> SafePath::Join(const std::filesystem::path& root,
                                                    std::string_view relative) {
    if (!IsSafeRelative(relative)) {
        return std::nullopt;
    }
    return root / std::filesystem::path(std::string(relative));
}

}  // namespace engine
