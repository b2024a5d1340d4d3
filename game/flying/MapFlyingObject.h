#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/flying/FlyingObjectParams.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace game {

// A flying object over the town: it flies its path's way points in a loop,
// shrinks as it rises on the map, rocks from side to side and switches its
// tooltip between reward ready, wait for reward and event over.
class MapFlyingObject final : public engine::Component {
public:
    static constexpr float ReachDistance = 1.0f;

    void Run(const FlyingObjectParams& params, const std::vector<engine::Vec3>& points,
             bool reward);
    void Disable();
    void RemoveWithSpecialEffect();
    engine::Vec3 CurrentPosition() const;
    float ComputeScale(float y) const;
    void SetScale(float scale);
    void Tilt();
    // The end of a game event: an object of that event stops paying.
    void OnFinishGameEvent(const std::string& eventId);
    // The reward was collected from its tooltip.
    void ClearReward() { hasReward = false; }

    const std::string& Id() const { return myFlyingObjectParams.id; }
    bool HasReward() const { return hasReward; }
    bool IsUseless() const { return isUseless; }
    bool IsMoving() const { return move; }
    int32_t CurrentPointIndex() const { return currentPointIndex; }
    // The way points reached so far, in order (tests follow the loop with it).
    const std::vector<int32_t>& ReachedPoints() const { return reached_; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Move(float deltaTime);
    void OnTimeEnd(const std::string& id);
    void StopListening();
    engine::Transform* MainChild() const;
    void ApplyMainChildRotation();

    FlyingObjectParams myFlyingObjectParams;
    engine::Ref<engine::Transform> mainChild;
    bool hasReward = false;
    std::vector<engine::Vec3> myPointsPath;
    int32_t pathSize = 0;
    bool move = false;
    int32_t currentPointIndex = -1;
    float currentTiltAngle = 0.0f;
    float updateTiltAngle = 0.0f;
    std::string rewardId;
    bool isUseless = false;
    // The heading in degrees (0 flies right); flat art turns by flipping.
    float yaw_ = 0.0f;
    float bodyScaleX_ = 1.0f;
    std::vector<int32_t> reached_;
    engine::Subscription timeEnd_;
    engine::Subscription finishGameEvent_;
};

}  // namespace game
