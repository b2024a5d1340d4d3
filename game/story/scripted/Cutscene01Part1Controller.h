#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

#include <cstddef>
#include <functional>

namespace engine {
class Camera;
class GameObject;
class VideoPlayer;
}  // namespace engine

namespace game {
class CutsceneDialogs;
}

namespace game::Cutscene {

class CutsceneLoader;

// The railway tower's first visit: a video, then a dialog that any lifted
// touch advances, then the map again without dropping the location's art.
class Cutscene01Part1Controller : public engine::Component {
public:
    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::Ref<engine::GameObject> dialog;
    engine::Ref<engine::Camera> hudCamera;
    engine::Ref<::game::CutsceneDialogs> cutsceneDialogs;
    engine::Ref<engine::GameObject> blurBlend;
    engine::Ref<engine::GameObject> videoBlend;
    engine::Ref<CutsceneLoader> cutsceneLoader;

    // Sizes the main camera and the HUD camera for this screen.
    static void SizeCameras(engine::Camera* hud);
    // Starts dialog `index` of the location in the presenter; a dialog the
    // location lacks, or one without lines, counts as played and `onDone`
    // runs at once, so the story never waits for lines that do not exist.
    static void PlayDialog(::game::CutsceneDialogs* presenter, size_t index,
                           std::function<void()> onDone);

    bool dialogStarted() const { return dialogStarted_; }
    bool finished() const { return finished_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnVideoEnd();
    void OnDialogComplete();

    engine::Subscription videoEndSub_;
    engine::Subscription videoErrorSub_;
    bool dialogStarted_ = false;
    bool finished_ = false;
};

}  // namespace game::Cutscene
