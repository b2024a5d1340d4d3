/*
 * Moves the light over a dark picture in two ways that share lightTransform. Update puts it under
 * a single moving finger, while MoveToItem flies it to an item and then sets off that item's hint.
 * As long as a flight runs, Update returns early, so a finger cannot pull the light off its path.
 */
#include "game/hidden_object/Flashlight.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/input/Gestures.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HOSceneLogic.h"
#include "game/hidden_object/HoCamera.h"
#include "game/hidden_object/HoItem.h"

namespace game {

namespace {
engine::Camera* MainCamera() {
    if (HOSceneLogic* logic = GameManager::HOSceneLogic.Get()) {
        if (HoCamera* camera = logic->HoCamera(); camera != nullptr && camera->HOCamera()) {
            return camera->HOCamera();
        }
    }
    return engine::Camera::main();
}
}  // namespace

void Flashlight::Awake() {
    lightTransform = transform();
}

void Flashlight::Update() {
    if (engine::Tweens::IsTweening(lightTransform)) {
        return;
    }
    std::vector<engine::Finger> fingers = engine::Gestures::Get().ActiveFingers(true);
    engine::Camera* camera = MainCamera();
    if (fingers.size() != 1 || camera == nullptr) {
        return;
    }
    const engine::Finger& f = fingers.front();
    const engine::Vec2 delta = f.screenDelta();
    // A finger that rests has no delta and leaves the light where it is, for example on the item a
    // flight has just reached.
    if (f.isOverUi || (delta.x == 0.0f && delta.y == 0.0f)) {
        return;
    }
    engine::Vec2 world = camera->ScreenToWorldPoint(f.screenPosition);
    lightTransform->SetPosition({world, LIGHT_Z_POSITION});
}

void Flashlight::MoveToItem(HoItem* item) {
    if (item == nullptr) {
        return;
    }
    const engine::Vec3 from = lightTransform->position();
    const engine::Vec2 to = item->ItemPosition().xy();
    // Duration grows with distance, so the speed is constant: 500 units take 0.5, 1000 units take
    // 1.
    const double t = engine::Vec2::Distance(from.xy(), to) * 0.001;
    // The item may be gone before the flight ends, so the callback holds a Ref and tests it.
    engine::Ref<HoItem> target(item);
    engine::Tweens::Kill(lightTransform);
    engine::Tweens::Move(lightTransform, {to, LIGHT_Z_POSITION}, t).OnComplete([this, target] {
        if (HoItem* i = target.Get()) {
            const engine::Vec3 p = lightTransform->position();
            lightTransform->SetPosition({i->ItemPosition().xy(), p.z});
            i->Hint();
        }
    });
}

}  // namespace game
