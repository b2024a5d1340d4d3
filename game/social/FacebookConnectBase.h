#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/content/records/MonetizationRecords.h"
#include "game/core/Config.h"
#include "game/ui/BaseWindow.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

class FacebookRewardSlot;

// What the map's and the scene's connect windows share: log in from the
// window, then claim the map's one-time rewards, which fly to the counters;
// the window closes when the last icon lands.
class FacebookConnectBase : public BaseWindow {
public:
    // Icons that fly for each claimed reward.
    static constexpr int32_t AnimatedRewards = 5;

    engine::Ref<engine::GameObject> subCanvasPanel;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Button> facebookButton;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::Button> closeButton;
    std::vector<engine::Ref<FacebookRewardSlot>> rewardSlots;
    // The rewards shown now: the map's list without its NONE rows.
    std::vector<FacebookReward> facebookRewards;

    void Show() override;
    void Hide() override;
    void Close() override;

    void Create();
    void Login();
    void OnFacebookStatusChanged(bool isLogged);
    void Claim();
    void OnDropCompleted(const std::string& sectorId, const std::string& locationId,
                         Config::Resources resource);
    void OnRewardsReceived();

    bool IsClaimed() const { return claimed_; }

protected:
    // The scene's blurred backdrop behind the window.
    virtual void ShowBackdrop() = 0;
    virtual void HideBackdrop() = 0;
    // The window's own part of each face (the currency bar).
    virtual void ShowFace(bool isLogged) = 0;
    // Flies the reward's icons from its cell; false when the scene has no host for them.
    virtual bool FlyReward(const FacebookReward& reward, engine::Vec3 from, bool notify) = 0;
    virtual void RemoveFromStack() = 0;

    // Past the top-left corner of the screen: where icons without a counter go.
    static engine::Vec3 OffScreen();
    // The window's parts every connect window has, under its panel.
    void BuildCommon(engine::Transform* panel, int32_t cells, engine::Vec2 panelSize);

    static constexpr engine::Vec2 CELL_SIZE{190.0f, 210.0f};
    static constexpr float CELL_GAP = 30.0f;
    static constexpr float CELL_ROW_Y = -10.0f;

private:
    engine::Routine ShowSubCanvas();
    void SetActive(const engine::Ref<engine::Button>& button, bool active);
    engine::Vec3 CellPosition(size_t index) const;
    // The shown cells side by side, centred in the panel.
    void LayOutCells(size_t shown);

    engine::Subscription statusListener_;
    engine::Subscription dropListener_;
    bool claimed_ = false;
};

}  // namespace game
