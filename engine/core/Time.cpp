/*
 * Forwards the static Time and Screen calls to the one Engine, which holds the values, so
 * Engine::Get() must be usable before these are called.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"

namespace engine {

double Time::deltaTime() { return Engine::Get().time().deltaTime; }
double Time::unscaledDeltaTime() { return Engine::Get().time().unscaledDeltaTime; }
double Time::timeScale() { return Engine::Get().time().timeScale; }
// A negative scale such as -0.5 is stored as 0, freezing game time instead of reversing it.
// deltaTime follows from the next BeginFrame.
void Time::SetTimeScale(double scale) { Engine::Get().time().timeScale = scale < 0 ? 0 : scale; }
uint64_t Time::frameCount() { return Engine::Get().time().frameCount; }
double Time::time() { return Engine::Get().time().time; }
double Time::unscaledTime() { return Engine::Get().time().unscaledTime; }
double Time::realtimeSinceStartup() {
    const TimeState& t = Engine::Get().time();
    // With 12 unscaled seconds and an offset of 3600 this gives 3612.
    return t.unscaledTime + t.realtimeOffset;
}
WallClock& Time::wallClock() { return Engine::Get().wallClock(); }

int Screen::width() { return Engine::Get().screenWidth(); }
int Screen::height() { return Engine::Get().screenHeight(); }
void Screen::SetSize(int width, int height) { Engine::Get().SetScreenSize(width, height); }
Signal<int, int>& Screen::sizeChanged() { return Engine::Get().screenSizeChanged; }

}  // namespace engine
