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
#include "game/story/dialog/CutsceneDialogs.h"
#include "game/story/dialog/DialogWindow.h"
#include "game/story/scripted/Cutscene03Controller.h"
#include "game/story/scripted/Cutscene04Controller.h"
#include "game/story/scripted/CutsceneCheckItemsCollision.h"
#include "game/story/scripted/MiniDialog.h"
#include "game/ui/components/ButtonPress.h"

#include <string>
#include <string_view>

namespace game::Cutscene {

namespace {

using engine::TemplateFields;

engine::GameObject* NeedObject(const TemplateFields& f, std::string_view key) {
    engine::GameObject* go = f.GetObject(key);
    if (go == nullptr) {
        f.Fail("field \"" + std::string(key) + "\" must name an object of the template");
    }
    return go;
}

template <typename T>
T* NeedComponent(const TemplateFields& f, std::string_view key, std::string_view what) {
    engine::GameObject* go = NeedObject(f, key);
    T* component = go != nullptr ? go->GetComponent<T>() : nullptr;
    if (go != nullptr && component == nullptr) {
        f.Fail("field \"" + std::string(key) + "\": \"" + go->name() + "\" has no " +
               std::string(what));
    }
    return component;
}

template <typename T>
T* OptionalComponent(const TemplateFields& f, std::string_view key, std::string_view what) {
    return f.Has(key) ? NeedComponent<T>(f, key, what) : nullptr;
}

engine::SpritePtr Sprite(const TemplateFields& f, std::string_view key) {
    if (!f.Has(key)) {
        return nullptr;
    }
    return f.GetNamedAsset<const engine::Sprite>(f.GetAssetNameOrString(key), key);
}

// withSlot: the template has the HUD inventory slot (and its tap selector).
void FrameFields(AbstractCusceneController& c, const TemplateFields& f, bool withSlot = true) {
    c.tapSelect = withSlot ? NeedComponent<engine::Selector>(f, "tapSelect", "selector")
                           : OptionalComponent<engine::Selector>(f, "tapSelect", "selector");
    c.hintParticleRenderer =
        NeedComponent<engine::ParticleSystem>(f, "hintParticleRenderer", "particle system");
    c.hintTrailRenderer =
        OptionalComponent<engine::ParticleSystem>(f, "hintTrailRenderer", "particle system");
    c.comet = NeedObject(f, "comet");
    c.hit = NeedObject(f, "hit");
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
    if (withSlot) {
        c.hudButton = NeedObject(f, "hudButton");
        c.icoHud = NeedComponent<engine::Image>(f, "icoHud", "image");
    }
}

void Cutscene03Fields(Cutscene03Controller& c, const TemplateFields& f) {
    FrameFields(c, f);
    f.ForEachEntry("itegrationElemnt", [&c](const TemplateFields& e) {
        CutsceneIteractionElemnts entry;
        entry.name = e.GetString("name");
        entry.elemnt = NeedObject(e, "elemnt");
        if (e.Has("hint")) {
            if (engine::GameObject* h = NeedObject(e, "hint")) {
                entry.hint = h->transform();
            }
        }
        entry.hudIcons = Sprite(e, "hudIcons");
        entry.bacgraund = Sprite(e, "bacgraund");
        entry.idDialog = e.GetInt("idDialog", 0);
        c.itegrationElemnt.push_back(std::move(entry));
    });
    c.moveElemnt = NeedObject(f, "moveElemnt");
    struct Target {
        const char* key;
        engine::Ref<engine::GameObject> Cutscene03Controller::*field;
    };
    for (const Target& t : {Target{"torch", &Cutscene03Controller::torch},
                            Target{"book", &Cutscene03Controller::book},
                            Target{"key", &Cutscene03Controller::key},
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
        c.*(t.field) = NeedObject(f, t.key);
    }
    c.hudCanvas = NeedComponent<engine::Canvas>(f, "hudCanvas", "canvas");
    c.cutsceneDialogs = OptionalComponent<CutsceneDialogs>(f, "cutsceneDialogs", "cutscene dialogs");
    // The scene's dialog window is built in code inside the named holder.
    if (engine::GameObject* holder = NeedObject(f, "dialogWindow")) {
        engine::GameObject* window = DialogWindow::BuildTemplate(holder->transform());
        c.dialogWindow = window != nullptr ? window->GetComponent<DialogWindow>() : nullptr;
    }
    c.potionIco = Sprite(f, "potionIco");
    c.hudOn = Sprite(f, "hudOn");
    c.miniDialog = NeedComponent<MiniDialog>(f, "miniDialog", "mini dialog");
}

void Cutscene04Fields(Cutscene04Controller& c, const TemplateFields& f) {
    FrameFields(c, f, false);
    c.gondole = NeedComponent<engine::SpriteRenderer>(f, "gondole", "sprite renderer");
    struct Part {
        const char* key;
        engine::Ref<engine::Selectable> Cutscene04Controller::*field;
    };
    for (const Part& p : {Part{"side1", &Cutscene04Controller::side1},
                          Part{"side2", &Cutscene04Controller::side2},
                          Part{"side3", &Cutscene04Controller::side3},
                          Part{"spitz", &Cutscene04Controller::spitz},
                          Part{"porthole", &Cutscene04Controller::porthole},
                          Part{"bolon", &Cutscene04Controller::bolon},
                          Part{"porpeller", &Cutscene04Controller::porpeller}}) {
        c.*(p.field) = NeedComponent<engine::Selectable>(f, p.key, "selectable");
    }
    f.ForEachEntry("matchparts", [&c](const TemplateFields& e) {
        MatchZappelinPart part;
        part.partObject = NeedObject(e, "partObject");
        part.matcheObject = NeedObject(e, "matcheObject");
        part.hudElement = NeedComponent<engine::Image>(e, "hudElement", "image");
        c.matchparts.push_back(std::move(part));
    });
    c.pressSelect = NeedComponent<engine::Selector>(f, "pressSelect", "selector");
    if (engine::GameObject* holder = NeedObject(f, "dialogWindow")) {
        engine::GameObject* window = DialogWindow::BuildTemplate(holder->transform());
        c.dialogWindow = window != nullptr ? window->GetComponent<DialogWindow>() : nullptr;
    }
    // The placed look: its colour, and how grey it is drawn (0: full colour).
    c.collored.color = f.GetColor("collored", c.collored.color);
    c.collored.grayscale = f.GetFloat("colloredGrayscale", c.collored.grayscale);
    c.infoPanel = NeedObject(f, "infoPanel");
    c.miniDialog = NeedComponent<MiniDialog>(f, "miniDialog", "mini dialog");
}

}  // namespace

void RegisterScripted(engine::ComponentRegistry& r) {
    r.Register<ButtonPress>("ButtonPress");
    r.Register<CutsceneDialogs>("Cutscene.CutsceneDialogs",
                                [](CutsceneDialogs& d, const TemplateFields& f) {
                                    d.dialogText = OptionalComponent<engine::Text>(f, "dialogText",
                                                                                   "text label");
                                    d.personNameText = OptionalComponent<engine::Text>(
                                        f, "personNameText", "text label");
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
    r.Register<Cutscene04Controller>("Cutscene.Cutscene04Controller", Cutscene04Fields);
}

}  // namespace game::Cutscene
