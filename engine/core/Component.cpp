/*
 * Carries out the calls a component makes on its own behalf: switching on and off, and running
 * coroutines. Enabling records the flag first, then asks the engine for callbacks and a place in
 * the update lists. Delayed and repeating calls are small coroutines started with the component as
 * owner, so stopping by owner ends them too.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

Routine DelayedCall(double seconds, bool realtime, std::function<void()> fn) {
    if (realtime) {
        co_await WaitRealtime(seconds);
    } else {
        co_await Wait(seconds);
    }
    fn();
}

Routine RepeatingCall(double delay, double interval, std::function<void()> fn) {
    co_await Wait(delay);
    for (;;) {
        fn();
        // Zero or less means once per frame. With delay 2 and interval 0.5, the calls fall due at
        // about 2, 2.5 and 3 seconds.
        if (interval <= 0.0) {
            co_await NextFrame();
        } else {
            co_await Wait(interval);
        }
    }
}

}  // namespace

Component::~Component() {
    if (Engine* engine = Engine::Current()) {
        engine->routines().StopAll(this);
    }
}

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    NoteStructureChange(gameObject_);
    // On an inactive object only the flag changes; RunAwakeAndEnable reads it when the object is
    // activated.
    if (IsDestroyed() || gameObject_ == nullptr || !gameObject_->activeInHierarchy()) {
        return;
    }
    Engine& engine = Engine::Get();
    if (!enabled) {
        // The entry stays listed until a sweep, because this may run inside an update loop.
        engine.NoteStoppedUpdating();
    }
    if (pendingAwake_) {
        // Awoken when its batch closes; it waits in the lists as it waits to start.
        engine.ListForUpdates(this);
        return;
    }
    if (enabled) {
        engine.RunAwakeAndEnable(this);
        engine.ListForUpdates(this);
    } else if (enableCalled_) {
        // Cleared before the callback, so an OnDisable that enables the component again gets a
        // matching OnEnable.
        enableCalled_ = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !IsDestroyed() && gameObject_ != nullptr && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Only the object's state counts here: a disabled component on an active object can still
    // start routines.
    if (IsDestroyed() || gameObject_ == nullptr || !gameObject_->activeInHierarchy()) {
        Log::Warn("routine not started: object '{}' is inactive or destroyed",
                  gameObject_ ? gameObject_->name() : std::string("?"));
        return {};
    }
    return Engine::Get().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (handle && Engine::Current() != nullptr) {
        Engine::Get().routines().Stop(handle.id());
    }
}

void Component::StopAllRoutines() {
    if (Engine::Current() != nullptr) {
        Engine::Get().routines().StopAll(this);
    }
}

RoutineHandle Component::Invoke(double seconds, std::function<void()> fn) {
    return StartRoutine(DelayedCall(seconds, false, std::move(fn)));
}

RoutineHandle Component::InvokeRealtime(double seconds, std::function<void()> fn) {
    return StartRoutine(DelayedCall(seconds, true, std::move(fn)));
}

RoutineHandle Component::InvokeRepeating(double delay, double interval, std::function<void()> fn) {
    return StartRoutine(RepeatingCall(delay, interval, std::move(fn)));
}

}  // namespace engine
