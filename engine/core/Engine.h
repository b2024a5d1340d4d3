#pragma once

#include "engine/core/Clock.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Signal.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Component;
class GameObject;

// Points in the frame where other engine layers hook their per-frame work.
enum class FramePhase {
    Settle,         // before anything else, only while work waits are on (SetWorkWait)
    Input,          // after input events are applied: HTTP, UI event system, gestures
    AfterRoutines,  // tweens, animators
    Render,
    FrameEnd,  // after destroys and scene activation
    Count
};

struct EngineConfig {
    int screenWidth = 1920;
    int screenHeight = 1080;
    std::shared_ptr<WallClock> wallClock;  // system clock when empty
};

// The engine instance: objects, scenes, routines, time and input. One runs at a
// time; static helpers (Time, Input, Screen, GameObject::Create) reach it.
//
// Frame order: input, Start of new components, Update, routines, tweens,
// LateUpdate, render, end-of-frame routines, deferred destroys, scene activation.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();
    static Engine& Get();

    // Runs one frame of the given real length.
    void Step(double unscaledDeltaSeconds);
    bool inFrame() const { return inFrame_; }

    SceneManager& scenes() { return *scenes_; }
    RoutineScheduler& routines() { return routines_; }
    Input& input() { return input_; }
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    WallClock& wallClock() { return *wallClock_; }
    void SetWallClock(std::shared_ptr<WallClock> clock);
    // Moves real time as a jump of the wall clock would (tests).
    void NoteWallClockJump(double seconds) { time_.realtimeOffset += seconds > 0 ? seconds : 0; }

    Signal<>& Hook(FramePhase phase) { return hooks_[static_cast<size_t>(phase)]; }

    // Headless runs: at the start of every frame the layers wait (each up to
    // this many seconds of real time) for the work the game is waiting on, such
    // as HTTP transfers, so a run sees the same scene at the same frame on a
    // fast machine, a loaded one, over the network and from files. 0 is off.
    void SetWorkWait(double seconds) { workWait_ = seconds > 0 ? seconds : 0; }
    double workWait() const { return workWait_; }

    // App lifecycle. On the desktop minimising pauses, restoring resumes,
    // losing focus is only a focus event, and closing pauses then quits.
    void SetApplicationPaused(bool paused);
    void SetApplicationFocus(bool focused);
    bool applicationPaused() const { return paused_; }
    void Quit();
    bool quitRequested() const { return quitRequested_; }
    Signal<bool> applicationPause;
    Signal<bool> applicationFocus;
    Signal<> applicationQuit;

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void SetScreenSize(int width, int height);
    Signal<int, int> screenSizeChanged;

    // While a batch is open, new components wait for their Awake/OnEnable until
    // it closes (a scene build or a template instantiation), so builders can set
    // fields first.
    void BeginAwakeBatch() { ++awakeBatchDepth_; }
    void EndAwakeBatch();
    bool awakeDeferred() const { return awakeBatchDepth_ > 0; }

    size_t objectCount() const { return objects_.size(); }

    // Frees every object at once (scene unload, shutdown); not during a frame.
    void DestroyImmediate(GameObject* go);

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;
    friend void Destroy(Object*);

    GameObject* AddObject(std::unique_ptr<GameObject> go);
    void OnComponentAttached(Component* comp);
    void RunAwakeAndEnable(Component* comp);
    void UpdateActivation(GameObject* go);
    // Puts an active and enabled component back in the update lists it
    // belongs to, in creation order; one that stopped leaves at the next sweep.
    void ListForUpdates(Component* comp);
    void NoteStoppedUpdating() { updateListsStale_ = true; }
    void SweepUpdateLists();
    void MarkForDestroy(GameObject* go);
    void MarkForDestroy(Component* comp);
    void RunStarts();
    void FlushDestroys();
    void FreeObject(GameObject* go, bool callbacks);

    std::shared_ptr<WallClock> wallClock_;
    TimeState time_;
    Input input_;
    RoutineScheduler routines_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<Signal<>> hooks_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order
    // Creation order too, only the active and enabled ones whose Update or
    // LateUpdate is not the empty base one. While a loop runs over a list, its
    // cursor moves with an insert before it, so the loop visits each once.
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    size_t updateCursor_ = 0;
    size_t lateUpdateCursor_ = 0;
    bool inUpdateLoop_ = false;
    bool inLateUpdateLoop_ = false;
    bool updateListsStale_ = false;  // some listed component stopped
    uint64_t nextCreationOrder_ = 0;
    std::vector<Component*> pendingAwake_;
    std::vector<Component*> pendingStart_;  // not started yet, so Start needs no scan of all
    bool startsPending_ = false;  // something may have become startable since the last pass
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    bool componentsDirty_ = false;

    double workWait_ = 0.0;
    int awakeBatchDepth_ = 0;
    bool inFrame_ = false;
    bool paused_ = false;
    bool quitRequested_ = false;
    int screenWidth_ = 1920;
    int screenHeight_ = 1080;
    Engine* previous_ = nullptr;
};

// RAII form of BeginAwakeBatch/EndAwakeBatch.
class AwakeBatch {
public:
    AwakeBatch() { Engine::Get().BeginAwakeBatch(); }
    ~AwakeBatch() { Engine::Get().EndAwakeBatch(); }
    AwakeBatch(const AwakeBatch&) = delete;
    AwakeBatch& operator=(const AwakeBatch&) = delete;
};

}  // namespace engine
