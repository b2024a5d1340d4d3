#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/input/Finger.h"
#include "engine/render/Sprite.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class Button;
class Camera;
class Canvas;
class GameObject;
class Image;
class ParticleSystem;
class Selectable;
class Selector;
class Transform;
class VideoPlayer;
}  // namespace engine

namespace game {
class ButtonPress;
class CompleteTutorialWindow;
class CutsceneDialogs;
class TutorialStep15AndHalfController;
}  // namespace game

namespace game::Cutscene {

class CutsceneCheckItemsCollision;
class CutsceneLoader;

// The railway tower's second visit: a video, two dialogs, the crowbar on the
// chained door, the wood that hides a rake, the rake on the cobweb, then a
// closing dialog and video. It also hosts the tutorial's cutscene step.
class Cutscene01Part2Controller : public engine::Component {
public:
    static constexpr float ReturnToInventoryAnimVelocity = 1000.0f;
    static constexpr float ReturnToInventoryAnimTime = 1.0f;
    static constexpr float HintRefillTime = 0.5f;
    static constexpr float HintFadeTime = 0.75f;
    static constexpr float EndingDelay = 1.0f;
    static constexpr int LiftedLayer = 10;
    // A press this close to a dropped item picks it up again.
    static constexpr float RegrabRadius = 150.0f;

    engine::Ref<::game::CutsceneDialogs> cutsceneDialogs;
    engine::Ref<engine::GameObject> bottomPanel;
    engine::Ref<engine::Transform> crowbarTransform;
    engine::Ref<engine::Transform> iconImageTransform;
    engine::Ref<engine::Camera> hudCamera;
    engine::Ref<engine::Canvas> hudCanvas;
    engine::Ref<engine::Button> inventoryButton;
    engine::Ref<CutsceneCheckItemsCollision> checkItemsCollision;
    engine::Ref<engine::GameObject> chainOn;
    engine::Ref<engine::GameObject> chainOff;
    engine::SpritePtr inventoryOffSprite;
    engine::Ref<engine::GameObject> closedDoor;
    engine::SpritePtr rakeInventorySprite;
    engine::Ref<engine::GameObject> rakeObject;
    engine::Ref<engine::GameObject> rakeInventoryObject;
    engine::SpritePtr inventoryOnSprite;
    engine::SpritePtr rakeIconSprite;
    engine::Ref<CutsceneCheckItemsCollision> checkRakeItemCollision;
    engine::Ref<engine::GameObject> scobwebObject;
    engine::Ref<engine::GameObject> woodOnObject;
    engine::Ref<engine::GameObject> woodOffObject;
    engine::Ref<engine::Button> hintButton;
    engine::Ref<engine::GameObject> blurBlend;
    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::Ref<engine::GameObject> comet;
    engine::Ref<engine::GameObject> hit;
    engine::Ref<engine::Transform> progressParticle;
    engine::Ref<engine::ParticleSystem> hintParticleRenderer;
    engine::Ref<engine::ParticleSystem> underHintParticleSystem1;
    engine::Ref<engine::ParticleSystem> underHintParticleSystem2;
    engine::Ref<engine::Image> hintImage;
    engine::Ref<engine::GameObject> videoBlend;
    engine::Ref<::game::ButtonPress> buttonPress;
    engine::Ref<engine::GameObject> dialog;
    engine::Ref<engine::GameObject> botonPanel;
    std::vector<engine::Ref<engine::GameObject>> puzzleObjects;
    engine::Ref<::game::CompleteTutorialWindow> completeTutorialWindow;
    uint32_t whenVideoPlay = 0xFFFFFFFFu;
    uint32_t whenVideoNotPlay = 0xFFFFFFFFu;
    engine::Ref<CutsceneLoader> cutsceneLoader;
    engine::Color particleTintColor{0.5f, 0.5f, 0.5f, 0.5f};
    bool useCrowbarOnTheDor = true;
    bool useRakeOnTheSpiderWeb = false;
    // The scene's tap selector: it hands the dragged items to the finger.
    engine::Ref<engine::Selector> tapSelect;

    // The hint button (and the tutorial's hint sub-step).
    void UseHint();
    // The rake's and the wood's colliders; the tutorial locks them meanwhile.
    void SetTutorialObjectsCollidersState(bool enabled);
    void ShowCompleteTutorialWindow();
    // The slot pressed while it holds the crowbar, or the rake.
    void UseCrowbar();
    void UseRake();
    void OnWoodSelected();
    void OnRakeSelected();
    // After 1 s the closing dialog, then the closing video and the map; once.
    void ShowEndCutscene();

    enum class Stage {
        IntroVideo,
        FirstDialog,
        SecondDialog,
        CrowbarArmed,
        WoodAndRake,
        RakeFlying,
        RakeInSlot,
        RakeArmed,
        Ending,
        ClosingDialog,
        ClosingVideo,
        Finished
    };
    Stage stage() const { return stage_; }
    // Times the ending has started (it must stay at one).
    int endingsStarted() const { return endingsStarted_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnFirstVideoEnd();
    void OnFirstDialogComplete();
    void OnSecondDialogComplete();
    void ShowTutorialStep();
    void PreparePuzzle();
    void OnCrowbarFingerDown(const engine::Finger& finger);
    void OnCrowbarFingerUp();
    void OpenDoor();
    void OnRakeInSlot();
    void OnRakeFingerDown(const engine::Finger& finger);
    void OnRakeFingerUp();
    void ClearCobweb();
    engine::Routine EndingRoutine();
    void OnClosingDialogComplete();
    void OnClosingVideoEnd();
    void OnHit(engine::Vec3 at);
    void WriteTint();

    // The running tutorial step: "step15AndHalf" not completed and a step
    // controller registered; null otherwise.
    ::game::TutorialStep15AndHalfController* RunningTutorialStep() const;
    void OnSelected(engine::Selectable* selectable);
    // Shows `item` on the HUD's layer at the slot icon and gives it the finger.
    void LiftFromSlot(engine::GameObject* item);
    void GiveToFinger(engine::GameObject* item, int finger);
    void Regrab(engine::GameObject* item, const engine::Finger& finger);
    void ReturnToSlot(engine::GameObject* item, std::function<void()> arrived);
    engine::Vec3 IconPoint() const;
    engine::Vec3 HudPoint(const engine::Transform& t) const;
    int HudOrder() const;
    void SetSlotButton(bool on);
    void SetSlotBackground(const engine::SpritePtr& sprite);
    void ShowIcon(bool shown);
    void PlaySound(const char* sound);
    void SetHudMask(bool videoPlaying);

    Stage stage_ = Stage::IntroVideo;
    engine::Subscription videoEndSub_;
    engine::Subscription videoErrorSub_;
    engine::Subscription fingerUpSub_;
    engine::Subscription fingerDownSub_;
    engine::Subscription selectSub_;
    // The tutorial hand's stop at any finger while the crowbar waits.
    engine::Subscription handSub_;
    bool listenWood_ = false;
    bool listenRake_ = false;
    int endingsStarted_ = 0;
};

}  // namespace game::Cutscene
