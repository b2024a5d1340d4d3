#pragma once

#include <string>
#include <vector>

namespace game {

// One role of the credits and the people in it.
struct CreditsRecord {
    // Lockit id of the role.
    std::string PositionId;
    // Lockit ids or literal names.
    std::vector<std::string> Names;

    void Add(std::string name) { Names.push_back(std::move(name)); }
    void Remove(const std::string& name);
    const std::string& Get(size_t index) const { return Names.at(index); }
    size_t Count() const { return Names.size(); }
};

}  // namespace game
