/*
 * Turns raw input events into touch, key, scroll and text state that stays constant for a whole
 * frame. Events collect in a queue, and BeginFrame applies them in order once per frame. The
 * static getters then read the running engine's instance, so every reader sees the same state
 * until the next BeginFrame. An event that would hide a touch's beginning or end is held back to a
 * later frame instead of being applied at once.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace engine {
namespace {

struct KeyName {
    std::string_view name;
    Key key;
};

constexpr KeyName kKeyNames[] = {
    {"escape", Key::Escape},
    {"return", Key::Enter},
    {"enter", Key::Enter},
    {"space", Key::Space},
    {"backspace", Key::Backspace},
    {"tab", Key::Tab},
    {"plus", Key::Plus},
    {"minus", Key::Minus},
    {"left", Key::Left},
    {"right", Key::Right},
    {"up", Key::Up},
    {"down", Key::Down},
    {"f1", Key::F1},
    {"f2", Key::F2},
    {"f11", Key::F11},
    {"alt", Key::Alt},
};

}  // namespace

// Case-sensitive. Single letters and digits are computed, so Key must keep A to Z and Digit0 to
// Digit9 contiguous and in order: "c" gives Key::A + 2, which is Key::C. Other names come from the
// table. On false, out is left untouched.
bool KeyFromName(std::string_view name, Key& out) {
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        out = static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'a'));
        return true;
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        out = static_cast<Key>(static_cast<int>(Key::Digit0) + (name[0] - '0'));
        return true;
    }
    for (const KeyName& k : kKeyNames) {
        if (k.name == name) {
            out = k.key;
            return true;
        }
    }
    return false;
}

char32_t KeyText(Key key) {
    const int k = static_cast<int>(key);
    // Relies on the same enum order as KeyFromName: Key::D lies 3 past Key::A and gives 'd'.
    if (k >= static_cast<int>(Key::A) && k <= static_cast<int>(Key::Z)) {
        return static_cast<char32_t>(U'a' + (k - static_cast<int>(Key::A)));
    }
    if (k >= static_cast<int>(Key::Digit0) && k <= static_cast<int>(Key::Digit9)) {
        return static_cast<char32_t>(U'0' + (k - static_cast<int>(Key::Digit0)));
    }
    switch (key) {
        case Key::Plus:
            return U'+';
        case Key::Minus:
            return U'-';
        case Key::Space:
            return U' ';
        default:
            return 0;
    }
}

Input& Input::Current() {
    return Engine::Get().input();
}
int Input::touchCount() {
    return static_cast<int>(Current().touches_.size());
}
// A bad index gives a default Touch, which reads as finger 0 in phase Began, so check touchCount()
// first.
Touch Input::GetTouch(int index) {
    const auto& t = Current().touches_;
    if (index < 0 || index >= static_cast<int>(t.size())) {
        return {};
    }
    return t[static_cast<size_t>(index)];
}
const std::vector<Touch>& Input::touches() {
    return Current().touches_;
}
bool Input::GetKeyDown(Key key) {
    return Current().keyDown(key);
}
bool Input::GetKey(Key key) {
    return Current().keyHeld(key);
}
bool Input::GetKeyUp(Key key) {
    return Current().keyUp(key);
}
float Input::mouseScrollDelta() {
    return Current().scroll_;
}
Vec2 Input::pointerPosition() {
    return Current().lastPointer_;
}
const std::vector<char32_t>& Input::textInput() {
    return Current().text_;
}
bool Input::multiTouchEnabled() {
    return Current().multiTouch_;
}
void Input::SetMultiTouchEnabled(bool enabled) {
    Current().multiTouch_ = enabled;
}
void Input::Push(const InputEvent& event) {
    Current().Enqueue(event);
}

// Finds only a live touch. One that has ended is skipped although it stays in touches_ until the
// next frame. The pointer goes stale once touches_ grows or shrinks.
Touch* Input::FindTouch(int fingerId) {
    for (auto& t : touches_) {
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended &&
            t.phase != TouchPhase::Canceled) {
            return &t;
        }
    }
    return nullptr;
}

// Held keys are dropped without a key-up being reported. The last pointer position and the
// multi-touch setting are kept.
void Input::Reset() {
    queue_.clear();
    touches_.clear();
    down_.fill(false);
    held_.fill(false);
    up_.fill(false);
    scroll_ = 0.0f;
    text_.clear();
}

void Input::BeginFrame(double now) {
    // Ended touches have been visible for one full frame by now, so they can go.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // held_ is not cleared here, because a key stays held across frames until its KeyUp arrives.
    down_.fill(false);
    up_.fill(false);
    scroll_ = 0.0f;
    text_.clear();

    // Deferred events are gathered apart because queue_ is being iterated. Once one event of a
    // finger is deferred, its later downs, moves and ups must be too, or they would overtake it.
    // Down, up, down, up queued in one frame thus play out over four frames as Began, Ended,
    // Began, Ended.
    std::vector<InputEvent> later;
    std::vector<int> deferredFingers;
    auto deferred = [&](int finger) {
        return std::find(deferredFingers.begin(), deferredFingers.end(), finger) !=
               deferredFingers.end();
    };
    for (const InputEvent& e : queue_) {
        switch (e.type) {
            case InputEvent::Type::PointerDown: {
                if (deferred(e.fingerId)) {
                    later.push_back(e);
                    break;
                }
                lastPointer_ = e.position;
                // A second down for a finger that is already touching is ignored.
                if (FindTouch(e.fingerId) != nullptr) {
                    break;
                }
                // A touch that ended this frame still occupies its finger until next frame.
                bool fingerBusy =
                    std::any_of(touches_.begin(), touches_.end(),
                                [&](const Touch& t) { return t.fingerId == e.fingerId; });
                if (fingerBusy) {
                    later.push_back(e);
                    deferredFingers.push_back(e.fingerId);
                    break;
                }
                // With multi-touch off, this down is dropped, not deferred; the finger's later
                // moves and up then find no touch and do nothing. A touch that ended this frame
                // still counts as present.
                if (!multiTouch_ && !touches_.empty()) {
                    break;
                }
                Touch t;
                t.fingerId = e.fingerId;
                t.position = e.position;
                t.startPosition = e.position;
                t.phase = TouchPhase::Began;
                t.startTime = now;
                touches_.push_back(t);
                break;
            }
            case InputEvent::Type::PointerMove: {
                lastPointer_ = e.position;
                if (deferred(e.fingerId)) {
                    later.push_back(e);
                    break;
                }
                if (Touch* t = FindTouch(e.fingerId)) {
                    // Several moves in one frame add up: x going from 10 to 14 to 20 gives a delta
                    // of 4 + 6 = 10.
                    t->deltaPosition += e.position - t->position;
                    t->position = e.position;
                    // A touch that began this frame stays Began even when it moves, so readers
                    // don't miss its start.
                    if (t->phase != TouchPhase::Began) {
                        t->phase = TouchPhase::Moved;
                    }
                }
                break;
            }
            case InputEvent::Type::PointerUp:
            case InputEvent::Type::PointerCancel: {
                if (deferred(e.fingerId)) {
                    later.push_back(e);
                    break;
                }
                Touch* t = FindTouch(e.fingerId);
                if (t == nullptr) {
                    break;
                }
                if (t->phase == TouchPhase::Began) {
                    // Began this frame: the touch must be seen for a frame before it ends.
                    later.push_back(e);
                    deferredFingers.push_back(e.fingerId);
                    break;
                }
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                t->phase = e.type == InputEvent::Type::PointerUp ? TouchPhase::Ended
                                                                 : TouchPhase::Canceled;
                break;
            }
            case InputEvent::Type::KeyDown:
                // A repeated KeyDown while the key is held reports no new press. A press and
                // release within one frame sets both down_ and up_ and leaves held_ false.
                if (!held_[Index(e.key)]) {
                    down_[Index(e.key)] = true;
                }
                held_[Index(e.key)] = true;
                break;
            case InputEvent::Type::KeyUp:
                if (held_[Index(e.key)]) {
                    up_[Index(e.key)] = true;
                }
                held_[Index(e.key)] = false;
                break;
            case InputEvent::Type::Scroll:
                scroll_ += e.scroll;
                break;
            case InputEvent::Type::Text:
                text_.push_back(e.text);
                break;
        }
    }
    // Deferred events lead the next queue, so anything enqueued from now on is applied after them.
    queue_ = std::move(later);
}

}  // namespace engine
