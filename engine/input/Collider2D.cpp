/*
 * Keeps a registry of living colliders and answers point queries by walking it. The constructor
 * adds each one and the destructor removes it, so inactive and disabled colliders stay listed and
 * the queries filter them out. A hit is tested in local space by the derived shape through
 * ContainsLocal, then ranked by a SortKey built from sorting groups, renderer and creation order.
 * Keys are built at call time, so a change in order or transform counts at the next query.
 */
#include "engine/input/Collider2D.h"

#include "engine/input/TriggerContacts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RendererComponent.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {
std::vector<Collider2D*>& Registry() {
    // Built on first use, so colliders constructed during static initialisation find it ready.
    static std::vector<Collider2D*> all;
    return all;
}
uint64_t g_sequence = 0;

bool InMask(const GameObject* go, uint32_t mask) {
    int layer = go->layer();
    // The range check comes first because shifting a 32-bit value by a negative count or by 32 and
    // more is undefined.
    return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}
}  // namespace

bool Collider2D::queriesHitTriggers = true;

Collider2D::Collider2D() : sequence_(++g_sequence) {
    Registry().push_back(this);
}

Collider2D::~Collider2D() {
    std::erase(Registry(), this);
}

const std::vector<Collider2D*>& Collider2D::All() {
    return Registry();
}

void Collider2D::SetTrigger(bool trigger) {
    isTrigger_ = trigger;
    if (trigger) {
        TriggerContacts::Watch();
    }
}

bool ColliderSortKey::Below(const ColliderSortKey& a, const ColliderSortKey& b) {
    // Levels run from the outermost group inwards, so the first difference decides. An object of
    // order 9 inside a group of order 2 is below an ungrouped one of order 3 in the same layer, as
    // 2 < 3 settles it.
    size_t n = std::min(a.chain.size(), b.chain.size());
    for (size_t i = 0; i < n; ++i) {
        const Level& x = a.chain[i];
        const Level& y = b.chain[i];
        if (x.layer != y.layer) {
            return x.layer < y.layer;
        }
        if (x.order != y.order) {
            return x.order < y.order;
        }
        if (x.z != y.z) {
            return x.z > y.z;  // further away draws first
        }
    }
    // Where the shared levels are equal the longer chain gains nothing, and the later created
    // collider is on top.
    return a.sequence < b.sequence;
}

bool Collider2D::IsHittable() const {
    GameObject* go = gameObject();
    return go != nullptr && !IsDestroyed() && enabled() && go->activeInHierarchy();
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    if (!IsHittable()) {
        return false;
    }
    Affine2 toLocal = transform()->LocalToWorld().Inverse();
    if (transform()->LocalToWorld().Determinant() == 0.0f) {
        return false;  // scaled to nothing
    }
    // The shape is centred on its own origin: with offset (1, 0), local point (1.2, 0) is tested
    // as (0.2, 0).
    return ContainsLocal(toLocal.Apply(worldPoint) - offset_);
}

Rect Collider2D::bounds() const {
    if (gameObject() == nullptr) {
        return {};
    }
    Rect local = LocalBounds();
    Affine2 m = transform()->LocalToWorld();
    // All four corners are needed since rotation can make any of them the extreme; a unit box
    // turned 45 degrees gets bounds about 1.41 wide.
    Vec2 corners[4] = {{local.x, local.y},
                       {local.xMax(), local.y},
                       {local.xMax(), local.yMax()},
                       {local.x, local.yMax()}};
    float minX = std::numeric_limits<float>::max();
    float minY = minX;
    float maxX = std::numeric_limits<float>::lowest();
    float maxY = maxX;
    for (Vec2 c : corners) {
        Vec2 w = m.Apply(c + offset_);
        minX = std::min(minX, w.x);
        minY = std::min(minY, w.y);
        maxX = std::max(maxX, w.x);
        maxY = std::max(maxY, w.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

ColliderSortKey Collider2D::SortKey() const {
    ColliderSortKey key;
    key.sequence = sequence_;
    GameObject* own = gameObject();
    if (own == nullptr) {
        return key;
    }
    for (GameObject* go = own; go != nullptr; go = go->parentObject()) {
        auto* group = go->GetComponent<SortingGroup>();
        if (group != nullptr && group->enabled()) {
            key.chain.push_back({SortingLayers::IndexOf(group->sortingLayerName()),
                                 group->sortingOrder(), go->transform()->position().z});
        }
    }
    // Collected from the object upwards, but Below expects the outermost group first.
    std::reverse(key.chain.begin(), key.chain.end());
    float z = transform()->position().z;
    if (auto* r = own->GetComponent<RendererComponent>()) {
        key.chain.push_back({r->sortingLayerIndex(), r->sortingOrder(), z});
    } else {
        key.chain.push_back({sortingLayer_, sortingOrder_, z});
    }
    return key;
}

std::vector<Collider2D*> Collider2D::OverlapPointAll(Vec2 worldPoint, uint32_t layerMask) {
    std::vector<std::pair<Collider2D*, ColliderSortKey>> hits;
    for (Collider2D* c : Registry()) {
        // IsHittable comes first as it rules out a null game object, which InMask would
        // dereference.
        if (!c->IsHittable() || (c->isTrigger_ && !queriesHitTriggers) ||
            !InMask(c->gameObject(), layerMask)) {
            continue;
        }
        if (c->OverlapPoint(worldPoint)) {
            hits.emplace_back(c, c->SortKey());
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
        // Swapped arguments sort descending, topmost first.
        return ColliderSortKey::Below(b.second, a.second);
    });
    std::vector<Collider2D*> out;
    out.reserve(hits.size());
    for (auto& h : hits) {
        out.push_back(h.first);
    }
    return out;
}

Collider2D* Collider2D::OverlapPointTopmost(Vec2 worldPoint, uint32_t layerMask) {
    Collider2D* best = nullptr;
    ColliderSortKey bestKey;
    for (Collider2D* c : Registry()) {
        if (!c->IsHittable() || (c->isTrigger_ && !queriesHitTriggers) ||
            !InMask(c->gameObject(), layerMask) || !c->OverlapPoint(worldPoint)) {
            continue;
        }
        ColliderSortKey key = c->SortKey();
        // One pass without sorting; sequence numbers are unique, so of two hits one is below the
        // other.
        if (best == nullptr || ColliderSortKey::Below(bestKey, key)) {
            best = c;
            bestKey = std::move(key);
        }
    }
    return best;
}

Collider2D* Collider2D::OverlapPoint(const Camera& camera, Vec2 screenPoint) {
    if (!camera.ScreenPointInViewport(screenPoint)) {
        return nullptr;
    }
    return OverlapPointTopmost(camera.ScreenToWorldPoint(screenPoint), camera.cullingMask());
}

void Collider2D::SetEnabledInChildren(GameObject* root, bool enabled) {
    if (root == nullptr) {
        return;
    }
    for (Collider2D* c : root->GetComponentsInChildren<Collider2D>(true)) {
        c->SetEnabled(enabled);
    }
}

}  // namespace engine
