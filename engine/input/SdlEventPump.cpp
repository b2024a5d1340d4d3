/*
 * Drains SDL's event queue and translates it for the engine. Window events act on the engine at
 * once, while pointer, wheel, key and text events are only queued in its Input and take effect at
 * the next BeginFrame. The minimised state is remembered between calls so that pauses and resumes
 * stay paired.
 */
#include "engine/input/SdlEventPump.h"

#include "engine/core/Engine.h"

#include <SDL.h>

namespace engine {
namespace {

// Several SDL keys may share one Key. Returns false and leaves out untouched for keys the engine
// doesn't know.
bool MapKey(SDL_Keycode code, Key& out) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            out = Key::Escape;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            out = Key::Enter;
            return true;
        case SDLK_SPACE:
            out = Key::Space;
            return true;
        case SDLK_BACKSPACE:
            out = Key::Backspace;
            return true;
        case SDLK_TAB:
            out = Key::Tab;
            return true;
        case SDLK_PLUS:
        // On layouts where plus is Shift and the equals key, SDL reports the unshifted keycode, so
        // equals has to count as Plus.
        case SDLK_EQUALS:
        case SDLK_KP_PLUS:
            out = Key::Plus;
            return true;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            out = Key::Minus;
            return true;
        case SDLK_LEFT:
            out = Key::Left;
            return true;
        case SDLK_RIGHT:
            out = Key::Right;
            return true;
        case SDLK_UP:
            out = Key::Up;
            return true;
        case SDLK_DOWN:
            out = Key::Down;
            return true;
        case SDLK_F1:
            out = Key::F1;
            return true;
        case SDLK_F2:
            out = Key::F2;
            return true;
        case SDLK_F11:
            out = Key::F11;
            return true;
        case SDLK_LALT:
        case SDLK_RALT:
            out = Key::Alt;
            return true;
        default:
            break;
    }
    // SDL's letter and digit keycodes are their ASCII values, so an offset is enough: SDLK_c is 2
    // past SDLK_a and gives Key::C.
    if (code >= SDLK_a && code <= SDLK_z) {
        out = static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
        return true;
    }
    if (code >= SDLK_0 && code <= SDLK_9) {
        out = static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
        return true;
    }
    return false;
}

// Decodes one UTF-8 sequence; returns 0 when malformed.
char32_t DecodeUtf8(const char*& p) {
    auto c = static_cast<unsigned char>(*p++);
    if (c < 0x80) {
        return c;
    }
    // The lead byte tells how many continuation bytes follow. A stray continuation byte (0x80 to
    // 0xBF) can't start a sequence; it is consumed and rejected.
    int extra = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : -1;
    if (extra < 0) {
        return 0;
    }
    // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for 1, 2 or 3 extra bytes. For
    // 0xC3 0xA9 this gives 3, and the loop makes (3 << 6) | 0x29 = 0xE9, 'é'.
    char32_t cp = c & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        auto n = static_cast<unsigned char>(*p);
        // The string's terminating zero fails this test too, so a cut-off sequence never reads
        // past the end. p stays on the offending byte, which the next call decodes afresh.
        if ((n & 0xC0) != 0x80) {
            return 0;
        }
        ++p;
        cp = (cp << 6) | (n & 0x3F);
    }
    return cp;
}

}  // namespace

void SdlEventPump::Pump(Engine& engine, int logicalHeight) {
    SDL_Event ev;
    // SDL measures y down from the top: with a logical height of 720, y 100 becomes 620.
    auto toScreen = [&](int x, int y) {
        return Vec2{static_cast<float>(x), static_cast<float>(logicalHeight - y)};
    };
    while (SDL_PollEvent(&ev) != 0) {
        switch (ev.type) {
            case SDL_QUIT:
                engine.SetApplicationPaused(true);
                engine.Quit();
                break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                        // The flag makes repeated minimise events pause only once.
                        if (!minimized_) {
                            minimized_ = true;
                            engine.SetApplicationPaused(true);
                        }
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        // SDL also sends these events when a window is first shown or returns from
                        // maximised. Only one that follows a minimise may resume the engine.
                        if (minimized_) {
                            minimized_ = false;
                            engine.SetApplicationPaused(false);
                        }
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // The game lays out again for the window's new size.
                        engine.SetScreenSize(ev.window.data1, ev.window.data2);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        engine.SetApplicationFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        engine.SetApplicationFocus(false);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL can synthesise mouse events from touches, marked with SDL_TOUCH_MOUSEID.
                // They are skipped here and below so that a touch doesn't act as the mouse's
                // finger 0.
                if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID) {
                    mouseDown_ = true;
                    engine.input().Enqueue(
                        {InputEvent::Type::PointerDown, 0, toScreen(ev.button.x, ev.button.y)});
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID) {
                    mouseDown_ = false;
                    engine.input().Enqueue(
                        {InputEvent::Type::PointerUp, 0, toScreen(ev.button.x, ev.button.y)});
                }
                break;
            case SDL_MOUSEMOTION:
                // Motion is sent whether or not a button is held. Without a touch on finger 0,
                // Input just updates the pointer position.
                if (ev.motion.which != SDL_TOUCH_MOUSEID) {
                    engine.input().Enqueue(
                        {InputEvent::Type::PointerMove, 0, toScreen(ev.motion.x, ev.motion.y)});
                }
                break;
            case SDL_MOUSEWHEEL: {
                InputEvent e{InputEvent::Type::Scroll};
                // Wheel steps within a frame are summed by Input: 1, 1 and -1 give a scroll of 1.
                e.scroll = static_cast<float>(ev.wheel.y);
                engine.input().Enqueue(e);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                Key key;
                // Auto-repeat is dropped, so holding a key is one KeyDown. key has no value until
                // MapKey returns true, so it must not be read outside this branch.
                if (ev.key.repeat == 0 && MapKey(ev.key.keysym.sym, key)) {
                    InputEvent e{ev.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown
                                                        : InputEvent::Type::KeyUp};
                    e.key = key;
                    engine.input().Enqueue(e);
                }
                break;
            }
            case SDL_TEXTINPUT: {
                const char* p = ev.text.text;
                // One event can carry several characters, and each becomes its own Text event.
                // DecodeUtf8 consumes at least one byte per call, so the loop ends even on
                // malformed text, whose zero results are skipped.
                while (*p != '\0') {
                    char32_t cp = DecodeUtf8(p);
                    if (cp != 0) {
                        InputEvent e{InputEvent::Type::Text};
                        e.text = cp;
                        engine.input().Enqueue(e);
                    }
                }
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace engine
