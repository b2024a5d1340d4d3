#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

namespace engine {
class GameObject;
class VideoPlayer;
}  // namespace engine

namespace game::Cutscene {

class CutsceneLoader;

// The river crossing, second half: its video under the map's music, then the
// short way back to the map.
class Cutscene02Part2Controller : public engine::Component {
public:
    engine::Ref<engine::VideoPlayer> video;
    engine::Ref<engine::GameObject> videoBlend;
    engine::Ref<CutsceneLoader> cutsceneLoader;

    // The video's picture; shown while it plays.
    engine::Ref<engine::GameObject> videoScreen;

    bool finished() const { return finished_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnVideoEnd();

    engine::Subscription endSub_;
    engine::Subscription errorSub_;
    bool finished_ = false;
};

}  // namespace game::Cutscene
