/*
 * Searches the list by id, so a replaced text keeps its entry's place in the order.
 */
#include "game/story/StoryDatabase.h"

namespace game {

void StoryDatabase::Add(const std::string& id, const std::string& data) {
    for (StoryData& entry : _story) {
        if (entry.Id == id) {
            entry.Data = data;
            return;
        }
    }
    _story.push_back({id, data});
}

}  // namespace game
