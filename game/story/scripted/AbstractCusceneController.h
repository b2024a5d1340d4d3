#pragma once

#include "engine/anim/BezierPath.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/input/Finger.h"
#include "game/story/scripted/CutsceneIteractionElemnts.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
class Camera;
class GameObject;
class Image;
class ParticleSystem;
class Selector;
class Transform;
}  // namespace engine

namespace game::Cutscene {

// Base of the hand-scripted cutscenes: the one-slot HUD inventory, the hint
// comet and the flights of items into and out of the slot.
class AbstractCusceneController : public engine::Component {
public:
    static constexpr float ReturnToInventoryAnimVelocity = 1000.0f;
    static constexpr float ReturnToInventoryAnimTime = 1.0f;
    static constexpr float HintRefillTime = 0.5f;
    static constexpr float HintFadeTime = 0.75f;
    static constexpr float HintControlOffset = 250.0f;
    static constexpr float FlightControlOffset = 200.0f;
    static constexpr float FlightControlShare = 0.3f;

    engine::Ref<engine::Selector> tapSelect;
    engine::Ref<engine::ParticleSystem> hintParticleRenderer;
    // The comet's trail; takes the same tint.
    engine::Ref<engine::ParticleSystem> hintTrailRenderer;
    engine::Ref<engine::GameObject> comet;
    engine::Ref<engine::GameObject> hit;
    engine::Ref<engine::Transform> progressParticle;
    engine::Ref<engine::Image> hintImage;
    engine::Ref<engine::ParticleSystem> underHintParticleSystem1;
    engine::Ref<engine::ParticleSystem> underHintParticleSystem2;
    engine::Ref<engine::GameObject> cutSceneElemnt;
    engine::Ref<engine::Camera> hudCamera;
    engine::Ref<engine::Button> hintButton;
    engine::Ref<engine::GameObject> hudButton;
    engine::Ref<engine::Image> icoHud;
    CutsceneIteractionElemnts currentElents;
    engine::Color particleTintColor{0.5f, 0.5f, 0.5f, 0.5f};
    engine::Vec3 tapPosition{0.0f, 0.0f, 0.0f};
    engine::Signal<bool> OnHintClick;

    void StopHint();
    void SetHudButton(bool isShow, const CutsceneIteractionElemnts* elemnts);
    void ReturnElemntToHud(engine::GameObject* elemnt);
    void MoveToInvetery(engine::GameObject* element, std::function<void()> onComplete);
    void MoveToInventry(engine::GameObject* element);
    void MoveToPoint(engine::GameObject* element, engine::Vec3 endPoint);

    virtual void UsesHint();
    virtual void UseHudButton();
    virtual void OnFingerDown(const engine::Finger& finger);
    virtual void OnUseHudButton(const engine::Finger& finger);
    virtual void OnMoveInvetoryComplete() {}

    // Half-height of both cameras for a screen: 720 on a tablet, else the
    // picture's 2220 units across.
    static float CameraSize(int width, int height);
    // The comet's curve from start to end.
    static engine::BezierPath HintCurve(engine::Vec3 start, engine::Vec3 end);
    // An item's curve from start to the end's x and y; its control points lie
    // near the world origin, so every flight swings through the middle.
    static engine::BezierPath FlightCurve(engine::Vec3 start, engine::Vec3 end);

    // Finger-down arms made by SetHudButton and not yet removed.
    size_t armedFingerDowns() const { return fingerDownArms_.size(); }
    // World point of a HUD or scene transform as the HUD camera sees it.
    engine::Vec3 HudPoint(const engine::Transform& t) const;

protected:
    void ResizeCamera();
    void Hint(engine::Vec3 endPoint);
    // Drops one finger-down arm.
    void DisarmFingerDown();
    void OnDestroy() override;

private:
    void OnHit(engine::Vec3 endPoint);
    void WriteTint();
    void Fly(engine::GameObject* element, engine::Vec3 endPoint, std::function<void()> onComplete);

    std::vector<engine::Subscription> fingerDownArms_;
};

}  // namespace game::Cutscene
