/*
 * Teaches a component registry to build the puzzle components from a template's fields.
 * PuzzleComponents::Register runs three groups of registrations, each pairing names with classes
 * and, where a class has fields to read, a function that fills a new component from them. Those
 * functions share helpers that turn a field into a piece tree or a parsed puzzle template. A fault
 * is reported on the fields object through Fail, and these helpers then return null.
 */
#include "game/minigames/puzzles/PuzzleComponents.h"

#include "engine/core/Transform.h"
#include "engine/input/FingerEvents.h"
#include "engine/input/Selector.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/ObjectTemplate.h"
#include "game/minigames/puzzles/DragPuzzlesController.h"
#include "game/minigames/puzzles/FreeMixer.h"
#include "game/minigames/puzzles/HolderTemplatePuzzlesCreator.h"
#include "game/minigames/puzzles/MapBlend.h"
#include "game/minigames/puzzles/PositionMixer.h"
#include "game/minigames/puzzles/Puzzle.h"
#include "game/minigames/puzzles/PuzzleRotator.h"
#include "game/minigames/puzzles/PuzzleSnapper.h"
#include "game/minigames/puzzles/PuzzlesHolder.h"
#include "game/minigames/puzzles/PuzzlesSwapper.h"
#include "game/minigames/puzzles/RotationAnimator.h"
#include "game/minigames/puzzles/RotationMixer.h"
#include "game/minigames/puzzles/RotationPuzzlesController.h"
#include "game/minigames/puzzles/SnapAnimator.h"
#include "game/minigames/puzzles/SwapAnimator.h"
#include "game/minigames/puzzles/SwapPuzzlesController.h"
#include "game/minigames/puzzles/TemplatePuzzlesCreator.h"
#include "game/minigames/puzzles/TemplatePuzzlesCreator1.h"
#include "game/story/TemplateFieldChecks.h"

#include <nlohmann/json.hpp>

#include <string>

namespace game::Orvo {

namespace {

using engine::TemplateFields;
using namespace Cutscene::fields;

// {"template": {...}}: the tree every piece is copied from.
std::shared_ptr<const engine::ObjectTemplate> PieceTemplate(const TemplateFields& f,
                                                            std::string_view key) {
    std::string error;
    // Parses with exceptions turned off: broken text gives a discarded value, which is no object,
    // and so ends in the same error as a missing "template" key.
    const auto field = nlohmann::json::parse(f.GetJsonText(key), nullptr, false);
    std::shared_ptr<const engine::ObjectTemplate> out;
    if (field.is_object() && field.contains("template")) {
        // The subtree is turned back into text because ObjectTemplate::Parse is handed a string; a
        // null result is reported below with the error it left.
        out = engine::ObjectTemplate::Parse(field["template"].dump(), &error);
    } else {
        error = "it must be {\"template\": ...}";
    }
    if (out == nullptr) {
        f.Fail("field \"" + std::string(key) + "\" is no object template: " + error);
    }
    return out;
}

// A text asset ("text/<bundle asset>" or "builtin/<path>") read as a puzzle template.
std::shared_ptr<const PuzzlesTemplate> TemplateAsset(const TemplateFields& f,
                                                     std::string_view key) {
    std::shared_ptr<const std::string> text = f.GetAsset<const std::string>(key);
    if (text == nullptr) {
        // GetAsset may have reported a fault already; then no second message is added, and
        // otherwise this one explains the null.
        if (!f.failed()) {
            f.Fail("field \"" + std::string(key) + "\" must name a puzzle template asset");
        }
        return nullptr;
    }
    std::string error;
    auto parsed = PuzzlesTemplate::Parse(*text, &error);
    // A parse fault is reported with the field's name and the null is passed on, so callers get
    // null for an absent asset and for a faulty one alike.
    if (parsed == nullptr) {
        f.Fail("field \"" + std::string(key) + "\": " + error);
    }
    return parsed;
}

// A template, so the three creators can share it by having members of the same names; what
// differs, the image, each registration reads itself.
template <typename C>
void CreatorFields(C& c, const TemplateFields& f) {
    c._puzzleTemplate = PieceTemplate(f, "_puzzleTemplate");
    c._template = TemplateAsset(f, "_template");
}

// Serves the swap and rotation kinds. The mixer is read as optional, the creator, selector and
// finger events as needed. The mixer is looked up as PuzzlesMixer, the base that PositionMixer
// derives from, so this code names no particular way of mixing.
template <typename C>
void ControllerFields(C& c, const TemplateFields& f) {
    c._mixer = OptionalComponent<PuzzlesMixer>(f, "_mixer", "puzzle mixer");
    c._creator = NeedComponent<PuzzlesCreator>(f, "_creator", "puzzle creator");
    c._selection = NeedComponent<engine::Selector>(f, "_selection", "selector");
    c._fingerDown = NeedComponent<engine::FingerEvents>(f, "_fingerDown", "finger events");
}

void RegisterPieces(engine::ComponentRegistry& r) {
    // No reader is given: a piece takes nothing from the template's fields, and its destination,
    // edge flag and neighbours are set later by calls.
    r.Register<Puzzle>("Orvo.Puzzle");
    r.Register<TemplatePuzzlesCreator>("Orvo.TemplatePuzzlesCreator",
                                       [](TemplatePuzzlesCreator& c, const TemplateFields& f) {
                                           CreatorFields(c, f);
                                           // This creator takes its image by name, the two below
                                           // as an optional sprite.
                                           c._imageName = f.GetString("_imageName");
                                       });
    r.Register<HolderTemplatePuzzlesCreator>(
        "Orvo.HolderTemplatePuzzlesCreator",
        [](HolderTemplatePuzzlesCreator& c, const TemplateFields& f) {
            CreatorFields(c, f);
            c._image = OptionalSprite(f, "_image");
        });
    r.Register<TemplatePuzzlesCreator1>("Orvo.TemplatePuzzlesCreator1",
                                        [](TemplatePuzzlesCreator1& c, const TemplateFields& f) {
                                            CreatorFields(c, f);
                                            c._image = OptionalSprite(f, "_image");
                                        });
    r.Register<MapBlend>("Orvo.MapBlend", [](MapBlend& m, const TemplateFields& f) {
        // A null object fails the field and ends the reader at once; the others are stored as
        // transforms, the part that MapBlend moves.
        for (engine::GameObject* go : f.GetObjectList("_lights")) {
            if (go == nullptr) {
                f.Fail("field \"_lights\" names no object of the template");
                return;
            }
            m._lights.emplace_back(go->transform());
        }
    });
}

void RegisterMixersAndMovers(engine::ComponentRegistry& r) {
    r.Register<PositionMixer>("Orvo.PositionMixer");
    r.Register<RotationMixer>("Orvo.RotationMixer");
    r.Register<FreeMixer>("Orvo.FreeMixer", [](FreeMixer& m, const TemplateFields& f) {
        // The member's present value is passed as the default, so an absent field keeps what the
        // class sets; the other readers here with a fallback do likewise.
        m._rotateBy = f.GetInt("_rotateBy", m._rotateBy);
    });
    r.Register<PuzzleSnapper>("Orvo.PuzzleSnapper");
    r.Register<SnapAnimator>("Orvo.SnapAnimator", [](SnapAnimator& a, const TemplateFields& f) {
        a._duration = f.GetFloat("_duration", a._duration);
        a._ease = f.GetEase("_ease", a._ease);
    });
    r.Register<PuzzleRotator>("Orvo.PuzzleRotator");
    r.Register<RotationAnimator>("Orvo.RotationAnimator",
                                 [](RotationAnimator& a, const TemplateFields& f) {
                                     a._duration = f.GetFloat("_duration", a._duration);
                                     a._ease = f.GetEase("_ease", a._ease);
                                 });
    r.Register<PuzzlesSwapper>("Orvo.PuzzlesSwapper");
    r.Register<SwapAnimator>("Orvo.SwapAnimator", [](SwapAnimator& a, const TemplateFields& f) {
        a._curve = f.GetCurve("_curve", a._curve);
        a._curveMultiplier = f.GetFloat("_curveMultiplier", a._curveMultiplier);
        a._duration = f.GetFloat("_duration", a._duration);
        a._ease = f.GetEase("_ease", a._ease);
        a._flipHorizontally = f.GetBool("_flipHorizontally", a._flipHorizontally);
        a._flipVertically = f.GetBool("_flipVertically", a._flipVertically);
    });
}

void RegisterKinds(engine::ComponentRegistry& r) {
    r.Register<SwapPuzzlesController>(
        "Orvo.SwapPuzzlesController", [](SwapPuzzlesController& c, const TemplateFields& f) {
            // Common fields first, then the one part that sets this kind apart: the swapper here,
            // the rotator below.
            ControllerFields(c, f);
            c._swapper = NeedComponent<PuzzlesSwapper>(f, "_swapper", "puzzle swapper");
        });
    r.Register<RotationPuzzlesController>(
        "Orvo.RotationPuzzlesController",
        [](RotationPuzzlesController& c, const TemplateFields& f) {
            ControllerFields(c, f);
            c._rotator = NeedComponent<PuzzleRotator>(f, "_rotator", "puzzle rotator");
        });
    r.Register<DragPuzzlesController>("Orvo.DragPuzzlesController", [](DragPuzzlesController& c,
                                                                       const TemplateFields& f) {
        // Spelled out without ControllerFields, though the mixer, creator, selector and
        // finger-down fields are the same; a change there must be repeated here.
        c._mixer = OptionalComponent<PuzzlesMixer>(f, "_mixer", "puzzle mixer");
        c._creator = NeedComponent<PuzzlesCreator>(f, "_creator", "puzzle creator");
        c._edgeToCenter = f.GetBool("_edgeToCenter", c._edgeToCenter);
        c._allowMisplaced = f.GetBool("_allowMisplaced", c._allowMisplaced);
        c._ignoreDestination = f.GetBool("_ignoreDestination", c._ignoreDestination);
        c._snapper = NeedComponent<PuzzleSnapper>(f, "_snapper", "puzzle snapper");
        c._snapDistance = f.GetFloat("_snapDistance", c._snapDistance);
        // Optional here, though needed by the rotation kind: a drag puzzle can go without turning
        // its pieces.
        c._rotator = OptionalComponent<PuzzleRotator>(f, "_rotator", "puzzle rotator");
        c._rotateBy = f.GetInt("_rotateBy", c._rotateBy);
        c._selection = NeedComponent<engine::Selector>(f, "_selection", "selector");
        c._fingerDown = NeedComponent<engine::FingerEvents>(f, "_fingerDown", "finger events");
        c._fingerUp = NeedComponent<engine::FingerEvents>(f, "_fingerUp", "finger events");
        c._fingerTap = OptionalComponent<engine::FingerEvents>(f, "_fingerTap", "finger events");
    });
    r.Register<PuzzlePreview>("Orvo.PuzzlePreview");
    r.Register<PuzzlesHolder>("Orvo.PuzzlesHolder", [](PuzzlesHolder& h, const TemplateFields& f) {
        h._rotateBy = f.GetInt("_rotateBy", h._rotateBy);
        // Asked for as the drag kind and not as a common base, so a swap or rotation controller
        // does not fit this field.
        h._puzzlesController =
            NeedComponent<DragPuzzlesController>(f, "_puzzlesController", "drag jigsaw");
        h._previewTemplate = PieceTemplate(f, "_previewTemplate");
        h._fingerDown = NeedComponent<engine::FingerEvents>(f, "_fingerDown", "finger events");
        h._fingerHeld = NeedComponent<engine::FingerEvents>(f, "_fingerHeld", "finger events");
        h._fingerUp = NeedComponent<engine::FingerEvents>(f, "_fingerUp", "finger events");
        // The board's events and selector have fields of their own beside the holder's finger
        // events, so a template can name different components for the two.
        h._boardFingerDown =
            NeedComponent<engine::FingerEvents>(f, "_boardFingerDown", "finger events");
        h._boardSelection = NeedComponent<engine::Selector>(f, "_boardSelection", "selector");
    });
}

}  // namespace

std::shared_ptr<const engine::ObjectTemplate> PuzzleComponents::ObjectTemplateField(
    const TemplateFields& f, std::string_view key) {
    // The same reader as for _puzzleTemplate, made public so the rule for such fields stays in one
    // place.
    return PieceTemplate(f, key);
}

void PuzzleComponents::Register(engine::ComponentRegistry& registry) {
    RegisterPieces(registry);
    RegisterMixersAndMovers(registry);
    RegisterKinds(registry);
}

}  // namespace game::Orvo
