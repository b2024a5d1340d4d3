#pragma once

namespace engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

// The location list's object trees: the window, and one row of the list.
class ChangingWindowTemplate {
public:
    static constexpr float RowWidth = 1500.0f;

    static engine::GameObject* BuildWindow(engine::Transform* parent);
    static engine::RectTransform* BuildRow(engine::RectTransform* content);
};

}  // namespace game
