/*
 * Declares a scene component that drives one staged puzzle through many small callbacks instead of
 * one update loop. The public references and sprites are the scene objects those callbacks act on,
 * while the counters and flags beside them record progress. Steps are written as parameterless
 * private methods, so that one can be handed to another as a Handler, kept in slotAction_ or
 * attached to an input event. The Subscription members hold those attachments, one per kind of
 * event, so a step can drop its own handler without touching the others.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/input/Finger.h"
#include "engine/render/Sprite.h"
#include "game/story/scripted/PlantsSelekt.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Camera;
class Canvas;
class GameObject;
class Image;
class ParticleSystem;
class Selector;
class Text;
class Transform;
class VideoPlayer;
}  // namespace engine

namespace game {
class ButtonPress;
class CutsceneDialogs;
}  // namespace game

namespace game::Cutscene {

class CutsceneCheckItemsCollision;
class CutsceneLoader;
class MiniDialog;

// The river crossing, first half: a video, then a chain of slot tasks (the
// sausage for the dog, the planks for the bridge, the path, the plant list and
// two plant sets), wrong moves answered by the bubble, a closing dialog.
class Cutscene02Part1Controller : public engine::Component {
public:
    // These are compile-time constants shared by all instances, so unlike the public fields below
    // they can't be set differently for a single scene.
    static constexpr float ReturnToInventoryAnimVelocity = 1000.0f;
    static constexpr float ReturnToInventoryAnimTime = 1.0f;
    static constexpr float HintRefillTime = 0.5f;
    static constexpr float HintFadeTime = 0.75f;
    static constexpr float PickRadius = 150.0f;
    static constexpr int LiftedLayer = 10;

    engine::Ref<engine::Selector> tapSelector;
    engine::Ref<engine::Camera> hudCamera;
    std::vector<engine::Ref<engine::GameObject>> planks;
    engine::Ref<engine::GameObject> bridge;
    engine::Ref<engine::Image> backgraundInventory;
    engine::Ref<engine::Image> icoImage;
    engine::SpritePtr onInventory;
    engine::SpritePtr offInventory;
    std::vector<engine::SpritePtr> plankSpritesHud;
    engine::Ref<CutsceneCheckItemsCollision> cutsceneCheckItemsCollision;
    engine::Ref<engine::Button> hudButton;
    engine::Ref<engine::Button> hintButton;
    engine::Ref<engine::Text> countText;
    engine::Ref<engine::GameObject> plankConteiner;
    engine::Ref<engine::Canvas> hudCanvas;
    // 0: the hint comet, 1: the hit effect.
    std::vector<engine::Ref<engine::GameObject>> particleSystem;
    engine::Ref<engine::Transform> hintButtonParticle;
    engine::Ref<engine::Transform> icoIamgeTranform;
    engine::Ref<::game::CutsceneDialogs> cutsceneDialog;
    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::Ref<engine::GameObject> videoBlend;
    engine::Ref<engine::GameObject> blur;
    engine::Ref<engine::GameObject> bottonPanel;
    std::vector<engine::Ref<engine::GameObject>> puzzleObjects;
    engine::SpritePtr sousage;
    engine::Ref<engine::GameObject> sousageObscured;
    engine::Ref<engine::GameObject> angryDog;
    engine::Ref<engine::GameObject> dogWithsousage;
    // Held by value, so the vector needs the complete type; this is why PlantsSelekt.h is included
    // above while the types used through Ref are only forward declared.
    std::vector<PlantsSelekt> plantsSelekts;
    engine::Ref<engine::GameObject> path;
    engine::Ref<engine::GameObject> scnery;
    engine::Ref<engine::GameObject> closeList;
    engine::Ref<engine::GameObject> listhole;
    engine::Ref<engine::GameObject> englishWhole;
    std::vector<engine::Ref<engine::GameObject>> twoPartCutsceneObjects;
    engine::Ref<MiniDialog> miniDialog;
    engine::Ref<engine::ParticleSystem> underHintParticleSystem1;
    engine::Ref<engine::ParticleSystem> underHintParticleSystem2;
    engine::Ref<engine::Image> hintImage;
    engine::Ref<engine::ParticleSystem> hintParticleRenderer;
    engine::Ref<::game::ButtonPress> buttonPress;
    // Belongs to the instance, so a newly created controller counts from zero again.
    int plankCount = 0;
    // Both points are value-initialised, so they hold a defined value even before the first hint
    // is used.
    engine::Vec3 particleStart{};
    engine::Vec3 particleEnd{};
    bool dog = false;
    // The default has all 32 bits set, 4294967295. The type is unsigned, so adding one to it would
    // wrap to 0.
    uint32_t whenVideoPlay = 0xffffffffu;
    uint32_t whenVideoNotPlay = 0xffffffffu;
    // All four channels are equal, which makes this a mid grey at half opacity.
    engine::Color particleTintColor{0.5f, 0.5f, 0.5f, 0.5f};
    engine::Ref<CutsceneLoader> cutsceneLoader;
    bool isMiniDialog = false;
    bool clickPath = false;
    bool clickList = false;
    bool firstClick = false;
    std::string assetBundleName;
    bool useSousageOndog = false;
    bool tapToBridge = false;
    bool basket = false;

    // The video's picture on the HUD; shown while the video plays.
    engine::Ref<engine::GameObject> videoScreen;

    void UseHint();
    // Steps 4 to 9 of the finish only; nothing of the cutscene subscribes it.
    void OnFingerUp2(const engine::Finger& finger);

    // Finger-up and finger-down handlers of this controller still subscribed.
    size_t armedHandlers() const;
    // Read-only view of the private flag: other code can watch for the finish but can't cause it.
    bool finished() const { return finished_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    using Handler = void (Cutscene02Part1Controller::*)();

    void OnVideoEnd();
    void OnOpeningDialogDone();
    void PreparePuzzle();
    void OnSlotPress();
    void OnSousageSlot();
    void OnSousageDrop();
    void OnDogFed();
    void OnPlankSelected();
    // There are several planks, so the callback has to be told which one has landed. The extra
    // parameter means it can't be used as a Handler and has to be wrapped in a lambda.
    void OnPlankArrived(engine::GameObject* plank);
    void OnPlanksSlot();
    // Takes the finger, unlike its neighbours, so it doesn't fit the Handler type and needs a
    // subscription of its own form.
    void OnBundlePicker(const engine::Finger& finger);
    void OnBundleDrop();
    void OnPathSelected();
    void OnPathWrongTap();
    void OnSceneryFaded();
    void OnCloseListSelected();
    void OnCloseListWrongTap();
    void OnBubbleEnd();
    void OnPlantSelected();
    void OnPlantArrived(engine::GameObject* plant);
    void OnPlantsSlot();
    void OnPlantDrop();
    void OnWrongDropBubbleEnd();
    void StartPlantSet();
    // A coroutine: it can suspend and go on in a later frame, so scene objects must be looked up
    // again after each wait and not kept as raw pointers across it.
    engine::Routine Ending();
    void OnClosingDialogDone();
    // The target comes by value, so a delayed callback can keep its own copy even when the current
    // item has changed since.
    void OnHintArrived(engine::Vec3 target);

    bool PlayDialog(size_t index, Handler then);
    // The subscription is passed by reference, so the caller chooses which member will own the
    // handler and can later reset just that one.
    void ArmLift(engine::Subscription& sub, Handler handler);
    // Both parameters are plain ints, so swapped arguments would still compile: the amount held
    // comes first and the amount needed second, as in SetCount(1, 3).
    void SetCount(int have, int need);
    void SetSlotButton(bool on);
    void SetBackground(const engine::SpritePtr& sprite);
    void SetIcon(const engine::SpritePtr& sprite);
    void ShowIcon(bool shown);
    void HideHit();
    void HideBubble();
    void Play(const char* sound);
    void Lift(engine::GameObject* go, int above);
    void PlaceAtIcon(engine::GameObject* go);
    void SelectHeld(engine::GameObject* go);
    void ReturnToIcon(engine::GameObject* go);
    // Takes a std::function and not a Handler, because arrival callbacks such as OnPlankArrived
    // need the object bound into them.
    void FlyToIcon(engine::GameObject* go, std::function<void()> arrived);
    void FadeOut(engine::GameObject* go, double delay, Handler then);
    engine::Vec3 IconPoint() const;
    engine::Vec3 HudPoint(const engine::Transform& t) const;
    engine::GameObject* Current() const;
    bool Touches(const CutsceneCheckItemsCollision* detector, const engine::GameObject* target) const;
    int HudOrder() const;
    int HeldFinger() const;

    // Playback can stop through an end event or an error event, so each has its own subscription.
    engine::Subscription videoEndSub_;
    engine::Subscription videoErrorSub_;
    engine::Subscription pickerSub_;
    engine::Subscription sousageDropSub_;
    engine::Subscription bundleDropSub_;
    engine::Subscription wrongTapSub_;
    engine::Subscription plantDropSub_;
    engine::Subscription plantLiftSub_;
    engine::Subscription plankSelectSub_;
    engine::Subscription pathSelectSub_;
    engine::Subscription closeListSelectSub_;
    engine::Subscription plantSelectSub_;
    engine::Subscription hintClickSub_;
    // A null pointer means that a press of the slot has no step to run. Calling through a null
    // member pointer is undefined, so it must be tested before each use.
    Handler slotAction_ = nullptr;
    int lastFinger_ = 0;
    bool finished_ = false;
};

}  // namespace game::Cutscene
