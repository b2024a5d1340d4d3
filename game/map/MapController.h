#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <functional>
#include <string>

namespace game {

class SceneLoader;

// The hub of the town map (scene 2). This holds its start-up: an empty window
// stack, the map art bound to its atlases, the top bar, the game server's
// login, the tutorial's map start, the loading overlay on connection changes,
// and the reload after a language change.
class MapController final : public engine::Component {
public:
    enum class SceneType { HO = 0, Cutscene = 1, Puzzle = 2, None = 3 };

    // What the start-up needs of services reached elsewhere; unset entries are skipped.
    struct Links {
        // The game server client, called only while its slot holds a live client.
        std::function<bool()> isGameServerInitialised;
        std::function<void()> initGameServer;
        std::function<void()> registerOrLogin;
        // The tutorial's map steps.
        std::function<void()> initTutorialOnMap;
        std::function<void(const std::string& stepId)> startTutorialStep;
    };
    static inline Links links;

    engine::Ref<SceneLoader> sceneLoader;
    std::string locationToDownload;
    SceneType locationTypeToDownload = SceneType::None;

    // Restarts the pending location download; nothing when none is pending.
    void DownloadLocation();
    // Empties the windows and timers and loads the map afresh behind the overlay.
    void ReloadMap();
    void OnInternetConnectionChanged();

    bool startedUp() const { return startedUp_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool IsRegistered() const;
    void StartGameServer();
    void StartTutorial();
    engine::Routine ReloadMapRoutine();

    bool startedUp_ = false;
    bool listening_ = false;
    bool reloading_ = false;
};

}  // namespace game
