#pragma once

#include "engine/core/Signal.h"
#include "engine/input/Finger.h"

#include <functional>
#include <vector>

namespace engine {

// Fingers, taps and their events, updated once a frame from the engine's
// Input hook. Every event says whether the finger is over UI; listeners
// decide. Switched off, it reports no fingers and raises nothing.
class Gestures {
public:
    // The running engine's service, hooked on first use.
    static Gestures& Get();
    // Answers "is this screen point over UI"; wired to the UI event system.
    static void SetOverUiQuery(std::function<bool(Vec2)> query);
    static bool IsOverUi(Vec2 screenPoint);

    Gestures();
    ~Gestures();
    Gestures(const Gestures&) = delete;
    Gestures& operator=(const Gestures&) = delete;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Pixels a touch may travel from where it began and still be a tap.
    float tapThreshold() const { return tapThreshold_; }
    void SetTapThreshold(float pixels) { tapThreshold_ = pixels; }

    // Fingers down now (including those lifted this frame, flagged `up`).
    const std::vector<Finger>& fingers() const { return fingers_; }
    const Finger* FindFinger(int index) const;
    // Fingers still down; without those that began over UI when ignoreStartedOverUi.
    std::vector<Finger> ActiveFingers(bool ignoreStartedOverUi) const;

    // Screen-space pinch ratio of last frame's spread to this frame's (above 1: closing).
    static float PinchRatio(const std::vector<Finger>& fingers);
    static Vec2 ScreenCenter(const std::vector<Finger>& fingers);
    static Vec2 LastScreenCenter(const std::vector<Finger>& fingers);

    Signal<const Finger&> fingerDown;
    Signal<const Finger&> fingerUpdate;  // every frame while down, the first one included
    Signal<const Finger&> fingerTap;     // before fingerUp of the same finger
    Signal<const Finger&> fingerUp;

    // Reads Input and raises the events; the engine hook calls it.
    void Update();

private:
    std::vector<Finger> fingers_;
    std::vector<int> ignored_;  // touches that began while switched off
    Subscription hook_;
    float tapThreshold_ = 10.0f;
    bool enabled_ = true;
};

}  // namespace engine
