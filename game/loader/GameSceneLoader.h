#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The loading overlay of the scenes other than the map: loads a scene by
// number and shows the load's progress.
class GameSceneLoader final : public engine::Component {
public:
    engine::Ref<engine::Image> progressImage;
    engine::Ref<engine::Text> loadingText;

    static GameSceneLoader* Create(engine::Transform* parent);

    void ShowLoadingScreen(int32_t sceneIndex);
    void FormatLoading(float progress);
    bool IsLoading() const { return loading_; }

private:
    engine::Routine LoadScene(int32_t sceneIndex);

    bool loading_ = false;
};

}  // namespace game
