#pragma once

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;

// A scene load in flight. Progress stays below 0.9 for at least a frame, then
// reads 0.9 until activation, which happens on a later frame once
// allowSceneActivation is true.
class SceneLoadOperation final : public AsyncOperation {
public:
    int sceneIndex() const { return sceneIndex_; }
    LoadSceneMode mode() const { return mode_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    enum class Stage { Requested, Ready, Done };
    int sceneIndex_ = 0;
    LoadSceneMode mode_ = LoadSceneMode::Single;
    Stage stage_ = Stage::Requested;
    uint64_t stageFrame_ = 0;
};

class SceneUnloadOperation final : public AsyncOperation {
private:
    friend class SceneManager;
    int sceneIndex_ = 0;
    uint64_t requestFrame_ = 0;
};

// Numbered scenes from registered builders.
class SceneManager {
public:
    using Builder = std::function<void()>;

    explicit SceneManager(Engine& engine);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void RegisterScene(int index, std::string name, Builder builder);
    bool HasScene(int index) const { return builders_.count(index) != 0; }

    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int index,
                                                       LoadSceneMode mode = LoadSceneMode::Single);
    // Loads at once when called outside a frame (tests, start-up); inside a
    // frame it is queued and happens at this frame's scene activation.
    void LoadScene(int index, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(int index);

    Scene* GetActiveScene() const { return active_; }
    int activeSceneIndex() const { return active_ ? active_->index() : -1; }
    Scene* GetSceneByIndex(int index) const;
    bool IsLoaded(int index) const { return GetSceneByIndex(index) != nullptr; }
    std::vector<Scene*> loadedScenes() const;
    Scene* dontDestroyOnLoadScene() const { return ddol_.get(); }
    // The scene new objects go to: the one being built, else the active one.
    Scene* TargetScene() const;

    Signal<int, LoadSceneMode> sceneLoaded;
    Signal<int> sceneUnloaded;
    Signal<int> activeSceneChanged;

    // Frame step: advances pending loads and unloads.
    void ProcessActivations();
    bool HasPendingLoads() const { return !pending_.empty(); }
    void UnloadAll();

private:
    struct Entry {
        std::string name;
        Builder builder;
    };

    void Activate(SceneLoadOperation& op);
    void DestroySceneObjects(Scene& scene);
    void RemoveScene(int index);

    Engine& engine_;
    std::map<int, Entry> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> ddol_;
    Scene* active_ = nullptr;
    Scene* building_ = nullptr;
    std::vector<std::shared_ptr<SceneLoadOperation>> pending_;
    std::vector<std::shared_ptr<SceneUnloadOperation>> pendingUnloads_;
};

}  // namespace engine
