#pragma once

#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Positions are screen pixels, origin at the bottom left, y up.
struct Touch {
    int fingerId = 0;
    Vec2 position{};
    Vec2 deltaPosition{};
    Vec2 startPosition{};
    TouchPhase phase = TouchPhase::Began;
    double startTime = 0.0;  // realtimeSinceStartup when it began
    int tapCount = 1;
};

enum class Key : uint8_t {
    Escape,  // also the Back key
    Enter,
    Space,
    Backspace,
    Tab,
    Plus,
    Minus,
    Left,
    Right,
    Up,
    Down,
    F1,
    F2,
    F11,
    Alt,  // either Alt key, held for Alt+Return
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Count
};

// Script and test names of keys: "escape", "f11", "plus", "minus", "return",
// "a".."z", "0".."9" and the rest of the enum in lower case. False when unknown.
bool KeyFromName(std::string_view name, Key& out);
// The text a key types on its own (no shift): 'a' for Key::A, '7' for
// Key::Digit7, '+', '-', ' '; 0 for keys that type nothing.
char32_t KeyText(Key key);

// Raw input from a backend (SDL events) or a test, applied at the start of the next frame.
struct InputEvent {
    enum class Type {
        PointerDown,
        PointerMove,
        PointerUp,
        PointerCancel,
        KeyDown,
        KeyUp,
        Scroll,
        Text
    };
    Type type = Type::PointerDown;
    int fingerId = 0;
    Vec2 position{};
    Key key = Key::Escape;
    float scroll = 0.0f;
    char32_t text = 0;
};

// Per-frame touch and key state. On the desktop the left mouse button is finger 0.
class Input {
public:
    // Static view of the running engine's input.
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool GetBackKeyDown() { return GetKeyDown(Key::Escape); }
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);
    static float mouseScrollDelta();
    static Vec2 pointerPosition();
    static const std::vector<char32_t>& textInput();
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
    static void Push(const InputEvent& event);
    static Input& Current();

    // Instance side, used by the engine loop.
    void Enqueue(const InputEvent& event) { queue_.push_back(event); }
    void BeginFrame(double now);
    void Reset();

    const std::vector<Touch>& activeTouches() const { return touches_; }
    bool keyDown(Key k) const { return down_[Index(k)]; }
    bool keyHeld(Key k) const { return held_[Index(k)]; }
    bool keyUp(Key k) const { return up_[Index(k)]; }
    float scroll() const { return scroll_; }
    Vec2 lastPointer() const { return lastPointer_; }
    const std::vector<char32_t>& text() const { return text_; }
    bool multiTouch() const { return multiTouch_; }
    void setMultiTouch(bool on) { multiTouch_ = on; }

private:
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    Touch* FindTouch(int fingerId);

    std::vector<InputEvent> queue_;
    std::vector<Touch> touches_;
    std::array<bool, static_cast<size_t>(Key::Count)> down_{};
    std::array<bool, static_cast<size_t>(Key::Count)> held_{};
    std::array<bool, static_cast<size_t>(Key::Count)> up_{};
    float scroll_ = 0.0f;
    Vec2 lastPointer_{};
    std::vector<char32_t> text_;
    bool multiTouch_ = true;
};

}  // namespace engine
