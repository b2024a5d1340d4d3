#pragma once

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// One finger's state as the event system sees it; passed to the handlers.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position;                                // screen pixels, origin bottom left
    Vec2 delta;                                   // movement this frame
    Vec2 pressPosition;                           // where it went down
    GameObject* pointerCurrentRaycast = nullptr;  // topmost object under the finger
    GameObject* pointerPress = nullptr;           // receives up and click
    GameObject* rawPointerPress = nullptr;        // what was hit on the way down
    GameObject* pointerDrag = nullptr;            // receives the drag events
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    double clickTime = 0;
    bool used = false;
};

}  // namespace engine
