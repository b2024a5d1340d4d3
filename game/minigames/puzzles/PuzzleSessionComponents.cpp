/*
 * Ties the puzzle screen's components to the names that scene templates use for them. For each
 * component type it gives the registry a name and a stateless binder, which reads fields from the
 * template and stores them as references or values on the component it is handed. Fields read
 * through the Need helpers are mandatory, while those read through the Optional helpers may be
 * left out and then stay null. Some types also publish methods by name, so that template data can
 * refer to them. The single public entry point runs two private helpers, one for the session logic
 * and one for the panels.
 */
#include "game/minigames/puzzles/PuzzleSessionComponents.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/minigames/puzzles/PuzzleSession.h"
#include "game/minigames/puzzles/PuzzlesController.h"
#include "game/minigames/puzzles/PuzzlesCreator.h"
#include "game/minigames/puzzles/PuzzlesHolder.h"
#include "game/story/TemplateFieldChecks.h"
#include "game/ui/EnergyPanel.h"
#include "game/ui/components/LockitText.h"

namespace game {

namespace {

using engine::TemplateFields;
using namespace Cutscene::fields;

// Wraps the raw pointer from OptionalComponent in a Ref, so binders can assign the result straight
// to a member. The what text is only passed along as a readable label for the expected component.
template <typename T>
engine::Ref<T> Optional(const TemplateFields& f, std::string_view key, std::string_view what) {
    return engine::Ref<T>(OptionalComponent<T>(f, key, what));
}

// Only a missing key gives a null reference. A key that is present goes through NeedObject, so a
// wrong object name is handled as it would be for a mandatory field and is not taken for an
// omitted one.
engine::Ref<engine::GameObject> OptionalObject(const TemplateFields& f, std::string_view key) {
    return engine::Ref<engine::GameObject>(f.Has(key) ? NeedObject(f, key) : nullptr);
}

// The registered strings are what templates refer to, and they are independent of the C++
// identifiers. Renaming a class or member here doesn't rename it in the data, so a changed string
// needs the templates changed with it.
void RegisterSession(engine::ComponentRegistry& r) {
    r.Register<Cutscene::PuzzleController>(
        "Cutscene.PuzzleController", [](Cutscene::PuzzleController& c, const TemplateFields& f) {
            // The component's current value is the fallback, so a template without this key keeps
            // the default set in C++.
            c._selfClear = f.GetBool("_selfClear", c._selfClear);
            c._dialog = OptionalObject(f, "_dialog");
            c._summary = OptionalObject(f, "_summary");
            c._pause = Optional<PuzzlePauseWindow>(f, "_pause", "pause window");
        });
    r.Register<Orvo::PuzzlesBuilder>(
        "Orvo.PuzzlesBuilder", [](Orvo::PuzzlesBuilder& b, const TemplateFields& f) {
            b._creator = engine::Ref<Orvo::PuzzlesCreator>(
                NeedComponent<Orvo::PuzzlesCreator>(f, "_creator", "puzzle creator"));
            b._controller = engine::Ref<Orvo::PuzzlesController>(
                NeedComponent<Orvo::PuzzlesController>(f, "_controller", "puzzle controller"));
            // Unlike the creator and controller, the tray may be absent, so code that uses _holder
            // has to allow for null.
            b._holder = Optional<Orvo::PuzzlesHolder>(f, "_holder", "puzzle tray");
        });
    r.Register<Orvo::ClickButtonAction>(
        "Orvo.ClickButtonAction", [](Orvo::ClickButtonAction& a, const TemplateFields& f) {
            a._button =
                engine::Ref<engine::Button>(NeedComponent<engine::Button>(f, "_button", "button"));
        });
}

void RegisterPanels(engine::ComponentRegistry& r) {
    r.Register<Cutscene::PuzzlesTimer>("Cutscene.PuzzlesTimer", [](Cutscene::PuzzlesTimer& t,
                                                                   const TemplateFields& f) {
        t._fillImage = Optional<engine::Image>(f, "_fillImage", "image");
        t._timeText = Optional<engine::Text>(f, "_timeText", "text");
        // The threshold labels are the one mandatory field of the countdown; its image, text,
        // particles and end points may all be missing.
        t._thresholdTexts = NeedList<engine::Text>(f, "_thresholdTexts", "text");
        t._particlesSystem =
            Optional<engine::ParticleSystem>(f, "_particlesSystem", "particle system");
        // NeedTransform is for mandatory fields, so the Has test is what makes each end point
        // optional. The two are tested separately: a template may give a start without an end,
        // which leaves _endTransform null.
        if (f.Has("_startTransform")) {
            t._startTransform = engine::Ref<engine::Transform>(NeedTransform(f, "_startTransform"));
        }
        if (f.Has("_endTransform")) {
            t._endTransform = engine::Ref<engine::Transform>(NeedTransform(f, "_endTransform"));
        }
    });
    r.Register<Cutscene::PuzzlesSummary>(
        "Cutscene.PuzzlesSummary", [](Cutscene::PuzzlesSummary& s, const TemplateFields& f) {
            // Both invokable objects are mandatory, as the two ways out of the summary, claiming
            // and replaying, each have their own.
            s.OnClaimInvokableObject =
                engine::Ref<Cutscene::InvokableObject>(NeedComponent<Cutscene::InvokableObject>(
                    f, "OnClaimInvokableObject", "invokable object"));
            s.OnPlayAgainInvokableObject =
                engine::Ref<Cutscene::InvokableObject>(NeedComponent<Cutscene::InvokableObject>(
                    f, "OnPlayAgainInvokableObject", "invokable object"));
            s._rewardValueText = Optional<engine::Text>(f, "_rewardValueText", "text");
            s._buttonTitleText = Optional<engine::Text>(f, "_buttonTitleText", "text");
            s._puzzlesTimer = Optional<Cutscene::PuzzlesTimer>(f, "_puzzlesTimer", "countdown");
            s._playAgainButton = Optional<engine::Button>(f, "_playAgainButton", "button");
            s._energyIconsContainer = OptionalObject(f, "_energyIconsContainer");
            // Icons are appended in template order, so an icon's index in the list is its position
            // in the template. Binding the same summary twice would append them again, turning
            // five entries into ten.
            for (engine::GameObject* go : f.GetObjectList("_energyIcons")) {
                if (go == nullptr) {
                    f.Fail("field \"_energyIcons\" names no object of the template");
                    // Leaving here skips the rest of the binder as well as the loop. With three
                    // entries and a null second one, _energyIcons holds one transform, and
                    // _energyPanel and the fields after it stay unbound.
                    return;
                }
                s._energyIcons.emplace_back(go->transform());
            }
            s._energyPanel = Optional<EnergyPanel>(f, "_energyPanel", "energy bar");
            s._mobileContent = OptionalObject(f, "_mobileContent");
            s._desktopContent = OptionalObject(f, "_desktopContent");
            s._valueText = Optional<engine::Text>(f, "_valueText", "text");
            s._playAgainButtonText = Optional<engine::Text>(f, "_playAgainButtonText", "text");
        });
    r.RegisterMethod<Cutscene::PuzzlesSummary>("Cutscene.PuzzlesSummary", "Claim",
                                               &Cutscene::PuzzlesSummary::Claim);
    r.RegisterMethod<Cutscene::PuzzlesSummary>("Cutscene.PuzzlesSummary", "WatchAd",
                                               &Cutscene::PuzzlesSummary::WatchAd);
    r.RegisterMethod<Cutscene::PuzzlesSummary>("Cutscene.PuzzlesSummary", "Close",
                                               &Cutscene::PuzzlesSummary::Close);
    // The three debug entries are public wrappers that let template data reach the private replay
    // path and the ad callback by name. The declined one has an empty body, so calling it leaves
    // the summary as it was.
    r.RegisterMethod<Cutscene::PuzzlesSummary>("Cutscene.PuzzlesSummary", "DebugAdGranted",
                                               &Cutscene::PuzzlesSummary::DebugAdGranted);
    r.RegisterMethod<Cutscene::PuzzlesSummary>("Cutscene.PuzzlesSummary", "DebugAdDeclined",
                                               &Cutscene::PuzzlesSummary::DebugAdDeclined);
    r.RegisterMethod<Cutscene::PuzzlesSummary>("Cutscene.PuzzlesSummary", "DebugAdUnavailable",
                                               &Cutscene::PuzzlesSummary::DebugAdUnavailable);
    r.Register<PuzzlePauseWindow>(
        "PuzzlePauseWindow", [](PuzzlePauseWindow& w, const TemplateFields& f) {
            w.activeFillSprite = OptionalSprite(f, "activeFillSprite");
            w.inactiveFillSprite = OptionalSprite(f, "inactiveFillSprite");
            w.activeHandleSprite = OptionalSprite(f, "activeHandleSprite");
            w.inactiveHandleSprite = OptionalSprite(f, "inactiveHandleSprite");
            // Colours fall back to the values already in the window: white for active and a 150,
            // 150, 150 grey for inactive.
            w.activeColor = f.GetColor("activeColor", w.activeColor);
            w.inactiveColor = f.GetColor("inactiveColor", w.inactiveColor);
            w.soundFXSlider = Optional<engine::Slider>(f, "soundFXSlider", "slider");
            w.fxFillImage = Optional<engine::Image>(f, "fxFillImage", "image");
            w.fxHandleImage = Optional<engine::Image>(f, "fxHandleImage", "image");
            w.soundFXText = Optional<engine::Text>(f, "soundFXText", "text");
            w.musicSlider = Optional<engine::Slider>(f, "musicSlider", "slider");
            w.musicFillImage = Optional<engine::Image>(f, "musicFillImage", "image");
            w.musicHandleImage = Optional<engine::Image>(f, "musicHandleImage", "image");
            w.musicText = Optional<engine::Text>(f, "musicText", "text");
            w._puzzleController =
                Optional<Cutscene::PuzzleController>(f, "_puzzleController", "puzzle controller");
            w._puzzlesTimer = Optional<Cutscene::PuzzlesTimer>(f, "_puzzlesTimer", "countdown");
        });
    r.RegisterMethod<PuzzlePauseWindow>("PuzzlePauseWindow", "Show", &PuzzlePauseWindow::Show);
    r.RegisterMethod<PuzzlePauseWindow>("PuzzlePauseWindow", "Hide", &PuzzlePauseWindow::Hide);
    r.RegisterMethod<PuzzlePauseWindow>("PuzzlePauseWindow", "Quit", &PuzzlePauseWindow::Quit);
    // The summary's own energy bar: value and fill.
    r.Register<EnergyPanel>("EnergyPanel", [](EnergyPanel& p, const TemplateFields& f) {
        p.energyValueText = Optional<engine::Text>(f, "energyValueText", "text");
        p.energyProgressBar = Optional<engine::Image>(f, "energyProgressBar", "image");
    });
    r.Register<LockitText>("LockitText", [](LockitText& t, const TemplateFields& f) {
        t.lockitId = f.GetString("lockitId");
    });
    r.Register<engine::Slider>("Slider", [](engine::Slider& s, const TemplateFields& f) {
        // GetObject's result is tested for null, so a slider without a fill or handle keeps its
        // existing reference and no failure is reported from here. An object that does exist but
        // has no RectTransform is not reported either.
        if (engine::GameObject* fill = f.GetObject("fillRect")) {
            s.fillRect =
                engine::Ref<engine::RectTransform>(fill->GetComponent<engine::RectTransform>());
        }
        if (engine::GameObject* handle = f.GetObject("handleRect")) {
            s.handleRect =
                engine::Ref<engine::RectTransform>(handle->GetComponent<engine::RectTransform>());
        }
    });
}

}  // namespace

// The helpers above have internal linkage, so this is how other code gets these types registered.
// A new component has to be added to one of the two groups to be known to the registry.
void PuzzleSessionComponents::Register(engine::ComponentRegistry& registry) {
    RegisterSession(registry);
    RegisterPanels(registry);
}

}  // namespace game
