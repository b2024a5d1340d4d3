#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class TutorialStepController;
class TutorialStep1Controller;
class TutorialStep2Controller;
class TutorialStep3Controller;
class TutorialStep4Controller;
class TutorialStep5Controller;
class TutorialStep6Controller;
class TutorialStep7Controller;
class TutorialStep8Controller;
class TutorialStep9Controller;
class TutorialStep10Controller;
class TutorialStep11Controller;
class TutorialStep12Controller;
class TutorialStep13Controller;
class TutorialStep14Controller;
class TutorialStep15Controller;
class TutorialStep16Controller;
class TutorialStep17Controller;
class TutorialStep18Controller;
class TutorialStep19Controller;
class TutorialStep20Controller;
class TutorialStep21Controller;
class TutorialStep22Controller;
class TutorialStep23Controller;
class TutorialStep24Controller;
class TutorialStep25Controller;
class TutorialStep15AndHalfController;

// Completed tutorial steps, stored as JSON under the preference "Tutorial".
struct CompletedTutorials {
    std::vector<std::string> ids;
};

// Knows how far the player has come through the tutorial: the completed ids,
// one slot per step for the controller its host registered, skip and completion.
class NewTutorialManager final : public engine::Component {
public:
    static constexpr std::string_view TutorialKey = "Tutorial";
    static constexpr int32_t AllSteps = 25;
    static constexpr std::string_view Step15AndHalfId = "step15AndHalf";
    static constexpr std::string_view LastStepId = "step25";

    static constexpr float FirstShapeOutlineColorAlpha = 33.0f / 255.0f;
    static constexpr float SecondShapeOutlineColorAlpha = 66.0f / 255.0f;
    static constexpr float FirstShapeFillColorAlpha = 83.0f / 255.0f;
    static constexpr float SecondShapeFillColorAlpha = 165.0f / 255.0f;
    static constexpr float TutorialBackgroundAnimationTime = 0.5f;
    static constexpr float TutorialPopupAnimationTime = 0.5f;

    // The registered controller of each step; empty until its host registers
    // one, and again once the host's scene is gone.
    engine::Ref<TutorialStep1Controller> Step1;
    engine::Ref<TutorialStep2Controller> Step2;
    engine::Ref<TutorialStep3Controller> Step3;
    engine::Ref<TutorialStep4Controller> Step4;
    engine::Ref<TutorialStep5Controller> Step5;
    engine::Ref<TutorialStep6Controller> Step6;
    engine::Ref<TutorialStep7Controller> Step7;
    engine::Ref<TutorialStep8Controller> Step8;
    engine::Ref<TutorialStep9Controller> Step9;
    engine::Ref<TutorialStep10Controller> Step10;
    engine::Ref<TutorialStep11Controller> Step11;
    engine::Ref<TutorialStep12Controller> Step12;
    engine::Ref<TutorialStep13Controller> Step13;
    engine::Ref<TutorialStep14Controller> Step14;
    engine::Ref<TutorialStep15Controller> Step15;
    engine::Ref<TutorialStep16Controller> Step16;
    engine::Ref<TutorialStep17Controller> Step17;
    engine::Ref<TutorialStep18Controller> Step18;
    engine::Ref<TutorialStep19Controller> Step19;
    engine::Ref<TutorialStep20Controller> Step20;
    engine::Ref<TutorialStep21Controller> Step21;
    engine::Ref<TutorialStep22Controller> Step22;
    engine::Ref<TutorialStep23Controller> Step23;
    engine::Ref<TutorialStep24Controller> Step24;
    engine::Ref<TutorialStep25Controller> Step25;
    engine::Ref<TutorialStep15AndHalfController> Step15AndHalf;

    bool InTutorialMode = false;
    engine::Signal<> OnTutorialCompleted;

    void Init();
    bool IsTutorialCompleted(const std::string& id) const;
    bool IsAllCompleted() const;
    void AddCompletedStep(const std::string& id);
    void SkipTutorial();
    void RemoveProgress();
    void Save();

    // The map scene's controllers of steps 1, 5, 7, 10, 17, 19 and 21, found in
    // the loaded scenes; each slot is replaced, also with nothing.
    void InitOnMap();
    // The same for the hidden-object scene's step 2.
    void InitOnHO();
    // A hosting window's (or scene's) controller: kept only while the slot is
    // empty (never filled, or its scene is gone), else ignored. A kept
    // controller of a completed step is deactivated.
    void InitStep3(TutorialStep3Controller* controller);
    void InitStep4(TutorialStep4Controller* controller);
    void InitStep6(TutorialStep6Controller* controller);
    void InitStep8(TutorialStep8Controller* controller);
    void InitStep9(TutorialStep9Controller* controller);
    void InitStep11(TutorialStep11Controller* controller);
    void InitStep12(TutorialStep12Controller* controller);
    void InitStep13(TutorialStep13Controller* controller);
    void InitStep14(TutorialStep14Controller* controller);
    void InitStep15(TutorialStep15Controller* controller);
    void InitStep15AndHalf(TutorialStep15AndHalfController* controller);
    void InitStep16(TutorialStep16Controller* controller);
    void InitStep18(TutorialStep18Controller* controller);
    void InitStep20(TutorialStep20Controller* controller);
    void InitStep22(TutorialStep22Controller* controller);
    void InitStep23(TutorialStep23Controller* controller);
    void InitStep24(TutorialStep24Controller* controller);
    void InitStep25(TutorialStep25Controller* controller);

    // Whether "Tutorial" was stored before this run's Init wrote its empty record.
    bool HadStoredRecord() const { return hadStoredRecord_; }

    const std::vector<std::string>& allTutorials() const { return allTutorials_; }
    const CompletedTutorials& completedTutorials() const { return completedTutorials_; }

    static std::string StepId(int32_t step);

protected:
    void Awake() override;

private:
    void SetupAllTutorials();
    void LoadCompletedTutorials();
    // Every registered controller, in step order (15AndHalf after 15).
    std::vector<TutorialStepController*> RegisteredSteps() const;

    std::vector<std::string> allTutorials_;
    CompletedTutorials completedTutorials_;
    bool hadStoredRecord_ = false;
};

}  // namespace game
