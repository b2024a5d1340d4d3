#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class TutorialStepController;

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

    // What the tutorial asks of services that live elsewhere; unset entries are skipped.
    struct Links {
        std::function<void(int32_t step)> reportTutorialStep;
        std::function<void()> showTooltips;
    };
    static inline Links links;

    bool InTutorialMode = false;
    engine::Signal<> OnTutorialCompleted;

    void Init();
    bool IsTutorialCompleted(const std::string& id) const;
    bool IsAllCompleted() const;
    void AddCompletedStep(const std::string& id);
    void SkipTutorial();
    void RemoveProgress();
    void Save();

    // A host's controller for its step: kept only while the slot is empty
    // (never filled, or its scene is gone); deactivated when already completed.
    void InitStep(TutorialStepController* controller);
    // The map and scene form: replaces the slot, also with nothing.
    void SetStepFromScene(const std::string& id, TutorialStepController* controller);
    TutorialStepController* GetStep(const std::string& id) const;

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
    int SlotIndex(const std::string& id) const;

    std::vector<std::string> allTutorials_;
    CompletedTutorials completedTutorials_;
    bool hadStoredRecord_ = false;
    // step1 .. step25, then step15AndHalf.
    std::array<engine::Ref<TutorialStepController>, AllSteps + 1> steps_;
};

}  // namespace game
