/*
 * Loads and unloads numbered scenes by running registered builder functions. A request becomes an
 * operation in pending_ or pendingUnloads_, and ProcessActivations moves it on as frameCount
 * grows, ending in Activate or RemoveScene. While a builder runs, building_ steers new objects to
 * its scene through TargetScene. Objects are destroyed before the Scene that lists them is
 * dropped, and signals go out after the scene list is updated.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

namespace {
constexpr int kUntitledSceneIndex = -2;
}

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
    // Kept outside scenes_, so a Single load does not clear it and GetSceneByIndex does not search
    // it.
    ddol_ = std::make_unique<Scene>();
    ddol_->index_ = Scene::kDontDestroyOnLoadIndex;
    ddol_->name_ = "DontDestroyOnLoad";
    ddol_->loaded_ = true;
}

SceneManager::~SceneManager() = default;

// A repeated index replaces the name and builder for later loads; a scene already loaded keeps its
// copied name.
void SceneManager::RegisterScene(int index, std::string name, Builder builder) {
    builders_[index] = Entry{std::move(name), std::move(builder)};
}

// The same index can be loaded twice additively; the first loaded match is returned.
Scene* SceneManager::GetSceneByIndex(int index) const {
    for (const auto& s : scenes_) {
        if (s->index_ == index && s->loaded_) {
            return s.get();
        }
    }
    return nullptr;
}

std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) {
        out.push_back(s.get());
    }
    return out;
}

Scene* SceneManager::TargetScene() const {
    if (building_ != nullptr) {
        return building_;
    }
    if (active_ != nullptr) {
        return active_;
    }
    // Objects made before any scene load (tests, start-up) go to an untitled scene.
    auto* self = const_cast<SceneManager*>(this);
    auto scene = std::make_unique<Scene>();
    scene->index_ = kUntitledSceneIndex;
    scene->name_ = "Untitled";
    scene->loaded_ = true;
    self->active_ = scene.get();
    self->scenes_.push_back(std::move(scene));
    return self->active_;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int index, LoadSceneMode mode) {
    if (!HasScene(index)) {
        Log::Error("scene {} is not registered", index);
        return nullptr;
    }
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneIndex_ = index;
    op->mode_ = mode;
    op->stage_ = SceneLoadOperation::Stage::Requested;
    // Each step needs a later frame: a load requested in frame 10 turns Ready in frame 11 at the
    // earliest and activates in frame 12 at the earliest.
    op->stageFrame_ = engine_.time().frameCount;
    pending_.push_back(op);
    Log::Debug("scene {} load requested ({})", index,
               mode == LoadSceneMode::Single ? "single" : "additive");
    return op;
}

void SceneManager::LoadScene(int index, LoadSceneMode mode) {
    auto op = LoadSceneAsync(index, mode);
    if (!op) {
        return;
    }
    if (engine_.inFrame()) {
        // Happens at this frame's activation point, never under a running component.
        op->stage_ = SceneLoadOperation::Stage::Ready;
        // Backdated so the frame > stageFrame_ test already passes in this frame: a call in frame
        // 10 stores 9. If another load activates first in that pass, this one waits for the next.
        op->stageFrame_ = engine_.time().frameCount - 1;
        op->SetProgress(0.9f);
        return;
    }
    std::erase(pending_, op);
    Activate(*op);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int index) {
    if (!IsLoaded(index)) {
        Log::Warn("scene {} is not loaded; nothing to unload", index);
        return nullptr;
    }
    auto op = std::make_shared<SceneUnloadOperation>();
    op->sceneIndex_ = index;
    op->requestFrame_ = engine_.time().frameCount;
    pendingUnloads_.push_back(op);
    return op;
}

void SceneManager::ProcessActivations() {
    uint64_t frame = engine_.time().frameCount;
    bool activated = false;
    // Copy: a builder may request further loads.
    auto pending = pending_;
    for (auto& op : pending) {
        if (op->stage_ == SceneLoadOperation::Stage::Requested && frame > op->stageFrame_) {
            op->stage_ = SceneLoadOperation::Stage::Ready;
            op->stageFrame_ = frame;
            op->SetProgress(0.9f);
        } else if (op->stage_ == SceneLoadOperation::Stage::Ready && op->allowSceneActivation &&
                   frame > op->stageFrame_ && !activated) {
            // One activation per pass; other Ready loads stay in pending_.
            activated = true;
            std::erase(pending_, op);
            Activate(*op);
        }
    }

    // Taken out first, so unload requests made by callbacks below land in the emptied member and
    // are kept. Requests from the current frame are put back.
    auto unloads = std::move(pendingUnloads_);
    pendingUnloads_.clear();
    for (auto& op : unloads) {
        if (frame <= op->requestFrame_) {
            pendingUnloads_.push_back(op);
            continue;
        }
        RemoveScene(op->sceneIndex_);
        op->Finish();
    }
}

void SceneManager::Activate(SceneLoadOperation& op) {
    const Entry& entry = builders_.at(op.sceneIndex_);
    if (op.mode_ == LoadSceneMode::Single) {
        // The old scene goes before the new builder runs, so new services find their slots free.
        std::vector<int> indices;
        for (auto& s : scenes_) {
            indices.push_back(s->index_);
        }
        for (auto& s : scenes_) {
            DestroySceneObjects(*s);
        }
        scenes_.clear();
        active_ = nullptr;
        for (int idx : indices) {
            if (idx != kUntitledSceneIndex) {
                sceneUnloaded.Dispatch(idx);
            }
        }
    }
    auto scene = std::make_unique<Scene>();
    scene->index_ = op.sceneIndex_;
    scene->name_ = entry.name;
    scene->loaded_ = true;
    Scene* raw = scene.get();
    scenes_.push_back(std::move(scene));
    bool becameActive = false;
    // An additive load becomes active only when no scene is.
    if (op.mode_ == LoadSceneMode::Single || active_ == nullptr) {
        active_ = raw;
        becameActive = true;
    }

    // Saved because a builder running outside a frame can start an additive load, which activates
    // at once inside this one; afterwards the outer scene is the target again.
    Scene* previousBuilding = building_;
    building_ = raw;
    engine_.BeginAwakeBatch();
    Builder builder = entry.builder;  // copy: a builder may register scenes
    if (builder) {
        builder();
    }
    building_ = previousBuilding;
    engine_.EndAwakeBatch();
    Log::Debug("scene {} '{}' loaded", raw->index_, raw->name_);

    if (becameActive) {
        activeSceneChanged.Dispatch(raw->index_);
    }
    sceneLoaded.Dispatch(raw->index_, op.mode_);
    op.stage_ = SceneLoadOperation::Stage::Done;
    op.Finish();
}

void SceneManager::DestroySceneObjects(Scene& scene) {
    // Copied so the loop holds even if marking changes roots_. All roots are marked before the
    // single flush.
    std::vector<GameObject*> roots = scene.roots_;
    for (GameObject* root : roots) {
        engine_.MarkForDestroy(root);
    }
    engine_.FlushDestroys();
}

void SceneManager::RemoveScene(int index) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(),
                           [&](const auto& s) { return s->index_ == index; });
    if (it == scenes_.end()) {
        return;
    }
    Scene* scene = it->get();
    DestroySceneObjects(*scene);
    bool wasActive = scene == active_;
    // Re-find: destroy callbacks may have changed the list.
    it = std::find_if(scenes_.begin(), scenes_.end(),
                      [&](const auto& s) { return s.get() == scene; });
    if (it != scenes_.end()) {
        scenes_.erase(it);
    }
    // The earliest loaded scene left takes over, announced before sceneUnloaded; with none left,
    // active_ is null and activeSceneChanged is not sent.
    if (wasActive) {
        active_ = scenes_.empty() ? nullptr : scenes_.front().get();
        if (active_ != nullptr) {
            activeSceneChanged.Dispatch(active_->index_);
        }
    }
    sceneUnloaded.Dispatch(index);
}

// Clears the persistent scene's objects too, but keeps ddol_ itself and the registered builders.
// Sends no scene signals of its own.
void SceneManager::UnloadAll() {
    for (auto& s : scenes_) {
        DestroySceneObjects(*s);
    }
    DestroySceneObjects(*ddol_);
    scenes_.clear();
    active_ = nullptr;
    pending_.clear();
    pendingUnloads_.clear();
}

}  // namespace engine
