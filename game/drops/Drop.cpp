/*
 * Runs the life of one pooled icon: Create leaves it hidden, SetData dresses, places and activates
 * it and starts its tweens, and Finish hides it again and may raise the completion event. A gain
 * flies in two steps with a pause between them, spent energy in one. The active flag of the game
 * object doubles as the mark that the icon is in use, so it must stay set from SetData until
 * HideIcon.
 */
#include "game/drops/Drop.h"

#include "engine/anim/BezierPath.h"
#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/map/MapCamera.h"
#include "game/map/MapController.h"

namespace game {
namespace {

constexpr float kZ = 500.0f;
constexpr float kMaxDelay = 0.5f;
constexpr float kPauseBetweenSteps = 0.1f;
constexpr float kStartScale = 0.05f;
constexpr float kFlightScale = 0.35f;
constexpr float kLostEnergySizeFactor = 0.3f;

// Gives the zero vector for a length near zero instead of dividing by it.
engine::Vec3 Normalized(engine::Vec3 v) {
    const float length = v.Length();
    return length > 1e-6f ? v * (1.0f / length) : engine::Vec3{};
}

}  // namespace

void Drop::Awake() {
    TakeParts();
}

void Drop::TakeParts() {
    myTransform = engine::Ref<engine::Transform>(transform());
    // Stays empty when the object has a plain transform; the resizing code checks for that.
    myRectTransform =
        engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(transform()));
    myImage = engine::Ref<engine::Image>(gameObject()->GetComponent<engine::Image>());
}

void Drop::Create() {
    // The references are still empty if Awake has not run by the time the pool calls Create.
    if (!myTransform) {
        TakeParts();
    }
    gameObject()->SetLayer(DropLayer);
    HideIcon();
}

bool Drop::IsAvailable() const {
    // SetData sets this flag and HideIcon clears it, so an icon waiting out its delay is already
    // taken.
    return !gameObject()->activeSelf();
}

void Drop::ShowResource(Config::Resources resource, float sizeFactor) {
    // Starts from a blank record so that nothing of the previous flight remains, and the type
    // holds even when the content has no record; Finish sends that type.
    resourceData = Resource{};
    resourceData.type = resource;
    if (ContentManager* content = GameManager::ContentManager.Get()) {
        if (const Resource* found = content->GetResource(resource)) {
            resourceData = *found;
        }
    }
    engine::Image* image = myImage.Get();
    if (image == nullptr) {
        return;
    }
    engine::SpritePtr sprite;
    if (AssetManager* assets = GameManager::AssetManager.Get()) {
        sprite = assets->GetSprite(ResourceLoader::LoaderType::RESOURCE, resourceData.image);
    }
    if (!sprite) {
        engine::Log::Debug("drop: no sprite for resource {}", Config::ResourceName(resource));
    }
    // Assigned even when empty, so a reused icon does not show the picture of its last flight.
    image->SetSprite(sprite);
    if (engine::RectTransform* rt = myRectTransform.Get(); rt != nullptr && sprite) {
        // With a factor of 0.3 a sprite of 100 by 100 is shown at 30 by 30; HideIcon puts the
        // native size back.
        rt->SetSize(image->NativeSize() * sizeFactor);
    }
}

void Drop::SetData(Config::Resources resource, engine::Vec3 startPos, engine::Vec3 finishPos,
                   bool isWindow) {
    finishPoint = finishPos;
    ShowResource(resource, 1.0f);
    if (!isWindow) {
        // A point of the map world becomes a point of the interface.
        MapController* map = GameManager::MapController.Get();
        if (::game::MapCamera* camera = map != nullptr ? map->MapCamera() : nullptr) {
            startPos = camera->GetPositionFromMapCameraToUICamera(startPos);
        } else {
            GameManager::LogEmptySlot("MapController", "GetPositionFromMapCameraToUICamera");
        }
    }
    engine::Random& random = engine::Random::Global();
    // The start and the first stop share the depth kZ, whatever depth the caller gave; finishPoint
    // keeps its own.
    const engine::Vec3 start{startPos.x, startPos.y, kZ};
    firstStepPos = {start.x + random.Range(-300.0f, 300.0f),
                    start.y + random.Range(-220.0f, -180.0f), kZ};
    // Drawn before SetData returns, because the pool compares the delays of a group right after
    // starting it.
    delayTime = random.Range(0.0f, kMaxDelay);

    engine::Transform* t = transform();
    t->SetPosition(start);
    t->SetLocalScale({kStartScale, kStartScale, 1.0f});
    // Takes the icon out of the free ones before the delay begins, so the next GetDrop picks
    // another.
    gameObject()->SetActive(true);

    // Pops up and falls: both controls sit above the line from the start.
    const float distance = engine::Vec3::Distance(start, firstStepPos);
    // For a fall of 200 straight down the two controls lie 132 and 66 below the start before the
    // lift, and so 68 and 134 above it after the lift.
    const engine::Vec3 direction = Normalized(firstStepPos - start);
    const engine::Vec3 lift{0.0f, 200.0f, 0.0f};
    engine::BezierPath path(start, start + direction * (0.66f * distance) + lift,
                            start + direction * (0.33f * distance) + lift, firstStepPos);
    // The callbacks hold a reference that reads empty once the icon is gone, and they test it on
    // each run, since the scene may end during the flight or the pause.
    engine::Ref<Drop> self(this);
    engine::Tweens::Path(t, std::move(path), FirstStepAnimTime)
        .SetDelay(delayTime)
        .OnComplete([self] {
            if (Drop* drop = self.Get()) {
                drop->Invoke(kPauseBetweenSteps, [self] {
                    if (Drop* d = self.Get()) {
                        d->StartSecondStep();
                    }
                });
            }
        });
    engine::Tweens::Scale(t, engine::Vec3{kFlightScale, kFlightScale, 1.0f}, FirstStepAnimTime)
        .SetDelay(delayTime);
}

void Drop::StartSecondStep() {
    engine::Random& random = engine::Random::Global();
    // Picks the side to which the curve swings, so the icons of one group spread out on the way to
    // the same point.
    const float side = random.Value() > 0.5f ? -1.0f : 1.0f;
    // Replaces the delay of the first step, so DelayTime changes in mid-flight.
    delayTime = random.Range(0.0f, kMaxDelay);
    engine::BezierPath path(firstStepPos, firstStepPos + engine::Vec3{300.0f * side, -400.0f, 0.0f},
                            firstStepPos + engine::Vec3{150.0f * side, -200.0f, 0.0f}, finishPoint);
    engine::Ref<Drop> self(this);
    engine::Tweens::Path(transform(), std::move(path), SecondStepAnimTime)
        .SetDelay(delayTime)
        .OnComplete([self] {
            if (Drop* drop = self.Get()) {
                drop->Finish();
            }
        });
}

// Differs from the gain in that the start is used as given, with no camera conversion and no scale
// tween. The icon is made small through its size and keeps the scale of 1 that HideIcon left.
void Drop::SetData(Config::Resources resource, engine::Vec3 startPos, engine::Vec3 finishPos) {
    finishPoint = finishPos;
    ShowResource(resource, kLostEnergySizeFactor);
    firstStepPos = startPos;
    delayTime = engine::Random::Global().Range(0.0f, kMaxDelay);
    engine::Transform* t = transform();
    t->SetPosition(startPos);
    gameObject()->SetActive(true);
    engine::BezierPath path(startPos, startPos + engine::Vec3{-300.0f, -400.0f, 0.0f},
                            startPos + engine::Vec3{-150.0f, -200.0f, 0.0f}, finishPoint);
    engine::Ref<Drop> self(this);
    engine::Tweens::Path(t, std::move(path), LostEnergyAnimTime)
        .SetDelay(delayTime)
        .OnComplete([self] {
            if (Drop* drop = self.Get()) {
                drop->Finish();
            }
        });
}

void Drop::Finish() {
    // Hidden first, so the icon already counts as free when the event goes out.
    HideIcon();
    if (!dispatchEvent) {
        return;
    }
    // Cleared before raising: a listener may hand this icon out again.
    const std::string sector = std::exchange(sectorId, {});
    const std::string location = std::exchange(locationId, {});
    dispatchEvent = false;
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->DispatchOnDropCompleted(sector, location, resourceData.type);
    } else {
        engine::Log::Debug("drop: no event manager, completion not raised");
    }
}

void Drop::HideIcon() {
    // Running tweens must end before the reset, or an old flight would go on moving and scaling a
    // pooled icon.
    engine::Tweens::Kill(transform());
    if (engine::Image* image = myImage.Get(); image != nullptr && image->sprite()) {
        if (engine::RectTransform* rt = myRectTransform.Get()) {
            rt->SetSize(image->NativeSize());
        }
    }
    transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    gameObject()->SetActive(false);
}

}  // namespace game
