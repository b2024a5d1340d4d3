#pragma once

#include "engine/core/AsyncOperation.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class Component;

namespace detail {

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Predicate, Operation };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> operation;
};

struct RoutineEntry;

}  // namespace detail

// A resumable routine: a C++20 coroutine owned by a component and stepped once
// per frame. Start one with Component::StartRoutine; inside it, co_await
// Wait(s), WaitRealtime(s), NextFrame(), EndOfFrame(), Until(pred), another
// Routine (runs at once, nested) or a shared_ptr to an AsyncOperation.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        std::coroutine_handle<> continuation;
        detail::RoutineEntry* entry = nullptr;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle_); }

    // Nested awaiting: the child runs at once, inside the parent's slot.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Destroy() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

// Awaiter for the scheduler's waits.
struct WaitAwaiter {
    detail::WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Game seconds: frozen at time scale 0.
WaitAwaiter Wait(double seconds);
// Unscaled seconds.
WaitAwaiter WaitRealtime(double seconds);
WaitAwaiter NextFrame();
WaitAwaiter EndOfFrame();
// Resumes on the first frame after this one where pred() is true.
WaitAwaiter Until(std::function<bool()> pred);
WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> op);

template <typename T>
    requires std::is_base_of_v<AsyncOperation, T>
WaitAwaiter operator co_await(std::shared_ptr<T> op) {
    return WaitFor(std::static_pointer_cast<AsyncOperation>(std::move(op)));
}

// Stops one routine. Empty handles and finished routines are ignored.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : id_(id) {}
    uint64_t id() const { return id_; }
    bool IsRunning() const;
    explicit operator bool() const { return id_ != 0; }

private:
    uint64_t id_ = 0;
};

}  // namespace engine
