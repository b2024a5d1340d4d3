#pragma once

#include "engine/core/Component.h"

namespace engine {

// The ears of the scene, usually on the main camera. Disabling every listener
// mutes the game; the static volume and pause act on all sound at once.
class AudioListener : public Component {
public:
    AudioListener() = default;

    static float volume();
    static void SetVolume(float volume);
    static bool pause();
    static void SetPause(bool paused);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool registered_ = false;
};

}  // namespace engine
