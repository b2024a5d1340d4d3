#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/content/records/GameEventRecords.h"

#include <optional>
#include <string>

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The map button of the first running game event: its picture, the time left
// of its countdown, and a tap that opens its window again.
class GameEventIcon final : public engine::Component {
public:
    engine::Ref<engine::Text> _counterText;
    engine::Ref<engine::Image> _iconImage;

    void Create(const GameEvent& gameEvent);
    void Show();
    void OnClick();
    const std::optional<GameEvent>& gameEvent() const { return _gameEvent; }

    // The button, hidden, in the map's left panel.
    static GameEventIcon* Build(engine::Transform* panel);

protected:
    void OnDisable() override;

private:
    void OnTimeTick(const std::string& id, int32_t seconds);
    void OnFinishGameEvent(const std::string& id);

    std::optional<GameEvent> _gameEvent;
    engine::Subscription tick_;
    engine::Subscription finish_;
};

}  // namespace game
