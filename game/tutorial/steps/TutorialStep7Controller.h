#pragma once

#include "game/tutorial/steps/UpgradeCountdownStep.h"

#include <string>

namespace game {

// Tutorial step "step7", placed inactive in the map scene: the countdown and
// collect of the first sector's first upgrade.
class TutorialStep7Controller final : public UpgradeCountdownStep {
public:
    static constexpr const char* SectorId = "sector_46";

    std::string GetId() const override { return "step7"; }
    const char* Sector() const override { return SectorId; }
    const char* FinishedKey() const override { return "tutorial_step_6"; }

    static TutorialStep7Controller* BuildTemplate(engine::Transform* parent) {
        return Build<TutorialStep7Controller>(parent, "TutorialStep7");
    }
};

}  // namespace game
