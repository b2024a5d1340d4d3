#pragma once

#include "tests/support/TestGame.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {
class AudioManager;
class EventManager;
class NewTutorialManager;
class PlayerManager;
class UIController;
class WindowManager;
}  // namespace game

namespace testsupport {

// A headless run with the services the drops, settings, tools and tutorial
// windows talk to: events, audio with silent clips, the window stack, the
// tutorial and a fresh player; with the map scene (its facade and top bar)
// when asked.
class DropsWorld {
public:
    explicit DropsWorld(bool withMap = true);
    ~DropsWorld();
    DropsWorld(const DropsWorld&) = delete;
    DropsWorld& operator=(const DropsWorld&) = delete;

    TestGame& game() { return *game_; }
    game::UIController* ui() const;
    // Where windows of the map scene go (the factory's object); null without the map.
    engine::Transform* windowsParent() const;
    // Times a clip was started since the last ClearSounds.
    int Sounds(const std::string& name) const;
    void ClearSounds() const;

    game::EventManager* events = nullptr;
    game::AudioManager* audio = nullptr;
    game::WindowManager* windows = nullptr;
    game::NewTutorialManager* tutorial = nullptr;
    game::PlayerManager* player = nullptr;

private:
    static void ResetStatics();

    std::unique_ptr<TestGame> game_;
    engine::GameObject* services_ = nullptr;
};

}  // namespace testsupport
