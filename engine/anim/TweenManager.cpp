/*
 * Owns the running tweens and steps them once per frame through a hook on the current engine.
 * Tweens leave the list only in Compact, which drops those that are dead or have been taken over
 * by a sequence. Callbacks fired while stepping or completing may add or kill tweens, so depth_
 * holds Compact back until the outermost pass is over and list indexes stay valid.
 */
#include "engine/anim/TweenManager.h"

#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <typeinfo>

namespace engine {
namespace {
std::unique_ptr<TweenManager>& Instance() {
    static std::unique_ptr<TweenManager> instance;
    return instance;
}
// Compared by address only. A later engine could get the same address, which is why Get checks the
// hook as well.
Engine* g_hookedEngine = nullptr;
}  // namespace

TweenManager& TweenManager::Get() {
    auto& inst = Instance();
    Engine* engine = Engine::Current();
    // A hook that reads inactive belongs to an engine that is gone: start afresh.
    bool stale =
        !inst || (engine != nullptr && (engine != g_hookedEngine || !inst->hook_.Active()));
    if (stale) {
        // Replacing the manager also lets go of the tweens it held. That includes tweens added
        // while no engine was running, once an engine appears.
        inst = std::make_unique<TweenManager>();
        g_hookedEngine = engine;
        if (engine != nullptr) {
            TweenManager* self = inst.get();
            inst->hook_ = engine->Hook(FramePhase::AfterRoutines).Subscribe([self] {
                self->Tick(Time::deltaTime(), Time::unscaledDeltaTime());
            });
        }
    }
    return *inst;
}

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

Tween& TweenManager::Add(std::shared_ptr<Tween> tween) {
    Tween& ref = *tween;
    tweens_.push_back(std::move(tween));
    return ref;
}

void TweenManager::Tick(double deltaTime, double unscaledDeltaTime) {
    ++depth_;
    // Tweens made during this pass start stepping next frame.
    size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // The copy keeps the tween alive during its callbacks, and indexing still works if one of
        // them adds a tween and tweens_ reallocates.
        std::shared_ptr<Tween> t = tweens_[i];
        // A tween joins this list first and may get its parent later, so until the next Compact it
        // can still be here. Stepping it would advance it twice, once here and once by its
        // sequence.
        if (t->parent_ != nullptr) {
            continue;
        }
        t->Advance(t->timeMode() == TweenTime::Real ? unscaledDeltaTime : deltaTime);
    }
    --depth_;
    Compact();
}

void TweenManager::Compact() {
    if (depth_ > 0) {
        return;
    }
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) {
        return !t->active() || t->parent_ != nullptr;
    });
}

// Returns how many top-level tweens matched; tweens killed inside a sequence are not counted. With
// complete set, a sequence that merely holds a matching tween is left running. Tweens added by
// callbacks during the pass are not visited.
int TweenManager::Kill(const Object* target, bool complete) {
    if (target == nullptr) {
        return 0;
    }
    int n = 0;
    ++depth_;
    size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<Tween> t = tweens_[i];
        if (!t->active() || t->parent_ != nullptr) {
            continue;
        }
        if (t->Targets(target)) {
            ++n;
            if (complete) {
                t->Complete();
            } else {
                t->Kill();
            }
        } else if (!complete) {
            if (auto* s = dynamic_cast<Sequence*>(t.get())) {
                s->KillTargeting(target);
            }
        }
    }
    --depth_;
    Compact();
    return n;
}

void TweenManager::KillAll() {
    for (auto& t : tweens_) {
        t->Kill();
    }
    Compact();
}

// Paused tweens and those still waiting for their delay count too, as both are active.
bool TweenManager::IsTweening(const Object* target) const {
    if (target == nullptr) {
        return false;
    }
    for (const auto& t : tweens_) {
        if (!t->active() || t->parent_ != nullptr) {
            continue;
        }
        // A sequence's own target counts as its items' do. Sequence is final,
        // so the exact type tells it: cheaper than a dynamic_cast, and the
        // cameras ask this every frame.
        if (t->Targets(target)) {
            return true;
        }
        if (typeid(*t) == typeid(Sequence) &&
            static_cast<const Sequence*>(t.get())->TargetsAny(target)) {
            return true;
        }
    }
    return false;
}

// A sequence counts as one, whatever it holds.
size_t TweenManager::activeCount() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) {
        return t->active() && t->parent_ == nullptr;
    }));
}

}  // namespace engine
