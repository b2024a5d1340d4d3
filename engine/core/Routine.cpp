/*
 * Runs coroutines as routines that belong to a component and are resumed from the frame loop. Each
 * started routine has one entry, whose root is the outermost coroutine and whose leaf is the
 * innermost one, the one to resume next. Awaiting a wait records in the entry what to wait for;
 * Tick later checks that and resumes the leaf. Stopping and finishing only set flags, and Collect
 * destroys the frames once no Tick is in progress.
 */
#include "engine/core/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

#include <exception>

namespace engine {

namespace {
// Absorbs rounding in summed frame times, so a wait that falls just short of its target does not
// last one frame more.
constexpr double kTimeEpsilon = 1e-7;
}

// A finished child makes its parent the leaf again and hands control straight to it, in the same
// frame. Without a parent this was the root, so the entry is marked finished and control returns
// to Resume.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        if (p.entry != nullptr) {
            p.entry->leaf = p.continuation;
        }
        return p.continuation;
    }
    if (p.entry != nullptr) {
        p.entry->finished = true;
    }
    return std::noop_coroutine();
}

// Logs instead of rethrowing, so the exception does not escape through resume() into the
// scheduler, and the routine goes on to its final suspend like one that ended normally.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error("routine ended by an exception: {}", e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

// The child shares its parent's entry, so a wait inside it suspends the whole chain. Returning its
// handle starts it at once, without a frame in between.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    auto& child = handle_.promise();
    child.continuation = parent;
    child.entry = parent.promise().entry;
    if (child.entry != nullptr) {
        child.entry->leaf = handle_;
    }
    return handle_;
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    detail::RoutineEntry* e = h.promise().entry;
    if (e == nullptr) {
        return;  // not scheduled: stays suspended until destroyed
    }
    e->leaf = h;
    e->waitFrame = Time::frameCount();
    switch (request.kind) {
        // Targets are absolute: Wait(1.5) at time 12.0 ends at 13.5.
        case detail::WaitKind::GameSeconds: e->target = Time::time() + request.seconds; break;
        case detail::WaitKind::RealSeconds:
            e->target = Time::realtimeSinceStartup() + request.seconds;
            break;
        default: e->target = 0.0; break;
    }
    e->wait = std::move(request);
}

WaitAwaiter Wait(double seconds) {
    return WaitAwaiter{{detail::WaitKind::GameSeconds, seconds, {}, {}}};
}
WaitAwaiter WaitRealtime(double seconds) {
    return WaitAwaiter{{detail::WaitKind::RealSeconds, seconds, {}, {}}};
}
WaitAwaiter NextFrame() { return WaitAwaiter{{detail::WaitKind::NextFrame, 0.0, {}, {}}}; }
WaitAwaiter EndOfFrame() { return WaitAwaiter{{detail::WaitKind::EndOfFrame, 0.0, {}, {}}}; }
WaitAwaiter Until(std::function<bool()> pred) {
    return WaitAwaiter{{detail::WaitKind::Predicate, 0.0, std::move(pred), {}}};
}
WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> op) {
    return WaitAwaiter{{detail::WaitKind::Operation, 0.0, {}, std::move(op)}};
}

bool RoutineHandle::IsRunning() const {
    Engine* engine = Engine::Current();
    return engine != nullptr && id_ != 0 && engine->routines().IsRunning(id_);
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    // From here the scheduler owns the coroutine frame and has to destroy it.
    Routine::Handle h = routine.Release();
    if (!h) {
        return {};
    }
    auto entry = std::make_unique<detail::RoutineEntry>();
    entry->id = ++nextId_;
    entry->owner = owner;
    entry->ownerRef = owner;
    entry->root = h;
    entry->leaf = h;
    h.promise().entry = entry.get();
    // This pointer stays valid when the routine starts others and entries_ grows, because the
    // vector holds pointers to the entries.
    detail::RoutineEntry* e = entry.get();
    entries_.push_back(std::move(entry));
    Resume(*e);  // runs up to its first wait, as a started routine should
    // Read before Collect, which may free the entry.
    uint64_t id = e->id;
    if (tickDepth_ == 0 && (e->finished || e->stopped)) {
        Collect();
    }
    return RoutineHandle(id);
}

// Only marks the entry, so a routine may stop itself: it runs on to its next suspension and its
// frame is destroyed later.
void RoutineScheduler::Stop(uint64_t id) {
    for (auto& e : entries_) {
        if (e->id == id) {
            e->stopped = true;
        }
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& e : entries_) {
        if (e->owner == owner) {
            e->stopped = true;
        }
    }
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
    for (const auto& e : entries_) {
        if (e->id == id) {
            return !e->finished && !e->stopped;
        }
    }
    return false;
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (const auto& e : entries_) {
        n += (!e->finished && !e->stopped) ? 1 : 0;
    }
    return n;
}

bool RoutineScheduler::Ready(const detail::RoutineEntry& e, bool endOfFrame) const {
    using detail::WaitKind;
    if (e.wait.kind == WaitKind::EndOfFrame) {
        return endOfFrame;
    }
    // Other waits last at least until the next frame: Wait(0) begun in frame 10 resumes in frame
    // 11. An end-of-frame wait is decided above and can end in the frame it began.
    if (endOfFrame || Time::frameCount() <= e.waitFrame) {
        return false;
    }
    switch (e.wait.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame: return true;
        case WaitKind::GameSeconds: return Time::time() + kTimeEpsilon >= e.target;
        case WaitKind::RealSeconds: return Time::realtimeSinceStartup() + kTimeEpsilon >= e.target;
        // A missing predicate or operation counts as ready, so the routine does not hang.
        case WaitKind::Predicate: return !e.wait.predicate || e.wait.predicate();
        case WaitKind::Operation: return !e.wait.operation || e.wait.operation->IsDone();
        case WaitKind::EndOfFrame: return false;
    }
    return false;
}

void RoutineScheduler::Resume(detail::RoutineEntry& e) {
    // Cleared before resuming, because the coroutine stores its next wait during resume().
    e.wait = {};
    e.running = true;
    e.leaf.resume();
    e.running = false;
}

void RoutineScheduler::Tick(bool endOfFrame) {
    ++tickDepth_;
    // Routines started during this pass have already run to their first wait, so the fixed count
    // leaves them for a later pass. Indexing stays valid when they make the vector grow.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        detail::RoutineEntry* e = entries_[i].get();
        if (e->finished || e->stopped || e->running) {
            continue;
        }
        // The owner is gone, so the routine must not run again and touch it.
        if (!e->ownerRef) {
            e->stopped = true;
            continue;
        }
        if (!Ready(*e, endOfFrame)) {
            continue;
        }
        Resume(*e);
    }
    --tickDepth_;
    if (tickDepth_ == 0) {
        Collect();
    }
}

void RoutineScheduler::Collect() {
    if (tickDepth_ > 0) {
        return;
    }
    // Destroying a frame can run destructors that stop or start routines; repeat until stable.
    for (;;) {
        // Dead entries leave entries_ before a frame is destroyed, so destructors can change the
        // list freely. The entries themselves outlive their frames, whose promises point to them.
        std::vector<std::unique_ptr<detail::RoutineEntry>> dead;
        for (auto& e : entries_) {
            if ((e->finished || e->stopped || !e->ownerRef) && !e->running) {
                dead.push_back(std::move(e));
            }
        }
        if (dead.empty()) {
            return;
        }
        std::erase_if(entries_, [](const auto& e) { return e == nullptr; });
        for (auto& d : dead) {
            d->root.destroy();
        }
    }
}

void RoutineScheduler::Clear() {
    // Takes one entry at a time and checks again, so routines started by a destructor are cleared
    // too.
    while (!entries_.empty()) {
        std::unique_ptr<detail::RoutineEntry> dead = std::move(entries_.back());
        entries_.pop_back();
        dead->root.destroy();
    }
}

}  // namespace engine
