#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// Parameters of an analytics or app event, in the order given.
using EventValue = std::variant<std::string, int64_t, double, bool>;
using EventParams = std::vector<std::pair<std::string, EventValue>>;

}  // namespace engine
