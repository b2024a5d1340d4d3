#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The named sorting layers, drawn in list order. The list starts as
// {"Default"}; the game sets its own once at start.
class SortingLayers {
public:
    static void SetNames(std::vector<std::string> names);
    static const std::vector<std::string>& names();
    // Position of the name; unknown names sort as "Default" (or the first layer).
    static int IndexOf(std::string_view name);
};

}  // namespace engine
