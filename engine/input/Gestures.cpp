/*
 * Turns the input layer's touches into fingers with per-frame state and raises events for them.
 * Get creates one shared instance and hooks its Update to the engine's input phase. Update first
 * removes fingers lifted in the previous frame, then matches touches to fingers by id, derives
 * age, swipe and tap, and finally dispatches. Since a lifted finger stays listed until the next
 * Update, code running later in the frame can still read its up and tap flags.
 */
#include "engine/input/Gestures.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <memory>

namespace engine {
namespace {
std::unique_ptr<Gestures>& Instance() {
    static std::unique_ptr<Gestures> instance;
    return instance;
}
Engine* g_hookedEngine = nullptr;
std::function<bool(Vec2)>& OverUiQuery() {
    static std::function<bool(Vec2)> query;
    return query;
}
}  // namespace

Vec3 Finger::GetWorldPosition(float depth, const Camera& camera) const {
    return camera.ScreenToWorldPoint(Vec3(screenPosition, depth));
}

// Uses the camera as it is now, so the difference from GetWorldPosition is the finger's movement
// alone, without any the camera made since last frame.
Vec3 Finger::GetLastWorldPosition(float depth, const Camera& camera) const {
    return camera.ScreenToWorldPoint(Vec3(lastScreenPosition, depth));
}

Gestures& Gestures::Get() {
    auto& inst = Instance();
    Engine* engine = Engine::Current();
    // An instance made before any engine existed has no hook and is replaced once there is one.
    // Replacing destroys the old object with its signals and fingers, so references from an
    // earlier Get must not outlive a change of engine.
    bool stale =
        !inst || (engine != nullptr && (engine != g_hookedEngine || !inst->hook_.Active()));
    if (stale) {
        inst = std::make_unique<Gestures>();
        g_hookedEngine = engine;
        if (engine != nullptr) {
            Gestures* self = inst.get();
            inst->hook_ = engine->Hook(FramePhase::Input).Subscribe([self] { self->Update(); });
        }
    }
    return *inst;
}

Gestures::Gestures() = default;
Gestures::~Gestures() = default;

void Gestures::SetOverUiQuery(std::function<bool(Vec2)> query) {
    OverUiQuery() = std::move(query);
}

bool Gestures::IsOverUi(Vec2 screenPoint) {
    const auto& q = OverUiQuery();
    // Without a query no point counts as over UI.
    return q ? q(screenPoint) : false;
}

void Gestures::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) {
        // Touches in progress are dropped silently; a later lift is no tap.
        fingers_.clear();
    }
}

const Finger* Gestures::FindFinger(int index) const {
    for (const Finger& f : fingers_) {
        if (f.index == index) {
            // Points into fingers_, so it is good only until the next Update or SetEnabled(false).
            return &f;
        }
    }
    return nullptr;
}

std::vector<Finger> Gestures::ActiveFingers(bool ignoreStartedOverUi) const {
    std::vector<Finger> out;
    for (const Finger& f : fingers_) {
        if (!f.up && !(ignoreStartedOverUi && f.startedOverUi)) {
            out.push_back(f);
        }
    }
    return out;
}

Vec2 Gestures::ScreenCenter(const std::vector<Finger>& fingers) {
    Vec2 sum{};
    for (const Finger& f : fingers) {
        sum += f.screenPosition;
    }
    return fingers.empty() ? sum : sum / static_cast<float>(fingers.size());
}

Vec2 Gestures::LastScreenCenter(const std::vector<Finger>& fingers) {
    Vec2 sum{};
    for (const Finger& f : fingers) {
        sum += f.lastScreenPosition;
    }
    return fingers.empty() ? sum : sum / static_cast<float>(fingers.size());
}

float Gestures::PinchRatio(const std::vector<Finger>& fingers) {
    if (fingers.size() < 2) {
        return 1.0f;
    }
    Vec2 c = ScreenCenter(fingers);
    Vec2 lc = LastScreenCenter(fingers);
    float now = 0.0f;
    float last = 0.0f;
    for (const Finger& f : fingers) {
        now += Vec2::Distance(f.screenPosition, c);
        last += Vec2::Distance(f.lastScreenPosition, lc);
    }
    // Fingers all on one point have no spread to compare, and dividing by it must be avoided.
    if (now <= 0.0f || last <= 0.0f) {
        return 1.0f;
    }
    // Below 1 when fingers spread: two fingers 100 px apart last frame and 200 px now give 100 /
    // 200 = 0.5, which halves a camera size multiplied by it.
    return last / now;
}

void Gestures::Update() {
    // Lifted last frame: gone now.
    std::erase_if(fingers_, [](const Finger& f) { return f.up; });
    if (Engine::Current() == nullptr) {
        return;
    }
    const auto& touches = Input::touches();
    // An id is released once its touch ends or vanishes, so a later touch with the same id counts
    // again.
    std::erase_if(ignored_, [&](int id) {
        return std::none_of(touches.begin(), touches.end(), [&](const Touch& t) {
            return t.fingerId == id && t.phase != TouchPhase::Ended &&
                   t.phase != TouchPhase::Canceled;
        });
    });
    if (!enabled_) {
        // Touches seen while off stay ignored until they end.
        for (const Touch& t : touches) {
            if (std::find(ignored_.begin(), ignored_.end(), t.fingerId) == ignored_.end()) {
                ignored_.push_back(t.fingerId);
            }
        }
        return;
    }
    const double now = Time::realtimeSinceStartup();
    for (const Touch& t : Input::touches()) {
        Finger* f = nullptr;
        for (Finger& g : fingers_) {
            if (g.index == t.fingerId) {
                f = &g;
            }
        }
        if (f == nullptr) {
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled ||
                std::find(ignored_.begin(), ignored_.end(), t.fingerId) != ignored_.end()) {
                continue;
            }
            // Also a touch that began before the service's first frame.
            Finger nf;
            nf.index = t.fingerId;
            nf.screenPosition = t.position;
            // Equal to the current position, so the first frame has no movement.
            nf.lastScreenPosition = t.position;
            nf.startScreenPosition = t.startPosition;
            nf.startTime = t.startTime;
            nf.down = true;
            nf.isOverUi = IsOverUi(t.position);
            nf.startedOverUi = IsOverUi(t.startPosition);
            fingers_.push_back(nf);
            continue;
        }
        f->down = false;
        // Must run before screenPosition is overwritten, or the delta would be zero.
        f->lastScreenPosition = f->screenPosition;
        f->screenPosition = t.position;
        f->isOverUi = IsOverUi(t.position);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            f->up = true;
        }
    }
    // A touch the input layer no longer reports has ended.
    for (Finger& f : fingers_) {
        bool seen = std::any_of(Input::touches().begin(), Input::touches().end(),
                                [&](const Touch& t) { return t.fingerId == f.index; });
        if (!seen) {
            f.up = true;
        }
    }
    for (Finger& f : fingers_) {
        f.age = std::max(0.0, now - f.startTime);
        if (Vec2::Distance(f.screenPosition, f.startScreenPosition) > tapThreshold_) {
            // Stays set, so returning to the start point does not make the lift a tap.
            f.swiped = true;
        }
        f.tap = f.up && !f.swiped;
    }
    // Events on copies: listeners may switch the service off or start new fingers.
    std::vector<Finger> snapshot = fingers_;
    for (const Finger& f : snapshot) {
        // Rechecked before each event since the previous listener may have called
        // SetEnabled(false). A finger lifted as a tap raises update, tap, then up.
        if (!enabled_) {
            return;
        }
        if (f.down) {
            fingerDown.Dispatch(f);
        }
        if (!enabled_) {
            return;
        }
        fingerUpdate.Dispatch(f);
        if (f.tap && enabled_) {
            fingerTap.Dispatch(f);
        }
        if (f.up && enabled_) {
            fingerUp.Dispatch(f);
        }
    }
}

}  // namespace engine
