#pragma once

#include <string_view>

namespace engine {

// Names that arrive from the network (bundle names, video ids, person ids,
// picture names) become file names only after passing this check.
class NameValidator {
public:
    static constexpr size_t kMaxLength = 128;

    // [A-Za-z0-9_.-]+, 1..128 characters, not starting with a dot.
    static bool IsSafeName(std::string_view name);
};

}  // namespace engine
