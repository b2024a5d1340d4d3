#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/ui/BaseWindow.h"

#include <string>

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class TutorialStep12Controller;

// The popup of a port just unlocked: its picture, its name and a line about
// it, and the button that leads into its building window.
class UnlockBuildingUpgradeSectorWindow final : public BaseWindow {
public:
    engine::Ref<engine::Image> locationImage;
    engine::Ref<engine::Text> locationNameText;
    engine::Ref<engine::Text> youHaveUnlockedText;
    engine::Ref<TutorialStep12Controller> step12;

    // Fills the popup for that port; any other id leaves it empty.
    void Create(const std::string& sectorId);
    void Show() override;
    void Hide() override;
    void Close() override;
    void ShowTutorialStep();
    void ExploreLocation();

    const std::string& SectorId() const { return sectorId_; }

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

private:
    // The window has no open animation: it is in place once laid out.
    engine::Routine ShowTutorialStepWhenInPlace();

    std::string sectorId_;
};

}  // namespace game
