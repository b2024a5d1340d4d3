/*
 * Keeps one process-wide, ordered list of layer names and turns a name into its position by
 * scanning from the front.
 */
#include "engine/render/SortingLayers.h"

namespace engine {

namespace {
std::vector<std::string>& Names() {
    static std::vector<std::string> names{"Default"};
    return names;
}
}  // namespace

void SortingLayers::SetNames(std::vector<std::string> names) {
    if (names.empty()) {
        names.emplace_back("Default");
    }
    Names() = std::move(names);
}

const std::vector<std::string>& SortingLayers::names() {
    return Names();
}

int SortingLayers::IndexOf(std::string_view name) {
    const auto& names = Names();
    int fallback = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return static_cast<int>(i);
        }
        // Noted during the scan, so an unknown name gets the index of "Default" wherever it
        // stands, or 0 without one.
        if (names[i] == "Default") {
            fallback = static_cast<int>(i);
        }
    }
    return fallback;
}

}  // namespace engine
