/*
 * Measures the UI as drawn on screen and turns what looks wrong into lines of text. The ScreenView
 * constructor updates the canvases and flattens their graphics into one list, bottom first, so a
 * position in that list doubles as drawing height. LookAtText and VisibleButtons use that height,
 * through Cover, to drop what lies hidden, and CheckLayout compares the labels and buttons that
 * remain in screen pixels. A view is a snapshot holding plain pointers into the scene, so it has
 * to be used before those objects change or go.
 */
#include "engine/script/LayoutCheck.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSelectable.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

// Screen pixels of rounding before a box counts as off screen or overlapping.
constexpr float kSlack = 1.0f;
// Below this a graphic is not seen.
constexpr float kSeenAlpha = 0.01f;

// The upright box around a turned rectangle. All four corners are compared, since a turn or a flip
// can make any of them the outermost; a 100x20 rectangle turned by 45 degrees gets a box of about
// 85x85.
Rect Bounds(const Affine2& m, const Rect& r) {
    const Vec2 corners[4] = {m.Apply({r.x, r.y}), m.Apply({r.xMax(), r.y}),
                             m.Apply({r.x, r.yMax()}), m.Apply({r.xMax(), r.yMax()})};
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax());
    const float y1 = std::min(a.yMax(), b.yMax());
    // Clamped so that boxes apart give a size of 0, which Empty recognises, and not a negative
    // one: spans 0-10 and 20-30 give x0 20, x1 10 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.xMax() <= outer.xMax() + kSlack && inner.yMax() <= outer.yMax() + kSlack;
}

bool Empty(const Rect& r) {
    return r.width <= 0.0f || r.height <= 0.0f;
}

// Overlap of more than the rounding slack in both directions.
bool Overlap(const Rect& a, const Rect& b) {
    const Rect i = Intersect(a, b);
    return i.width > kSlack && i.height > kSlack;
}

// A rectangle as drawn, turned with its object: four screen corners.
using Quad = std::array<Vec2, 4>;

// The corners go round the rectangle, unlike those in Bounds: Overlap takes neighbours in the
// array as the ends of an edge, and a diagonal there would give a wrong axis.
Quad Corners(const Affine2& m, const Rect& r) {
    return {m.Apply({r.x, r.y}), m.Apply({r.xMax(), r.y}), m.Apply({r.xMax(), r.yMax()}),
            m.Apply({r.x, r.yMax()})};
}

// Overlap of two turned rectangles by more than the slack along every axis
// that could part them (their edges' normals).
bool Overlap(const Quad& a, const Quad& b) {
    for (const Quad* q : {&a, &b}) {
        // Two edges a quad are enough, as the opposite ones are parallel and give the same axis.
        for (size_t i = 0; i < 2; ++i) {
            const Vec2 edge = (*q)[i + 1] - (*q)[i];
            const float length = edge.Length();
            if (length <= 0.0f) {
                return false;
            }
            const Vec2 axis{-edge.y / length, edge.x / length};
            auto span = [&](const Quad& p, float& lo, float& hi) {
                lo = hi = p[0].x * axis.x + p[0].y * axis.y;
                for (const Vec2& c : p) {
                    const float d = c.x * axis.x + c.y * axis.y;
                    lo = std::min(lo, d);
                    hi = std::max(hi, d);
                }
            };
            float alo = 0, ahi = 0, blo = 0, bhi = 0;
            span(a, alo, ahi);
            span(b, blo, bhi);
            // The shared stretch of the two spans. One axis with too little of it parts the quads:
            // spans 0-10 and 9.5-20 share 0.5, within the slack, so they do not overlap.
            if (std::min(ahi, bhi) - std::max(alo, blo) <= kSlack) {
                return false;
            }
        }
    }
    return true;
}

bool Within(const GameObject* go, const GameObject* root) {
    return go != nullptr && root != nullptr && go->transform()->IsChildOf(root->transform());
}

std::string Box(const Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.0f,%.0f %.0fx%.0f)", r.x, r.y, r.width, r.height);
    return buf;
}

// A button as the player sees it: its box, and the item it is drawn with.
struct ButtonLook {
    const Button* button = nullptr;
    Rect box;
    std::optional<Quad> turned;  // its corners when no mask cuts it
    // Index into view.items(); the higher of two is drawn above, which decides between copies of a
    // button.
    int item = -1;
    bool world = false;  // on a world-space canvas: the map moves under the interface
};

}  // namespace

std::string ObjectPath(const GameObject* go) {
    std::string path = go->name();
    for (const GameObject* p = go->parentObject(); p != nullptr; p = p->parentObject()) {
        path = p->name() + "/" + path;
    }
    return path;
}

ScreenView::ScreenView() {
    // Has to come first: the rectangles and matrices read below are only current once the layouts
    // have run.
    Canvas::ForceUpdateCanvases();
    const Engine& engine = Engine::Get();
    screen_ = {0.0f, 0.0f, static_cast<float>(engine.screenWidth()),
               static_cast<float>(engine.screenHeight())};
    std::vector<Canvas*> canvases = EventSystem::CanvasesTopFirst();
    // Top first becomes bottom first, the order Cover relies on when it searches upwards from an
    // index.
    std::reverse(canvases.begin(), canvases.end());
    std::vector<Canvas::Entry> entries;
    for (Canvas* canvas : canvases) {
        canvas->Collect(entries);
        const Affine2 canvasToScreen = canvas->CanvasToScreen();
        for (const Canvas::Entry& e : entries) {
            Item it;
            it.graphic = e.graphic;
            it.state = e.state;
            it.canvas = canvas;
            it.worldSpace = canvas->renderMode() == Canvas::RenderMode::WorldSpace;
            it.toScreen = canvasToScreen * e.graphic->transform()->LocalToWorld();
            if (const RectTransform* rt = e.graphic->rectTransform()) {
                it.box = Bounds(it.toScreen, rt->rect());
            }
            if (e.state.clip) {
                // The clip is in canvas space already, so the graphic's own matrix must not be
                // applied to it.
                it.clip = Bounds(canvasToScreen, *e.state.clip);
            }
            // An undrawn graphic gets alpha 0, so a test against kSeenAlpha also rules out what is
            // not drawn.
            it.alpha = e.state.drawn ? e.state.alpha * e.graphic->color().a : 0.0f;
            items_.push_back(it);
        }
    }
}

int ScreenView::IndexOf(const Graphic* graphic) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].graphic == graphic) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Whether this one item keeps the player from seeing or tapping the point. Text is never a cover,
// nor is what sits within owner, such as a button's own icon. The cheap tests on screen boxes come
// before the exact one, which asks the graphic itself.
bool ScreenView::Hides(const Item& it, Vec2 point, const GameObject* owner, bool anyAlpha) const {
    const Graphic* g = it.graphic;
    if (!it.state.drawn || !g->raycastTarget || !it.state.blocksRaycasts ||
        (!anyAlpha && it.alpha < kSeenAlpha) || !it.box.Contains(point) ||
        (it.clip && !it.clip->Contains(point)) || dynamic_cast<const Text*>(g) != nullptr ||
        Within(g->gameObject(), owner)) {
        return false;
    }
    // RaycastLocal takes a point in the graphic's own space. A matrix scaled to nothing has no
    // inverse, and such a graphic covers nothing.
    const Affine2 m = it.toScreen;
    return m.Determinant() != 0.0f && g->RaycastLocal(m.Inverse().Apply(point));
}

// Sorts a label into one of the TextShown cases; the first that applies wins. Being covered is
// tested before being cut, so a label under a window is not reported for text the player cannot
// see. Returning look untouched means Unseen, its default. index must be valid in view.items().
TextLook LookAtText(const ScreenView& view, size_t index) {
    TextLook look;
    const ScreenView::Item& it = view.items()[index];
    const auto* label = dynamic_cast<const Text*>(it.graphic);
    if (label == nullptr || it.alpha < kSeenAlpha || !label->isActiveAndEnabled()) {
        return look;
    }
    const std::string shown = label->displayedText();
    if (shown.find_first_not_of(" \t\n") == std::string::npos) {
        return look;
    }
    const Text::Fit fit = label->FitInBox();
    if (Empty(fit.drawn)) {
        // Nothing drawn: cut, unless something hides the place anyway.
        const Rect box = it.clip ? Intersect(it.box, *it.clip) : it.box;
        if (Empty(Intersect(box, view.screen())) ||
            view.Cover(index, box.center(), label->gameObject(), false,
                       [](const ScreenView::Item&) { return false; }) != nullptr) {
            return look;
        }
        look.shown = TextShown::Cut;
        look.detail = fit.why.empty() ? "nothing of it fits its box" : fit.why;
        return look;
    }
    // drawn is where the lines lie, seen the part left by screen and mask. Lines from x 90 to 130
    // on a screen 100 wide are seen from 90 to 100, are tested for a cover at x 95, and end up
    // OffScreen if they are whole, uncovered and unmasked.
    look.drawn = Bounds(it.toScreen, fit.drawn);
    look.seen = Intersect(look.drawn, view.screen());
    if (it.clip) {
        look.seen = Intersect(look.seen, *it.clip);
    }
    // Nothing left to see: the mask is blamed if it alone leaves nothing, otherwise the screen's
    // edge. Without this return, Cover would be asked about the middle of an empty box.
    if (Empty(look.seen)) {
        look.shown = it.clip && Empty(Intersect(look.drawn, *it.clip)) ? TextShown::Masked
                                                                       : TextShown::OffScreen;
        look.detail = look.shown == TextShown::Masked ? "outside its mask" : "off screen";
        return look;
    }
    const ScreenView::Item* cover =
        view.Cover(index, look.seen.center(), label->gameObject(), false,
                   [](const ScreenView::Item&) { return false; });
    if (cover != nullptr) {
        look.shown = TextShown::Covered;
        look.detail = "under " + ObjectPath(cover->graphic->gameObject());
    } else if (!fit.whole) {
        look.shown = TextShown::Cut;
        look.detail = fit.why;
    } else if (it.clip && !Inside(look.drawn, *it.clip)) {
        look.shown = TextShown::Masked;
        look.detail = "cut by a mask";
    } else if (!Inside(look.drawn, view.screen())) {
        look.shown = TextShown::OffScreen;
        look.detail = "partly off screen " + Box(look.drawn);
    } else {
        look.shown = TextShown::Whole;
    }
    return look;
}

namespace {

// The buttons a player sees: drawn, not transparent, and not under a window,
// overlay or canvas that takes their taps (other buttons above them do not
// hide them: that is an overlap). A button drawn again over itself, as a
// tutorial lifts its target over its dimmer, is one button: the upper copy.
std::vector<ButtonLook> VisibleButtons(const ScreenView& view) {
    const auto& items = view.items();
    std::vector<ButtonLook> out;
    for (const Button* b : GameObject::FindObjectsOfType<Button>()) {
        const GameObject* go = b->gameObject();
        if (!b->isActiveAndEnabled()) {
            continue;
        }
        const RectTransform* rt = RectTransform::Of(go->transform());
        const Graphic* own = b->targetGraphic.Get();
        // The item the button is judged by: its target graphic, or failing that the lowest item
        // within it. Covers are searched from here upwards.
        int first = own != nullptr ? view.IndexOf(own) : -1;
        bool seen = false;
        for (size_t i = 0; i < items.size(); ++i) {
            if (!Within(items[i].graphic->gameObject(), go)) {
                continue;
            }
            first = first < 0 ? static_cast<int>(i) : first;
            seen = seen || items[i].alpha >= kSeenAlpha;
        }
        if (rt == nullptr || first < 0 || !seen) {
            continue;
        }
        const ScreenView::Item& item = items[static_cast<size_t>(first)];
        const Affine2 toScreen = item.canvas->CanvasToScreen() * rt->transform()->LocalToWorld();
        Rect box = Bounds(toScreen, rt->rect());
        std::optional<Quad> turned;
        if (item.clip) {
            // What a mask leaves of a turned rectangle need not be a rectangle, so turned stays
            // unset and later tests fall back on the box.
            box = Intersect(box, *item.clip);
        } else {
            turned = Corners(toScreen, rt->rect());
        }
        if (Empty(Intersect(box, view.screen()))) {
            continue;
        }
        // A tap catcher over the whole screen (a tutorial's dimmer) is a
        // backdrop to the player, not a button beside the others.
        if (!item.worldSpace && Inside(view.screen(), box)) {
            continue;
        }
        // Buttons above it on its own layer overlap it; the interface over a
        // world button hides it, buttons and all.
        const bool world = item.worldSpace;
        // Tested at the middle of the box with any alpha, since an invisible panel that takes taps
        // still puts the button out of reach.
        const ScreenView::Item* cover = view.Cover(
            static_cast<size_t>(first), box.center(), go, true,
            [world](const ScreenView::Item& it) {
                return it.worldSpace == world &&
                       it.graphic->gameObject()->GetComponentInParent<UiSelectable>() != nullptr;
            });
        if (cover == nullptr) {
            out.push_back({b, box, turned, first, world});
        }
    }
    // Of two buttons in the same place and size the player sees the upper one:
    // a tutorial's copy over the control it stands for, whatever its name.
    std::vector<ButtonLook> kept;
    for (const ButtonLook& a : out) {
        // Compared with all of out, not with kept, and only by a higher item, so the topmost of a
        // stack stays. Boxes at x 100 and 101.5 match under the tolerance of 2 pixels; those at
        // 100 and 103 remain two buttons.
        const bool copied = std::any_of(out.begin(), out.end(), [&](const ButtonLook& c) {
            return c.button != a.button && c.item > a.item &&
                   std::fabs(c.box.x - a.box.x) <= 2.0f && std::fabs(c.box.y - a.box.y) <= 2.0f &&
                   std::fabs(c.box.width - a.box.width) <= 2.0f &&
                   std::fabs(c.box.height - a.box.height) <= 2.0f;
        });
        if (!copied) {
            kept.push_back(a);
        }
    }
    return kept;
}

}  // namespace

// Collects the visible labels first, as two later passes need them: captions against the picture
// behind them, and buttons against foreign labels. Overlap tests keep world and interface apart,
// except in the last pass, which looks for world canvases under the top bar.
std::vector<std::string> CheckLayout(const ScreenView& view, const GameObject* topBar) {
    std::vector<std::string> findings;
    const auto& items = view.items();

    struct LabelLook {
        const Text* label;
        TextLook look;
        bool world;
        std::optional<Quad> turned;  // its drawn lines' corners when no mask cuts them
    };
    std::vector<LabelLook> labels;
    for (size_t i = 0; i < items.size(); ++i) {
        if (dynamic_cast<const Text*>(items[i].graphic) == nullptr) {
            continue;
        }
        TextLook look = LookAtText(view, i);
        // A covered label is left out altogether: it can neither be a finding nor clash with a
        // button.
        if (look.shown == TextShown::Unseen || look.shown == TextShown::Covered) {
            continue;
        }
        const auto* label = static_cast<const Text*>(items[i].graphic);
        const std::string name = ObjectPath(label->gameObject());
        if (look.shown == TextShown::Cut) {
            findings.push_back("label " + name + " \"" + label->displayedText() +
                               "\" does not fit its box: " + look.detail);
        }
        // The world goes on past the screen's edges; only the interface must stay on it.
        if (!items[i].worldSpace && !Empty(look.seen) && !Inside(look.seen, view.screen())) {
            findings.push_back("label " + name + " is partly off screen " + Box(look.seen));
        }
        if (!Empty(look.seen)) {
            std::optional<Quad> turned;
            // The turned corners describe the whole text, so they stand for the seen part only
            // when neither mask nor screen edge takes any away.
            if (!items[i].clip && Inside(look.drawn, view.screen())) {
                turned = Corners(items[i].toScreen, label->FitInBox().drawn);
            }
            labels.push_back({label, look, items[i].worldSpace, turned});
        }
    }

    // Text on a button stays on the picture it is drawn on: the button's face
    // or a badge of its own.
    for (const LabelLook& l : labels) {
        const GameObject* lgo = l.label->gameObject();
        if (lgo->GetComponentInParent<Button>() == nullptr) {
            continue;
        }
        // Climbs to the nearest parent whose picture is visible and judges the caption by that one
        // alone. A badge on a button is thus met before the button's face.
        for (const GameObject* up = lgo->parentObject(); up != nullptr; up = up->parentObject()) {
            const Graphic* backing = nullptr;
            for (const auto& c : up->components()) {
                const auto* g = dynamic_cast<const Graphic*>(c.get());
                if (g != nullptr && dynamic_cast<const Text*>(g) == nullptr &&
                    g->isActiveAndEnabled()) {
                    backing = g;
                    break;
                }
            }
            const int index = backing != nullptr ? view.IndexOf(backing) : -1;
            if (index < 0 || items[static_cast<size_t>(index)].alpha < kSeenAlpha) {
                continue;
            }
            const ScreenView::Item& b = items[static_cast<size_t>(index)];
            // A masked picture counts only as far as it shows. With a face from x 0 to 100, a
            // caption seen from 80 to 110 runs past the edge, while one from 120 to 150 lies
            // beside it and passes.
            const Rect face = b.clip ? Intersect(b.box, *b.clip) : b.box;
            // Across the edge; a caption wholly beside its button is not on it.
            if (!Inside(l.look.seen, face) && !Empty(Intersect(l.look.seen, face))) {
                findings.push_back("label " + ObjectPath(lgo) + " \"" + l.label->displayedText() +
                                   "\" " + Box(l.look.seen) + " runs past the edge of " +
                                   ObjectPath(up) + " " + Box(face));
            }
            break;
        }
    }

    const std::vector<ButtonLook> buttons = VisibleButtons(view);
    for (size_t i = 0; i < buttons.size(); ++i) {
        const ButtonLook& a = buttons[i];
        const GameObject* ago = a.button->gameObject();
        if (!a.world && !Inside(a.box, view.screen())) {
            findings.push_back("button " + ObjectPath(ago) + " is partly off screen " + Box(a.box));
        }
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            const ButtonLook& b = buttons[j];
            const GameObject* bgo = b.button->gameObject();
            // The turned corners are exact but need both sides; two slanted neighbours can have
            // boxes that overlap while they do not touch.
            const bool overlap =
                a.turned && b.turned ? Overlap(*a.turned, *b.turned) : Overlap(a.box, b.box);
            if (a.world != b.world || Within(ago, bgo) || Within(bgo, ago) || !overlap) {
                continue;
            }
            findings.push_back("buttons " + ObjectPath(ago) + " " + Box(a.box) + " and " +
                               ObjectPath(bgo) + " " + Box(b.box) + " overlap");
        }
        for (const LabelLook& l : labels) {
            const GameObject* lgo = l.label->gameObject();
            const bool overlap =
                a.turned && l.turned ? Overlap(*a.turned, *l.turned) : Overlap(a.box, l.look.seen);
            if (l.world != a.world || Within(lgo, ago) || Within(ago, lgo) || !overlap) {
                continue;
            }
            findings.push_back("button " + ObjectPath(ago) + " " + Box(a.box) +
                               " overlaps the label " + ObjectPath(lgo) + " \"" +
                               l.label->displayedText() + "\" " + Box(l.look.seen));
        }
    }

    if (topBar != nullptr && topBar->activeInHierarchy()) {
        // The bar is the sum of its visible pictures, so gaps between them do not count as
        // covered, and its texts are left out.
        std::vector<Rect> bar;
        for (const ScreenView::Item& it : items) {
            if (!it.worldSpace && it.alpha >= kSeenAlpha &&
                dynamic_cast<const Text*>(it.graphic) == nullptr &&
                Within(it.graphic->gameObject(), topBar)) {
                bar.push_back(it.clip ? Intersect(it.box, *it.clip) : it.box);
            }
        }
        std::vector<const Canvas*> reported;
        for (const ScreenView::Item& it : items) {
            // One finding a canvas is enough. A canvas is entered in reported only once an item of
            // it is found under the bar, so its other items still get their turn until then.
            if (!it.worldSpace || it.alpha < kSeenAlpha ||
                std::find(reported.begin(), reported.end(), it.canvas) != reported.end()) {
                continue;
            }
            const Rect box = it.clip ? Intersect(it.box, *it.clip) : it.box;
            const bool under =
                std::any_of(bar.begin(), bar.end(), [&](const Rect& r) { return Overlap(box, r); });
            if (under) {
                reported.push_back(it.canvas);
                findings.push_back("world bubble " + ObjectPath(it.canvas->gameObject()) + " " +
                                   Box(box) + " lies under the top bar");
            }
        }
    }
    return findings;
}

}  // namespace engine
