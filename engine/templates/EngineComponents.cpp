/*
 * Fills a registry with the engine's built-in component types, each stored under a name and, where
 * it has fields to read, with a setter that copies them onto a component. Register passes the
 * registry to one helper per area, and the setters themselves run later, when a template is
 * instantiated. They typically hand the component's current value to TemplateFields as the
 * fallback, so a field left out keeps the component's own default. A bad value is recorded with
 * Fail on the fields object, where the code that ran the setter can find it.
 */
#include "engine/templates/EngineComponents.h"

#include "engine/anim/AnimationClipJson.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/CircleCollider2D.h"
#include "engine/input/DragFollow.h"
#include "engine/input/FingerEvents.h"
#include "engine/input/PolygonCollider2D.h"
#include "engine/input/Selectable.h"
#include "engine/input/Selector.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <utility>

namespace engine {
namespace {

// A name of a small set ("sliced", "middleCenter"), compared without case.
template <typename E, size_t N>
E Named(const TemplateFields& f, std::string_view key,
        const std::array<std::pair<std::string_view, E>, N>& names, E fallback) {
    // An absent key is normal and gives the fallback without an error. Only a value that is
    // present but not in the table fails further down.
    if (!f.Has(key)) {
        return fallback;
    }
    std::string given = f.GetString(key);
    auto lower = [](std::string_view s) {
        std::string out(s);
        for (char& c : out) {
            // std::tolower is defined for unsigned char values and EOF only. Where char is signed,
            // a UTF-8 byte above 127 is negative, so it has to be cast before the call.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return out;
    };
    for (const auto& [name, value] : names) {
        // Both sides are lowered, so "Sliced" and "SLICED" in a template both match the table's
        // "sliced".
        if (lower(name) == lower(given)) {
            return value;
        }
    }
    // A misspelt value, such as "slice" for drawMode, marks the fields as failed with the key and
    // the value in the message. The fallback is still returned because the setter runs on to its
    // end. ObjectTemplate asks failed() only after that and then destroys the tree.
    f.Fail("field \"" + std::string(key) + "\" has no value \"" + given + "\"");
    return fallback;
}

// Takes the sprite as {"asset": "name"} or as a plain string. The callers test the result and keep
// the sprite the component already has when it is null.
SpritePtr SpriteField(const TemplateFields& f, std::string_view key) {
    return f.GetNamedAsset<const Sprite>(f.GetAssetNameOrString(key), key);
}

// The part shared by the box, circle and polygon setters, which call it before they read their own
// shape fields. A collider with none of these fields keeps its offset, trigger flag and sorting
// order.
void ColliderFields(Collider2D& c, const TemplateFields& f) {
    c.SetOffset(f.GetVec2("offset", c.offset()));
    c.SetTrigger(f.GetBool("isTrigger", c.isTrigger()));
    c.SetSortingOrder(f.GetInt("sortingOrder", c.sortingOrder()));
}

void GraphicFields(Graphic& g, const TemplateFields& f) {
    g.SetColor(f.GetColor("color", g.color()));
    // Alpha is applied after the colour so that it has the last word: when a template gives both,
    // this value replaces the alpha that came with the colour. Without the field the colour's own
    // alpha stays.
    if (f.Has("alpha")) {
        g.SetAlpha(f.GetFloat("alpha", 1.0f));
    }
    g.raycastTarget = f.GetBool("raycastTarget", g.raycastTarget);
}

// Shared by the alignment of Text and the childAlignment of both layout groups. The 9 is repeated
// as a template argument in those calls, so a change in the number of entries has to be made there
// as well.
constexpr std::array<std::pair<std::string_view, TextAnchor>, 9> kAnchors{{
    {"upperLeft", TextAnchor::UpperLeft},
    {"upperCenter", TextAnchor::UpperCenter},
    {"upperRight", TextAnchor::UpperRight},
    {"middleLeft", TextAnchor::MiddleLeft},
    {"middleCenter", TextAnchor::MiddleCenter},
    {"middleRight", TextAnchor::MiddleRight},
    {"lowerLeft", TextAnchor::LowerLeft},
    {"lowerCenter", TextAnchor::LowerCenter},
    {"lowerRight", TextAnchor::LowerRight},
}};

void RegisterRender(ComponentRegistry& r) {
    r.Register<SpriteRenderer>("SpriteRenderer", [](SpriteRenderer& s, const TemplateFields& f) {
        // The sprite is set only when one was found. A template without this field therefore
        // leaves the renderer's sprite untouched instead of clearing it.
        if (SpritePtr sprite = SpriteField(f, "sprite")) {
            s.SetSprite(std::move(sprite));
        }
        s.SetColor(f.GetColor("color", s.color()));
        // Read after the colour for the same reason as in GraphicFields; SpriteRenderer does not
        // go through that helper, so the order has to be kept here too.
        if (f.Has("alpha")) {
            s.SetAlpha(f.GetFloat("alpha", 1.0f));
        }
        s.SetSortingLayerName(f.GetString("sortingLayer", s.sortingLayerName()));
        s.SetSortingOrder(f.GetInt("sortingOrder", s.sortingOrder()));
        s.SetFlipX(f.GetBool("flipX", s.flipX()));
        s.SetFlipY(f.GetBool("flipY", s.flipY()));
        // The size is written out because it cannot be deduced from a nested braced list. It must
        // equal the number of names: too small does not compile, and too large leaves entries with
        // an empty name, which an empty string in a template would match.
        s.SetDrawMode(Named<SpriteDrawMode, 2>(
            f, "drawMode",
            {{{"simple", SpriteDrawMode::Simple}, {"sliced", SpriteDrawMode::Sliced}}},
            s.drawMode()));
        // Guarded by Has because this call passes no current value as a fallback. Without the
        // guard, a template that leaves size out would still overwrite the renderer's size.
        if (f.Has("size")) {
            s.SetSize(f.GetVec2("size"));
        }
    });
    r.Register<Camera>("Camera", [](Camera& c, const TemplateFields& f) {
        c.SetOrthographicSize(f.GetFloat("orthographicSize", c.orthographicSize()));
        c.SetDepth(f.GetFloat("depth", c.depth()));
        c.SetBackgroundColor(f.GetColor("backgroundColor", c.backgroundColor()));
        c.SetClearFlags(Named<CameraClearFlags, 2>(f, "clearFlags",
                                                   {{{"solidColor", CameraClearFlags::SolidColor},
                                                     {"nothing", CameraClearFlags::Nothing}}},
                                                   c.clearFlags()));
        if (f.Has("cullingMask")) {
            // The mask is read as a signed number and then reinterpreted as 32 bits. A template
            // can write -1 to set every bit (0xFFFFFFFF), or 5 to set bits 0 and 2 only.
            c.SetCullingMask(static_cast<uint32_t>(f.GetInt("cullingMask", -1)));
        }
    });
    r.Register<ParticleSystem>("ParticleSystem", [](ParticleSystem& p, const TemplateFields& f) {
        if (SpritePtr sprite = SpriteField(f, "sprite")) {
            p.sprite = std::move(sprite);
        }
        p.rate = f.GetFloat("rate", p.rate);
        p.lifetime = f.GetFloat("lifetime", p.lifetime);
        p.speed = f.GetFloat("speed", p.speed);
        p.startSize = f.GetFloat("startSize", p.startSize);
        p.endSize = f.GetFloat("endSize", p.endSize);
        p.startColor = f.GetColor("startColor", p.startColor);
        p.endColor = f.GetColor("endColor", p.endColor);
        p.arcDegrees = f.GetFloat("arcDegrees", p.arcDegrees);
        p.directionDegrees = f.GetFloat("directionDegrees", p.directionDegrees);
        p.maxParticles = f.GetInt("maxParticles", p.maxParticles);
        p.playOnAwake = f.GetBool("playOnAwake", p.playOnAwake);
        p.duration = f.GetFloat("duration", p.duration);
        p.looping = f.GetBool("looping", p.looping);
        p.SetSortingOrder(f.GetInt("sortingOrder", p.sortingOrder()));
    });
}

void RegisterInput(ComponentRegistry& r) {
    r.Register<BoxCollider2D>("BoxCollider2D", [](BoxCollider2D& c, const TemplateFields& f) {
        ColliderFields(c, f);
        c.SetSize(f.GetVec2("size", c.size()));
    });
    r.Register<CircleCollider2D>("CircleCollider2D",
                                 [](CircleCollider2D& c, const TemplateFields& f) {
                                     ColliderFields(c, f);
                                     c.SetRadius(f.GetFloat("radius", c.radius()));
                                 });
    r.Register<PolygonCollider2D>("PolygonCollider2D",
                                  [](PolygonCollider2D& c, const TemplateFields& f) {
                                      ColliderFields(c, f);
                                      std::vector<Vec2> points = f.GetVec2List("points");
                                      // An absent or empty list keeps the paths the collider
                                      // already has, so a template cannot use an empty list to
                                      // remove the shape.
                                      if (!points.empty()) {
                                          // Drops the existing paths first, so the template's
                                          // points become the only path instead of one more next
                                          // to them.
                                          c.SetPathCount(0);
                                          c.AddPath(std::move(points));
                                      }
                                  });
    // Registered without a setter, so ObjectTemplate skips the field step for it and a "fields"
    // object has no effect. DragFollow and AudioListener are registered the same way.
    r.Register<Selectable>("Selectable");
    r.Register<Selector>("Selector", [](Selector& s, const TemplateFields& f) {
        s.trigger = Named<Selector::Trigger, 2>(
            f, "trigger", {{{"tap", Selector::Trigger::Tap}, {"down", Selector::Trigger::Down}}},
            s.trigger);
        s.deselectOnEmpty = f.GetBool("deselectOnEmpty", s.deselectOnEmpty);
        s.deselectOnUp = f.GetBool("deselectOnUp", s.deselectOnUp);
        s.selectAgain = f.GetBool("selectAgain", s.selectAgain);
    });
    r.Register<DragFollow>("DragFollow");
    r.Register<FingerEvents>("FingerEvents", [](FingerEvents& e, const TemplateFields& f) {
        // A component holds a single kind, so one entry in a template picks exactly one of these
        // four values; the flags below are read whichever it is.
        e.kind = Named<FingerEvents::Kind, 4>(f, "kind",
                                              {{{"down", FingerEvents::Kind::Down},
                                                {"update", FingerEvents::Kind::Update},
                                                {"up", FingerEvents::Kind::Up},
                                                {"tap", FingerEvents::Kind::Tap}}},
                                              e.kind);
        e.ignoreStartedOverUi = f.GetBool("ignoreStartedOverUi", e.ignoreStartedOverUi);
        e.ignoreIsOverUi = f.GetBool("ignoreIsOverUi", e.ignoreIsOverUi);
        e.requireStartedOverUi = f.GetBool("requireStartedOverUi", e.requireStartedOverUi);
    });
}

void RegisterUi(ComponentRegistry& r) {
    r.Register<RectTransform>("RectTransform", [](RectTransform& t, const TemplateFields& f) {
        // Shorthand for filling the parent: the anchors go to its corners and the size delta to
        // zero. It has to come before the reads below, which use the values set here as their
        // fallbacks.
        if (f.GetBool("stretch", false)) {
            t.SetAnchors({0, 0}, {1, 1});
            t.SetSizeDelta({0, 0});
        }
        // Explicit fields refine the stretch. With "stretch": true and "anchorMax": [1, 0.5],
        // anchorMin stays (0, 0) and sizeDelta stays (0, 0), so the rectangle covers the lower
        // half of its parent.
        t.SetAnchors(f.GetVec2("anchorMin", t.anchorMin()), f.GetVec2("anchorMax", t.anchorMax()));
        t.SetPivot(f.GetVec2("pivot", t.pivot()));
        t.SetSizeDelta(f.GetVec2("sizeDelta", t.sizeDelta()));
        t.SetAnchoredPosition(f.GetVec2("anchoredPosition", t.anchoredPosition()));
    });
    r.Register<Canvas>("Canvas", [](Canvas& c, const TemplateFields& f) {
        c.SetSortingOrder(f.GetInt("sortingOrder", c.sortingOrder()));
        c.SetRenderMode(
            Named<Canvas::RenderMode, 2>(f, "renderMode",
                                         {{{"screenSpace", Canvas::RenderMode::ScreenSpace},
                                           {"worldSpace", Canvas::RenderMode::WorldSpace}}},
                                         c.renderMode()));
    });
    r.Register<CanvasScaler>("CanvasScaler", [](CanvasScaler& s, const TemplateFields& f) {
        s.SetUiScaleMode(Named<CanvasScaler::ScaleMode, 2>(
            f, "scaleMode",
            {{{"constantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
              {"scaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize}}},
            s.uiScaleMode()));
        s.SetReferenceResolution(f.GetVec2("referenceResolution", s.referenceResolution()));
        s.SetMatchWidthOrHeight(f.GetFloat("matchWidthOrHeight", s.matchWidthOrHeight()));
    });
    r.Register<CanvasGroup>("CanvasGroup", [](CanvasGroup& g, const TemplateFields& f) {
        g.alpha = f.GetFloat("alpha", g.alpha);
        g.SetInteractable(f.GetBool("interactable", g.interactable()));
        g.blocksRaycasts = f.GetBool("blocksRaycasts", g.blocksRaycasts);
    });
    r.Register<Image>("Image", [](Image& i, const TemplateFields& f) {
        GraphicFields(i, f);
        // As with SpriteRenderer, a null sprite leaves the image's current one in place.
        if (SpritePtr sprite = SpriteField(f, "sprite")) {
            i.SetSprite(std::move(sprite));
        }
        i.SetType(Named<Image::Type, 3>(f, "type",
                                        {{{"simple", Image::Type::Simple},
                                          {"sliced", Image::Type::Sliced},
                                          {"filled", Image::Type::Filled}}},
                                        i.type()));
        // The fill amount and method are stored whatever the type is, so a template may set them
        // on a simple image and game code can switch the type to filled later.
        i.SetFillAmount(f.GetFloat("fillAmount", i.fillAmount()));
        i.SetFillMethod(Named<Image::FillMethod, 3>(f, "fillMethod",
                                                    {{{"horizontal", Image::FillMethod::Horizontal},
                                                      {"vertical", Image::FillMethod::Vertical},
                                                      {"radial360", Image::FillMethod::Radial360}}},
                                                    i.fillMethod()));
        i.preserveAspect = f.GetBool("preserveAspect", i.preserveAspect);
    });
    r.Register<GridLayoutGroup>("GridLayoutGroup", [](GridLayoutGroup& g, const TemplateFields& f) {
        g.cellSize = f.GetVec2("cellSize", g.cellSize);
        g.spacing = f.GetVec2("spacing", g.spacing);
        g.constraint = Named<GridLayoutGroup::Constraint, 3>(
            f, "constraint",
            {{{"flexible", GridLayoutGroup::Constraint::Flexible},
              {"fixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
              {"fixedRowCount", GridLayoutGroup::Constraint::FixedRowCount}}},
            g.constraint);
        // Read whatever the constraint is, so a count given together with "flexible" is stored
        // without an error.
        g.constraintCount = f.GetInt("constraintCount", g.constraintCount);
        g.childAlignment = Named<TextAnchor, 9>(f, "childAlignment", kAnchors, g.childAlignment);
    });
    r.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup", [](HorizontalLayoutGroup& g,
                                                                  const TemplateFields& f) {
        g.spacing = f.GetFloat("spacing", g.spacing);
        g.childAlignment = Named<TextAnchor, 9>(f, "childAlignment", kAnchors, g.childAlignment);
    });
    r.Register<Text>("Text", [](Text& t, const TemplateFields& f) {
        GraphicFields(t, f);
        // Overrides what GraphicFields has just set. There an absent field keeps the graphic's own
        // default, while here it means false, so a label does not take taps meant for the button
        // under it. A template that says true gets true from both reads.
        t.raycastTarget = f.GetBool("raycastTarget", false);
        t.SetText(f.GetString("text", t.text()));
        t.SetFontSize(f.GetInt("fontSize", t.fontSize()));
        t.SetBold(f.GetBool("bold", t.bold()));
        t.SetRichText(f.GetBool("richText", t.richText()));
        t.alignment = Named<TextAnchor, 9>(f, "alignment", kAnchors, t.alignment);
    });
    // "onClick": [{"target": {"ref": "path"}, "component": "TypeName", "method": "Name"}]:
    // each press calls that registered method on that component.
    r.Register<Button>("Button", [&r](Button& b, const TemplateFields& f) {
        b.SetInteractable(f.GetBool("interactable", b.interactable()));
        // The registry is captured by reference and searched now, not when Button was registered,
        // so methods added in between are found. The target may be any object of the template,
        // even one later in the tree, because ObjectTemplate creates all objects and components
        // before it runs the first setter.
        f.ForEachEntry("onClick", [&](const TemplateFields& e) {
            GameObject* target = e.GetObject("target");
            std::string type = e.GetString("component");
            std::string method = e.GetString("method");
            // The type name is used twice: to find the component on the target object and to find
            // the method in the registry. Both must succeed, so a method registered for another
            // type is refused even if the target has a component of that type as well.
            Component* component = target != nullptr ? r.FindComponent(*target, type) : nullptr;
            const ComponentRegistry::Method* call = r.FindMethod(type, method);
            // Checked while the template is applied, so a wrong name shows up when the object is
            // created and not at the first press. The return leaves only the lambda for this
            // entry.
            if (component == nullptr || call == nullptr) {
                e.Fail("onClick: no method \"" + method + "\" of \"" + type + "\" on its target");
                return;
            }
            // The handler keeps a Ref and asks it on each press, because the target may be
            // destroyed before the button. A press then does nothing when Get returns null.
            Ref<Component> ref(component);
            // A copy, because the pointer leads into the registry's map and would dangle once the
            // type is removed or registered again, while the button may live longer.
            ComponentRegistry::Method fn = *call;
            b.onClick.Add([ref, fn] {
                if (Component* c = ref.Get()) {
                    fn(*c);
                }
            });
        });
    });
}

void RegisterAudio(ComponentRegistry& r) {
    r.Register<AudioListener>("AudioListener");
    r.Register<AudioSource>("AudioSource", [](AudioSource& s, const TemplateFields& f) {
        // A source without a clip is allowed; the remaining settings are still applied, so code
        // can assign the clip later.
        if (auto clip = f.GetNamedAsset<AudioClip>(f.GetAssetNameOrString("clip"), "clip")) {
            s.SetClip(std::move(clip));
        }
        s.SetVolume(f.GetFloat("volume", s.volume()));
        s.SetLoop(f.GetBool("loop", s.loop()));
        s.SetPlayOnAwake(f.GetBool("playOnAwake", s.playOnAwake()));
    });
}

void RegisterAnimation(ComponentRegistry& r) {
    // "graph": the states and transitions as AnimationClipJson::ParseAnimator reads them.
    r.Register<Animator>("Animator", [](Animator& a, const TemplateFields& f) {
        if (f.Has("graph")) {
            std::string error;
            // The parser writes the states and transitions straight into this animator. On failure
            // its message becomes the error of the fields, and the two settings below are still
            // applied before ObjectTemplate gives up the tree.
            if (!AnimationClipJson::ParseAnimator(f.GetJsonText("graph"), a, &error)) {
                f.Fail(error);
            }
        }
        a.SetSpeed(f.GetFloat("speed", a.speed()));
        a.unscaledTime = f.GetBool("unscaledTime", a.unscaledTime);
    });
}

}  // namespace

// The helpers can run in any order, as each adds its own names. Call this before registering
// methods on these types: AddMethod ignores a type that is not there yet, and a second call
// replaces the entries and drops the methods they had gathered.
void EngineComponents::Register(ComponentRegistry& registry) {
    RegisterRender(registry);
    RegisterInput(registry);
    RegisterUi(registry);
    RegisterAudio(registry);
    RegisterAnimation(registry);
}

}  // namespace engine
