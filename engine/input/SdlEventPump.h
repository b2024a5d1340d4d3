#pragma once

namespace engine {

class Engine;

// Moves the desktop's window and input events into the engine: the left mouse
// button is finger 0, the wheel scrolls (pinch), Escape is Back; minimising
// pauses, restoring resumes, focus changes are focus events, closing pauses
// then quits, a new window size is the engine's screen size. Screen positions
// are converted to bottom-left origin.
class SdlEventPump {
public:
    // logicalHeight: the height of the logical screen mouse positions are given in.
    void Pump(Engine& engine, int logicalHeight);

private:
    bool minimized_ = false;
    bool mouseDown_ = false;
};

}  // namespace engine
