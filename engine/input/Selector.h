#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/input/Finger.h"
#include "engine/render/Camera.h"

namespace engine {

class Selectable;

// Selects the Selectable under a finger, hit through a camera's colliders.
// One object is selected at a time. Touches that begin over UI are ignored.
class Selector : public Component {
public:
    enum class Trigger { Tap, Down };

    Trigger trigger = Trigger::Tap;
    // A touch on nothing clears the selection.
    bool deselectOnEmpty = true;
    // The lift of the selecting finger clears the selection.
    bool deselectOnUp = false;
    // Selecting what is already selected raises the select signals again
    // (a second tap on the same object is a tap like the first).
    bool selectAgain = false;

    // Camera for hit tests; the main camera when none is set.
    void SetCamera(Camera* camera) { camera_ = camera; }
    Camera* camera() const;

    Selectable* current() const { return current_.Get(); }
    // The previous one is deselected first (current() already reads the new one
    // inside its deselect handlers).
    void Select(Selectable* target, int finger = -1);
    void Deselect();
    // Clears the selection without raising anything.
    void DeselectHard();
    // Hit test at a screen point; null when nothing selectable is there.
    Selectable* Pick(Vec2 screenPoint) const;

    Signal<Selectable*> selected;
    Signal<Selectable*> deselected;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnFinger(const Finger& finger, Trigger when);
    void OnFingerUp(const Finger& finger);

    Ref<Camera> camera_;
    Ref<Selectable> current_;
    Subscription downSub_;
    Subscription tapSub_;
    Subscription upSub_;
};

}  // namespace engine
