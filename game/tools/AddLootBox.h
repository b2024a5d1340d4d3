#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class InputField;
}  // namespace engine

namespace game {

// The debug panel's books row: adds the typed number of books of each kind.
class AddLootBox final : public engine::Component {
public:
    engine::Ref<engine::InputField> value;

    // A text that is not a whole number adds 0.
    void AddBook();
};

}  // namespace game
