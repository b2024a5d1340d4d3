#pragma once

#include "game/story/StoryData.h"

#include <string>
#include <vector>

namespace game {

// A list of story texts, one per id, in the order the ids were first added.
class StoryDatabase {
public:
    const std::vector<StoryData>& Story() const { return _story; }

    // Replaces the text of the entry with that id, else appends a new entry.
    void Add(const std::string& id, const std::string& data);

private:
    std::vector<StoryData> _story;
};

}  // namespace game
