#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Plays named states, each a clip, on its object tree. Triggers move between
// states along transitions; a state may also move on when its clip ends.
// Clip events call the handlers registered under the event's name (on this
// animator first, then the global AnimationEventRegistry). Stepped after
// routines each frame while enabled; speed 0 freezes it.
class Animator : public Component {
public:
    static constexpr std::string_view kAnyState = "*";

    void AddState(std::string name, std::shared_ptr<AnimationClip> clip, float speed = 1.0f);
    bool HasState(std::string_view name) const { return FindState(name) >= 0; }
    // Entered when the animator wakes (the first state added when not set).
    void SetDefaultState(std::string name) { defaultState_ = std::move(name); }
    // from may be kAnyState.
    void AddTransition(std::string from, std::string to, std::string trigger);
    void AddEndTransition(std::string from, std::string to);
    // Builds states and transitions from JSON; false (animator unchanged) on bad input.
    bool LoadFromJson(std::string_view text, std::string* error = nullptr);

    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    bool IsTriggerSet(std::string_view trigger) const;

    // Enters the state at a point of its clip (0 start, 1 end); false if unknown.
    bool Play(std::string_view state, float normalizedTime = 0.0f);
    // The current state from its start.
    void Restart();
    // Puts the state at its clip's end at once, skipping its events.
    bool JumpToEnd(std::string_view state);
    bool JumpToEnd();

    const std::string& currentState() const;
    bool IsInState(std::string_view name) const { return currentState() == name; }
    float stateTime() const { return time_; }
    float normalizedTime() const;
    float GetStateLength(std::string_view state) const;
    float currentStateLength() const;

    // Steps by real time instead of game time.
    bool unscaledTime = false;

    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed < 0.0f ? 0.0f : speed; }

    // Handler for one event name, dropped when owner is destroyed.
    void AddEventListener(std::string function, Object* owner,
                          std::function<void(const AnimationEvent&)> fn);

    // Advances by dt seconds (times speed); the frame hook calls it.
    void Step(double dt);

    ~Animator() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct State {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        float speed = 1.0f;
    };
    struct Transition {
        std::string from;
        std::string to;
        std::string trigger;  // empty: on end
    };
    struct Listener {
        std::string function;
        Ref<Object> owner;
        bool hasOwner = false;
        std::function<void(const AnimationEvent&)> fn;
    };

    int FindState(std::string_view name) const;
    void Enter(int state, float time);
    bool TakeTriggerTransition();
    void FireEvents(float from, float to, bool includeFrom);
    void Dispatch(const AnimationEvent& e);
    void Apply();
    float LengthOf(int state) const;

    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<Listener> listeners_;
    std::set<std::string, std::less<>> triggers_;
    std::string defaultState_;
    int current_ = -1;
    float time_ = 0.0f;
    float speed_ = 1.0f;
    bool fresh_ = false;  // entered and not stepped yet: events at time 0 still due
    uint64_t entries_ = 0;
};

}  // namespace engine
