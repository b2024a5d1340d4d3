#pragma once

#include "engine/anim/AnimationCurve.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// A timed call from a clip to a method of its object, by name.
struct AnimationEvent {
    float time = 0.0f;
    std::string function;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
};

// Keyed values over time for properties of an object tree, plus timed events.
// A curve binds to the child at `path` ("" for the animated object itself) and
// a property by name ("localPosition.x", "localScale.y", "localRotation",
// "active", and whatever other layers register).
class AnimationClip {
public:
    struct Binding {
        std::string path;
        std::string property;
        AnimationCurve curve;
    };
    using PropertySetter = std::function<void(GameObject&, float)>;

    explicit AnimationClip(std::string name = {}) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // Explicit length, or the last key or event time when not set.
    float length() const;
    void SetLength(float seconds) { length_ = seconds; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    void AddCurve(std::string path, std::string property, AnimationCurve curve);
    void AddEvent(AnimationEvent event);
    const std::vector<Binding>& curves() const { return curves_; }
    // Sorted by time, ties in the order added.
    const std::vector<AnimationEvent>& events() const { return events_; }

    // Sets every bound property to its value at `time`.
    void Sample(GameObject& root, float time) const;

    // Parses a clip; null with a message in *error when the text is not a valid clip.
    static std::shared_ptr<AnimationClip> FromJson(std::string_view text, std::string* error);

    // Adds (or replaces) an animatable property for every clip.
    static void RegisterProperty(std::string name, PropertySetter setter);
    static bool HasProperty(std::string_view name);

private:
    std::string name_;
    float length_ = -1.0f;
    bool loop_ = false;
    std::vector<Binding> curves_;
    std::vector<AnimationEvent> events_;
};

}  // namespace engine
