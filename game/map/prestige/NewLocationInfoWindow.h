#pragma once

#include "engine/core/Object.h"
#include "game/ui/BaseWindow.h"

#include <string>

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class TutorialStep8Controller;
class TutorialStep15Controller;
class TutorialStep22Controller;

// Announces a location just unlocked on the map: its name and picture, and
// the way straight into its sector's location list.
class NewLocationInfoWindow final : public BaseWindow {
public:
    static constexpr const char* UnlockedValue = "_unlocked";

    // Set by the template.
    engine::Ref<engine::Text> locationNameText;
    engine::Ref<engine::Image> mainImage;
    engine::Ref<TutorialStep8Controller> step8;
    engine::Ref<TutorialStep15Controller> step15;
    engine::Ref<TutorialStep22Controller> step22;

    // The last announcement's ids, set by the facade; kept until the next one.
    std::string sectorId;
    std::string locationId;

    void Show() override;
    void Hide() override;
    void Close() override;

    void Create();
    // The explore button.
    void ExploreLocation();
    // The steps hosted here that are due; run once the window shows.
    void ShowTutorialStep();

    static engine::GameObject* BuildTemplate(engine::Transform* parent);
};

}  // namespace game
