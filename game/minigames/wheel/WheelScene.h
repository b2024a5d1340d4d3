#pragma once

namespace engine {
class GameObject;
class SceneManager;
class Transform;
}  // namespace engine

namespace game::WOF {

// Scene 6, loaded on top of the open scene: its camera, the canvas that covers
// everything beneath, the wheel and its panels, the window stack and the
// opening clip.
class WheelScene {
public:
    static void Build();
    // The wheel with its spinner, studs, pointer and markers.
    static engine::GameObject* BuildWheel(engine::Transform* parent);
    static engine::GameObject* BuildSector(engine::Transform* parent);
    static engine::GameObject* BuildStud(engine::Transform* parent);
    static engine::GameObject* BuildDrawnItem(engine::Transform* parent);
    // Seconds the opening clip runs before touches count.
    static constexpr float OPENING_SECONDS = 0.8f;
    static constexpr float WHEEL_SCALE = 0.85f;
    static constexpr int CANVAS_ORDER = 200;
};

void RegisterWheelOfFortuneScene(engine::SceneManager& scenes);

}  // namespace game::WOF
