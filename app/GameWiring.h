#pragma once

#include "engine/platform/PlatformServices.h"
#include "game/Game.h"

#include <memory>

namespace engine {
class Engine;
}

namespace app {

// What the app sets up around the game, in one place, so that the start-up
// harness of the tests boots exactly the game a player starts: the outside
// services' stand-ins, touches over UI, tween properties, the debug tools and
// the full-screen offer, then the game's own boot.
class GameWiring {
public:
    struct Options {
        game::GameSettings game;
        bool headless = true;
        bool debugTools = false;
        // Outcomes of the stand-ins; the data folder and content root are filled in.
        engine::PlatformServices::Options platform;
    };

    GameWiring(engine::Engine& engine, engine::Prefs& prefs, Options options);
    ~GameWiring();
    GameWiring(const GameWiring&) = delete;
    GameWiring& operator=(const GameWiring&) = delete;

    engine::PlatformServices& platform() { return *platform_; }

private:
    std::unique_ptr<engine::PlatformServices> platform_;
};

}  // namespace app
