/*
 * Turns touches into pointer events once per input phase. Process raycasts each touch to find the
 * object under it, then runs Down, Move or Up on the Pointer kept for that finger, and these call
 * the handlers found on the object or its parents. The Pointer carries the press, the drag target
 * and the event data from frame to frame until its finger ends. Handlers may destroy objects or
 * disable the component in mid-pass, so targets are held in Refs and read again between calls, and
 * clearing the pointers is put off until the loop is over.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {
namespace {

Ref<EventSystem>& Current() {
    static Ref<EventSystem> current;
    return current;
}

}  // namespace

std::vector<Canvas*> EventSystem::CanvasesTopFirst() {
    std::vector<Canvas*> canvases = Canvas::RootCanvases();
    // Later registered canvases sit above earlier ones with the same order.
    std::reverse(canvases.begin(), canvases.end());
    // Screen space wins before the order is looked at: a world-space canvas with order 100 still
    // comes after a screen-space one with order 0. The sort has to be stable, or canvases that tie
    // would lose the reversed order set up above.
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) {
        bool as = a->renderMode() == Canvas::RenderMode::ScreenSpace;
        bool bs = b->renderMode() == Canvas::RenderMode::ScreenSpace;
        if (as != bs) {
            return as;
        }
        return a->sortingOrder() > b->sortingOrder();
    });
    return canvases;
}

EventSystem* EventSystem::current() {
    EventSystem* es = Current().Get();
    if (es == nullptr || !es->isActiveAndEnabled()) {
        for (EventSystem* other : GameObject::FindObjectsOfType<EventSystem>()) {
            if (other->isActiveAndEnabled()) {
                Current() = other;
                return other;
            }
        }
    }
    // With no enabled instance to switch to, this is still the stored one, so callers can get null
    // or a disabled component.
    return es;
}

void EventSystem::Awake() {
    // The subscription lasts until OnDestroy, also while the component is disabled, so the
    // callback tests the state itself. Comparing with current() keeps a second enabled EventSystem
    // from sending every event twice.
    hook_ = Engine::Get().Hook(FramePhase::Input).Subscribe([this]() {
        if (isActiveAndEnabled() && current() == this) {
            Process();
        }
    });
}

void EventSystem::OnEnable() {
    EventSystem* cur = Current().Get();
    if (cur == nullptr || !cur->isActiveAndEnabled()) {
        Current() = this;
    }
}

void EventSystem::OnDisable() {
    // Presses in flight are dropped: no click may fire from a press made before the switch-off.
    if (processing_) {
        dropPointers_ = true;
        return;
    }
    pointers_.clear();
}

void EventSystem::OnDestroy() {
    hook_.Reset();
    if (Current().Get() == this) {
        Current().Reset();
    }
}

std::vector<UiRaycastHit> EventSystem::RaycastAll(Vec2 screenPos) {
    std::vector<UiRaycastHit> hits;
    std::vector<Canvas::Entry> entries;
    for (Canvas* canvas : CanvasesTopFirst()) {
        Vec2 p;
        if (!canvas->ScreenToCanvas(screenPos, p)) {
            continue;
        }
        canvas->Collect(entries);
        // Collect fills the list in drawing order, so walking it backwards meets the topmost
        // graphic first.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            Graphic* g = it->graphic;
            if (!g->raycastTarget || !it->state.blocksRaycasts || !g->isActiveAndEnabled()) {
                continue;
            }
            // The clip is tested with the canvas-space point, before that point is taken into the
            // graphic's own space below.
            if (it->state.clip && !it->state.clip->Contains(p)) {
                continue;
            }
            Affine2 m = g->transform()->LocalToWorld();
            // A graphic scaled to zero has no inverse matrix to map the point with, so it counts
            // as not hit.
            if (m.Determinant() == 0.0f || !g->RaycastLocal(m.Inverse().Apply(p))) {
                continue;
            }
            hits.push_back({g->gameObject(), g, canvas});
        }
    }
    return hits;
}

GameObject* EventSystem::RaycastTop(Vec2 screenPos) {
    auto hits = RaycastAll(screenPos);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

bool EventSystem::IsPointOverUI(Vec2 screenPos) {
    return !RaycastAll(screenPos).empty();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // Answers from the raycast of the latest Process pass; a finger that is not being tracked
    // gives false.
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.hover;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    GameObject* old = selected_.Get();
    if (old == go) {
        return;
    }
    // Stored before the old object is told, so an OnDeselect that asks for the selection already
    // sees the new one.
    selected_ = go;
    if (old != nullptr) {
        Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    }
}

// Called again before each dispatch, since an earlier handler may have destroyed one of these
// objects or used up the event.
void EventSystem::Sync(Pointer& p) {
    p.data.pointerPress = p.press.Get();
    p.data.rawPointerPress = p.rawPress.Get();
    p.data.pointerDrag = p.drag.Get();
    p.data.pointerCurrentRaycast = p.hover.Get();
    p.data.used = false;
}

void EventSystem::Down(Pointer& p) {
    GameObject* hit = p.hover.Get();
    p.data.pressPosition = p.data.position;
    p.data.eligibleForClick = true;
    p.data.dragging = false;
    p.data.delta = {};
    // A press on something without a deselect handler on it or above it, or on nothing at all,
    // clears the selection.
    SetSelectedGameObject(hit ? GetEventHandler<IDeselectHandler>(hit) : nullptr);
    GameObject* press = nullptr;
    if (hit != nullptr) {
        // The nearest down handler takes the press, and a click handler only if there is none. Up
        // demands that this same object is also the nearest click handler at release, so a child
        // that handles only the down keeps its parent from being clicked.
        press = GetEventHandler<IPointerDownHandler>(hit);
        if (press == nullptr) {
            press = GetEventHandler<IPointerClickHandler>(hit);
        }
    }
    p.press = press;
    p.rawPress = hit;
    p.drag = hit ? GetEventHandler<IDragHandler>(hit) : nullptr;
    Sync(p);
    if (press != nullptr) {
        Execute<IPointerDownHandler>(press,
                                     [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
    }
}

void EventSystem::Move(Pointer& p) {
    GameObject* drag = p.drag.Get();
    if (drag == nullptr) {
        return;
    }
    // The distance runs from the press position, not from the last frame, so slow movement adds
    // up. With the default threshold of 10, a finger 6 right and 8 up of its press is exactly 10
    // away and starts the drag.
    if (!p.data.dragging &&
        Vec2::Distance(p.data.position, p.data.pressPosition) >= dragThreshold) {
        Sync(p);
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
        p.data.dragging = true;
        GameObject* press = p.press.Get();
        if (press != nullptr && press != drag) {
            // The drag takes over the press: the pressed object is released without a click.
            Sync(p);
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
            p.press = nullptr;
        }
        // This also covers an object that is both pressed and dragged: it keeps its press and gets
        // its up event at release, but no click.
        p.data.eligibleForClick = false;
    }
    // The drag target is tested again because OnBeginDrag may have destroyed it. The frame that
    // begins a drag also sends its first OnDrag.
    if (p.data.dragging && p.drag) {
        Sync(p);
        Execute<IDragHandler>(p.drag.Get(), [&](IDragHandler& h) { h.OnDrag(p.data); });
    }
}

// The order is up, click, end drag. A canceled touch still sends up and end drag, so that handlers
// can leave their pressed or dragging state, but it never clicks.
void EventSystem::Up(Pointer& p, bool canceled) {
    Sync(p);
    GameObject* press = p.press.Get();
    if (press != nullptr) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    }
    GameObject* hit = p.hover.Get();
    GameObject* clickTarget = hit ? GetEventHandler<IPointerClickHandler>(hit) : nullptr;
    // Read again, as OnPointerUp may have destroyed the pressed object.
    press = p.press.Get();
    if (!canceled && press != nullptr && p.data.eligibleForClick && press == clickTarget) {
        p.data.clickCount = 1;
        p.data.clickTime = Time::unscaledTime();
        Sync(p);
        Execute<IPointerClickHandler>(press,
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
    }
    if (p.data.dragging && p.drag) {
        Sync(p);
        Execute<IEndDragHandler>(p.drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
    }
    p.press = nullptr;
    p.rawPress = nullptr;
    p.drag = nullptr;
    p.data.dragging = false;
}

void EventSystem::Process() {
    Canvas::ForceUpdateCanvases();
    const std::vector<Touch> touches = Input::touches();  // copy: handlers may load scenes
    std::vector<int> seen;
    processing_ = true;
    for (const Touch& t : touches) {
        if (dropPointers_) {
            break;  // switched off by a handler: the other fingers press nothing
        }
        seen.push_back(t.fingerId);
        // Must be asked before the next line, where operator[] creates the missing entry.
        bool fresh = pointers_.find(t.fingerId) == pointers_.end();
        Pointer& p = pointers_[t.fingerId];
        p.data.pointerId = t.fingerId;
        p.data.delta = t.position - p.data.position;
        p.data.position = t.position;
        p.hover = RaycastTop(t.position);
        if (t.phase == TouchPhase::Began) {
            p.data.delta = {};
            Down(p);
            continue;
        }
        if (fresh) {
            // A finger that went down while UI input was off presses nothing.
            p.data.delta = {};
        }
        // An ending touch goes through Move first, so a last jump past the threshold becomes a
        // drag instead of a click.
        if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Ended) {
            Move(p);
        }
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            Up(p, t.phase == TouchPhase::Canceled);
        }
    }
    processing_ = false;
    if (dropPointers_) {
        dropPointers_ = false;
        pointers_.clear();
        return;
    }
    // Pointers whose finger has ended, or is no longer reported, go only now, after the handlers
    // have run. A later touch with the same id then starts from a new Pointer.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        bool live = std::find(seen.begin(), seen.end(), it->first) != seen.end();
        bool ended = false;
        for (const Touch& t : touches) {
            if (t.fingerId == it->first &&
                (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)) {
                ended = true;
            }
        }
        if (!live || ended) {
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
