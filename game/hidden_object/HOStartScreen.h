#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/content/records/LocationRecords.h"

#include <cstdint>

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The screen before a play: the location's name and what there is to find,
// over the blurred picture. A tap on it starts the play.
class HOStartScreen final : public engine::Component {
public:
    static constexpr float HIDE_DELAY = 0.1f;
    // The name a play script taps.
    static constexpr const char* OBJECT_NAME = "HOStartScreen";

    Location::PostprocessType postprocessType = Location::PostprocessType::Default;
    bool firstTimeAnimation = false;
    engine::Ref<engine::Text> itemsText;

    void Show();
    // The player's tap: the play starts 0.1 s later.
    void Hide();
    void HideWithDelay(float delay);
    void ForceHide();
    bool IsHiding() const { return hiding_; }

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

private:
    engine::Routine HideRoutine(float delay);
    void FinishHide();

    bool hiding_ = false;
};

}  // namespace game
