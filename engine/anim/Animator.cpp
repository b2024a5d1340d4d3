/*
 * Runs a state machine in which each state plays a clip on the animator's object. A shared frame
 * hook steps the enabled animators: Step takes at most one trigger transition, advances time_,
 * fires the clip events it passes and then samples the clip. State changes go through Enter, which
 * bumps entries_; code that has just run a handler compares that counter to learn whether the
 * handler switched state. Time left over at a clip's end carries into the next lap or state.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationClipJson.h"
#include "engine/anim/AnimationEventRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {
namespace {

// Steps enabled animators after routines, on the running engine.
struct AnimatorSystem {
    std::vector<Animator*> animators;
    Subscription hook;
    Engine* engine = nullptr;

    // Checks the hook on each call, so a newly running engine gets its own subscription the next
    // time an animator is enabled, disabled or destroyed. With no current engine the list still
    // works.
    static AnimatorSystem& Get() {
        static AnimatorSystem system;
        Engine* e = Engine::Current();
        if (e != nullptr && (e != system.engine || !system.hook.Active())) {
            system.engine = e;
            system.hook = e->Hook(FramePhase::AfterRoutines).Subscribe([] {
                AnimatorSystem& s = AnimatorSystem::Get();
                // Iterates over a copy, since event handlers may enable, disable or destroy
                // animators and so change the real list. Each entry is checked again just before
                // its step, and an animator enabled during the pass waits for the next one.
                std::vector<Ref<Animator>> live(s.animators.begin(), s.animators.end());
                for (const Ref<Animator>& a : live) {
                    if (Animator* an = a.Get(); an != nullptr && an->isActiveAndEnabled()) {
                        an->Step(an->unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
                    }
                }
            });
        }
        return system;
    }
};

}  // namespace

Animator::~Animator() {
    std::erase(AnimatorSystem::Get().animators, this);
}

// Does nothing once a state is current, so a Play made before waking is kept, and Step can call it
// again when states are added late. An unknown default name falls back to state 0.
void Animator::Awake() {
    if (current_ < 0 && !states_.empty()) {
        int s = defaultState_.empty() ? 0 : FindState(defaultState_);
        Enter(s < 0 ? 0 : s, 0.0f);
    }
}

void Animator::OnEnable() {
    auto& list = AnimatorSystem::Get().animators;
    // A second entry would step the animator twice per frame.
    if (std::find(list.begin(), list.end(), this) == list.end()) {
        list.push_back(this);
    }
}

void Animator::OnDisable() {
    std::erase(AnimatorSystem::Get().animators, this);
}

void Animator::AddState(std::string name, std::shared_ptr<AnimationClip> clip, float speed) {
    if (!clip) {
        // Every state gets a clip, so the other methods use it without a null check.
        clip = std::make_shared<AnimationClip>(name);
    }
    int existing = FindState(name);
    if (existing >= 0) {
        // Replacing in place keeps the index, so current_ still points at the same name.
        states_[static_cast<size_t>(existing)] = {std::move(name), std::move(clip), speed};
        return;
    }
    states_.push_back({std::move(name), std::move(clip), speed});
}

void Animator::AddTransition(std::string from, std::string to, std::string trigger) {
    transitions_.push_back({std::move(from), std::move(to), std::move(trigger)});
}

void Animator::AddEndTransition(std::string from, std::string to) {
    transitions_.push_back({std::move(from), std::move(to), {}});
}

bool Animator::LoadFromJson(std::string_view text, std::string* error) {
    return AnimationClipJson::ParseAnimator(text, *this, error);
}

int Animator::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Returns a reference, so the no-state case needs an empty string that outlives the call.
const std::string& Animator::currentState() const {
    static const std::string kNone;
    return current_ >= 0 ? states_[static_cast<size_t>(current_)].name : kNone;
}

float Animator::LengthOf(int state) const {
    return state >= 0 ? states_[static_cast<size_t>(state)].clip->length() : 0.0f;
}

float Animator::GetStateLength(std::string_view state) const {
    return LengthOf(FindState(state));
}

float Animator::currentStateLength() const {
    return LengthOf(current_);
}

// A state without length counts as finished and reports 1, which also avoids dividing by zero.
float Animator::normalizedTime() const {
    float len = currentStateLength();
    return len > 0.0f ? time_ / len : 1.0f;
}

// A trigger stays set until a transition uses it or ResetTrigger removes it. Setting it twice
// before then counts once.
void Animator::SetTrigger(std::string_view trigger) {
    triggers_.emplace(trigger);
}

void Animator::ResetTrigger(std::string_view trigger) {
    auto it = triggers_.find(trigger);
    if (it != triggers_.end()) {
        triggers_.erase(it);
    }
}

bool Animator::IsTriggerSet(std::string_view trigger) const {
    return triggers_.find(trigger) != triggers_.end();
}

// Only records the new position; callers that need the pose at once call Apply afterwards.
// Re-entering the same state also counts as a new entry.
void Animator::Enter(int state, float time) {
    current_ = state;
    time_ = time;
    fresh_ = true;
    ++entries_;
}

bool Animator::Play(std::string_view state, float normalizedTime) {
    int s = FindState(state);
    if (s < 0) {
        Log::Warn("animator on {}: no state {}", gameObject() ? gameObject()->name() : "", state);
        return false;
    }
    // Play("x", 0.25) on a 2 second clip starts at 0.5. Events before that point are skipped, and
    // one at exactly 0.5 fires on the next moving step because Enter sets fresh_.
    Enter(s, Clamp01(normalizedTime) * LengthOf(s));
    Apply();
    return true;
}

void Animator::Restart() {
    if (current_ >= 0) {
        Enter(current_, 0.0f);
        Apply();
    }
}

bool Animator::JumpToEnd(std::string_view state) {
    int s = FindState(state);
    if (s < 0) {
        return false;
    }
    Enter(s, LengthOf(s));
    fresh_ = false;  // the skipped part's events stay unfired
    Apply();
    return true;
}

bool Animator::JumpToEnd() {
    return current_ >= 0 && JumpToEnd(currentState());
}

void Animator::AddEventListener(std::string function, Object* owner,
                                std::function<void(const AnimationEvent&)> fn) {
    Listener l;
    l.function = std::move(function);
    l.owner = owner;
    l.hasOwner = owner != nullptr;
    l.fn = std::move(fn);
    listeners_.push_back(std::move(l));
}

// A listener on this animator with the event's name keeps the event from the global registry,
// which is tried only when none matches.
void Animator::Dispatch(const AnimationEvent& e) {
    std::erase_if(listeners_, [](const Listener& l) { return l.hasOwner && !l.owner; });
    // Matches are copied because a handler may add listeners and reallocate the vector. Owners are
    // checked again before each call, as an earlier handler may have destroyed one.
    std::vector<Listener> matching;
    for (const Listener& l : listeners_) {
        if (l.function == e.function) {
            matching.push_back(l);
        }
    }
    if (!matching.empty()) {
        for (const Listener& l : matching) {
            if ((!l.hasOwner || l.owner) && l.fn && !IsDestroyed()) {
                l.fn(e);
            }
        }
        return;
    }
    if (!AnimationEventRegistry::Dispatch(*gameObject(), e)) {
        Log::Warn("animation event {} on {} has no receiver", e.function, gameObject()->name());
    }
}

// Covers times after from up to and including to, so neighbouring steps neither repeat nor lose an
// event on their boundary: with steps 0 to 0.1 and 0.1 to 0.2, an event at 0.1 fires in the first
// only. includeFrom adds the lower end for a state just entered.
void Animator::FireEvents(float from, float to, bool includeFrom) {
    if (current_ < 0) {
        return;
    }
    // Holding the clip keeps its event list alive if a handler replaces this state through
    // AddState.
    std::shared_ptr<AnimationClip> clip = states_[static_cast<size_t>(current_)].clip;
    uint64_t entry = entries_;
    for (const AnimationEvent& e : clip->events()) {
        bool due = (e.time > from && e.time <= to) || (includeFrom && e.time == from);
        if (!due) {
            continue;
        }
        Dispatch(e);
        // A handler may have changed state or destroyed the object.
        if (IsDestroyed() || entries_ != entry) {
            return;
        }
    }
}

// The first transition in insertion order with a matching source, a set trigger and a known target
// wins. A trigger whose target is unknown stays set.
bool Animator::TakeTriggerTransition() {
    if (current_ < 0) {
        return false;
    }
    const std::string& name = currentState();
    for (const Transition& t : transitions_) {
        if (t.trigger.empty() || (t.from != name && t.from != kAnyState)) {
            continue;
        }
        auto it = triggers_.find(t.trigger);
        if (it == triggers_.end()) {
            continue;
        }
        int target = FindState(t.to);
        if (target < 0) {
            continue;
        }
        triggers_.erase(it);
        Enter(target, 0.0f);
        return true;
    }
    return false;
}

void Animator::Apply() {
    if (current_ >= 0 && gameObject() != nullptr && !IsDestroyed()) {
        states_[static_cast<size_t>(current_)].clip->Sample(*gameObject(), time_);
    }
}

void Animator::Step(double dt) {
    if (states_.empty()) {
        return;
    }
    if (current_ < 0) {
        Awake();
    }
    TakeTriggerTransition();
    // Bounded: a chain of zero-length states must not spin.
    for (int guard = 0; guard < 32; ++guard) {
        if (IsDestroyed() || current_ < 0) {
            return;
        }
        const State& st = states_[static_cast<size_t>(current_)];
        float rate = speed_ * st.speed;
        // A frozen state leaves before fresh_ is cleared, so events at its entry point are still
        // due once the speed rises.
        if (rate <= 0.0f) {
            return;
        }
        // dt is in seconds before speed, advance in clip time. dt is cleared here and set again
        // only if time remains past the clip's end.
        float advance = static_cast<float>(dt) * rate;
        dt = 0.0;
        uint64_t entry = entries_;
        float len = st.clip->length();
        bool loop = st.clip->loop();
        float from = time_;
        float to = time_ + advance;
        bool includeFrom = fresh_;
        fresh_ = false;
        // A looping clip of zero length also goes here, since wrapping it would never use up the
        // remaining time.
        if (to < len || (loop && len <= 0.0f)) {
            FireEvents(from, to, includeFrom);
            // If a handler entered a state, time_ already holds that state's position and must not
            // be overwritten.
            if (entries_ == entry) {
                time_ = to;
            }
            break;
        }
        FireEvents(from, len, includeFrom);
        if (IsDestroyed() || entries_ != entry) {
            break;
        }
        // Reaching 1.3 in a clip of length 1.0 at rate 2 leaves a rest of 0.3, which turns back
        // into 0.15 seconds. The next pass scales that by the rate of whichever state is then
        // current.
        float rest = to - len;
        if (loop) {
            time_ = 0.0f;
            // Marks the new lap as fresh so events at time 0 fire again. Landing exactly on the
            // end stops here, and those events wait for the next step.
            fresh_ = true;
            dt = rate > 0.0f ? rest / rate : 0.0;
            if (rest <= 0.0f) {
                break;
            }
            continue;
        }
        time_ = len;
        int next = -1;
        // The first end transition from this state decides, even if its target turns out to be
        // unknown. Sources are compared by exact name, so kAnyState does not act as a wildcard
        // here.
        for (const Transition& t : transitions_) {
            if (t.trigger.empty() && t.from == st.name) {
                next = FindState(t.to);
                break;
            }
        }
        if (next < 0) {
            break;
        }
        // Samples the finished clip at its end before leaving it, as the step may have jumped past
        // its last part.
        Apply();
        Enter(next, 0.0f);
        dt = rest / rate;
    }
    Apply();
}

}  // namespace engine
