/*
 * Runs the frame and owns every object, while scenes, components and the scheduler work through
 * it. Attaching a component puts it in raw-pointer lists that later drive Awake, Start and the
 * update loops; activation changes walk down the tree and fire the enable and disable callbacks.
 * Destroying only marks and queues, and FlushDestroys later runs the last callbacks, purges the
 * raw lists and frees the memory. Callbacks can re-enter nearly any of this, so state flags are
 * set before a callback and lists are walked by index or from a copy.
 */
#include "engine/core/Engine.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>

namespace engine {
namespace {
Engine* g_current = nullptr;
}

// The new engine becomes current before its scene manager is built, so code reached from there
// through Get() finds this one. The engine it displaces is remembered and becomes current again in
// the destructor.
Engine::Engine(EngineConfig config)
    : wallClock_(config.wallClock ? std::move(config.wallClock)
                                  : std::make_shared<SystemWallClock>()),
      hooks_(static_cast<size_t>(FramePhase::Count)),
      screenWidth_(config.screenWidth),
      screenHeight_(config.screenHeight) {
    previous_ = g_current;
    g_current = this;
    scenes_ = std::make_unique<SceneManager>(*this);
}

// Order matters: scenes unload and queued destroys run their callbacks while everything still
// works. Freeing objects_ runs component destructors, which look up the current engine to stop
// their routines, so g_current is restored last.
Engine::~Engine() {
    inFrame_ = false;
    scenes_->UnloadAll();
    FlushDestroys();
    routines_.Clear();
    components_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    pendingAwake_.clear();
    pendingStart_.clear();
    objects_.clear();
    scenes_.reset();
    g_current = previous_;
}

Engine* Engine::Current() {
    return g_current;
}

// Needs a running engine. Code that may run without one, such as a component's destructor, tests
// Current() instead.
Engine& Engine::Get() {
    assert(g_current != nullptr && "no engine is running");
    return *g_current;
}

void Engine::SetWallClock(std::shared_ptr<WallClock> clock) {
    // Null is ignored, since wallClock() dereferences the pointer.
    if (clock) {
        wallClock_ = std::move(clock);
    }
}

void Engine::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0 || (width == screenWidth_ && height == screenHeight_)) {
        return;
    }
    screenWidth_ = width;
    screenHeight_ = height;
    screenSizeChanged.Dispatch(width, height);
}

// Destroyed components stay allocated through the update loops and both routine ticks, because the
// flush comes after them. That is why the loops can test a component that was destroyed earlier in
// the same frame.
void Engine::Step(double unscaledDeltaSeconds) {
    if (workWait_ > 0) {
        Hook(FramePhase::Settle).Dispatch();
    }
    inFrame_ = true;
    time_.BeginFrame(unscaledDeltaSeconds);
    input_.BeginFrame(time_.unscaledTime + time_.realtimeOffset);
    Hook(FramePhase::Input).Dispatch();

    RunStarts();
    // Creation order, over the active and enabled components with per-frame
    // work; those whose Update is the empty base one leave after their first call.
    SweepUpdateLists();
    inUpdateLoop_ = true;
    // The cursor is a member so that ListForUpdates can move it, and the size is read again each
    // turn because an Update may insert components.
    for (updateCursor_ = 0; updateCursor_ < updaters_.size(); ++updateCursor_) {
        Component* c = updaters_[updateCursor_];
        // Checked per entry, as an earlier Update may have disabled or destroyed this one, and a
        // newly attached component is listed before its Start has run.
        if (c->updates_ && c->started_ && c->isActiveAndEnabled()) {
            c->Update();
            updateListsStale_ = updateListsStale_ || !c->updates_;
        }
    }
    inUpdateLoop_ = false;
    routines_.Tick(false);
    Hook(FramePhase::AfterRoutines).Dispatch();
    SweepUpdateLists();
    inLateUpdateLoop_ = true;
    for (lateUpdateCursor_ = 0; lateUpdateCursor_ < lateUpdaters_.size(); ++lateUpdateCursor_) {
        Component* c = lateUpdaters_[lateUpdateCursor_];
        if (c->lateUpdates_ && c->started_ && c->isActiveAndEnabled()) {
            c->LateUpdate();
            updateListsStale_ = updateListsStale_ || !c->lateUpdates_;
        }
    }
    inLateUpdateLoop_ = false;
    Hook(FramePhase::Render).Dispatch();
    // The second tick serves the end-of-frame routines, after rendering and before anything is
    // freed.
    routines_.Tick(true);
    FlushDestroys();
    scenes_->ProcessActivations();
    Hook(FramePhase::FrameEnd).Dispatch();
    inFrame_ = false;
}

void Engine::ListForUpdates(Component* comp) {
    // A Transform never joins: it is not attached through the engine and never starts.
    if (comp->creationOrder_ == 0 || !comp->isActiveAndEnabled()) {
        return;
    }
    auto insert = [comp](std::vector<Component*>& list, bool looping, size_t& cursor) {
        // The place is found by creation order. With orders 2, 5, 9 listed and the loop on 5
        // (cursor 1), adding 7 gives index 2 and it runs this frame. Adding 3 gives index 1, so
        // the cursor moves to 2 and still points at 5; 3 waits for the next frame.
        auto at = std::upper_bound(
            list.begin(), list.end(), comp->creationOrder_,
            [](uint64_t order, const Component* c) { return order < c->creationOrder_; });
        size_t index = static_cast<size_t>(at - list.begin());
        list.insert(at, comp);
        // One made ready before the running loop's place waits for the next frame,
        // as it would have in a list of every component; one after it runs now.
        if (looping && index <= cursor) {
            ++cursor;
        }
    };
    // The flag prevents double entries: a component switched off and on again before a sweep is
    // still in its old place.
    if (comp->updates_ && !comp->inUpdateList_) {
        comp->inUpdateList_ = true;
        insert(updaters_, inUpdateLoop_, updateCursor_);
    }
    if (comp->lateUpdates_ && !comp->inLateUpdateList_) {
        comp->inLateUpdateList_ = true;
        insert(lateUpdaters_, inLateUpdateLoop_, lateUpdateCursor_);
    }
}

void Engine::SweepUpdateLists() {
    // Erasing while a loop runs would shift entries under its cursor. The stale flag stays set, so
    // a later call does the work.
    if (!updateListsStale_ || inUpdateLoop_ || inLateUpdateLoop_) {
        return;
    }
    updateListsStale_ = false;
    std::erase_if(updaters_, [](Component* c) {
        bool keep = c->updates_ && c->isActiveAndEnabled();
        // The flag is written along with the decision, so it matches what the list holds once the
        // erase is done.
        c->inUpdateList_ = keep;
        return !keep;
    });
    std::erase_if(lateUpdaters_, [](Component* c) {
        bool keep = c->lateUpdates_ && c->isActiveAndEnabled();
        c->inLateUpdateList_ = keep;
        return !keep;
    });
}

void Engine::RunStarts() {
    // Nothing became startable since the last pass: no component was added,
    // awoken or enabled, and nothing was activated.
    if (!startsPending_) {
        return;
    }
    // Cleared before the loop, so a Start that enables a component already passed over sets it
    // again and the next frame makes another pass.
    startsPending_ = false;
    // Components made by a Start join the list and start in this same pass.
    std::vector<Component*> waiting;
    // Indexed with a fresh size each turn, because Start may append to this list and reallocate
    // it.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (c->started_ || c->IsDestroyed()) {
            continue;
        }
        if (c->awoken_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            c->Start();
        } else {
            // Inactive, disabled or not yet awoken components keep their order and are tried again
            // in a later pass.
            waiting.push_back(c);
        }
    }
    pendingStart_ = std::move(waiting);
}

// The list owns the object through a pointer, so the returned address stays valid when the vector
// grows.
GameObject* Engine::AddObject(std::unique_ptr<GameObject> go) {
    GameObject* raw = go.get();
    objects_.push_back(std::move(go));
    return raw;
}

void Engine::OnComponentAttached(Component* comp) {
    // Counting starts at 1, which leaves 0 to mean a component that never came through here.
    comp->creationOrder_ = ++nextCreationOrder_;
    components_.push_back(comp);
    ListForUpdates(comp);
    pendingStart_.push_back(comp);
    startsPending_ = true;
    // In an open batch Awake is put off, even on an active object, until EndAwakeBatch.
    if (awakeBatchDepth_ > 0) {
        comp->pendingAwake_ = true;
        pendingAwake_.push_back(comp);
        return;
    }
    // On an inactive object nothing runs yet; UpdateActivation wakes the component when the object
    // first becomes active.
    if (comp->gameObject_->activeInHierarchy()) {
        RunAwakeAndEnable(comp);
    }
}

// Safe to call repeatedly: awoken_ limits Awake to one run, and enableCalled_ blocks a second
// OnEnable until OnDisable has cleared it. Awake does not depend on enabled_, so a disabled
// component on an active object is still awoken.
void Engine::RunAwakeAndEnable(Component* comp) {
    if (comp->IsDestroyed()) {
        return;
    }
    startsPending_ = true;
    if (!comp->awoken_) {
        comp->awoken_ = true;
        comp->Awake();
    }
    // Tested after Awake, which may have destroyed, disabled or deactivated the component. If
    // Awake switched it off and on again, the nested call already ran OnEnable and enableCalled_
    // stops a second one.
    if (!comp->IsDestroyed() && comp->enabled_ && !comp->enableCalled_ &&
        comp->gameObject_->activeInHierarchy()) {
        comp->enableCalled_ = true;
        comp->OnEnable();
    }
}

void Engine::EndAwakeBatch() {
    // Batches nest: closing an inner one takes the depth from 2 to 1 and returns, and only the
    // outermost close wakes anything. An end without a begin is ignored.
    if (awakeBatchDepth_ == 0 || --awakeBatchDepth_ > 0) {
        return;
    }
    // Taken out of the member first, so a batch opened by one of these Awakes collects into an
    // empty list.
    std::vector<Component*> batch = std::move(pendingAwake_);
    pendingAwake_.clear();
    // All flags are cleared before the first Awake. If that Awake activates or enables another
    // member of the batch, the member is awoken on the spot, and the loop below does not wake it
    // twice.
    for (Component* c : batch) {
        c->pendingAwake_ = false;
    }
    for (Component* c : batch) {
        if (!c->IsDestroyed() && c->gameObject_->activeInHierarchy()) {
            RunAwakeAndEnable(c);
        }
    }
}

// Recomputes whether an object is effectively active and passes a change on to its children. Where
// the result is unchanged the walk stops: a child with its own flag off stays inactive when its
// parent is switched on, and its subtree is not visited.
void Engine::UpdateActivation(GameObject* go) {
    Transform* parent = go->transform_->parent();
    bool parentActive = parent == nullptr || parent->gameObject()->activeInHierarchy_;
    bool now = go->activeSelf_ && parentActive;
    if (now == go->activeInHierarchy_) {
        return;
    }
    go->activeInHierarchy_ = now;
    NoteStructureChange(go);
    if (!now) {
        updateListsStale_ = true;
    }
    // Snapshot: callbacks may add components.
    std::vector<Component*> comps;
    for (auto& c : go->components_) {
        comps.push_back(c.get());
    }
    for (Component* c : comps) {
        if (c->IsDestroyed() || c == go->transform_) {
            continue;
        }
        if (now) {
            // A component still waiting for its batch is listed but not awoken; the batch close
            // does that.
            if (!c->pendingAwake_) {
                RunAwakeAndEnable(c);
            }
            ListForUpdates(c);
        } else {
            // Routines stop for disabled components too, since they may have started some while
            // the object was active.
            routines_.StopAll(c);
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
        }
    }
    // A copy, because callbacks may reparent or add children during the walk.
    std::vector<Transform*> children = go->transform_->children();
    for (Transform* child : children) {
        UpdateActivation(child->gameObject());
    }
}

// Marks the whole subtree at once, so the rest of the frame sees it as destroyed, but frees
// nothing. Callbacks and memory wait for FlushDestroys.
void Engine::MarkForDestroy(GameObject* go) {
    if (go->IsDestroyed()) {
        return;
    }
    NoteStructureChange(go);
    updateListsStale_ = true;
    go->VisitTree(true, [this](const GameObject& node) {
        auto& n = const_cast<GameObject&>(node);
        for (auto& c : n.components_) {
            routines_.StopAll(c.get());
            c->MarkDestroyed();
        }
        return true;
    });
    // VisitTree skips destroyed nodes, so mark the objects after their components.
    std::vector<GameObject*> nodes;
    go->VisitTree(true, [&](const GameObject& node) {
        nodes.push_back(const_cast<GameObject*>(&node));
        return true;
    });
    for (GameObject* n : nodes) {
        n->MarkDestroyed();
        n->ForgetLookups();
    }
    // Only the top object is queued; FreeObject gathers its descendants.
    destroyQueue_.push_back(go);
}

void Engine::MarkForDestroy(Component* comp) {
    if (comp->IsDestroyed()) {
        return;
    }
    // The transform is what links an object into the tree, and the code here follows transform_
    // without a null test.
    if (comp == comp->gameObject_->transform_) {
        Log::Error("a Transform cannot be destroyed on its own; destroy its object ({})",
                   comp->gameObject_->name());
        return;
    }
    routines_.StopAll(comp);
    comp->MarkDestroyed();
    comp->gameObject_->ForgetLookups();
    NoteStructureChange(comp->gameObject_);
    updateListsStale_ = true;
    componentDestroyQueue_.push_back(comp);
}

void Engine::FlushDestroys() {
    routines_.Collect();
    // Loops until both queues are empty, because OnDisable and OnDestroy may destroy more.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Component*> comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        // Every callback in the group runs before any of its components is freed, so they can
        // still reach each other.
        for (Component* c : comps) {
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
            // A component that was never awoken gets no OnDestroy.
            if (c->awoken_ && !c->destroyCalled_) {
                c->destroyCalled_ = true;
                c->OnDestroy();
            }
        }
        if (!comps.empty()) {
            routines_.Collect();
            // The raw lists must forget these components before the owner's erase below frees
            // them.
            std::unordered_set<Component*> dead(comps.begin(), comps.end());
            std::erase_if(components_, [&](Component* c) { return dead.count(c) != 0; });
            std::erase_if(updaters_, [&](Component* c) { return dead.count(c) != 0; });
            std::erase_if(lateUpdaters_, [&](Component* c) { return dead.count(c) != 0; });
            std::erase_if(pendingAwake_, [&](Component* c) { return dead.count(c) != 0; });
            std::erase_if(pendingStart_, [&](Component* c) { return dead.count(c) != 0; });
            for (Component* c : comps) {
                GameObject* owner = c->gameObject_;
                std::erase_if(owner->components_,
                              [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
                owner->ForgetLookups();
            }
        }
        // Taken after the component callbacks, so objects they destroyed go in this same round.
        std::vector<GameObject*> gos = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (GameObject* go : gos) {
            FreeObject(go, true);
        }
    }
}

// Flushes everything queued, not just this object.
void Engine::DestroyImmediate(GameObject* go) {
    if (go == nullptr) {
        return;
    }
    MarkForDestroy(go);
    FlushDestroys();
}

// Frees a marked subtree: callbacks first, then the raw pointers to it, then the memory.
void Engine::FreeObject(GameObject* root, bool callbacks) {
    std::vector<GameObject*> nodes;
    // Pre-order over the subtree; nodes are all marked destroyed, so walk transforms directly.
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* n = stack.back();
        stack.pop_back();
        nodes.push_back(n);
        const auto& kids = n->transform_->children();
        // Pushed in reverse so the first child is popped first: children A, B go on as B, A and
        // come off as A, B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            stack.push_back((*it)->gameObject());
        }
    }
    if (callbacks) {
        // Two passes, so every OnDisable in the subtree comes before the first OnDestroy. Indexing
        // allows for callbacks that attach components.
        for (GameObject* n : nodes) {
            for (size_t i = 0; i < n->components_.size(); ++i) {
                Component* c = n->components_[i].get();
                if (c->enableCalled_) {
                    c->enableCalled_ = false;
                    c->OnDisable();
                }
            }
        }
        for (GameObject* n : nodes) {
            for (size_t i = 0; i < n->components_.size(); ++i) {
                Component* c = n->components_[i].get();
                if (c->awoken_ && !c->destroyCalled_) {
                    c->destroyCalled_ = true;
                    c->OnDestroy();
                }
            }
        }
    }
    routines_.Collect();

    // Marked before it leaves, so the nodes above it see the change.
    NoteStructureChange(root);
    root->transform_->DetachFromParent();
    std::unordered_set<Component*> deadComps;
    std::unordered_set<GameObject*> deadObjects(nodes.begin(), nodes.end());
    for (GameObject* n : nodes) {
        for (auto& c : n->components_) {
            deadComps.insert(c.get());
        }
    }
    std::erase_if(components_, [&](Component* c) { return deadComps.count(c) != 0; });
    std::erase_if(updaters_, [&](Component* c) { return deadComps.count(c) != 0; });
    std::erase_if(lateUpdaters_, [&](Component* c) { return deadComps.count(c) != 0; });
    std::erase_if(pendingAwake_, [&](Component* c) { return deadComps.count(c) != 0; });
    std::erase_if(pendingStart_, [&](Component* c) { return deadComps.count(c) != 0; });
    // Either queue may name something about to be freed, and FlushDestroys would read it on its
    // next round.
    std::erase_if(componentDestroyQueue_, [&](Component* c) { return deadComps.count(c) != 0; });
    std::erase_if(destroyQueue_, [&](GameObject* g) { return deadObjects.count(g) != 0; });
    // Links are cut first because the objects are freed in list order, which need not follow the
    // tree.
    for (GameObject* n : nodes) {
        n->transform_->children_.clear();
        n->transform_->parent_ = nullptr;
    }
    std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& g) {
        return deadObjects.count(g.get()) != 0;
    });
}

void Engine::SetApplicationPaused(bool paused) {
    // Stored first, so callbacks asking applicationPaused() get the new value. Components hear of
    // it before the signal's listeners.
    paused_ = paused;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->awoken_ && c->isActiveAndEnabled()) {
            c->OnApplicationPause(paused);
        }
    }
    applicationPause.Dispatch(paused);
}

void Engine::SetApplicationFocus(bool focused) {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->awoken_ && c->isActiveAndEnabled()) {
            c->OnApplicationFocus(focused);
        }
    }
    applicationFocus.Dispatch(focused);
}

// Only raises the flag and tells listeners once; a listener calling Quit again returns at the top.
void Engine::Quit() {
    if (quitRequested_) {
        return;
    }
    quitRequested_ = true;
    applicationQuit.Dispatch();
}

// Null and already destroyed objects are accepted. An object that is neither a GameObject nor a
// Component is left untouched.
void Destroy(Object* object) {
    if (object == nullptr || object->IsDestroyed()) {
        return;
    }
    Engine& engine = Engine::Get();
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        engine.MarkForDestroy(go);
    } else if (auto* comp = dynamic_cast<Component*>(object)) {
        engine.MarkForDestroy(comp);
    }
}

}  // namespace engine
