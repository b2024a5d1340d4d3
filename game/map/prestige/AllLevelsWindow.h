#pragma once

#include "engine/core/Object.h"
#include "game/ui/BaseWindow.h"

namespace engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class AllLocationsScrollView;

// Every level of the map with its location: done, current, next and what is
// still to come.
class AllLevelsWindow final : public BaseWindow {
public:
    // Set by the template.
    engine::Ref<AllLocationsScrollView> _scrollView;

    void Show() override;
    void Hide() override;
    void Close() override;

    static engine::GameObject* BuildTemplate(engine::Transform* parent);
    // One row of the list under the list's content.
    static engine::RectTransform* BuildRow(engine::RectTransform* content);
};

}  // namespace game
