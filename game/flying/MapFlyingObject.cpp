/*
 * Flies one object round a loop of way points and keeps its tooltip in step with its reward timer
 * and game event. Run comes first: it takes the parameters and path, picks the opening tooltip,
 * subscribes to both signals and grows the object in. When that growth ends, move becomes true and
 * Update starts calling Move. OnTimeEnd and OnFinishGameEvent later change the reward state and
 * the tooltip together. Disable and RemoveWithSpecialEffect both go through StopListening; the
 * first only hides the object, the second destroys it.
 */
#include "game/flying/MapFlyingObject.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/flying/FlyingObjectManager.h"
#include "game/flying/FlyingObjectTooltips.h"
#include "game/map/tooltips/TooltipController.h"
#include "game/rewards/events/GameEventManager.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

using Kind = FlyingObjectTooltipKind;

TooltipController* Tooltips(const char* call) {
    TooltipController* tooltips = GameManager::TooltipController.Get();
    if (tooltips == nullptr) {
        GameManager::LogEmptySlot("TooltipController", call);
    }
    return tooltips;
}

constexpr float kPi = 3.14159265358979f;

// The shortest signed turn from one heading to another, in degrees.
float DeltaAngle(float from, float to) {
    // fmod leaves a value between -360 and 360, and one correction brings it within -180 to 180.
    // From 350 to 10 the raw difference is -340, which becomes a turn of 20 instead of nearly a
    // full circle back.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) {
        d -= 360.0f;
    } else if (d < -180.0f) {
        d += 360.0f;
    }
    return d;
}

}  // namespace

void MapFlyingObject::Awake() {
    MainChild();
}

engine::Transform* MapFlyingObject::MainChild() const {
    if (engine::Transform* child = mainChild.Get()) {
        return child;
    }
    const auto& children = transform()->children();
    if (children.empty()) {
        return nullptr;
    }
    // The first child is the body that is tilted and mirrored, while the root carries position and
    // overall scale. It is cached on first use, which needs the cast in a const method. Without
    // children the result is null, so callers have to check.
    const_cast<MapFlyingObject*>(this)->mainChild = engine::Ref<engine::Transform>(children.front());
    return children.front();
}

void MapFlyingObject::Run(const FlyingObjectParams& params, const std::vector<engine::Vec3>& points,
                          bool reward) {
    // Copied before anything else, since Id() reads from these parameters and the lookups below
    // use it.
    myFlyingObjectParams = params;
    myPointsPath = points;
    hasReward = reward;
    pathSize = static_cast<int32_t>(points.size());
    move = false;
    reached_.clear();
    if (engine::Transform* body = MainChild()) {
        engine::Tweens::Kill(body);
        // The absolute value is stored because an earlier flight may have left the body mirrored
        // with a negative x; a zero scale falls back to 1.
        bodyScaleX_ = std::abs(body->localScale().x) > 0.0f ? std::abs(body->localScale().x) : 1.0f;
    }
    if (pathSize > 0) {
        currentPointIndex = engine::Random::Global().Range(0, pathSize);
        transform()->SetPosition(myPointsPath[static_cast<size_t>(currentPointIndex)]);
    }
    updateTiltAngle = 0.0f;
    if (params.tilt) {
        currentTiltAngle = params.tiltAngle;
        Tilt();
    }
    ApplyMainChildRotation();

    const FlyingObjectManager* manager = GameManager::FlyingObjectManager.Get();
    const FlyingObject* content = manager != nullptr ? manager->GetFlyingObject(Id()) : nullptr;
    if (manager == nullptr) {
        GameManager::LogEmptySlot("FlyingObjectManager", "GetFlyingObject");
    }
    TooltipController* tooltips = Tooltips("AddFlyingObjectTooltip");
    const GameEventManager* events = GameManager::GameEventManager.Get();
    if (content != nullptr && !content->gameEventId.empty()) {
        if (events == nullptr) {
            GameManager::LogEmptySlot("GameEventManager", "IsGameEventActive");
        }
        // An object of an event that does not run is over.
        if (events == nullptr || !events->IsGameEventActive(content->gameEventId)) {
            isUseless = true;
            hasReward = false;
        }
    }
    if (tooltips != nullptr) {
        tooltips->RemoveFlyingObjectTooltips(Id());
        // Event over ranks first, then reward ready, then waiting. The object's older tooltips are
        // removed beforehand, so just one of the three shows.
        const Kind kind = isUseless ? Kind::FinishGameEvent
                                    : (hasReward ? Kind::Reward : Kind::WaitForReward);
        tooltips->AddFlyingObjectTooltip(kind, Id(), CurrentPosition());
    }

    rewardId = FlyingObjectManager::RewardTimerId(Id());
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        // The callback checks a reference instead of keeping a bare pointer, so a signal that
        // arrives after this object is gone does nothing.
        engine::Ref<MapFlyingObject> self(this);
        timeEnd_ = timers->OnTimeEnd.Subscribe([self](const std::string& id) {
            if (MapFlyingObject* o = self.Get()) {
                o->OnTimeEnd(id);
            }
        });
    } else {
        GameManager::LogEmptySlot("TimeManager", "OnTimeEnd");
    }
    if (GameEventManager* running = GameManager::GameEventManager.Get()) {
        engine::Ref<MapFlyingObject> self(this);
        finishGameEvent_ = running->OnFinishGameEvent.Subscribe([self](const std::string& id) {
            if (MapFlyingObject* o = self.Get()) {
                o->OnFinishGameEvent(id);
            }
        });
    }

    // Shrunk before it is activated, so the object does not flash up at its old size. move stays
    // false while it grows, because Move also sets the scale and would fight the tween.
    SetScale(0.01f);
    gameObject()->SetActive(true);
    engine::Ref<MapFlyingObject> self(this);
    const float target = ComputeScale(CurrentPosition().y);
    engine::Tweens::Value(this, 0.01f, target, 1.0, [self](float v) {
        if (MapFlyingObject* o = self.Get()) {
            o->SetScale(v);
        }
    })
        .SetEase(engine::EaseType::OutBounce)
        .OnComplete([self] {
            if (MapFlyingObject* o = self.Get()) {
                o->move = true;
            }
        });
}

void MapFlyingObject::Update() {
    if (move) {
        Move(static_cast<float>(engine::Time::deltaTime()));
    }
}

void MapFlyingObject::Move(float deltaTime) {
    if (pathSize <= 0 || currentPointIndex < 0) {
        return;
    }
    const engine::Vec3 target = myPointsPath[static_cast<size_t>(currentPointIndex)];
    engine::Vec3 pos = CurrentPosition();
    const float dx = target.x - pos.x;
    const float dy = target.y - pos.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const float step = myFlyingObjectParams.velocity * deltaTime;
    // A step longer than the remaining distance lands exactly on the point, so a slow frame cannot
    // overshoot it. The zero test also guards the division below. With 10 left and a step of 4,
    // the object covers 0.4 of both dx and dy.
    if (distance <= step || distance <= 0.0f) {
        pos = {target.x, target.y, pos.z};
    } else {
        pos = {pos.x + dx / distance * step, pos.y + dy / distance * step, pos.z};
    }
    transform()->SetPosition(pos);

    // Standing on the point gives no direction, so the old heading is kept. Clamping the share to
    // 1 stops a long frame from turning past the new heading.
    if (distance > 0.0f) {
        const float heading = std::atan2(dy, dx) * 180.0f / kPi;
        const float t = std::clamp(myFlyingObjectParams.rotationSpeed * deltaTime, 0.0f, 1.0f);
        yaw_ += DeltaAngle(yaw_, heading) * t;
    }
    ApplyMainChildRotation();
    SetScale(ComputeScale(pos.y));
    if (TooltipController* tooltips = GameManager::TooltipController.Get()) {
        tooltips->UpdateFlyingObjectTooltips(Id(), pos);
    }
    // distance was measured before the step. With 3 left and a step of 4 the object lands on the
    // point now, but the point counts as reached in the next frame, when distance is 0. The modulo
    // leads from the last index back to 0.
    if (distance <= ReachDistance) {
        reached_.push_back(currentPointIndex);
        currentPointIndex = (currentPointIndex + 1) % pathSize;
    }
}

void MapFlyingObject::ApplyMainChildRotation() {
    engine::Transform* body = MainChild();
    if (body == nullptr) {
        return;
    }
    // Flat art faces right; heading left shows its mirror image.
    const bool left = std::cos(yaw_ * kPi / 180.0f) < 0.0f;
    engine::Vec3 s = body->localScale();
    body->SetLocalScale({left ? -bodyScaleX_ : bodyScaleX_, s.y, s.z});
    body->SetLocalRotation(updateTiltAngle);
}

engine::Vec3 MapFlyingObject::CurrentPosition() const {
    return transform()->position();
}

// Scale falls in a straight line with height. With mainScale 1 and maxScalePercent 0.4 it is 1 at
// y = -1024, 0.8 at y = 0 and 0.6 at y = 1024. Nothing is clamped, so heights beyond these
// continue the line.
float MapFlyingObject::ComputeScale(float y) const {
    return myFlyingObjectParams.mainScale *
           (1.0f - (y + 1024.0f) / 2048.0f * myFlyingObjectParams.maxScalePercent);
}

void MapFlyingObject::SetScale(float scale) {
    transform()->SetLocalScale({scale, scale, scale});
}

void MapFlyingObject::Tilt() {
    engine::Transform* body = MainChild();
    if (body == nullptr) {
        return;
    }
    // Each swing runs from the last end to its opposite and starts the next on completion: for 10
    // degrees, 10 to -10, then -10 to 10. The tween is keyed on the body, so killing the body's
    // tweens ends the rocking.
    currentTiltAngle = -currentTiltAngle;
    engine::Ref<MapFlyingObject> self(this);
    engine::Tweens::Value(body, -currentTiltAngle, currentTiltAngle, 1.0, [self](float v) {
        if (MapFlyingObject* o = self.Get()) {
            o->updateTiltAngle = v;
            o->ApplyMainChildRotation();
        }
    }).OnComplete([self] {
        if (MapFlyingObject* o = self.Get()) {
            o->Tilt();
        }
    });
}

void MapFlyingObject::OnTimeEnd(const std::string& id) {
    if (id != rewardId) {
        return;
    }
    TooltipController* tooltips = Tooltips("RemoveFlyingObjectTooltip");
    if (tooltips == nullptr) {
        return;
    }
    tooltips->RemoveFlyingObjectTooltip(Kind::WaitForReward, Id());
    // An object whose event is over loses the waiting tooltip but earns no new reward.
    if (isUseless) {
        return;
    }
    hasReward = true;
    // A first reward still uncollected keeps its one bubble.
    tooltips->AddFlyingObjectTooltip(Kind::Reward, Id(), CurrentPosition());
}

void MapFlyingObject::OnFinishGameEvent(const std::string& eventId) {
    const FlyingObjectManager* manager = GameManager::FlyingObjectManager.Get();
    const FlyingObject* content = manager != nullptr ? manager->GetFlyingObject(Id()) : nullptr;
    if (content == nullptr || content->gameEventId.empty() || content->gameEventId != eventId) {
        return;
    }
    isUseless = true;
    hasReward = false;
    if (TooltipController* tooltips = Tooltips("AddFlyingObjectTooltip")) {
        tooltips->RemoveFlyingObjectTooltip(Kind::Reward, Id());
        tooltips->RemoveFlyingObjectTooltip(Kind::WaitForReward, Id());
        tooltips->AddFlyingObjectTooltip(Kind::FinishGameEvent, Id(), CurrentPosition());
    }
}

void MapFlyingObject::StopListening() {
    if (engine::Transform* body = mainChild.Get()) {
        engine::Tweens::Kill(body);
    }
    engine::Tweens::Kill(this);
    timeEnd_.Reset();
    finishGameEvent_.Reset();
    if (TooltipController* tooltips = GameManager::TooltipController.Get()) {
        tooltips->RemoveFlyingObjectTooltips(Id());
    }
    move = false;
}

void MapFlyingObject::Disable() {
    StopListening();
    gameObject()->SetActive(false);
}

void MapFlyingObject::RemoveWithSpecialEffect() {
    // Has to come before the new tweens, since it kills those keyed on the body. It also stops the
    // rocking, which would write the same rotation as the spin.
    StopListening();
    engine::Transform* body = MainChild();
    if (body == nullptr) {
        engine::Destroy(gameObject());
        return;
    }
    engine::Ref<engine::Transform> bodyRef(body);
    const float startRotation = body->localRotation();
    engine::Tweens::Value(body, 0.0f, 360.0f, 0.5, [bodyRef, startRotation](float v) {
        if (engine::Transform* b = bodyRef.Get()) {
            b->SetLocalRotation(startRotation + v);
        }
    });
    engine::Ref<engine::GameObject> root(gameObject());
    engine::Tweens::Scale(body, 0.0f, 0.5).OnComplete([root] {
        if (engine::GameObject* go = root.Get()) {
            go->SetActive(false);
            engine::Destroy(go);
        }
    });
}

void MapFlyingObject::OnDestroy() {
    if (engine::Transform* body = mainChild.Get()) {
        engine::Tweens::Kill(body);
    }
    timeEnd_.Reset();
}

}  // namespace game
