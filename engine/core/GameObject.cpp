/*
 * Creates objects, wires them into the scene and transform tree, and searches that tree. Each
 * object owns its components, with the Transform in slot 0, while the engine owns the object and
 * scenes list the roots. Changes to structure bump a global revision that is also stamped up the
 * tree, and activation is handed to the engine.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <algorithm>

namespace engine {

namespace {
uint64_t g_structureRevision = 1;
}

uint64_t StructureRevision() {
    return g_structureRevision;
}

// Stamps the changed object and each ancestor with the new number, so a result remembered for a
// subtree can be checked by comparing one value. If C under B under A changes and the counter goes
// from 7 to 8, all three get 8 while a sibling of B keeps its old number. With null only the
// global counter moves.
void NoteStructureChange(const GameObject* at) {
    ++g_structureRevision;
    for (Transform* t = at != nullptr ? at->transform() : nullptr; t != nullptr; t = t->parent_) {
        t->subtreeRevision_ = g_structureRevision;
    }
}

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Engine& engine = Engine::Get();
    GameObject* go = engine.AddObject(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
    auto t = std::make_unique<Transform>();
    // The transform is wired by hand, not through Attach, so its creationOrder_ stays 0 and it
    // never enters the engine's component lists. Setting awoken_ stands in for the Awake it does
    // not get.
    t->gameObject_ = go;
    t->awoken_ = true;
    go->transform_ = t.get();
    go->components_.push_back(std::move(t));
    go->scene_ = engine.scenes().TargetScene();
    // Every object begins as a root of the target scene. With a null or destroyed parent it stays
    // one.
    go->scene_->roots_.push_back(go);
    NoteStructureChange(go);
    if (parent != nullptr && !parent->IsDestroyed()) {
        go->transform_->SetParent(parent, false);
    }
    return go;
}

void GameObject::Attach(std::unique_ptr<Component> comp) {
    Component* raw = comp.get();
    // Owner and ownership are set before the engine is told, because OnComponentAttached may run
    // Awake at once.
    raw->gameObject_ = this;
    components_.push_back(std::move(comp));
    ForgetLookups();
    NoteStructureChange(this);
    Engine::Get().OnComponentAttached(raw);
}

// Replaces the transform while keeping the object's place in the tree, its children and its local
// placement. Pointers to the old transform are invalid afterwards, as it is freed here.
void GameObject::SwapTransform(std::unique_ptr<Transform> t) {
    Transform* old = transform_;
    t->gameObject_ = this;
    t->awoken_ = true;
    t->parent_ = old->parent_;
    t->children_ = std::move(old->children_);
    old->children_.clear();
    t->localPosition_ = old->localPosition_;
    t->localRotation_ = old->localRotation_;
    t->localScale_ = old->localScale_;
    t->subtreeRevision_ = old->subtreeRevision_;
    for (Transform* child : t->children_) {
        child->parent_ = t.get();
    }
    if (t->parent_ != nullptr) {
        auto& siblings = t->parent_->children_;
        // Replaced in place to keep the sibling order. A root needs no such step, since scenes
        // list objects and not transforms.
        std::replace(siblings.begin(), siblings.end(), old, t.get());
    }
    // Switched before slot 0 is overwritten, which frees the old transform.
    transform_ = t.get();
    old->parent_ = nullptr;
    components_[0] = std::move(t);
    ForgetLookups();
    NoteStructureChange(this);
    transform_->Touch();
}

// Under an inactive parent only the object's own flag changes; UpdateActivation finds the
// effective state unchanged and returns.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || IsDestroyed()) {
        return;
    }
    activeSelf_ = active;
    Engine::Get().UpdateActivation(this);
}

GameObject* GameObject::parentObject() const {
    Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

GameObject* GameObject::FindChild(std::string_view path) const {
    Transform* t = transform_->Find(path);
    return t ? t->gameObject() : nullptr;
}

std::vector<GameObject*> GameObject::LoadedRoots() {
    std::vector<GameObject*> roots;
    Engine* engine = Engine::Current();
    if (engine == nullptr) {
        return roots;
    }
    for (Scene* scene : engine->scenes().loadedScenes()) {
        roots.insert(roots.end(), scene->roots().begin(), scene->roots().end());
    }
    Scene* ddol = engine->scenes().dontDestroyOnLoadScene();
    roots.insert(roots.end(), ddol->roots().begin(), ddol->roots().end());
    return roots;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    size_t slash = nameOrPath.find('/');
    // "Hud/Bar/Fill" looks for active roots named "Hud" and asks each for "Bar/Fill". If one has
    // no active match, the next root of that name is tried.
    if (slash != std::string_view::npos) {
        std::string_view rootName = nameOrPath.substr(0, slash);
        for (GameObject* root : LoadedRoots()) {
            if (!root->IsDestroyed() && root->activeInHierarchy() && root->name() == rootName) {
                GameObject* child = root->FindChild(nameOrPath.substr(slash + 1));
                if (child != nullptr && child->activeInHierarchy()) {
                    return child;
                }
            }
        }
        return nullptr;
    }
    GameObject* found = nullptr;
    for (GameObject* root : LoadedRoots()) {
        root->VisitTree(false, [&](const GameObject& go) {
            if (go.name() == nameOrPath) {
                found = const_cast<GameObject*>(&go);
                return false;
            }
            return true;
        });
        if (found != nullptr) {
            break;
        }
    }
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* root : LoadedRoots()) {
        root->VisitTree(false, [&](const GameObject& go) {
            if (go.CompareTag(tag)) {
                out.push_back(const_cast<GameObject*>(&go));
            }
            return true;
        });
    }
    return out;
}

void DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr || object->IsDestroyed()) {
        return;
    }
    Engine& engine = Engine::Get();
    Scene* ddol = engine.scenes().dontDestroyOnLoadScene();
    // The whole tree moves, not just the given object: passing a child takes its root and siblings
    // along.
    Transform* rootT = object->transform()->root();
    GameObject* root = rootT->gameObject();
    // Already moved; going on would list the root twice.
    if (root->scene() == ddol) {
        return;
    }
    Scene* from = root->scene();
    if (from != nullptr) {
        std::erase(from->roots_, root);
    }
    ddol->roots_.push_back(root);
    NoteStructureChange(root);
    // Each object holds its own scene pointer, so the descendants are updated too.
    root->VisitTree(true, [&](const GameObject& go) {
        const_cast<GameObject&>(go).scene_ = ddol;
        return true;
    });
}

}  // namespace engine
