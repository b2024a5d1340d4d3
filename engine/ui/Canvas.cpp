/*
 * Collects and draws the graphics under a canvas, in screen space or through a world view, and
 * keeps its scale and layout current. A canvas enters a static registry when enabled and stays
 * there until destroyed, while its place among the renderer's screen layers ends on disable.
 * Refresh fits a top-level screen canvas to the screen and then runs UpdateLayout. Drawing updates
 * the layout first, then walks the tree into a list of graphics with inherited alpha, clip and
 * input state, parents before their children.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {
namespace {

// Disabled canvases stay listed, so users of the list must filter it as RootCanvases does.
std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

// Gives the component loop in CollectFrom something to run over zero times.
const std::vector<std::unique_ptr<Component>>& NoComponents() {
    static const std::vector<std::unique_ptr<Component>> none;
    return none;
}

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) {
        return b;
    }
    float x0 = std::max(a->x, b.x);
    float y0 = std::max(a->y, b.y);
    float x1 = std::min(a->xMax(), b.xMax());
    float y1 = std::min(a->yMax(), b.yMax());
    // Rectangles that do not meet give a size of zero: x from 0 to 10 against 20 to 30 makes x0
    // 20, x1 10 and width 0. The result is still a clip that hides everything, whereas an empty
    // optional would mean no clip at all.
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

RectTransform* Canvas::rectTransform() const {
    return RectTransform::Of(transform());
}

void Canvas::Awake() {
    // Must come before Refresh, which returns at once when there is no RectTransform.
    RectTransform::Ensure(gameObject());
    screenSize_ = Engine::Get().screenSizeChanged.Subscribe([this](int, int) { Refresh(); });
    Refresh();
}

void Canvas::OnEnable() {
    auto& reg = Registry();
    std::erase_if(reg, [](const Ref<Canvas>& c) { return c.IsEmpty(); });
    // OnDisable leaves the entry in place, so enabling again must not add a second one.
    if (std::find(reg.begin(), reg.end(), this) == reg.end()) {
        reg.emplace_back(this);
    }
    Register();
    Refresh();
}

void Canvas::OnDisable() {
    Unregister();
}

void Canvas::OnDestroy() {
    Unregister();
    auto& reg = Registry();
    std::erase_if(reg, [this](const Ref<Canvas>& c) { return c.IsEmpty() || c.Get() == this; });
}

void Canvas::LateUpdate() {
    // A renderer made after this canvas was enabled still gets it.
    if (registeredWith_ != Renderer::Current()) {
        Register();
    }
}

void Canvas::Register() {
    Renderer* r = Renderer::Current();
    if (registeredWith_ == r) {
        return;
    }
    // Forgets the former renderer first, so registeredWith_ ends up null when there is no current
    // one.
    Unregister();
    if (r != nullptr) {
        r->AddScreenLayer(this);
        registeredWith_ = r;
    }
}

void Canvas::Unregister() {
    Renderer* r = Renderer::Current();
    // A renderer that is no longer current may be gone, so the stored pointer is only compared and
    // the call goes through the current one.
    if (registeredWith_ != nullptr && registeredWith_ == r) {
        r->RemoveScreenLayer(this);
    }
    registeredWith_ = nullptr;
}

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    Refresh();
}

bool Canvas::isRootCanvas() const {
    // A canvas that overrides sorting counts as a root even when nested, matching CollectFrom,
    // which leaves it out of the outer canvas's list.
    if (overrideSorting_) {
        return true;
    }
    for (const Transform* t = transform()->parent(); t != nullptr; t = t->parent()) {
        Canvas* c = t->gameObject()->GetComponent<Canvas>();
        if (c != nullptr && c->enabled()) {
            return false;
        }
    }
    return true;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* found = this;
    for (const Transform* t = transform()->parent(); t != nullptr; t = t->parent()) {
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c != nullptr && c->enabled()) {
            // Keeps going after a match, so the topmost enabled canvas wins. Unlike isRootCanvas,
            // this ignores overrideSorting_.
            found = c;
        }
    }
    return const_cast<Canvas*>(found);
}

void Canvas::Refresh() {
    RectTransform* rt = rectTransform();
    if (rt == nullptr) {
        return;
    }
    // Disabled canvases above count here too, unlike in isRootCanvas, so a nested canvas is not
    // resized to the screen while its parent is switched off.
    bool topLevel = true;
    for (const Transform* t = transform()->parent(); t != nullptr; t = t->parent()) {
        if (t->gameObject()->GetComponent<Canvas>() != nullptr) {
            topLevel = false;
            break;
        }
    }
    if (renderMode_ == RenderMode::ScreenSpace && topLevel) {
        int w = Engine::Get().screenWidth();
        int h = Engine::Get().screenHeight();
        auto* scaler = gameObject()->GetComponent<CanvasScaler>();
        scaleFactor_ = scaler != nullptr ? scaler->ScaleFor(w, h) : 1.0f;
        rt->SetLocalScale({scaleFactor_, scaleFactor_, 1.0f});
        rt->SetRotation(0.0f);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition({});
        // Dividing by the scale makes the scaled rectangle cover the screen exactly: 1920x1080 at
        // factor 2 gives 960x540 units, drawn twice as large.
        rt->SetSizeDelta(
            {static_cast<float>(w) / scaleFactor_, static_cast<float>(h) / scaleFactor_});
    } else if (!topLevel) {
        // Takes the root's factor as it stands now. When no canvas above is enabled, rootCanvas()
        // is this canvas and the factor stays unchanged.
        scaleFactor_ = rootCanvas()->scaleFactor_;
    } else {
        scaleFactor_ = 1.0f;
    }
    UpdateLayout();
}

void Canvas::UpdateLayout() {
    // Only a change under this canvas can change which groups lie under it.
    uint64_t revision = transform()->subtreeRevision();
    if (!layoutGroupsKnown_ || revision != layoutGroupsRevision_) {
        layoutGroups_ = gameObject()->GetComponentsInChildren<LayoutGroup>();
        layoutGroupsRevision_ = revision;
        layoutGroupsKnown_ = true;
        // A new list of groups forces a rebuild, whatever the old signature says.
        layoutDone_ = false;
    }
    if (layoutGroups_.empty()) {
        return;
    }
    if (layoutDone_ && LayoutGroup::Signature(layoutGroups_) == layoutSignature_) {
        return;
    }
    LayoutGroup::RebuildAll(layoutGroups_);
    // Taken after the rebuild, so that what the rebuild itself moved is not seen as a fresh change
    // on the next call.
    layoutSignature_ = LayoutGroup::Signature(layoutGroups_);
    layoutDone_ = true;
}

void Canvas::PrepareScreen() {
    if (isActiveAndEnabled() && isRootCanvas()) {
        UpdateLayout();
    }
}

void Canvas::ForceUpdateCanvases() {
    // RootCanvases returns its own vector, so a change to the registry during Refresh does not
    // disturb this loop.
    for (Canvas* c : RootCanvases()) {
        c->Refresh();
    }
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& ref : Registry()) {
        Canvas* c = ref.Get();
        if (c != nullptr && c->isActiveAndEnabled() && c->isRootCanvas()) {
            out.push_back(c);
        }
    }
    return out;
}

void Canvas::Collect(std::vector<Entry>& out) const {
    out.clear();
    CollectFrom(transform(), GraphicState{}, out);
}

// The state is passed by value: what an object's groups and masks change reaches its own graphics
// and descendants, but not its siblings.
void Canvas::CollectFrom(const Transform* t, GraphicState state, std::vector<Entry>& out) const {
    GameObject* go = t->gameObject();
    if (go->IsDestroyed() || !go->activeInHierarchy()) {
        return;
    }
    // The starting object is exempt; otherwise a canvas that overrides sorting would collect
    // nothing when drawing itself.
    if (t != transform()) {
        if (Canvas* nested = go->GetComponent<Canvas>();
            nested != nullptr && nested->enabled() && nested->overrideSorting_) {
            return;  // drawn on its own
        }
    }
    bool masks = false;
    bool hidesOwnGraphic = false;
    // The object's remembered lookups say which of the loops below have anything to find.
    const bool groupOrMask = go->GetComponent<CanvasGroup>() != nullptr ||
                             go->GetComponent<Mask>() != nullptr ||
                             go->GetComponent<RectMask>() != nullptr;
    for (const auto& comp : groupOrMask ? go->components() : NoComponents()) {
        Component* c = comp.get();
        if (c->IsDestroyed() || !c->enabled()) {
            continue;
        }
        if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
            // Groups multiply down the tree, so 0.5 inside 0.5 gives 0.25; a group that ignores
            // its parents starts again at its own 0.5. The two flags likewise can only be turned
            // off by nested groups, unless one ignores its parents.
            if (group->ignoreParentGroups()) {
                state.alpha = group->alpha;
                state.blocksRaycasts = group->blocksRaycasts;
                state.interactable = group->interactable();
            } else {
                state.alpha *= group->alpha;
                state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
                state.interactable = state.interactable && group->interactable();
            }
        } else if (auto* mask = dynamic_cast<Mask*>(c)) {
            masks = true;
            hidesOwnGraphic = !mask->showMaskGraphic;
        } else if (dynamic_cast<RectMask*>(c) != nullptr) {
            masks = true;
        }
    }
    if (go->GetComponent<Graphic>() != nullptr) {
        for (const auto& comp : go->components()) {
            if (auto* g = dynamic_cast<Graphic*>(comp.get());
                g != nullptr && !g->IsDestroyed() && g->enabled()) {
                GraphicState own = state;
                // A graphic hidden by its mask is still listed, marked as not drawn.
                own.drawn = !hidesOwnGraphic;
                out.push_back({g, own});
            }
        }
    }
    // Comes after the object's own graphics were added, so a mask clips its children and not
    // itself. Nested masks narrow the clip further.
    if (masks) {
        if (auto* rt = RectTransform::Of(t)) {
            state.clip = Intersect(state.clip, rt->WorldRect());
        }
    }
    for (const Transform* child : t->children()) {
        CollectFrom(child, state, out);
    }
}

Affine2 Canvas::CanvasToScreen() const {
    if (renderMode_ == RenderMode::WorldSpace) {
        const Camera* cam = worldCamera ? worldCamera.Get() : Camera::main();
        if (cam != nullptr) {
            return cam->WorldToScreenMatrix();
        }
    }
    return {};
}

bool Canvas::ScreenToCanvas(Vec2 screen, Vec2& out) const {
    if (renderMode_ == RenderMode::WorldSpace) {
        const Camera* cam = worldCamera ? worldCamera.Get() : Camera::main();
        // Without a camera, or with the point outside its viewport, there is no canvas position
        // and out is left untouched.
        if (cam == nullptr || !cam->ScreenPointInViewport(screen)) {
            return false;
        }
        out = cam->ScreenToWorldPoint(screen);
        return true;
    }
    out = screen;
    return true;
}

void Canvas::DrawTo(DrawList& out, const Affine2& toScreen) {
    // Layout has to settle before Collect, which reads the world rectangles of masks for clipping.
    UpdateLayout();
    Collect(scratch_);
    for (const Entry& e : scratch_) {
        e.graphic->Draw(out, e.state, toScreen);
    }
}

void Canvas::DrawScreen(DrawList& out) {
    // Register adds canvases of either render mode as screen layers, so world-space ones are
    // turned away here and drawn by DrawWorld.
    if (renderMode_ != RenderMode::ScreenSpace || !isActiveAndEnabled() || !isRootCanvas()) {
        return;
    }
    DrawTo(out, {});
}

bool Canvas::IsRenderVisible() const {
    return renderMode_ == RenderMode::WorldSpace && isActiveAndEnabled() && isRootCanvas();
}

void Canvas::DrawWorld(const RenderView& view, DrawList& out) {
    if (!IsRenderVisible()) {
        return;
    }
    // Uses the matrix of the view being drawn, not worldCamera, so the same canvas can appear in
    // several views.
    DrawTo(out, view.worldToScreen);
}

}  // namespace engine
