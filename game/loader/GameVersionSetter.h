#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <string_view>

namespace engine {
class Text;
}

namespace game {

// Shows the app version and the game server's player id.
class GameVersionSetter final : public engine::Component {
public:
    static constexpr std::string_view PlayerIdKey = "game_server_player_id";

    engine::Ref<engine::Text> _gameVersionText;
    engine::Ref<engine::Text> _playerIdText;

    static std::string VersionText();
    static std::string PlayerIdText();

protected:
    void Start() override;
};

}  // namespace game
