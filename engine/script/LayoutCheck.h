#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

class Button;
class Canvas;
class GameObject;
class Text;

// What the UI shows at one moment, as a player sees it: every graphic of every
// root canvas in drawing order (world-space canvases below screen-space ones),
// each with its box on screen. Taking it brings the layouts up to date.
class ScreenView {
public:
    struct Item {
        Graphic* graphic = nullptr;
        GraphicState state;
        Canvas* canvas = nullptr;  // the root canvas that draws it
        Affine2 toScreen;          // the graphic's local space to screen pixels
        Rect box;                  // its rectangle on screen
        std::optional<Rect> clip;  // the masks' clip on screen
        float alpha = 0.0f;        // as drawn: canvas groups times its colour
        bool worldSpace = false;
    };

    ScreenView();

    // Later items are drawn above earlier ones.
    const std::vector<Item>& items() const { return items_; }
    // Index of the graphic's item, or -1.
    int IndexOf(const Graphic* graphic) const;
    Rect screen() const { return screen_; }

    // The first item above `index` that hides `point` from the player: a
    // graphic that takes taps there and is seen (any alpha when `anyAlpha`),
    // not part of `owner`, and for which `skip` says no.
    template <typename Skip>
    const Item* Cover(size_t index, Vec2 point, const GameObject* owner, bool anyAlpha,
                      Skip skip) const {
        for (size_t i = index + 1; i < items_.size(); ++i) {
            const Item& it = items_[i];
            if (Hides(it, point, owner, anyAlpha) && !skip(it)) {
                return &it;
            }
        }
        return nullptr;
    }

private:
    bool Hides(const Item& it, Vec2 point, const GameObject* owner, bool anyAlpha) const;

    std::vector<Item> items_;
    Rect screen_;
};

// How a label shows its text.
enum class TextShown {
    Whole,      // all of it, on screen, nothing above it
    Cut,        // its box cuts it (lines that do not fit, a line wider than the box)
    Masked,     // a mask cuts it
    OffScreen,  // partly or wholly outside the screen
    Covered,    // a window or picture drawn above it takes taps at its middle
    Unseen,     // not drawn at all: inactive, transparent, empty
};

struct TextLook {
    TextShown shown = TextShown::Unseen;
    std::string detail;  // why, for messages
    Rect drawn;          // the lines drawn, on screen
    Rect seen;           // the part inside the screen and the masks
};

TextLook LookAtText(const ScreenView& view, size_t index);

// Names the object by its path from the root: "Canvas/Window/Title".
std::string ObjectPath(const GameObject* go);

// What is wrong with the screen's layout, one line a finding: labels whose
// text does not fit their box, visible buttons overlapping one another or a
// label that is not their own, buttons and labels of the interface partly off
// screen, world bubbles under the top bar (`topBar`, may be null). The world
// scrolls under the interface: its buttons are judged against each other and
// the top bar only. Empty when all is well.
std::vector<std::string> CheckLayout(const ScreenView& view, const GameObject* topBar);

}  // namespace engine
