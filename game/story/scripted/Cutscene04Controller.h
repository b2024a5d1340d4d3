#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/story/scripted/AbstractCusceneController.h"
#include "game/story/scripted/MatchZappelinPart.h"

#include <string_view>
#include <vector>

namespace engine {
class Selectable;
class SpriteRenderer;
}  // namespace engine

namespace game {
class DialogWindow;
}  // namespace game

namespace game::Cutscene {

class MiniDialog;

// The airship field: after an opening dialog the player drags the loose parts
// of an airship onto their outlines in any order; a closing dialog and the
// template's final animation lead back to the map.
class Cutscene04Controller : public AbstractCusceneController {
public:
    // A drop counts only when the part left the point it was grabbed at by more.
    static constexpr float MinMoveDistance = 0.3f;
    // World units a part slides home per second.
    static constexpr float ReturnVelocity = 3000.0f;
    static constexpr int HeldAboveGondola = 5;
    static constexpr double PlaceFlightTime = 1.0;
    static constexpr float MarkerStartAlpha = 0.75f;
    static constexpr double MarkerFadeTime = 1.5;
    static constexpr float MarkerPulseScale = 1.25f;
    static constexpr double MarkerPulseTime = 0.5;
    static constexpr std::string_view HintArea = "MainHintFull";
    // The final animation's clip calls this when it ends.
    static constexpr std::string_view AnimationEndEvent = "OnAnimationEnd";

    // The look a placed part's marker takes in place of the panel's dim one.
    struct Material {
        engine::Color color = engine::Color::White();
        float grayscale = 0.0f;
    };

    engine::Ref<engine::SpriteRenderer> gondole;
    // The parts' selectables; scene references only.
    engine::Ref<engine::Selectable> side1, side2, side3, spitz, porthole, bolon, porpeller;
    // Parts not yet placed.
    std::vector<MatchZappelinPart> matchparts;
    engine::Ref<engine::Selector> pressSelect;
    engine::Ref<::game::DialogWindow> dialogWindow;
    Material collored;
    engine::Ref<engine::GameObject> infoPanel;
    engine::Ref<MiniDialog> miniDialog;
    // Where the held part was grabbed.
    engine::Vec3 position{};
    // The held part; empty when nothing is held.
    engine::Ref<engine::GameObject> selectable;
    bool completed = false;

    void UsesHint() override;
    void OnFingerDown(const engine::Finger& finger) override;
    void OnFingerUp(const engine::Finger& finger);
    // Whether a UI object named `name` lies under the finger.
    bool CheckIfHintIsTaped(const engine::Finger& finger, std::string_view name) const;
    void OnMoveComplete(engine::GameObject* part);
    void EndDialog();
    void OnDialogComplete();
    void OnAnimationEnd();
    void OnMiniDialogEnd();

    // The assembly takes presses and lifts (from a second after the opening dialog).
    bool listening() const { return downSub_.Active(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void StartDialog();
    void PrepareCutscene();
    engine::Routine ListenAfterDelay();
    void Place(MatchZappelinPart& part);
    void ShowBubble();
    MatchZappelinPart* PartOf(const engine::GameObject* go);
    static void SetOutlineCollider(const MatchZappelinPart& part, bool on);
    int GondolaOrder() const;
    void SetInfoPanel(bool shown);
    void SetDialogWindow(bool shown);

    engine::Subscription downSub_;
    engine::Subscription upSub_;
    engine::Subscription hintClickSub_;
    bool prepared_ = false;
    bool closing_ = false;
    bool finished_ = false;
    bool leaving_ = false;
};

}  // namespace game::Cutscene
