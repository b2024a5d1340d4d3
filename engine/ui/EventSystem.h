#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"

#include <map>
#include <vector>

namespace engine {

class Canvas;
class Graphic;

struct UiRaycastHit {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

// Turns the engine's touches into pointer events on the topmost UI object:
// down, up, click (down and up on the same receiver without a drag), begin
// drag, drag and end drag. Runs in the engine's input phase. Disabling the
// component switches all UI input off; the current one is the first enabled.
class EventSystem : public Component {
public:
    // Movement in pixels before a press becomes a drag.
    float dragThreshold = 10.0f;

    static EventSystem* current();

    // Every raycast target under a screen point, topmost first: canvases by
    // sort order (screen space above world space), then later siblings first.
    // Honours masks and canvas groups that do not block raycasts.
    static std::vector<UiRaycastHit> RaycastAll(Vec2 screenPos);
    static GameObject* RaycastTop(Vec2 screenPos);
    // The root canvases in that order: topmost first.
    static std::vector<Canvas*> CanvasesTopFirst();
    // Whether a point is over UI that takes pointer hits.
    static bool IsPointOverUI(Vec2 screenPos);

    bool IsPointerOverGameObject(int pointerId) const;
    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* go);

    // The object itself or the nearest parent with an enabled H component.
    template <typename H>
    static GameObject* GetEventHandler(GameObject* go) {
        for (GameObject* g = go; g != nullptr; g = g->parentObject()) {
            if (HasHandler<H>(g)) {
                return g;
            }
        }
        return nullptr;
    }
    template <typename H>
    static bool HasHandler(GameObject* go) {
        for (const auto& c : go->components()) {
            if (!c->IsDestroyed() && c->isActiveAndEnabled() &&
                dynamic_cast<H*>(c.get()) != nullptr) {
                return true;
            }
        }
        return false;
    }
    // Calls fn on every enabled H component of go; false when there was none.
    template <typename H, typename Fn>
    static bool Execute(GameObject* go, Fn&& fn) {
        if (go == nullptr || go->IsDestroyed()) {
            return false;
        }
        std::vector<H*> targets;
        for (const auto& c : go->components()) {
            if (!c->IsDestroyed() && c->isActiveAndEnabled()) {
                if (auto* h = dynamic_cast<H*>(c.get())) {
                    targets.push_back(h);
                }
            }
        }
        Ref<GameObject> alive(go);
        for (H* h : targets) {
            if (!alive) {
                break;
            }
            fn(*h);
        }
        return !targets.empty();
    }

    // One pass over the current touches (the input hook calls it each frame).
    void Process();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Pointer {
        PointerEventData data;
        Ref<GameObject> press, rawPress, drag, hover;
    };
    void Sync(Pointer& p);
    void Down(Pointer& p);
    void Move(Pointer& p);
    void Up(Pointer& p, bool canceled);

    std::map<int, Pointer> pointers_;
    // A handler may switch the input off while its pointer is being processed:
    // the pointers then go once the processing is over.
    bool processing_ = false;
    bool dropPointers_ = false;
    Ref<GameObject> selected_;
    Subscription hook_;
};

}  // namespace engine
