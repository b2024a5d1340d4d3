/*
 * Ties the type names used in story templates to C++ classes and to the code that fills their
 * fields. Each registration pairs a name with a reader, which is given a component and the
 * template's fields and copies one into the other; types without fields are registered by name
 * alone. Numbers, flags and eases pass the member's present value as the default, so the class's
 * own initializer applies when the template is silent. References go through Need or Optional
 * helpers, and bad content is reported through the fields object's Fail. Methods that template
 * events may call are registered separately, by name.
 */
#include "game/story/CutsceneComponents.h"

#include "engine/audio/AudioClip.h"
#include "engine/input/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/EngineComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/story/ActivateComponentAction.h"
#include "game/story/ActivateObjectAction.h"
#include "game/story/AnimateAlphaAction.h"
#include "game/story/AnimatePositionAction.h"
#include "game/story/AnimateRotationAction.h"
#include "game/story/AnimateScaleAction.h"
#include "game/story/AnimatorAction.h"
#include "game/story/AnimatorController.h"
#include "game/story/CustomAction.h"
#include "game/story/CutsceneController.h"
#include "game/story/CutsceneSetSprite.h"
#include "game/story/DeactivateComponentAction.h"
#include "game/story/DeactivateObjectAction.h"
#include "game/story/DialogCharacter.h"
#include "game/story/DisableCameraAction.h"
#include "game/story/DummyAction.h"
#include "game/story/EnableCameraAction.h"
#include "game/story/GroupAction.h"
#include "game/story/InvokableObject.h"
#include "game/story/PlayAudioAction.h"
#include "game/story/PlayDialogAction.h"
#include "game/story/PlayTipAction.h"
#include "game/story/RepeatableSequenceAction.h"
#include "game/story/SequenceAction.h"
#include "game/story/SetAlphaAction.h"
#include "game/story/SetPositionAction.h"
#include "game/story/SetSpriteAction.h"
#include "game/story/SetTextAction.h"
#include "game/story/StateChangeAction.h"
#include "game/story/StateObject.h"
#include "game/story/StateValidatorAction.h"
#include "game/story/TapObjectAction.h"
#include "game/story/TapScreenAction.h"
#include "game/story/TemplateFieldChecks.h"
#include "game/story/WaitAction.h"
#include "game/story/WaitForInvokeAction.h"
#include "game/story/interaction/HintController.h"
#include "game/story/interaction/InteractionComponents.h"
#include "game/story/scripted/ScriptedComponents.h"
#include "game/ui/components/CanvasMatch.h"

#include <string>
#include <string_view>

namespace game::Cutscene {

namespace {

using engine::TemplateFields;

using namespace fields;

// Also called for AnimateAlphaAction, which derives from SetAlphaAction, so a field added here is
// read for both types.
void SetAlphaFields(SetAlphaAction& a, const TemplateFields& f) {
    a._target = NeedObject(f, "_target");
    a._recursive = f.GetBool("_recursive", a._recursive);
    a._to = f.GetFloat("_to", a._to);
}

// The names are the contract with the templates: changing a string here leaves a template that
// uses the old one without its type, while the C++ class can be renamed freely.
void RegisterComposites(engine::ComponentRegistry& r) {
    r.Register<SequenceAction>("Cutscene.SequenceAction",
                               [](SequenceAction& a, const TemplateFields& f) {
                                   a._selfClear = f.GetBool("_selfClear", a._selfClear);
                               });
    r.Register<GroupAction>("Cutscene.GroupAction", [](GroupAction& a, const TemplateFields& f) {
        a._selfClear = f.GetBool("_selfClear", a._selfClear);
    });
    r.Register<RepeatableSequenceAction>("Cutscene.RepeatableSequenceAction",
                                         [](RepeatableSequenceAction& a, const TemplateFields& f) {
                                             a._dispatchOnLoop =
                                                 f.GetBool("_dispatchOnLoop", a._dispatchOnLoop);
                                         });
    r.Register<StateObject>("Cutscene.StateObject", [](StateObject& s, const TemplateFields& f) {
        s._currentState = f.GetInt("_currentState", s._currentState);
        s._finalState = f.GetInt("_finalState", s._finalState);
        s._numStates = f.GetInt("_numStates", s._numStates);
    });
    r.Register<StateChangeAction>(
        "Cutscene.StateChangeAction", [](StateChangeAction& a, const TemplateFields& f) {
            a._target = NeedComponent<StateObject>(f, "_target", "state object");
        });
    r.Register<StateValidatorAction>(
        "Cutscene.StateValidatorAction", [](StateValidatorAction& a, const TemplateFields& f) {
            a._selfClear = f.GetBool("_selfClear", a._selfClear);
            // A null in the list stands for a named object that has no StateObject. It fails the
            // template, since skipping it would leave the validator with fewer objects than the
            // template lists.
            for (StateObject* s : f.GetComponentList<StateObject>("_statesObjects")) {
                if (s == nullptr) {
                    f.Fail("field \"_statesObjects\" names an object without a state object");
                    return;
                }
                a._statesObjects.emplace_back(s);
            }
        });
    r.Register<WaitAction>("Cutscene.WaitAction", [](WaitAction& a, const TemplateFields& f) {
        a._durationInSeconds = f.GetFloat("_durationInSeconds", a._durationInSeconds);
    });
    r.Register<InvokableObject>("Cutscene.InvokableObject");
    // Lets an event bound in a template call Dispatch by name. The type string has to repeat the
    // one given to Register, or the method is filed under another type.
    r.RegisterMethod<InvokableObject>("Cutscene.InvokableObject", "Dispatch",
                                      &InvokableObject::Dispatch);
    r.Register<WaitForInvokeAction>(
        "Cutscene.WaitForInvokeAction", [](WaitForInvokeAction& a, const TemplateFields& f) {
            a._invokableObject =
                NeedComponent<InvokableObject>(f, "_invokableObject", "invokable object");
        });
    r.Register<CustomAction>("Cutscene.CustomAction");
    // Execute of this action does nothing, so this binding is what lets a template's button or
    // animation event complete it; without it the step would hold its parent.
    r.RegisterMethod<CustomAction>("Cutscene.CustomAction", "Finish", &CustomAction::Finish);
    r.Register<DummyAction>("Cutscene.DummyAction");
}

void RegisterInstantLeaves(engine::ComponentRegistry& r) {
    r.Register<ActivateObjectAction>("Cutscene.ActivateObjectAction",
                                     [](ActivateObjectAction& a, const TemplateFields& f) {
                                         a._target = NeedObject(f, "_target");
                                     });
    r.Register<DeactivateObjectAction>("Cutscene.DeactivateObjectAction",
                                       [](DeactivateObjectAction& a, const TemplateFields& f) {
                                           a._target = NeedObject(f, "_target");
                                       });
    r.Register<ActivateComponentAction>("Cutscene.ActivateComponentAction",
                                        [](ActivateComponentAction& a, const TemplateFields& f) {
                                            a._target = NeedObject(f, "_target");
                                            // Only the type name is kept. No component is looked
                                            // up while the fields are read, so a misspelled name
                                            // does not show up here. The same goes for
                                            // DeactivateComponentAction below.
                                            a._component = f.GetString("_component");
                                        });
    r.Register<DeactivateComponentAction>(
        "Cutscene.DeactivateComponentAction",
        [](DeactivateComponentAction& a, const TemplateFields& f) {
            a._target = NeedObject(f, "_target");
            a._component = f.GetString("_component");
        });
    r.Register<EnableCameraAction>(
        "Cutscene.EnableCameraAction", [](EnableCameraAction& a, const TemplateFields& f) {
            a._camera = NeedComponent<engine::Camera>(f, "_camera", "camera");
        });
    r.Register<DisableCameraAction>(
        "Cutscene.DisableCameraAction", [](DisableCameraAction& a, const TemplateFields& f) {
            a._camera = NeedComponent<engine::Camera>(f, "_camera", "camera");
        });
    r.Register<PlayAudioAction>("Cutscene.PlayAudioAction", [](PlayAudioAction& a,
                                                               const TemplateFields& f) {
        a._audio = f.GetNamedAsset<engine::AudioClip>(f.GetAssetNameOrString("_audio"), "_audio");
        // A null clip may already have been reported by the lookup. Testing failed() first keeps
        // that earlier message from being followed by this general one.
        if (a._audio == nullptr && !f.failed()) {
            f.Fail("field \"_audio\" must name a sound");
        }
        a._fadeTime = f.GetFloat("_fadeTime", a._fadeTime);
    });
    r.Register<SetTextAction>(
        "Cutscene.SetTextAction", [](SetTextAction& a, const TemplateFields& f) {
            a._textField = NeedComponent<engine::Text>(f, "_textField", "text label");
            a._lockitId = f.GetString("_lockitId");
        });
    r.Register<SetSpriteAction>(
        "Cutscene.SetSpriteAction", [](SetSpriteAction& a, const TemplateFields& f) {
            a._image = NeedComponent<engine::Image>(f, "_image", "image");
            // Resolved while the fields are read, so the action holds the sprite itself and not
            // its name. A null result gets no Fail of its own here, unlike _audio above.
            a._sprite =
                f.GetNamedAsset<const engine::Sprite>(f.GetAssetNameOrString("_sprite"), "_sprite");
        });
    r.Register<SetPositionAction>("Cutscene.SetPositionAction",
                                  [](SetPositionAction& a, const TemplateFields& f) {
                                      a._target = NeedTransform(f, "_target");
                                      a._location = NeedTransform(f, "_location");
                                  });
    r.Register<SetAlphaAction>("Cutscene.SetAlphaAction", SetAlphaFields);
}

void RegisterAnimatedLeaves(engine::ComponentRegistry& r) {
    r.Register<AnimateAlphaAction>(
        "Cutscene.AnimateAlphaAction", [](AnimateAlphaAction& a, const TemplateFields& f) {
            // Covers the inherited _target, _recursive and _to; _to is the opacity at which the
            // fade ends. With neither _from nor _durationInSeconds in the template, the fade
            // starts at 0 and takes 0.5 seconds.
            SetAlphaFields(a, f);
            a._from = f.GetFloat("_from", a._from);
            a._durationInSeconds = f.GetFloat("_durationInSeconds", a._durationInSeconds);
            a._ease = f.GetEase("_ease", a._ease);
        });
    r.Register<AnimateRotationAction>(
        "Cutscene.AnimateRotationAction", [](AnimateRotationAction& a, const TemplateFields& f) {
            // A transform here, where the fades take an object: the action turns this very
            // transform and reaches its object only to place the tween on it.
            a._target = NeedTransform(f, "_target");
            a._rotation = f.GetFloat("_rotation", a._rotation);
            // Decides how _rotation is read: as the final angle by default, or as an amount added
            // to the current one when true.
            a._rotateBy = f.GetBool("_rotateBy", a._rotateBy);
            a._durationInSeconds = f.GetFloat("_durationInSeconds", a._durationInSeconds);
            a._ease = f.GetEase("_ease", a._ease);
        });
    r.Register<AnimatePositionAction>("Cutscene.AnimatePositionAction",
                                      [](AnimatePositionAction& a, const TemplateFields& f) {
                                          // AnimateFields covers what this action shares with
                                          // AnimateScaleAction. _start and _end are not set by
                                          // this reader, as Execute takes them from the positions
                                          // of _target and _destination.
                                          AnimateFields(a, f);
                                          a._destination = NeedTransform(f, "_destination");
                                      });
    // The shared fields are enough: Execute overwrites _startScale with the target's own scale, so
    // a template value for it would be lost.
    r.Register<AnimateScaleAction>("Cutscene.AnimateScaleAction", AnimateFields);
    r.Register<AnimatorController>("Cutscene.AnimatorController");
    r.RegisterMethod<AnimatorController>("Cutscene.AnimatorController", "Play",
                                         &AnimatorController::Play);
    // A second way to the end, beside the clip's own "Finish" event that Awake listens for; both
    // stop the animator and notify the subscribers.
    r.RegisterMethod<AnimatorController>("Cutscene.AnimatorController", "Finish",
                                         &AnimatorController::Finish);
    r.Register<AnimatorAction>(
        "Cutscene.AnimatorAction", [](AnimatorAction& a, const TemplateFields& f) {
            a._animatorController =
                NeedComponent<AnimatorController>(f, "_animatorController", "animator controller");
        });
}

// Builds one of TapObjectAction's collider lists, all or nothing. If the second of three named
// objects has no collider, the template fails and the result is empty, not a list of one.
ColliderList Colliders(const TemplateFields& f, std::string_view key) {
    ColliderList out;
    for (engine::Collider2D* c : f.GetComponentList<engine::Collider2D>(key)) {
        if (c == nullptr) {
            f.Fail("field \"" + std::string(key) + "\" names an object without a collider");
            return {};
        }
        out.emplace_back(c);
    }
    return out;
}

// The steps that wait for the player: taps, tips and dialogs.
void RegisterPlayerSteps(engine::ComponentRegistry& r) {
    r.Register<TapScreenAction>("Cutscene.TapScreenAction");
    r.Register<TapObjectAction>(
        "Cutscene.TapObjectAction", [](TapObjectAction& a, const TemplateFields& f) {
            // Asked for as the base class Action, so a step of whatever type can serve as the
            // fallback, and the template may leave it out.
            a._fallback = OptionalComponent<Action>(f, "_fallback", "action");
            a._exclude = Colliders(f, "_exclude");
            a._colliders = Colliders(f, "_colliders");
            a._ignore = Colliders(f, "_ignore");
            a._validTap = OptionalSound(f, "_validTap");
            a._invalidTap = OptionalSound(f, "_invalidTap");
        });
    r.Register<PlayTipAction>(
        "Cutscene.PlayTipAction", [](PlayTipAction& a, const TemplateFields& f) {
            a._tipIndex = f.GetInt("_tipIndex", a._tipIndex);
            a._tipText = NeedComponent<engine::Text>(f, "_tipText", "text label");
        });
    r.Register<PlayDialogAction>(
        "Cutscene.PlayDialogAction", [](PlayDialogAction& a, const TemplateFields& f) {
            a._dialogIndex = f.GetInt("_dialogIndex", a._dialogIndex);
            // Each entry is read through its own slot, so _image, _name and _nameFrameImage are
            // keys inside that entry and not of the action. Entries are appended in the order they
            // are visited.
            f.ForEachEntry("_characters", [&a](const TemplateFields& slot) {
                DialogCharacter c;
                c._image = NeedComponent<engine::Image>(slot, "_image", "image");
                c._name = NeedComponent<engine::Text>(slot, "_name", "text label");
                c._nameFrameImage = NeedComponent<engine::Image>(slot, "_nameFrameImage", "image");
                a._characters.push_back(c);
            });
            a._dialogText = NeedComponent<engine::Text>(f, "_dialogText", "text label");
            a._confirmButton = NeedComponent<engine::Button>(f, "_confirmButton", "button");
        });
}

void RegisterScene(engine::ComponentRegistry& r) {
    r.Register<CutsceneController>(
        "Cutscene.CutsceneController", [](CutsceneController& a, const TemplateFields& f) {
            a._selfClear = f.GetBool("_selfClear", a._selfClear);
            // Optional because CutsceneController checks for null before it subscribes and before
            // it uses a hint; a cutscene without hints simply runs without them.
            a._hintController =
                OptionalComponent<HintController>(f, "_hintController", "hint controller");
        });
    r.Register<HintController>(
        "Cutscene.HintController", [](HintController& h, const TemplateFields& f) {
            h._trigger = OptionalComponent<engine::Button>(f, "_trigger", "button");
            h._refillTimeInSeconds = f.GetFloat("_refillTimeInSeconds", h._refillTimeInSeconds);
            h._refillImage = OptionalComponent<engine::Image>(f, "_refillImage", "image");
        });
    r.Register<CutsceneSetSprite>("Cutscene.CutsceneSetSprite",
                                  [](CutsceneSetSprite& s, const TemplateFields& f) {
                                      // The one key here without a leading underscore; templates
                                      // have to spell it exactly so.
                                      s.SpriteName = f.GetString("SpriteName");
                                  });
    // Registered without the "Cutscene." prefix, so a template has to name it plainly
    // "CanvasMatch".
    r.Register<CanvasMatch>("CanvasMatch");
}

}  // namespace

// Adds the engine's types first, then the story's groups, all to the registry passed in. A new
// story component has to be registered in one of these groups before a template can name it.
void CutsceneComponents::Register(engine::ComponentRegistry& registry) {
    engine::EngineComponents::Register(registry);
    RegisterComposites(registry);
    RegisterInstantLeaves(registry);
    RegisterAnimatedLeaves(registry);
    RegisterPlayerSteps(registry);
    RegisterScene(registry);
    RegisterInteraction(registry);
    RegisterScripted(registry);
}

}  // namespace game::Cutscene
