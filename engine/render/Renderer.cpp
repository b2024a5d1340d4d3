/*
 * Turns the loaded scenes into a RenderFrame in the Render phase and hands it to the backend.
 * BuildFrame collects cameras, renderables and sorting groups in one walk, sorts the renderables
 * once, lowers them for each camera, then appends the screen layers. RenderNow decides whether a
 * frame is drawn, kept for later or skipped, and the lastDrawn_, lastKept_ and lastStale_ flags
 * record the outcome for lastFrame and SaveScreenshot. A kept frame's textures stay held in keep_
 * until that frame is drawn or given up.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenLayer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {

Renderer* gCurrent = nullptr;

// One level of an item's place in the drawing order, made from either a sorting group or the
// renderable itself.
struct SortKey {
    int layer = 0;
    int order = 0;
    float z = 0;
    size_t tree = 0;  // position in the scene walk; unique per component

    bool SameEntity(const SortKey& o) const { return tree == o.tree; }
};

// Orders by layer, then order, then z, then scene position. With layer and order equal, z 5 draws
// before z 2. The unique tree position settles full ties, so the unstable std::sort still gives
// the same result every frame.
bool Before(const SortKey& a, const SortKey& b) {
    if (a.layer != b.layer) {
        return a.layer < b.layer;
    }
    if (a.order != b.order) {
        return a.order < b.order;
    }
    if (a.z != b.z) {
        return a.z > b.z;  // further away first
    }
    return a.tree < b.tree;
}

struct Item {
    WorldRenderable* renderable = nullptr;
    Component* component = nullptr;
    // Keys of the enclosing sorting groups, outermost first, then the item's own.
    std::vector<SortKey> chain;
};

// Compares two chains like paths, at the first level where they part. For {G, a} against {b}, G's
// key is compared with b's and a's own key plays no part, so a group's members stay together as
// one block among everything outside it.
bool ChainBefore(const Item& a, const Item& b) {
    size_t n = std::min(a.chain.size(), b.chain.size());
    for (size_t i = 0; i < n; ++i) {
        if (!a.chain[i].SameEntity(b.chain[i])) {
            return Before(a.chain[i], b.chain[i]);
        }
    }
    // Reached when no level differs. An item compared with itself gives false, as std::sort
    // requires.
    return a.chain.size() < b.chain.size();
}

void AddFullQuad(DrawList& list, Rect r, Color color, BlendMode blend) {
    Vec2 corners[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    list.AddSeparateQuad(nullptr, corners, {0, 0, 1, 1}, color, blend);
}

bool AnyUpdatingBlur(const RenderFrame& frame) {
    return std::any_of(frame.passes.begin(), frame.passes.end(), [](const RenderPass& pass) {
        return pass.blur.enabled && pass.blur.updating;
    });
}

// A blur that updated on `before` and keeps its picture on `now` keeps
// before's picture.
bool FreezesBlurOf(const RenderFrame& before, const RenderFrame& now) {
    for (const RenderPass& pass : now.passes) {
        if (!pass.blur.enabled || pass.blur.updating) {
            continue;
        }
        for (const RenderPass& old : before.passes) {
            // Passes are matched by object name, which is also the key the SDL backend stores its
            // blur pictures under.
            if (old.name == pass.name && old.blur.enabled && old.blur.updating) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

Renderer::Renderer(Engine& engine, std::unique_ptr<RenderBackend> backend)
    : engine_(engine), backend_(std::move(backend)) {
    previous_ = gCurrent;
    gCurrent = this;
    renderHook_ = engine_.Hook(FramePhase::Render).Subscribe([this] { RenderNow(); });
}

// Unsubscribes first, because the hook's lambda holds this and must not run during destruction.
Renderer::~Renderer() {
    renderHook_.Reset();
    // A renderer created later may be the current one; it is then left in place.
    if (gCurrent == this) {
        gCurrent = previous_;
    }
}

Renderer* Renderer::Current() {
    return gCurrent;
}

// Null and already registered layers are ignored. The list does not own its layers.
void Renderer::AddScreenLayer(ScreenLayer* layer) {
    if (layer != nullptr &&
        std::find(screenLayers_.begin(), screenLayers_.end(), layer) == screenLayers_.end()) {
        screenLayers_.push_back(layer);
    }
}

void Renderer::RemoveScreenLayer(ScreenLayer* layer) {
    std::erase(screenLayers_, layer);
}

RenderFrame Renderer::BuildFrame() const {
    RenderFrame frame;
    frame.width = engine_.screenWidth();
    frame.height = engine_.screenHeight();
    frame.frame = engine_.time().frameCount;

    // One walk of the loaded scenes gives cameras, renderables and sorting
    // groups with their tree order. Most objects hold none of them, which their
    // remembered lookups tell without a cast per component.
    std::vector<Camera*> cameras;
    struct Found {
        WorldRenderable* renderable;
        Component* component;
        size_t position;
    };
    std::vector<Found> found;
    std::unordered_map<const Component*, size_t> groupPosition;
    size_t index = 0;
    const GameObject* owner = nullptr;
    bool relevant = false;
    for (Component* c : GameObject::FindObjectsOfType<Component>()) {
        ++index;
        GameObject* go = c->gameObject();
        // Looked up again only when the owner changes, which pays off while an object's components
        // follow each other in the walk. Any other order would give the same result, only slower.
        if (go != owner) {
            owner = go;
            relevant = go->GetComponent<Camera>() != nullptr ||
                       go->GetComponent<WorldRenderable>() != nullptr ||
                       go->GetComponent<SortingGroup>() != nullptr;
        }
        if (!relevant) {
            continue;
        }
        if (auto* cam = dynamic_cast<Camera*>(c); cam != nullptr && cam->enabled()) {
            cameras.push_back(cam);
        } else if (auto* r = dynamic_cast<WorldRenderable*>(c)) {
            found.push_back({r, c, index});
        }
        if (dynamic_cast<SortingGroup*>(c) != nullptr) {
            groupPosition[c] = index;
        }
    }
    // Lower depths draw first and are covered by later ones; the stable sort leaves equal depths
    // in scene order.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });

    std::vector<Item> items;
    items.reserve(found.size());
    for (const Found& f : found) {
        WorldRenderable* r = f.renderable;
        Component* c = f.component;
        if (!c->enabled() || !r->IsRenderVisible()) {
            continue;
        }
        Item item{r, c, {}};
        // Walking up the parents finds the innermost group first, hence the reversal below. A
        // sprite under group Arm under group Body collects {Arm, Body}, which becomes {Body, Arm}
        // and then gets the sprite's own key. A disabled group adds no level, so its members sort
        // directly within the next enclosing group.
        for (GameObject* go = c->gameObject(); go != nullptr; go = go->parentObject()) {
            auto* group = go->GetComponent<SortingGroup>();
            if (group != nullptr && group->enabled()) {
                item.chain.push_back({SortingLayers::IndexOf(group->sortingLayerName()),
                                      group->sortingOrder(), go->transform()->position().z,
                                      groupPosition[group]});
            }
        }
        std::reverse(item.chain.begin(), item.chain.end());
        item.chain.push_back(
            {r->sortingLayerIndex(), r->sortingOrder(), c->transform()->position().z, f.position});
        items.push_back(std::move(item));
    }
    // The order does not depend on the camera, so one sort serves all of them.
    std::sort(items.begin(), items.end(), ChainBefore);

    for (Camera* cam : cameras) {
        RenderPass pass;
        pass.kind = RenderPass::Kind::Camera;
        pass.name = cam->gameObject()->name();
        pass.viewport = cam->pixelRect();
        pass.clear = cam->clearFlags() == CameraClearFlags::SolidColor;
        pass.clearColor = cam->backgroundColor();
        pass.blur = cam->blur();
        // Nothing can be drawn through an empty viewport or view, but the pass still joins the
        // frame: FindPass can find it and the backend sees its clear and blur settings.
        if (pass.viewport.width <= 0 || pass.viewport.height <= 0 || cam->orthographicSize() <= 0) {
            frame.passes.push_back(std::move(pass));
            continue;
        }
        RenderView view;
        view.camera = cam;
        view.worldToScreen = cam->WorldToScreenMatrix();
        view.viewport = pass.viewport;
        view.worldRect = cam->worldRect();
        view.pixelsPerUnit = cam->pixelsPerWorldUnit();
        for (const Item& item : items) {
            // Despite its name, Culls is true for the layers this camera draws.
            if (!cam->Culls(item.component->gameObject()->layer())) {
                continue;
            }
            item.renderable->DrawWorld(view, pass.list);
            pass.drawn.push_back(item.component);
        }
        if (cam->greyscale()) {
            for (DrawCommand& cmd : pass.list.mutableCommands()) {
                if (cmd.texture != nullptr) {
                    cmd.grey = true;
                }
            }
        }
        // Multiplying by white changes nothing, so it costs no quad. The quad comes last so that
        // it tints everything this camera drew; the tint's own alpha is replaced by 1.
        if (!(cam->tint() == Color::White())) {
            Color t = cam->tint();
            AddFullQuad(pass.list, pass.viewport, {t.r, t.g, t.b, 1}, BlendMode::Multiply);
        }
        frame.passes.push_back(std::move(pass));
    }

    // Sorted in a copy, since screenLayers_ must keep the registration order that breaks ties
    // here.
    std::vector<ScreenLayer*> layers = screenLayers_;
    std::stable_sort(layers.begin(), layers.end(), [](ScreenLayer* a, ScreenLayer* b) {
        return a->screenSortOrder() < b->screenSortOrder();
    });
    for (ScreenLayer* layer : layers) {
        RenderPass pass;
        pass.kind = RenderPass::Kind::Screen;
        auto* comp = dynamic_cast<Component*>(layer);
        pass.name = comp != nullptr && comp->gameObject() != nullptr ? comp->gameObject()->name()
                                                                     : "screen";
        pass.viewport = {0, 0, static_cast<float>(frame.width), static_cast<float>(frame.height)};
        layer->DrawScreen(pass.list);
        if (comp != nullptr) {
            pass.drawn.push_back(comp);
        }
        frame.passes.push_back(std::move(pass));
    }
    return frame;
}

// The frame size and each pass's name and blur are what the SDL backend's NeedsDrawing reads.
// Screen layers are left out because BuildFrame sets no blur on their passes.
RenderFrame Renderer::BuildOutline() const {
    RenderFrame frame;
    frame.width = engine_.screenWidth();
    frame.height = engine_.screenHeight();
    frame.frame = engine_.time().frameCount;
    for (Camera* cam : Camera::allCameras()) {
        RenderPass pass;
        pass.name = cam->gameObject()->name();
        pass.viewport = cam->pixelRect();
        pass.blur = cam->blur();
        frame.passes.push_back(std::move(pass));
    }
    return frame;
}

void Renderer::PrepareScreens() {
    // Iterates over a copy, so a layer that registers or unregisters during the call does not
    // invalidate the loop.
    std::vector<ScreenLayer*> layers = screenLayers_;
    for (ScreenLayer* layer : layers) {
        layer->PrepareScreen();
    }
}

void Renderer::Draw(RenderFrame& frame) {
    if (lastKept_) {
        // Textures that went since the frame was built are drawn from their copies.
        for (RenderPass& pass : frame.passes) {
            for (DrawCommand& cmd : pass.list.mutableCommands()) {
                cmd.texture = keep_.Resolve(cmd.texture);
            }
        }
    }
    backend_->Submit(frame);
    lastDrawn_ = true;
    lastKept_ = false;
    // Released only after Submit, which still reads the held copies the commands may point to.
    keep_.Release();
}

void Renderer::RenderNow() {
    // Requests are copied and cleared up front, so each counts for one frame whichever way this
    // returns, and one made while the frame is being built applies to the next.
    const bool drawNext = drawNext_;
    const bool keepNext = keepNext_;
    drawNext_ = false;
    keepNext_ = false;
    if (!backend_->draws()) {
        // Headless frames skip the draw lists, which nothing would show.
        lastDrawn_ = false;
        lastKept_ = false;
        keep_.Release();
        PrepareScreens();
        // last_ still holds an older frame; lastFrame rebuilds it if somebody asks.
        lastStale_ = true;
        return;
    }
    if (!onDemand_) {
        last_ = BuildFrame();
        lastStale_ = false;
        Draw(last_);
        return;
    }
    const RenderFrame outline = BuildOutline();
    // Example with the software backend: a blur updates on frame 7, which is kept but not drawn,
    // and stops updating on frame 8 with no picture stored. NeedsDrawing is true, so frame 7 is
    // drawn now and leaves its blur picture. The next NeedsDrawing call finds that picture, and
    // frame 8 can be skipped.
    if (lastKept_ && backend_->NeedsDrawing(outline) && FreezesBlurOf(last_, outline)) {
        // The blur's picture is the last frame's, which nobody asked for.
        if (KeptUnchanged()) {
            Draw(last_);
        } else {
            // The picture is still missing after this, so NeedsDrawing stays true below and the
            // current frame is built and drawn.
            Log::Warn(
                "frame {}: a blur keeps the picture of a frame whose textures changed; "
                "it takes this frame's",
                engine_.time().frameCount);
        }
    }
    // From here the flags describe the new frame; a kept one that was not drawn by now is given
    // up.
    lastDrawn_ = false;
    lastKept_ = false;
    keep_.Release();
    const bool blurUpdates = AnyUpdatingBlur(outline);
    // NeedsDrawing is more than a query: when the SDL backend answers false, it also drops the
    // pictures of blurs that are off or updating, as drawing the frame would have done or replaced
    // them.
    if (!drawNext && !keepNext && !blurUpdates && !backend_->NeedsDrawing(outline)) {
        // Nobody reads this frame and no blur takes its picture from it.
        PrepareScreens();
        lastStale_ = true;
        return;
    }
    last_ = BuildFrame();
    lastStale_ = false;
    // A frame a screenshot may read, or one whose picture an updating blur
    // would keep if it stopped updating on the next, waits to be drawn.
    if (drawNext || backend_->NeedsDrawing(last_)) {
        Draw(last_);
        return;
    }
    Keep();
    lastKept_ = true;
}

void Renderer::Keep() {
    for (const RenderPass& pass : last_.passes) {
        for (const DrawCommand& cmd : pass.list.commands()) {
            // Untextured commands carry a null texture, so Hold here and Resolve in Draw must both
            // accept null.
            keep_.Hold(cmd.texture);
        }
    }
}

// Builds at most once per skipped frame: the first call clears lastStale_ and later ones reuse
// last_. The reference shows new contents once another frame is built.
const RenderFrame& Renderer::lastFrame() const {
    if (lastStale_) {
        last_ = BuildFrame();
        lastStale_ = false;
    }
    return last_;
}

// With duplicate names the first pass wins, so a camera comes before a screen layer. The pointer
// is good only until last_ is built again.
const RenderPass* Renderer::FindPass(std::string_view name) const {
    for (const RenderPass& pass : lastFrame().passes) {
        if (pass.name == name) {
            return &pass;
        }
    }
    return nullptr;
}

bool Renderer::SaveScreenshot(const std::string& path, std::string* error) {
    if (onDemand_ && !lastDrawn_ && backend_->draws()) {
        // A kept frame is used only while its textures have their old pixels; otherwise the
        // picture would mix two moments.
        if (lastKept_ && KeptUnchanged()) {
            Draw(last_);
        } else {
            Log::Warn("screenshot {}: frame {} was not drawn; drawing the scene as it is now", path,
                      engine_.time().frameCount);
            last_ = BuildFrame();
            lastStale_ = false;
            Draw(last_);
        }
    } else if (backend_->framesSubmitted() == 0) {
        // Nothing was submitted yet, so there are no pixels to read. This call also uses up any
        // pending draw or keep request.
        RenderNow();
    }
    bool ok = backend_->SaveScreenshot(path, error);
    if (!ok) {
        Log::Warn("screenshot {} not written ({} backend)", path, backend_->name());
    }
    return ok;
}

}  // namespace engine
