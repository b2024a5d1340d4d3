#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/story/CutsceneData.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace game {
class GameSceneLoader;
}

namespace game::Cutscene {

// Builds the story scene when it is created: the template of the current
// location (a puzzle played before gets its variant), at the origin. At the
// end of its first frame it lets the Back button rule go; a location it cannot
// build is a content error and the scene goes back to the map.
class CutsceneCreator : public engine::Component {
public:
    // Filled from the built-in lists when the creator wakes with none.
    std::vector<CutsceneData> allCutscenes;
    engine::Ref<::game::GameSceneLoader> GameSceneLoader;

    void CreateCutscene();

    // The tree built, or null.
    engine::GameObject* instance() const { return instance_.Get(); }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine ReleaseBackButtonAtFrameEnd();
    void LeaveForMap();

    engine::Ref<engine::GameObject> instance_;
    bool failed_ = false;
};

}  // namespace game::Cutscene
