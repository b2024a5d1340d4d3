#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace game {

// Settings the app hands the game at start (command-line flags).
struct GameSettings {
    std::string dataDir;
    std::string contentUrl;
    std::string serverUrl;
    bool offline = false;
    // The debug tools' test video; empty: the one in the content server's cutscene folder.
    std::string videoTestUrl;
    // The newsletter service's base address; empty: subscribing is off.
    std::string newsletterUrl;
};

// Registers the game's scenes with the engine and loads the first one.
void Boot(engine::Engine& engine, const GameSettings& settings);

}  // namespace game
