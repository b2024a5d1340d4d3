/*
 * Connects the scripted cutscenes' component classes to the template registry. RegisterScripted
 * gives the registry a name for each class and, where fields are to be read, a function that fills
 * the component from its template. Those functions look up objects, components and sprites by key,
 * store them in the component's members, and build dialog windows or add video players inside
 * objects the template names. FrameFields reads the hint and HUD members common to the third and
 * fourth cutscenes, so their readers call it first. Keys and class names are plain strings that
 * must match the templates exactly; the compiler cannot check them.
 */
#include "game/story/scripted/ScriptedComponents.h"

#include "engine/core/GameObject.h"
#include "engine/input/Selectable.h"
#include "engine/input/Selector.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VideoSurface.h"
#include "engine/video/VideoPlayer.h"
#include "game/story/TemplateFieldChecks.h"
#include "game/story/dialog/CutsceneDialogs.h"
#include "game/story/dialog/DialogWindow.h"
#include "game/story/scripted/Cutscene01Part1Controller.h"
#include "game/story/scripted/Cutscene01Part2Controller.h"
#include "game/story/scripted/Cutscene02Components.h"
#include "game/story/scripted/Cutscene03Controller.h"
#include "game/story/scripted/Cutscene04Controller.h"
#include "game/story/scripted/CutsceneCheckItemsCollision.h"
#include "game/story/scripted/MiniDialog.h"
#include "game/tutorial/steps/TutorialStep15AndHalfController.h"
#include "game/tutorial/windows/CompleteTutorialWindow.h"
#include "game/ui/components/ButtonPress.h"

#include <string>
#include <string_view>

namespace game::Cutscene {

namespace {

using engine::TemplateFields;

using namespace fields;

// withSlot: the template has the HUD inventory slot (and its tap selector).
void FrameFields(AbstractCusceneController& c, const TemplateFields& f, bool withSlot = true) {
    // A frame without the slot may also lack the selector, so the lookup changes to the optional
    // form. Cutscene04Fields takes that path by passing false, while Cutscene03Fields relies on
    // the default.
    c.tapSelect = withSlot ? NeedComponent<engine::Selector>(f, "tapSelect", "selector")
                           : OptionalComponent<engine::Selector>(f, "tapSelect", "selector");
    c.hintParticleRenderer =
        NeedComponent<engine::ParticleSystem>(f, "hintParticleRenderer", "particle system");
    c.hintTrailRenderer =
        OptionalComponent<engine::ParticleSystem>(f, "hintTrailRenderer", "particle system");
    c.comet = NeedObject(f, "comet");
    c.hit = NeedObject(f, "hit");
    // The member holds a transform, but the template names an object. NeedObject can return null,
    // so the transform is read after a check, and progressParticle keeps its initial value when
    // there is no object.
    if (engine::GameObject* p = NeedObject(f, "progressParticle")) {
        c.progressParticle = p->transform();
    }
    c.hintImage = NeedComponent<engine::Image>(f, "hintImage", "image");
    c.underHintParticleSystem1 =
        OptionalComponent<engine::ParticleSystem>(f, "underHintParticleSystem1", "particle system");
    c.underHintParticleSystem2 =
        OptionalComponent<engine::ParticleSystem>(f, "underHintParticleSystem2", "particle system");
    c.cutSceneElemnt = NeedObject(f, "cutSceneElemnt");
    c.hudCamera = NeedComponent<engine::Camera>(f, "hudCamera", "camera");
    c.hintButton = NeedComponent<engine::Button>(f, "hintButton", "button");
    // With withSlot false these two keys are not looked up at all, and hudButton and icoHud stay
    // as constructed. Code that works on any AbstractCusceneController has to allow for both being
    // empty.
    if (withSlot) {
        c.hudButton = NeedObject(f, "hudButton");
        c.icoHud = NeedComponent<engine::Image>(f, "icoHud", "image");
    }
}

// Reads the shared frame first, then the interactive elements, the single scene objects and the
// dialog parts. Elements are appended, so itegrationElemnt keeps the order in which ForEachEntry
// hands them over, and a second call on the same controller would double the list.
void Cutscene03Fields(Cutscene03Controller& c, const TemplateFields& f) {
    FrameFields(c, f);
    f.ForEachEntry("itegrationElemnt", [&c](const TemplateFields& e) {
        CutsceneIteractionElemnts entry;
        entry.name = e.GetString("name");
        entry.elemnt = NeedObject(e, "elemnt");
        // A hint is optional for an entry. Asking Has first keeps an entry without the key away
        // from NeedObject, which is for objects the template must have. A key that yields no
        // object leaves the hint empty as well.
        if (e.Has("hint")) {
            if (engine::GameObject* h = NeedObject(e, "hint")) {
                entry.hint = h->transform();
            }
        }
        entry.hudIcons = OptionalSprite(e, "hudIcons");
        entry.bacgraund = OptionalSprite(e, "bacgraund");
        // An entry without idDialog gets 0, so it cannot be told apart later from one that states
        // 0.
        entry.idDialog = e.GetInt("idDialog", 0);
        c.itegrationElemnt.push_back(std::move(entry));
    });
    c.moveElemnt = NeedObject(f, "moveElemnt");
    // Pairs a template key with the member it fills. The pointer to member lets one loop serve
    // these plain object fields, and another field of the kind needs just one more row below.
    struct Target {
        const char* key;
        engine::Ref<engine::GameObject> Cutscene03Controller::*field;
    };
    for (const Target& t :
         {Target{"torch", &Cutscene03Controller::torch},
          Target{"book", &Cutscene03Controller::book}, Target{"key", &Cutscene03Controller::key},
          Target{"closeBox", &Cutscene03Controller::closeBox},
          Target{"sceneryAfterClickBox", &Cutscene03Controller::sceneryAfterClickBox},
          Target{"fabrick", &Cutscene03Controller::fabrick},
          Target{"matches", &Cutscene03Controller::matches},
          Target{"sceneryFindMatches", &Cutscene03Controller::sceneryFindMatches},
          Target{"torch2", &Cutscene03Controller::torch2},
          Target{"mandragora", &Cutscene03Controller::mandragora},
          Target{"emptyVeil", &Cutscene03Controller::emptyVeil},
          Target{"veilWitchMandragore", &Cutscene03Controller::veilWitchMandragore},
          Target{"clover", &Cutscene03Controller::clover},
          Target{"vialWitchClover", &Cutscene03Controller::vialWitchClover},
          Target{"fullVial", &Cutscene03Controller::fullVial},
          Target{"yellowVial", &Cutscene03Controller::yellowVial},
          Target{"potion", &Cutscene03Controller::potion}}) {
        // For the first row this amounts to c.torch = NeedObject(f, "torch"). Key and member are
        // paired by hand, so a row with the wrong member still compiles and puts the object in the
        // wrong place.
        c.*(t.field) = NeedObject(f, t.key);
    }
    c.hudCanvas = NeedComponent<engine::Canvas>(f, "hudCanvas", "canvas");
    c.cutsceneDialogs =
        OptionalComponent<CutsceneDialogs>(f, "cutsceneDialogs", "cutscene dialogs");
    // The scene's dialog window is built in code inside the named holder.
    if (engine::GameObject* holder = NeedObject(f, "dialogWindow")) {
        // BuildTemplate returns the window's object, while the controller needs the DialogWindow
        // component on it. Without a holder nothing is built and the member is left alone; without
        // a window it is set to null.
        engine::GameObject* window = DialogWindow::BuildTemplate(holder->transform());
        c.dialogWindow = window != nullptr ? window->GetComponent<DialogWindow>() : nullptr;
    }
    c.potionIco = OptionalSprite(f, "potionIco");
    c.hudOn = OptionalSprite(f, "hudOn");
    c.miniDialog = NeedComponent<MiniDialog>(f, "miniDialog", "mini dialog");
}

// ---- the railway tower's two parts ----

// The named object (a full-screen image of the canvas) plays the videos: its
// player and the surface that shows the frames are added here.
engine::VideoPlayer* VideoIn(const TemplateFields& f, std::string_view key) {
    engine::GameObject* go = NeedObject(f, key);
    if (go == nullptr) {
        return nullptr;
    }
    // A player already on the object is reused with the aspect ratio it has. FitInside is set just
    // on a player added here, so reading the fields does not override one that was configured
    // earlier.
    auto* player = go->GetComponent<engine::VideoPlayer>();
    if (player == nullptr) {
        player = go->AddComponent<engine::VideoPlayer>();
        player->SetAspectRatio(engine::VideoPlayer::AspectRatio::FitInside);
    }
    // Checked apart from the player, since the object may have one without the other. An existing
    // surface keeps the player it points to; a new one is tied to the player found or added above.
    if (go->GetComponent<engine::VideoSurface>() == nullptr) {
        go->AddComponent<engine::VideoSurface>()->player = engine::Ref<engine::VideoPlayer>(player);
    }
    return player;
}

// The first part does not go through FrameFields, as it reads none of the hint members. VideoIn
// may add components to the object while the fields are being read, and its null for an object not
// found leaves videoPlayer empty.
void Cutscene01Part1Fields(Cutscene01Part1Controller& c, const TemplateFields& f) {
    c.videoPlayer = VideoIn(f, "videoPlayer");
    c.dialog = NeedObject(f, "dialog");
    c.hudCamera = NeedComponent<engine::Camera>(f, "hudCamera", "camera");
    c.cutsceneDialogs = NeedComponent<CutsceneDialogs>(f, "cutsceneDialogs", "cutscene dialogs");
    c.blurBlend = NeedObject(f, "blurBlend");
    c.videoBlend = NeedObject(f, "videoBlend");
}

// Reads its hint members itself instead of calling FrameFields, although keys such as comet, hit,
// hintImage and hintButton are the same. A change to how FrameFields reads one of them does not
// reach this controller and has to be repeated here.
void Cutscene01Part2Fields(Cutscene01Part2Controller& c, const TemplateFields& f) {
    using C = Cutscene01Part2Controller;
    c.cutsceneDialogs = NeedComponent<CutsceneDialogs>(f, "cutsceneDialogs", "cutscene dialogs");
    c.bottomPanel = NeedObject(f, "bottomPanel");
    c.crowbarTransform = NeedTransform(f, "crowbarTransform");
    c.iconImageTransform = NeedTransform(f, "iconImageTransform");
    c.hudCamera = NeedComponent<engine::Camera>(f, "hudCamera", "camera");
    c.hudCanvas = NeedComponent<engine::Canvas>(f, "hudCanvas", "canvas");
    c.inventoryButton = NeedComponent<engine::Button>(f, "inventoryButton", "button");
    c.checkItemsCollision =
        NeedComponent<CutsceneCheckItemsCollision>(f, "checkItemsCollision", "collision check");
    c.checkRakeItemCollision =
        NeedComponent<CutsceneCheckItemsCollision>(f, "checkRakeItemCollision", "collision check");
    struct Target {
        const char* key;
        engine::Ref<engine::GameObject> C::*field;
    };
    // Two similar keys are distinct fields: botonPanel belongs to this table, while bottomPanel
    // was read above into a member of its own. Renaming one to the other would leave a member
    // without its object.
    for (const Target& t :
         {Target{"chainOn", &C::chainOn}, Target{"chainOff", &C::chainOff},
          Target{"closedDoor", &C::closedDoor}, Target{"rakeObject", &C::rakeObject},
          Target{"rakeInventoryObject", &C::rakeInventoryObject},
          Target{"scobwebObject", &C::scobwebObject}, Target{"woodOnObject", &C::woodOnObject},
          Target{"woodOffObject", &C::woodOffObject}, Target{"blurBlend", &C::blurBlend},
          Target{"comet", &C::comet}, Target{"hit", &C::hit}, Target{"videoBlend", &C::videoBlend},
          Target{"dialog", &C::dialog}, Target{"botonPanel", &C::botonPanel}}) {
        c.*(t.field) = NeedObject(f, t.key);
    }
    struct Picture {
        const char* key;
        engine::SpritePtr C::*field;
    };
    // Sprites need a second table because their member type differs from the object references
    // above. They also go through OptionalSprite, so they are not demanded of the template as the
    // objects are.
    for (const Picture& p : {Picture{"inventoryOffSprite", &C::inventoryOffSprite},
                             Picture{"rakeInventorySprite", &C::rakeInventorySprite},
                             Picture{"inventoryOnSprite", &C::inventoryOnSprite},
                             Picture{"rakeIconSprite", &C::rakeIconSprite}}) {
        c.*(p.field) = OptionalSprite(f, p.key);
    }
    c.hintButton = NeedComponent<engine::Button>(f, "hintButton", "button");
    c.videoPlayer = VideoIn(f, "videoPlayer");
    c.progressParticle = NeedTransform(f, "progressParticle");
    c.hintParticleRenderer =
        NeedComponent<engine::ParticleSystem>(f, "hintParticleRenderer", "particle system");
    c.underHintParticleSystem1 =
        OptionalComponent<engine::ParticleSystem>(f, "underHintParticleSystem1", "particle system");
    c.underHintParticleSystem2 =
        OptionalComponent<engine::ParticleSystem>(f, "underHintParticleSystem2", "particle system");
    c.hintImage = NeedComponent<engine::Image>(f, "hintImage", "image");
    c.buttonPress = NeedComponent<ButtonPress>(f, "buttonPress", "press button");
    // Objects are appended in list order, so a position in puzzleObjects matches the position in
    // the template.
    for (engine::GameObject* go : f.GetObjectList("puzzleObjects")) {
        c.puzzleObjects.emplace_back(go);
    }
    // The tutorial's step and the template's own skip confirmation are built
    // in code inside their holders, the confirmation over the step.
    if (engine::GameObject* holder = NeedObject(f, "tutorialStepHolder")) {
        // The returned object is not kept, unlike the confirmation window below, whose component
        // the controller stores. This call has to stay ahead of that one, because the order of
        // building puts the confirmation on top.
        TutorialStep15AndHalfController::BuildTemplate(holder->transform());
    }
    if (engine::GameObject* holder = NeedObject(f, "completeTutorialWindow")) {
        engine::GameObject* window = CompleteTutorialWindow::BuildTemplate(holder->transform());
        c.completeTutorialWindow =
            window != nullptr ? window->GetComponent<CompleteTutorialWindow>() : nullptr;
    }
    // The masks are sets of layer bits, hence the unsigned type that SetHudMask also takes. A
    // template without the key yields -1, which the cast turns into 0xFFFFFFFF, all 32 bits on, so
    // nothing is hidden by default. A value of 5 is binary 101 and keeps just layers 0 and 2.
    c.whenVideoPlay = static_cast<uint32_t>(f.GetInt("whenVideoPlay", -1));
    c.whenVideoNotPlay = static_cast<uint32_t>(f.GetInt("whenVideoNotPlay", -1));
    c.tapSelect = NeedComponent<engine::Selector>(f, "tapSelect", "selector");
}

// The railway tower's two parts; the dialog panel's button of the second
// part turns its lines.
void RegisterCutscene01(engine::ComponentRegistry& r) {
    r.Register<Cutscene01Part1Controller>("Cutscene.Cutscene01Part1Controller",
                                          Cutscene01Part1Fields);
    r.Register<Cutscene01Part2Controller>("Cutscene.Cutscene01Part2Controller",
                                          Cutscene01Part2Fields);
    // The class itself is registered in RegisterScripted; this adds a method that a template's
    // button can call by name. The class string must be the same in both places.
    r.RegisterMethod<CutsceneDialogs>("Cutscene.CutsceneDialogs", "ShowNext",
                                      &CutsceneDialogs::ShowNext);
    r.RegisterMethod<Cutscene01Part2Controller>("Cutscene.Cutscene01Part2Controller", "UseHint",
                                                &Cutscene01Part2Controller::UseHint);
}

void Cutscene04Fields(Cutscene04Controller& c, const TemplateFields& f) {
    FrameFields(c, f, false);
    c.gondole = NeedComponent<engine::SpriteRenderer>(f, "gondole", "sprite renderer");
    struct Part {
        const char* key;
        engine::Ref<engine::Selectable> Cutscene04Controller::*field;
    };
    for (const Part& p :
         {Part{"side1", &Cutscene04Controller::side1}, Part{"side2", &Cutscene04Controller::side2},
          Part{"side3", &Cutscene04Controller::side3}, Part{"spitz", &Cutscene04Controller::spitz},
          Part{"porthole", &Cutscene04Controller::porthole},
          Part{"bolon", &Cutscene04Controller::bolon},
          Part{"porpeller", &Cutscene04Controller::porpeller}}) {
        // These members hold the Selectable component, not the object, so each key has to name an
        // object that carries one.
        c.*(p.field) = NeedComponent<engine::Selectable>(f, p.key, "selectable");
    }
    f.ForEachEntry("matchparts", [&c](const TemplateFields& e) {
        MatchZappelinPart part;
        part.partObject = NeedObject(e, "partObject");
        part.matcheObject = NeedObject(e, "matcheObject");
        part.hudElement = NeedComponent<engine::Image>(e, "hudElement", "image");
        // The entry is added whatever the lookups returned, so its index still equals its place in
        // the template. Code that reads matchparts has to expect null members.
        c.matchparts.push_back(std::move(part));
    });
    c.pressSelect = NeedComponent<engine::Selector>(f, "pressSelect", "selector");
    if (engine::GameObject* holder = NeedObject(f, "dialogWindow")) {
        engine::GameObject* window = DialogWindow::BuildTemplate(holder->transform());
        c.dialogWindow = window != nullptr ? window->GetComponent<DialogWindow>() : nullptr;
    }
    // The placed look: its colour, and how grey it is drawn (0: full colour).
    c.collored.color = f.GetColor("collored", c.collored.color);
    // The current value is passed as the default here and for the colour above, so a template that
    // lacks either key leaves that half of the look as the controller set it.
    c.collored.grayscale = f.GetFloat("colloredGrayscale", c.collored.grayscale);
    c.infoPanel = NeedObject(f, "infoPanel");
    c.miniDialog = NeedComponent<MiniDialog>(f, "miniDialog", "mini dialog");
}

}  // namespace

void RegisterScripted(engine::ComponentRegistry& r) {
    // ButtonPress goes by its bare name, without the "Cutscene." prefix. Like
    // CutsceneCheckItemsCollision below, it has no field function, so its registration reads
    // nothing from the template.
    r.Register<ButtonPress>("ButtonPress");
    r.Register<CutsceneDialogs>(
        "Cutscene.CutsceneDialogs", [](CutsceneDialogs& d, const TemplateFields& f) {
            // Both labels are optional, so a CutsceneDialogs can exist with neither. MiniDialog
            // below differs: its text is required and just its button may be absent.
            d.dialogText = OptionalComponent<engine::Text>(f, "dialogText", "text label");
            d.personNameText = OptionalComponent<engine::Text>(f, "personNameText", "text label");
        });
    r.Register<CutsceneCheckItemsCollision>("Cutscene.CutsceneCheckItemsCollision");
    r.Register<MiniDialog>("Cutscene.MiniDialog", [](MiniDialog& m, const TemplateFields& f) {
        m.dialogText = NeedComponent<engine::Text>(f, "dialogText", "text label");
        m.buttonNext = OptionalComponent<engine::Button>(f, "buttonNext", "button");
    });
    r.Register<Cutscene03Controller>("Cutscene.Cutscene03Controller", Cutscene03Fields);
    // The hint button of the template calls it.
    r.RegisterMethod<Cutscene03Controller>("Cutscene.Cutscene03Controller", "UsesHint",
                                           &Cutscene03Controller::UsesHint);
    RegisterCutscene01(r);
    RegisterCutscene02(r);
    r.Register<Cutscene04Controller>("Cutscene.Cutscene04Controller", Cutscene04Fields);
}

}  // namespace game::Cutscene
