#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/content/records/ResourceRecords.h"
#include "game/core/Config.h"

#include <string>

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

// One resource icon of a drop animation: it flies from where a resource was
// earned or spent to its counter, then goes back to its pool.
class Drop final : public engine::Component {
public:
    static constexpr int32_t DropLayer = 5;
    static constexpr float FirstStepAnimTime = 0.4f;
    static constexpr float SecondStepAnimTime = 0.6f;
    static constexpr float LostEnergyAnimTime = 0.9f;

    // Sent with the completion event; empty unless the pool sets them.
    std::string sectorId;
    std::string locationId;

    void Create();
    bool IsAvailable() const;
    // A gain: pops up a little below the start, then flies to the finish.
    void SetData(Config::Resources resource, engine::Vec3 startPos, engine::Vec3 finishPos,
                 bool isWindow);
    // Spent energy: one flight from the start to the finish.
    void SetData(Config::Resources resource, engine::Vec3 startPos, engine::Vec3 finishPos);

    float DelayTime() const { return delayTime; }
    bool DispatchEvent() const { return dispatchEvent; }
    void SetDispatchEvent(bool value) { dispatchEvent = value; }
    engine::Vec3 FirstStepPos() const { return firstStepPos; }
    engine::Vec3 FinishPoint() const { return finishPoint; }
    const Resource& ResourceData() const { return resourceData; }
    // The order in which the icons of a group were handed out (ties of delay).
    uint64_t sequence = 0;

protected:
    void Awake() override;

private:
    void TakeParts();
    void ShowResource(Config::Resources resource, float sizeFactor);
    void StartSecondStep();
    void Finish();
    void HideIcon();

    engine::Ref<engine::Transform> myTransform;
    engine::Ref<engine::RectTransform> myRectTransform;
    engine::Ref<engine::Image> myImage;
    engine::Vec3 firstStepPos{};
    engine::Vec3 finishPoint{};
    float delayTime = 0.0f;
    bool dispatchEvent = false;
    Resource resourceData;
};

}  // namespace game
