#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Spotlight;
}  // namespace engine

namespace game {

class NewTutorialManager;
class TutorialPopup;

// Base of the step controllers that windows and scenes carry, inactive, and
// register with the tutorial manager. It holds what every step does the same
// way: the overlay looks and their timing, the popup's re-show, the miss
// darkening and the final finish.
class TutorialStepController : public engine::Component {
public:
    static constexpr float HoleDelay = 0.25f;

    virtual std::string GetId() const = 0;
    // Shows the step over its host; the host calls it once the step is due.
    virtual void StartStep() {}
    // The darkening overlay some hosting windows show before their step starts.
    virtual void StartPreStep() {}
    // Steps that hold a scene's continuation run it here when the tutorial is
    // skipped, so the scene does not wait for a tap that never comes.
    virtual void FinishAfterSkip() {}
    // Bound to the popup's skip control: asks whether to skip the rest.
    virtual void SkipTutorial() {}

    // Light: outline 33/255, fill 83/255. Dark: 66/255 and 165/255.
    static void SetLight(engine::Spotlight* overlay);
    static void SetDark(engine::Spotlight* overlay);

protected:
    // Window-hosted steps cover their window: stretched over the parent when
    // first activated.
    bool fitsParent = false;

    void OnEnable() override;

    static NewTutorialManager* Tutorial();
    static void SetTutorialMode(bool on);

    // Shows the overlay with no hole yet (cut-out (1, 1)) and gives it `hole`
    // 0.25 s later, in one go.
    void ShowHole(engine::Spotlight* overlay, engine::Vec2 hole);
    // The whole screen dims: cut-out (0, 0), alphas from 0 to `outline` and
    // `fill` over 0.5 s.
    void FadeInFull(engine::Spotlight* overlay, float outline, float fill);
    // A stray tap on a light overlay: once per flag, to the dark alphas over 0.5 s.
    void Darken(engine::Spotlight* overlay, bool& done);
    // Popup re-show: shown, hidden at the end of the frame, shown again (with
    // the background fade when asked) so that it lays out its new text.
    void ShowPopup(TutorialPopup* popup, std::string_view key, bool next,
                   bool animateBackground = false);
    // A step over the new-location window's Explore button: tutorial mode on,
    // `copy` standing on the button under the light `overlay`, and the popup.
    void StartOverExploreButton(engine::Button* copy, engine::Spotlight* overlay,
                                TutorialPopup* popup, std::string_view key, engine::Vec2 hole);
    // Binds the popup's skip control to SkipTutorial.
    void BindSkip(TutorialPopup* popup);
    // The last finish: out of tutorial mode, the id completed, the step off.
    void Complete();

    // The complete-tutorial panel of the map, or of the hidden-object scene.
    static void ShowMapCompleteTutorialWindow();
    static void ShowHOCompleteTutorialWindow();

private:
    engine::Routine PopupRoutine(TutorialPopup* popup, bool animateBackground);
    void CancelHole(engine::Spotlight* overlay);

    bool fitted_ = false;
    std::vector<std::pair<engine::Spotlight*, engine::RoutineHandle>> holes_;
};

}  // namespace game
