#pragma once

#include <cstdint>

namespace engine {

class WallClock;

// Frame time of the running engine, read like the usual static Time API.
class Time {
public:
    static double deltaTime();          // scaled by timeScale
    static double unscaledDeltaTime();
    static double timeScale();
    static void SetTimeScale(double scale);
    static uint64_t frameCount();
    static double time();               // scaled seconds since start
    static double unscaledTime();       // unscaled frame seconds since start
    // Unscaled seconds since start, also moved by wall-clock jumps (a test
    // jumping the clock moves it, as real time would).
    static double realtimeSinceStartup();
    static WallClock& wallClock();
};

// State behind Time, owned by the Engine.
struct TimeState {
    double deltaTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double timeScale = 1.0;
    uint64_t frameCount = 0;
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtimeOffset = 0.0;

    void BeginFrame(double unscaledDt) {
        if (unscaledDt < 0.0) {
            unscaledDt = 0.0;
        }
        ++frameCount;
        unscaledDeltaTime = unscaledDt;
        deltaTime = unscaledDt * timeScale;
        unscaledTime += unscaledDt;
        time += deltaTime;
    }
};

}  // namespace engine
