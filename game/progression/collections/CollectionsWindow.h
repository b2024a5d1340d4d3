#pragma once

#include "engine/core/Object.h"
#include "game/ui/BaseWindow.h"

#include <string>

namespace engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class CollectionWindowScrollView;

// The map's collections window: one row per collection of the current map,
// scrolled to a given collection once its rows are in.
class CollectionsWindow final : public BaseWindow {
public:
    // The list takes its rows this long after the window opens.
    static constexpr double ItemsDelay = 0.2;
    static constexpr double ScrollDelay = 0.5;

    engine::Ref<engine::RectTransform> _contentTransform;
    engine::Ref<CollectionWindowScrollView> _collectionWindowScrollView;

    void Show() override;
    void Hide() override;
    void Close() override;
    // Scrolls to the row of that collection; an id not in the list does nothing.
    void GoToCollection(const std::string& collectionId);

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

private:
    static void SetMapCameras(bool enabled);
};

}  // namespace game
