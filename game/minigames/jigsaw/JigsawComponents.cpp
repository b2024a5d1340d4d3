/*
 * Registers the jigsaw minigame's components with the engine's ComponentRegistry, so that
 * templates can create them by name. Most registrations come with a function that copies the
 * template's fields into the new component's members, and two methods are made reachable by name
 * as well. The field keys are plain strings that have to match the template data letter for
 * letter, including odd ones such as "allPuzle".
 */
#include "game/minigames/jigsaw/JigsawComponents.h"

#include "engine/core/GameObject.h"
#include "engine/input/Selector.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/minigames/jigsaw/MinigameSummaryPopup.h"
#include "game/minigames/jigsaw/PuzzleGameController.h"
#include "game/minigames/puzzles/PuzzleComponents.h"
#include "game/story/TemplateFieldChecks.h"
#include "game/ui/EnergyPanel.h"

namespace game::jigsaw {

namespace {

using engine::TemplateFields;
using namespace Cutscene::fields;

// Wraps the result of OptionalComponent in a Ref. T cannot be deduced from the arguments, so each
// call has to name the component type it expects.
template <typename T>
engine::Ref<T> Optional(const TemplateFields& f, std::string_view key, std::string_view what) {
    return engine::Ref<T>(OptionalComponent<T>(f, key, what));
}

}  // namespace

void JigsawComponents::Register(engine::ComponentRegistry& r) {
    r.Register<PuzzleGameController>(
        "PuzzleGameController", [](PuzzleGameController& c, const TemplateFields& f) {
            // Asked for without a Has check, unlike dialogWindow below: a template must name a
            // parent, but may leave the dialog out, and dialogParent then stays unset.
            c.parent = engine::Ref<engine::GameObject>(NeedObject(f, "parent"));
            c.puzzleTemplate = Orvo::PuzzleComponents::ObjectTemplateField(f, "puzzleTemplate");
            c.holderTemplate = Orvo::PuzzleComponents::ObjectTemplateField(f, "holderTemplate");
            c.pressSelect = Optional<engine::Selector>(f, "pressSelect", "selector");
            c.spriteRenderer = Optional<engine::SpriteRenderer>(f, "spriteRenderer", "renderer");
            c.minigameSummaryPopup =
                Optional<MinigameSummaryPopup>(f, "minigameSummaryPopup", "summary popup");
            c.allPuzle = Optional<engine::SpriteRenderer>(f, "allPuzle", "renderer");
            // The dialog window is the game's own, built under the object named here.
            if (f.Has("dialogWindow")) {
                c.dialogParent = engine::Ref<engine::GameObject>(NeedObject(f, "dialogWindow"));
            }
        });
    r.Register<PuzzleContainer>("PuzzleContainer", [](PuzzleContainer& c, const TemplateFields& f) {
        c.spriteRenderer = Optional<engine::SpriteRenderer>(f, "spriteRenderer", "renderer");
        c.shadowRenderer = Optional<engine::SpriteRenderer>(f, "shadowRenderer", "renderer");
    });
    // Registered by name alone, since it reads no fields from the template.
    r.Register<PuzzlesHolder>("PuzzlesHolder");
    r.Register<MinigameSummaryPopup>(
        "MinigameSummaryPopup", [](MinigameSummaryPopup& p, const TemplateFields& f) {
            p.rewardImage = Optional<engine::Image>(f, "rewardImage", "image");
            p.rewardValueText = Optional<engine::Text>(f, "rewardValueText", "text");
            // NeedObject is for required objects, so the Has check is what makes this field
            // optional; the same goes for energyIconsContainer.
            if (f.Has("nextPlayImage")) {
                p.nextPlayImage = engine::Ref<engine::GameObject>(NeedObject(f, "nextPlayImage"));
            }
            p.nextPlayText = Optional<engine::Text>(f, "nextPlayText", "text");
            p.buttonTitleText = Optional<engine::Text>(f, "buttonTitleText", "text");
            if (f.Has("energyIconsContainer")) {
                p.energyIconsContainer =
                    engine::Ref<engine::GameObject>(NeedObject(f, "energyIconsContainer"));
            }
            // The icons' transforms are appended in the order the template lists them. An entry
            // that names no object fails the template and ends the function at once, so
            // energyPanel is not read after that.
            for (engine::GameObject* go : f.GetObjectList("energyIcons")) {
                if (go == nullptr) {
                    f.Fail("field \"energyIcons\" names no object of the template");
                    return;
                }
                p.energyIcons.emplace_back(go->transform());
            }
            p.energyPanel = Optional<EnergyPanel>(f, "energyPanel", "energy bar");
        });
    // The first string repeats the name the component was registered under and the second is the
    // name the method is looked up by. Renaming the C++ method leaves both strings as they are, so
    // templates that use them keep working.
    r.RegisterMethod<PuzzleGameController>("PuzzleGameController", "Pause",
                                           &PuzzleGameController::Pause);
    r.RegisterMethod<MinigameSummaryPopup>("MinigameSummaryPopup", "Claim",
                                           &MinigameSummaryPopup::Claim);
}

}  // namespace game::jigsaw
