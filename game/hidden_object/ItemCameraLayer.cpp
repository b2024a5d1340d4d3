/*
 * Draws the world objects an item camera sees as a layer of the screen pass. The layer registers
 * with the current renderer while enabled, and DrawScreen then collects the visible renderables in
 * cullingMask, sorts them back to front and lets each draw itself through one view built from the
 * camera.
 */
#include "game/hidden_object/ItemCameraLayer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldRenderable.h"

#include <algorithm>
#include <vector>

namespace game {

engine::Camera* ItemCameraLayer::Camera() const {
    return gameObject()->GetComponent<engine::Camera>();
}

void ItemCameraLayer::OnEnable() {
    if (engine::Renderer* r = engine::Renderer::Current()) {
        r->AddScreenLayer(this);
        // The renderer is remembered so that OnDisable removes the layer only if the same one is
        // still current; the stored pointer is compared, not followed.
        registeredWith_ = r;
    }
}

void ItemCameraLayer::OnDisable() {
    engine::Renderer* r = engine::Renderer::Current();
    if (r != nullptr && registeredWith_ == r) {
        r->RemoveScreenLayer(this);
    }
    registeredWith_ = nullptr;
}

void ItemCameraLayer::DrawScreen(engine::DrawList& out) {
    engine::Camera* cam = Camera();
    if (cam == nullptr || !cam->enabled() || !isActiveAndEnabled() ||
        cam->orthographicSize() <= 0.0f) {
        return;
    }
    struct Entry {
        engine::WorldRenderable* renderable;
        int layer;
        int order;
        float z;
        size_t tree;
    };
    std::vector<Entry> entries;
    size_t tree = 0;
    for (engine::Component* c : engine::GameObject::FindObjectsOfType<engine::Component>()) {
        // Counted before any filtering, so the number reflects the place in the full search
        // result. It breaks ties in the sort, because std::sort does not keep equal entries in
        // order.
        ++tree;
        auto* r = dynamic_cast<engine::WorldRenderable*>(c);
        if (r == nullptr || !c->enabled()) {
            continue;
        }
        const int layer = c->gameObject()->layer();
        // The range test comes before the shift, as shifting a 32-bit value by 32 or more is
        // undefined. Layer 5, for instance, tests bit value 32.
        if (layer < 0 || layer >= 32 || (cullingMask & (1u << layer)) == 0 ||
            !r->IsRenderVisible()) {
            continue;
        }
        entries.push_back(
            {r, r->sortingLayerIndex(), r->sortingOrder(), c->transform()->position().z, tree});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) {
            return a.layer < b.layer;
        }
        if (a.order != b.order) {
            return a.order < b.order;
        }
        if (a.z != b.z) {
            // Larger z goes first and is painted over by smaller z: an object at z 5 ends up under
            // one at z 1.
            return a.z > b.z;
        }
        return a.tree < b.tree;
    });
    engine::RenderView view;
    view.camera = cam;
    view.worldToScreen = cam->WorldToScreenMatrix();
    view.viewport = cam->pixelRect();
    view.worldRect = cam->worldRect();
    view.pixelsPerUnit = cam->pixelsPerWorldUnit();
    for (const Entry& e : entries) {
        e.renderable->DrawWorld(view, out);
    }
}

}  // namespace game
