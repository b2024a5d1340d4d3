#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The map's loading overlay while a location's bundle and videos download.
class SceneLoader final : public engine::Component {
public:
    engine::Ref<engine::Image> progressImage;
    engine::Ref<engine::Text> loadingText;
    engine::Ref<engine::Text> offlineText;
    engine::Ref<engine::GameObject> loader;

    // The overlay's objects under `parent`, hidden, with the references set.
    static SceneLoader* Create(engine::Transform* parent);

    void ShowLoadingScreen();
    void HideLoadingScreen();
    void SetOnlineView();
    void SetOfflineView();
    void SetLoadingAssetProgress(float progress);

protected:
    void Awake() override;
};

}  // namespace game
