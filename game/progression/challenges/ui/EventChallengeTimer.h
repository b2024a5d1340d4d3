#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

namespace engine {
class Text;
}

namespace game {

// A label of the time left of the event challenge, for the event-challenge
// screen of the game-event window; without an event challenge its text stays.
class EventChallengeTimer final : public engine::Component {
public:
    engine::Ref<engine::Text> _timeText;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();

    engine::Subscription tick_;
};

}  // namespace game
