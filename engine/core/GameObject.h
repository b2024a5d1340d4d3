#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Scene;
class GameObject;
void DontDestroyOnLoad(GameObject* object);

// Bumped by every change of which objects and components exist where, and of
// which are active or enabled; a cache of what lies under a node compares it.
uint64_t StructureRevision();
// A change at this node (nullptr: nowhere in particular): bumps the revision and
// marks the node and every node above it with it (Transform::subtreeRevision).
void NoteStructureChange(const GameObject* at);

// A node of a scene's object tree. Owns its components; the first one is
// always its Transform (or a subclass such as a UI RectTransform).
class GameObject final : public Object {
public:
    // Created in the active scene (or the scene being built), under parent if given.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    static GameObject* Create(std::string name, GameObject* parent) {
        return Create(std::move(name), parent ? parent->transform() : nullptr);
    }
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto comp = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = comp.get();
        Attach(std::move(comp));
        return raw;
    }

    // Swaps the Transform for a subclass (e.g. RectTransform), keeping the tree and pose.
    template <typename T, typename... Args>
    T* ReplaceTransform(Args&&... args) {
        static_assert(std::is_base_of_v<Transform, T>);
        auto t = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = t.get();
        SwapTransform(std::move(t));
        return raw;
    }

    // Lookups by type are remembered per object (found or not) until its
    // components change: the frame's walks ask the same questions every frame.
    template <typename T>
    T* GetComponent() const {
        const void* key = TypeKey<T>();
        for (const CachedLookup& e : lookups_) {
            if (e.key == key) {
                return static_cast<T*>(const_cast<void*>(e.found));
            }
        }
        T* found = nullptr;
        for (const auto& c : components_) {
            if (!c->IsDestroyed()) {
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    found = t;
                    break;
                }
            }
        }
        lookups_.push_back({key, found});
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        if (GetComponent<T>() == nullptr) {
            return out;
        }
        for (const auto& c : components_) {
            if (!c->IsDestroyed()) {
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    out.push_back(t);
                }
            }
        }
        return out;
    }
    // This object first, then its children depth-first in sibling order.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitTree(includeInactive, [&](const GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitTree(includeInactive, [&](const GameObject& go) {
            go.AppendComponents(out);
            return true;
        });
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* go = this; go != nullptr; go = go->parentObject()) {
            if (T* t = go->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    GameObject* parentObject() const;
    // Child path relative to this object ("a/b"), inactive ones included.
    GameObject* FindChild(std::string_view path) const;

    // Active objects of loaded scenes by name, or by path from a root ("root/child").
    static GameObject* Find(std::string_view nameOrPath);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    template <typename T>
    static T* FindObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        VisitAll(includeInactive, [&](const GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <typename T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        VisitAll(includeInactive, [&](const GameObject& go) {
            go.AppendComponents(out);
            return true;
        });
        return out;
    }

    // Visits the subtree; stops when fn returns false. Returns false if stopped.
    template <typename Fn>
    bool VisitTree(bool includeInactive, Fn&& fn) const {
        if (IsDestroyed() || (!includeInactive && !activeInHierarchy_)) {
            return true;
        }
        if (!fn(*this)) {
            return false;
        }
        for (Transform* child : transform_->children()) {
            if (!child->gameObject()->VisitTree(includeInactive, fn)) {
                return false;
            }
        }
        return true;
    }

private:
    friend class Engine;
    friend class Transform;
    friend class SceneManager;
    friend void DontDestroyOnLoad(GameObject*);

    explicit GameObject(std::string name);

    template <typename Fn>
    static void VisitAll(bool includeInactive, Fn&& fn);
    static std::vector<GameObject*> LoadedRoots();

    struct CachedLookup {
        const void* key;
        const void* found;
    };
    template <typename T>
    static const void* TypeKey() {
        static const char key = 0;
        return &key;
    }
    template <typename T>
    void AppendComponents(std::vector<T*>& out) const {
        if (GetComponent<T>() == nullptr) {
            return;
        }
        for (const auto& c : components_) {
            if (!c->IsDestroyed()) {
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    out.push_back(t);
                }
            }
        }
    }
    // The components changed (added, destroyed, swapped): lookups start over.
    void ForgetLookups() const { lookups_.clear(); }

    void Attach(std::unique_ptr<Component> comp);
    void SwapTransform(std::unique_ptr<Transform> t);
    void RefreshActive();

    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<CachedLookup> lookups_;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
};

template <typename Fn>
void GameObject::VisitAll(bool includeInactive, Fn&& fn) {
    for (GameObject* root : LoadedRoots()) {
        if (!root->VisitTree(includeInactive, fn)) {
            return;
        }
    }
}

// Destroys at the end of the frame; Refs to it (and its children and components) read empty at
// once.
void Destroy(Object* object);
// Moves the object's root out of the scene so scene loads keep it.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
