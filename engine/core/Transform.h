#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string_view>
#include <vector>

namespace engine {

// Position, rotation (degrees about z) and scale relative to the parent, and
// the object tree itself. z orders sprites and is summed without rotation.
class Transform : public Component {
public:
    Transform() = default;

    Transform* parent() const { return parent_; }
    // Keeps the world position, rotation and scale by default.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();

    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // "a/b/c" relative to this transform, inactive children included.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);

    Vec3 position() const;
    void SetPosition(Vec3 worldPosition);
    float rotation() const;
    void SetRotation(float worldDegrees);
    Vec3 lossyScale() const;

    Affine2 LocalMatrix() const;
    // Kept until this transform or one above it changes.
    Affine2 LocalToWorld() const;
    Affine2 WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // Bumped on every change of this transform or one above it, so caches can check it.
    uint64_t version() const;
    // The structure revision of the last change at this node or anywhere under
    // it (objects made, moved, destroyed, activated; components added, enabled).
    uint64_t subtreeRevision() const { return subtreeRevision_; }
    // A UI RectTransform; lets hot paths tell without a dynamic_cast.
    bool isRect() const { return isRect_; }

protected:
    virtual void OnTransformChanged() {}
    virtual void OnTransformParentChanged() {}
    virtual void OnChildrenChanged() {}

private:
    friend class GameObject;
    friend class Engine;
    friend void NoteStructureChange(const GameObject* at);

    void Touch();
    // Drops the kept world matrix here and below. A node whose matrix is
    // already dropped has all of its subtree dropped too, so the walk stops there.
    void DropWorldMatrix();
    void DetachFromParent();

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    float localRotation_ = 0.0f;
    Vec3 localScale_{1.0f, 1.0f, 1.0f};
    uint64_t localVersion_ = 0;
    uint64_t subtreeRevision_ = 0;
    // A new transform has no parent and the identity, so its matrix is right.
    mutable Affine2 world_{};
    mutable bool worldStale_ = false;

protected:
    bool isRect_ = false;
};

}  // namespace engine
