#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

// A button that loads a puzzle by the id on its label.
class DebugLoad final : public engine::Component {
public:
    // The map's puzzle load; unset is skipped.
    static inline std::function<void(const std::string& puzzleId)> loadPuzzle;

    engine::Ref<engine::Button> loadBuddon;
    engine::Ref<engine::Text> levelId;

    void OnClickLoad();

protected:
    void Start() override;
};

}  // namespace game
