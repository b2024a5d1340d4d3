#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Signal.h"
#include "game/content/records/WheelOfFortuneRecords.h"
#include "game/minigames/wheel/WheelParts.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Transform;
struct Finger;
}  // namespace engine

namespace game::WOF {

class ElementsHolder;

// One wheel session: lays out the sectors and studs, answers the spinner,
// grants the prize under the pointer and runs its reveal.
class GameController final : public engine::Component {
public:
    static constexpr int FULL_CIRCLE = 360;
    static constexpr int QUARTER_CIRCLE = 90;
    static constexpr float STUD_POSITION = 477.0f;
    static constexpr int STUD_OFFSET = 178;
    // Seconds from the stop to the grant.
    static constexpr double PRIZE_WAIT = 1.0;

    using Builder = engine::GameObject* (*)(engine::Transform* parent);

    engine::Ref<WheelSpinner> _wheelSpinner;
    engine::Ref<WheelDetector> _wheelDetector;
    engine::Ref<WheelPointer> _pointer;
    engine::Ref<engine::RectTransform> _studsContainer;
    Builder _sectorTemplate = nullptr;
    Builder _studTemplate = nullptr;
    Builder _drawnItemTemplate = nullptr;
    engine::Ref<engine::RectTransform> _entryPoint;
    engine::Ref<engine::RectTransform> _exitPoint;
    std::vector<RewardTypeScale> _rewardScales;

    void Init(const WheelOfFortune& wheelData, ElementsHolder* group, int32_t adsRepeatsCount,
              const std::string& adWatchId);
    void Recreate();
    void ApplyReward();
    // Grants one prize as the spin does, raises the prize event and saves; the
    // double reward pays through it too.
    static void GrantReward(const WheelOfFortuneReward& reward, const std::string& wheelId);
    bool IsSpinAvailable() const { return _adsRepeatsCount > 0; }
    void CheckSpinAvailability();

    WheelSpinner* Spinner() const { return _wheelSpinner.Get(); }
    WheelDetector* Detector() const { return _wheelDetector.Get(); }
    ElementsHolder* Group() const { return _group.Get(); }
    const std::string& Id() const { return _id; }
    int32_t AdsRepeatsCount() const { return _adsRepeatsCount; }
    // The sectors in layout order, and the one drawn (null before the first stop).
    const std::vector<engine::Ref<WheelSlot>>& Sectors() const { return sectors_; }
    WheelSlot* DrawnSlot() const { return _drawnSlot.Get(); }
    // The sector that last passed under the detector.
    WheelSlot* LastDetected() const { return lastDetected_.Get(); }
    engine::GameObject* DrawnItemObject() const { return _drawnItem.Get(); }
    const std::vector<engine::Ref<engine::RectTransform>>& StudsOf(WheelSlot* slot) const;
    // The sector whose arc holds the pointer at that wheel angle.
    WheelSlot* SectorAt(float wheelAngle) const;
    engine::Vec2 GetRewardScale(WheelOfFortune::Type type) const;
    int32_t GrantedCount() const { return granted_; }
    bool IsWaitingForPrize() const { return prizeWait_.IsRunning(); }

    // Handlers and reveal steps.
    void OnCollision(engine::GameObject* other);
    void OnInvalidSpin(float velocity);
    void OnSpinStart();
    void OnSpinStop();
    void MarkWheelMove();
    void HintNextSpinAd();
    void OnLocketTouch(const engine::Finger& finger);
    void FreezePointer();
    void UnfreezePointer();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine PrizeWait();
    void Animate();
    void MoveDrawnSlotOut();
    void SetupDrawnItem();
    void AnimateDrawnItem();
    void SetText(int32_t amount);
    void ClearText();
    void MoveDrawnSlotIn();
    void MoveStudsToSlot();
    void MoveStudsFromSlot();
    void StopDrawnItemParticles();
    void CleanUp();
    void SetShowConfirmation(bool on);
    void ShowHOPanels();

    engine::Ref<ElementsHolder> _group;
    engine::Ref<WheelSlot> _drawnSlot;
    engine::Ref<WheelSlot> lastDetected_;
    engine::Ref<engine::GameObject> _drawnItem;
    int32_t _adsRepeatsCount = 0;
    std::map<uint64_t, engine::Ref<engine::Image>> _slots;
    std::map<uint64_t, std::vector<engine::Ref<engine::RectTransform>>> _studs;
    std::vector<engine::Ref<WheelSlot>> sectors_;
    std::string _id;
    std::string adWatchId_;
    int32_t granted_ = 0;
    engine::RoutineHandle prizeWait_;
    std::vector<engine::Subscription> subs_;
    engine::Subscription lockedTouch_;
    engine::Subscription hintClick_;
};

}  // namespace game::WOF
