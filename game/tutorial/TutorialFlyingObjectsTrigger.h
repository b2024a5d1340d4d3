#pragma once

#include "engine/core/Object.h"
#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Spotlight;
class Transform;
}  // namespace engine

namespace game {

class FlyingObjectShopSlot;
class TutorialPopup;

// The hangar's one-time tour on its first flying object: buy it (whatever
// the player holds pays for it), two texts to read, then deploy it.
class TutorialFlyingObjectsTrigger final : public TutorialStepController {
public:
    static constexpr engine::Vec2 Hole{0.04f, 0.05f};

    engine::Ref<TutorialPopup> popup;
    engine::Ref<TutorialPopup> popup2;
    engine::Ref<engine::Spotlight> circleBlend;
    engine::Ref<engine::Image> fakeBlend;
    engine::Ref<engine::Button> buyFlyingObjectButton;
    engine::Ref<engine::GameObject> arrow;
    engine::Ref<engine::Button> deployFlyingObjectButton;
    bool darkerBlend = false;
    bool darkerBlend2 = false;
    int currentStep = 0;

    TutorialFlyingObjectsTrigger() { fitsParent = true; }

    static std::string GetIdStatic() { return "flyingobjectstrigger"; }
    std::string GetId() const override { return GetIdStatic(); }

    void StartStep() override;
    void OnCircleBlendClicked();
    void OnBuyFlyingObjectClicked();
    void OnDeployFlyingObjectClicked();

    // The row the tour acts on.
    FlyingObjectShopSlot* Slot() const { return slot_.Get(); }

    static TutorialFlyingObjectsTrigger* BuildTemplate(engine::Transform* windowRoot);

private:
    // The flying-object row of the first multi-slot: the one of the hangar's
    // first object when it is listed.
    FlyingObjectShopSlot* FindSlot() const;
    void StartStep2();
    void StartStep3();
    void StartStep4();

    engine::Ref<FlyingObjectShopSlot> slot_;
};

}  // namespace game
