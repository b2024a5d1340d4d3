#pragma once

#include "engine/core/Component.h"
#include "game/content/records/QuestRecords.h"

#include <memory>

namespace game {

class GameQuest;

// Makes the quest object of a content record's type; sits on the quest
// manager's object.
class GameQuestsFactory final : public engine::Component {
public:
    // None for NONE and any value without a class.
    std::shared_ptr<GameQuest> GetQuest(const Quest& quest) const;
};

}  // namespace game
