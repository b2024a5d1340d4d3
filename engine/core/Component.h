#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>

namespace engine {

class GameObject;
class Transform;

// Behaviour attached to a GameObject. Lifecycle: Awake once when its object is
// first active, OnEnable/OnDisable as it becomes active and enabled or not,
// Start before its first Update, OnDestroy before the memory goes.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Routines end with this component's object (destroyed or deactivated).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Delayed calls, cancelled like routines (they are routines).
    RoutineHandle Invoke(double seconds, std::function<void()> fn);
    RoutineHandle InvokeRealtime(double seconds, std::function<void()> fn);
    RoutineHandle InvokeRepeating(double delay, double interval, std::function<void()> fn);
    void CancelInvoke(RoutineHandle handle) { StopRoutine(handle); }

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions do nothing: the first call tells the engine so, and the
    // component is not called again (most components have no per-frame work).
    virtual void Update() { updates_ = false; }
    virtual void LateUpdate() { lateUpdates_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

private:
    friend class GameObject;
    friend class Engine;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool pendingAwake_ = false;  // created inside a deferred batch (scene build)
    bool destroyCalled_ = false;
    bool updates_ = true;      // false once the base Update ran
    bool lateUpdates_ = true;  // false once the base LateUpdate ran
    // In the engine's update lists: only while active and enabled (a list may
    // still hold one that stopped until the engine next sweeps it out).
    bool inUpdateList_ = false;
    bool inLateUpdateList_ = false;
    uint64_t creationOrder_ = 0;  // the lists are kept in this order
};

}  // namespace engine
