#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class MapSector;

// The bottom panel that slides up while an unlocked sector is selected: the
// sector's name and its actions (play, upgrade, speed up, close). The HUD's
// bottom, left and right panels slide off screen while it is up, and the
// sector's own music plays.
class SectorActionsPanel final : public engine::Component {
public:
    static constexpr float AnimTime = 0.4f;
    static constexpr float MainHeight = 190.0f;
    static constexpr float UpgradeHeight = 240.0f;
    static constexpr float OffsetNoGraphicText = -5.0f;
    static constexpr float PanelDrop = 330.0f;
    static constexpr float BottomDrop = 250.0f;
    // Far enough for the second columns of round buttons beside the side panels.
    static constexpr float SideShift = 520.0f;

    // What the panel shows for a sector; UpdateView gathers it.
    struct ViewState {
        bool next = false;     // the sector has a next upgrade level
        bool running = false;  // an upgrade is in progress
        int32_t rest = 0;      // seconds left of the running upgrade
        bool hasLocations = false;
        int32_t nextPrestige = 0;  // first reward of the next level
    };

    // Set by the scene builder before the object wakes.
    engine::Ref<engine::Text> sectorNameText;
    engine::Ref<engine::Button> upgradeButton;
    engine::Ref<engine::Button> speedUpButton;
    engine::Ref<engine::Button> playButton;
    engine::Ref<engine::Image> speedUpCurrencyImage;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Text> premiumTitleText;
    engine::Ref<engine::Image> premiumIconImage;
    engine::Ref<engine::Text> noSectorGraphicText;
    engine::Ref<engine::RectTransform> contentImageRectTransform;
    engine::Ref<engine::RectTransform> buttonsPanel;
    engine::Ref<engine::GameObject> prestigePanel;
    engine::Ref<engine::Text> prestigeValue;
    engine::Ref<engine::RectTransform> bottomPanelRectTransform;
    engine::Ref<engine::RectTransform> leftPanelRectTransform;
    engine::Ref<engine::RectTransform> rightPanelRectTransform;
    engine::Ref<engine::Button> closeButton;

    engine::Vec2 upPosition, downPosition;
    engine::Vec2 bottomUpPosition, bottomDownPosition;
    engine::Vec2 leftUpPosition, leftDownPosition;
    engine::Vec2 rightUpPosition, rightDownPosition;

    void Show(MapSector* mapSector, bool animate);
    void Hide(bool animate);
    void SetActivity(bool isActive);
    MapSector* CurrentMapSector() const { return currentMapSector.Get(); }

    // Button handlers.
    void ShowChangingWindow();
    void ShowUpgradeWindow();
    void SpeedUpUpgrade();
    void Close();

    void UpdateView(const std::string& mapId, const std::string& sectorId);
    // The layout for a state: heights, which buttons and texts show.
    void ApplyView(const ViewState& state);
    void SetContentHeight(float height);
    void SetButtonsPanelYPosition(float y);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void TakePositions();
    void SlideUp();
    void SlideDown();
    void KillTweens();
    void RefreshFor(const std::string& mapId, const std::string& sectorId);
    static void PlaySound(std::string_view name);
    static void RestartMapMusic();

    engine::Ref<MapSector> currentMapSector;
    engine::Ref<engine::RectTransform> myRectTransform;
    bool positionsTaken_ = false;
    std::vector<engine::TweenHandle> tweens_;
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
