#pragma once

#include "engine/core/Object.h"
#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace engine {
class GameObject;
class Image;
class Spotlight;
class Transform;
}  // namespace engine

namespace game {

class ExternalShopWindow;
class TutorialPopup;

// The main shop's one-time tour: a text over the dimmed shop, then one text
// on each of its coin, crystal and book tabs.
class TutorialMainShopTrigger final : public TutorialStepController {
public:
    static constexpr engine::Vec2 Hole{0.05f, 0.06f};

    engine::Ref<TutorialPopup> popup;
    engine::Ref<TutorialPopup> popup2;
    engine::Ref<engine::Spotlight> circleBlend;
    engine::Ref<engine::Image> fakeBlend;
    engine::Ref<engine::GameObject> arrow;
    int currentStep = 0;

    TutorialMainShopTrigger() { fitsParent = true; }

    static std::string GetIdStatic() { return "mainshoptrigger"; }
    std::string GetId() const override { return GetIdStatic(); }

    void StartStep() override;
    void OnCircleBlendClicked();

    static TutorialMainShopTrigger* BuildTemplate(engine::Transform* windowRoot);

private:
    ExternalShopWindow* Window() const;
    // One tab's part: the shop on `tab`, the overlay where the template
    // anchors it, the tab's text.
    void TabPart(int step, int tab, const char* key);

    engine::Vec2 overlayAnchor_{};
};

}  // namespace game
