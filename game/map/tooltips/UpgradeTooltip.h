#pragma once

#include "engine/core/Signal.h"
#include "game/map/tooltips/SectorTooltip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// The bubble of a running upgrade: its countdown, progress and the price of
// finishing it now, a port's wait with time and progress only; once the time
// is over it turns into the collect button.
class UpgradeTooltip final : public SectorTooltip {
public:
    // Set by the template: the running and finished looks,
    engine::Ref<engine::GameObject> upgradeInProgressImage;
    engine::Ref<engine::GameObject> progressBgObject;
    engine::Ref<engine::GameObject> upgradeFinishedImage;
    engine::Ref<engine::GameObject> upgradeFinishedProgressObject;
    // the sector look,
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Image> progressFillImage;
    engine::Ref<engine::Text> upgradeCostText;
    // the port look,
    engine::Ref<engine::Text> timePortText;
    engine::Ref<engine::Image> progressFillPortImage;
    // and which of the two shows.
    engine::Ref<engine::GameObject> upgradeSectorObject;
    engine::Ref<engine::GameObject> upgradePortObject;
    engine::Ref<engine::GameObject> upgradeSectorInProgressObject;
    engine::Ref<engine::GameObject> upgradeSectorFinishedObject;
    engine::Ref<engine::GameObject> upgradePortInProgressObject;
    engine::Ref<engine::GameObject> upgradePortFinishedObject;
    engine::Ref<engine::RectTransform> myRectTransform;

    void Create(const std::string& mapId, const std::string& sectorId, bool endUpgradeTime,
                float startScale, bool isBuildingUpgrade, const std::string& startTime,
                const std::string& endTime);
    void SetView(bool finished);
    void UpdateTooltip();
    void OnClick();
    void OnUpgradeTimeFinish();
    void OnTimeEnd(const std::string& id);
    void OnTimeTick(const std::string& id, int32_t seconds);

    int32_t TotalTime() const { return totalTime; }
    void SetTotalTime(int32_t seconds) { totalTime = seconds; }
    int32_t RestTime() const { return restTime; }
    const std::string& RandomGuid() const { return randomGuid; }
    bool UpgradeBuilding() const { return upgradeBuilding; }
    bool Finished() const { return finished_; }

    // The part of the wait that is done, 0 .. 1; all of it for a wait of no length.
    static float Progress(int32_t restTime, int32_t totalTime);
    // A new id for a tooltip's timer.
    static std::string NewGuid();

protected:
    void OnDestroy() override;

private:
    void StopListening();

    int32_t totalTime = 0;
    int32_t restTime = 0;
    std::string randomGuid;
    bool upgradeBuilding = false;
    bool finished_ = false;
    bool collected_ = false;
    std::vector<engine::Subscription> timers_;
};

}  // namespace game
