#pragma once

#include "game/tutorial/steps/UpgradeCountdownStep.h"

#include <string>

namespace game {

// Tutorial step "step21", placed inactive in the map scene and started once
// the sector upgrade window has closed: the countdown and collect of the
// Fairground's first upgrade.
class TutorialStep21Controller final : public UpgradeCountdownStep {
public:
    static constexpr const char* SectorId = "sector_31";

    std::string GetId() const override { return "step21"; }
    const char* Sector() const override { return SectorId; }
    const char* FinishedKey() const override { return "tutorial_step_20"; }

    static TutorialStep21Controller* BuildTemplate(engine::Transform* parent) {
        return Build<TutorialStep21Controller>(parent, "TutorialStep21");
    }
};

}  // namespace game
