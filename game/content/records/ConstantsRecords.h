#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// A named typed value of the authoring tool; the game does not read these.
struct ConstantData {
    enum class VariableType : int32_t { STRING = 0, FLOAT = 1, INT = 2, ENUM = 3, NONE = 4 };

    VariableType type = VariableType::NONE;
    std::string name;
    std::string value;
};

struct Constants {
    std::vector<ConstantData> data;
};

}  // namespace game
