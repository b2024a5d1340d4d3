/*
 * Keeps a tree of 2D transforms, each with a separate z, and answers local and world queries.
 * Setters change local values and go through Touch, which gives the node a new version and marks
 * the cached matrices of its subtree stale; LocalToWorld rebuilds them on demand. SetParent and
 * SetSiblingIndex also edit a child list or the scene's root list and report the structure change.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {
namespace {
// Shared by all transforms, so each change gets a higher number than every earlier one; version()
// depends on this.
uint64_t g_transformCounter = 0;
}

void Transform::Touch() {
    localVersion_ = ++g_transformCounter;
    DropWorldMatrix();
    OnTransformChanged();
}

void Transform::DropWorldMatrix() {
    // A stale node has only stale descendants, because LocalToWorld refreshes ancestors before a
    // child, so the walk can stop here. Clearing worldStale_ without refreshing the parents first
    // would leave children with old matrices.
    if (worldStale_) {
        return;
    }
    worldStale_ = true;
    for (Transform* child : children_) {
        child->DropWorldMatrix();
    }
}

// Newest number among this node and its ancestors: with the node at 5 and its parent touched at 9
// it returns 9, so comparing one number reveals a change anywhere up the chain.
uint64_t Transform::version() const {
    uint64_t v = 0;
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        v = std::max(v, t->localVersion_);
    }
    return v;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr) {
        t = t->parent_;
    }
    return t;
}

Transform* Transform::GetChild(size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

// Takes the first live child that matches at each level, without backtracking: with two children
// 'a', the path 'a/b' looks only in the first. An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current != nullptr) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (!child->gameObject()->IsDestroyed() && child->gameObject()->name() == part) {
                next = child;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current == this ? nullptr : current);
}

// A node counts as its own child here, which lets SetParent refuse the node itself as well as its
// descendants.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == other) {
            return true;
        }
    }
    return false;
}

// Leaves parent_ unchanged; the caller must assign the new one.
void Transform::DetachFromParent() {
    if (parent_ != nullptr) {
        std::erase(parent_->children_, this);
        parent_->OnChildrenChanged();
    } else if (gameObject() != nullptr && gameObject()->scene() != nullptr) {
        std::erase(gameObject()->scene()->roots_, gameObject());
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) {
        return;
    }
    if (parent != nullptr && parent->IsChildOf(this)) {
        Log::Error("cannot parent '{}' under its own child", gameObject()->name());
        return;
    }
    // Read before detaching, since all three depend on the old parent chain.
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec3 worldScale = lossyScale();

    // The nodes it leaves see the change as well as those it joins.
    NoteStructureChange(gameObject());
    DetachFromParent();
    parent_ = parent;
    GameObject* go = gameObject();
    if (parent != nullptr) {
        parent->children_.push_back(this);
        Scene* scene = parent->gameObject()->scene();
        // The whole subtree takes the new parent's scene. With a null parent the object stays in
        // its current scene and joins its roots.
        go->VisitTree(true, [scene](const GameObject& node) {
            const_cast<GameObject&>(node).scene_ = scene;
            return true;
        });
        parent->OnChildrenChanged();
    } else if (go->scene() != nullptr) {
        go->scene()->roots_.push_back(go);
    }

    if (worldPositionStays) {
        Vec3 parentScale = parent ? parent->lossyScale() : Vec3{1, 1, 1};
        // World rotation 90 under a parent at 30 stores 60, and world scale 6 under 2 stores 3. A
        // zero parent scale cannot be divided out, so the world scale is stored unchanged.
        localRotation_ = worldRot - (parent ? parent->rotation() : 0.0f);
        localScale_ = {parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                       parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                       parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z};
        if (parent != nullptr) {
            Vec2 local = parent->WorldToLocal().Apply(worldPos.xy());
            localPosition_ = {local.x, local.y, worldPos.z - parent->position().z};
        } else {
            localPosition_ = worldPos;
        }
    }
    NoteStructureChange(go);
    Touch();
    OnTransformParentChanged();
    Engine::Get().UpdateActivation(go);
}

// Also returns 0 when no list holds the node, so 0 does not prove it is first.
int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = parent_ ? &parent_->children_ : nullptr;
    if (list != nullptr) {
        auto it = std::find(list->begin(), list->end(), this);
        return it == list->end() ? 0 : static_cast<int>(it - list->begin());
    }
    if (gameObject() != nullptr && gameObject()->scene() != nullptr) {
        const auto& roots = gameObject()->scene()->roots();
        auto it = std::find(roots.begin(), roots.end(), gameObject());
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    return 0;
}

namespace {
// The index counts positions with the item already removed: moving A to 1 in A, B, C gives B, A,
// C. The item is read after the erase, so it must not refer to an element of the list.
template <typename T>
void MoveWithin(std::vector<T>& list, const T& item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) {
        return;
    }
    list.erase(it);
    int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + clamped, item);
}
}  // namespace

void Transform::SetSiblingIndex(int index) {
    if (parent_ != nullptr) {
        MoveWithin(parent_->children_, this, index);
        parent_->OnChildrenChanged();
    } else if (gameObject() != nullptr && gameObject()->scene() != nullptr) {
        MoveWithin(gameObject()->scene()->roots_, gameObject(), index);
    }
    NoteStructureChange(gameObject());
    Touch();
}

void Transform::SetAsLastSibling() {
    // MoveWithin clamps this to the end of the list.
    SetSiblingIndex(1 << 30);
}

void Transform::SetLocalPosition(Vec3 p) {
    // Setting an equal value skips Touch, so there is no new version, stale matrix or change
    // callback.
    if (p == localPosition_) {
        return;
    }
    localPosition_ = p;
    Touch();
}

void Transform::SetLocalRotation(float degrees) {
    if (degrees == localRotation_) {
        return;
    }
    localRotation_ = degrees;
    Touch();
}

void Transform::SetLocalScale(Vec3 s) {
    if (s == localScale_) {
        return;
    }
    localScale_ = s;
    Touch();
}

Affine2 Transform::LocalMatrix() const {
    return Affine2::Trs(localPosition_.xy(), localRotation_, {localScale_.x, localScale_.y});
}

Affine2 Transform::LocalToWorld() const {
    if (worldStale_) {
        world_ = parent_ != nullptr ? parent_->LocalToWorld() * LocalMatrix() : LocalMatrix();
        worldStale_ = false;
    }
    return world_;
}

Vec3 Transform::position() const {
    // The parent's matrix is enough, as a node's own rotation and scale do not move its origin. z
    // is a plain sum up the chain, untouched by scale.
    Vec2 p = parent_ ? parent_->LocalToWorld().Apply(localPosition_.xy()) : localPosition_.xy();
    float z = localPosition_.z;
    for (const Transform* t = parent_; t != nullptr; t = t->parent_) {
        z += t->localPosition_.z;
    }
    return {p.x, p.y, z};
}

void Transform::SetPosition(Vec3 world) {
    if (parent_ == nullptr) {
        SetLocalPosition(world);
        return;
    }
    Vec2 local = parent_->WorldToLocal().Apply(world.xy());
    SetLocalPosition({local.x, local.y, world.z - parent_->position().z});
}

float Transform::rotation() const {
    float r = 0.0f;
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        r += t->localRotation_;
    }
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    SetLocalRotation(worldDegrees - (parent_ ? parent_->rotation() : 0.0f));
}

// Multiplies per axis and ignores rotation, so it cannot express the skew a rotated node gets
// under an unevenly scaled parent.
Vec3 Transform::lossyScale() const {
    Vec3 s{1, 1, 1};
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        s = {s.x * t->localScale_.x, s.y * t->localScale_.y, s.z * t->localScale_.z};
    }
    return s;
}

// z is only offset, not scaled: local z 1 on a node at world z 4 gives 5.
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec2 p = LocalToWorld().Apply(local.xy());
    return {p.x, p.y, position().z + local.z};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec2 p = WorldToLocal().Apply(world.xy());
    return {p.x, p.y, world.z - position().z};
}

}  // namespace engine
