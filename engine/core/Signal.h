#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct SignalStateBase {
    virtual ~SignalStateBase() = default;
    virtual void Remove(uint64_t id) = 0;
};
}  // namespace detail

// Owns one listener of a Signal: destroying or resetting it unsubscribes.
// Keep it as a member of the listening component so the listener ends with it.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::SignalStateBase> state, uint64_t id)
        : state_(std::move(state)), id_(id) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept
        : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            state_ = std::move(other.state_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() {
        if (id_ != 0) {
            if (auto s = state_.lock()) {
                s->Remove(id_);
            }
            id_ = 0;
        }
        state_.reset();
    }
    bool Active() const { return id_ != 0 && !state_.expired(); }

private:
    std::weak_ptr<detail::SignalStateBase> state_;
    uint64_t id_ = 0;
};

// Multicast callback. Listeners run in the order they were added; one added
// during a dispatch runs from the next dispatch; a removal takes effect at once,
// also for a dispatch in progress.
template <typename... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;

    Signal() : state_(std::make_shared<State>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    Signal(Signal&&) noexcept = default;
    Signal& operator=(Signal&&) noexcept = default;

    [[nodiscard]] Subscription Subscribe(Fn fn) {
        uint64_t id = Add(std::move(fn));
        return Subscription(state_, id);
    }

    // Unowned listener; remove it with Remove(id). Prefer Subscribe.
    uint64_t Add(Fn fn) {
        uint64_t id = ++state_->nextId;
        state_->listeners.push_back({id, std::move(fn), true});
        return id;
    }
    void Remove(uint64_t id) { state_->Remove(id); }

    void Clear() {
        for (auto& l : state_->listeners) {
            l.alive = false;
        }
        state_->Compact();
    }

    size_t Count() const {
        size_t n = 0;
        for (const auto& l : state_->listeners) {
            n += l.alive ? 1 : 0;
        }
        return n;
    }
    bool Empty() const { return Count() == 0; }

    template <typename... CallArgs>
    void Dispatch(CallArgs&&... args) const {
        // Keep the state alive: a listener may destroy the object owning this signal.
        std::shared_ptr<State> state = state_;
        size_t count = state->listeners.size();
        ++state->depth;
        for (size_t i = 0; i < count; ++i) {
            if (!state->listeners[i].alive) {
                continue;
            }
            Fn fn = state->listeners[i].fn;  // copy: the vector may grow during the call
            fn(args...);
        }
        --state->depth;
        state->Compact();
    }

    template <typename... CallArgs>
    void operator()(CallArgs&&... args) const {
        Dispatch(std::forward<CallArgs>(args)...);
    }

private:
    struct Listener {
        uint64_t id;
        Fn fn;
        bool alive;
    };
    struct State : detail::SignalStateBase {
        std::vector<Listener> listeners;
        uint64_t nextId = 0;
        int depth = 0;
        void Remove(uint64_t id) override {
            for (auto& l : listeners) {
                if (l.id == id) {
                    l.alive = false;
                }
            }
            Compact();
        }
        void Compact() {
            if (depth > 0) {
                return;
            }
            std::erase_if(listeners, [](const Listener& l) { return !l.alive; });
        }
    };

    std::shared_ptr<State> state_;
};

}  // namespace engine
