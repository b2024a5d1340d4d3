#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/content/records/SectorRecords.h"
#include "game/ui/BaseWindow.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class TutorialStep6Controller;
class TutorialStep20Controller;
class UpgradeResourceSlot;

// The upgrade window of the selected sector: the next level's cost rows, its
// time, its picture and reward; it starts the timed upgrade with the materials
// or buys the level at once for premium currency (the shortfall included).
class AddResourceBookButton;

class SectorUpgradeWindow final : public BaseWindow {
public:
    static constexpr float MaxImageWidth = 600.0f;
    static constexpr float ImageHeightInset = 25.0f;
    static constexpr float SlotSpacing = 104.0f;
    static constexpr double OpenTime = 0.3;
    static constexpr double CloseTime = 0.2;

    // Set by the template.
    std::function<engine::GameObject*(engine::Transform* parent)> upgradeResourceSlotTemplate;
    engine::Ref<engine::RectTransform> resourcesPanelTransform;
    engine::Ref<engine::Text> sectorNameText;
    engine::Ref<engine::Text> upgradeTimeText;
    engine::Ref<engine::Text> inactiveUpgradeTimeText;
    engine::Ref<engine::Text> upgradePriceText;
    engine::Ref<engine::Text> nextLevelUpgradeText;
    engine::Ref<engine::Image> nextUpgradeImage;
    engine::Ref<engine::Text> upgradeRewardText;
    engine::Ref<engine::Button> startBuildingButton;
    engine::Ref<engine::Button> inactiveStartBuildingButton;
    engine::Ref<engine::Button> upgradeNowButton;
    // Shown while materials are missing: books hold them.
    engine::Ref<AddResourceBookButton> addResourceBookButton;
    // What the open and close animations move.
    engine::Ref<engine::RectTransform> animatedPanel;
    engine::Ref<engine::CanvasGroup> animatedGroup;
    engine::Ref<TutorialStep6Controller> step6;
    engine::Ref<TutorialStep20Controller> step20;

    void Show() override;
    void Hide() override;
    void Close() override;
    // The end of the close animation.
    void Deativate();
    void ShowTutorialStep();

    void Create();
    void StartBuilding();
    void InstantUpgrade();
    void OnResourceChanged(Config::Resources resource, const std::string& sectorId,
                           bool animateTopPanel);

    // The premium price of the level now: its time plus what is short.
    static int32_t ComputePrice(int32_t time, const std::vector<SectorUpgradeResource>& rows);
    void SetNextUpgradeImage(const SectorUpgrade& next, int32_t level);
    void SetStartBuildingButtonActivity();

    const std::vector<engine::Ref<UpgradeResourceSlot>>& Slots() const { return slots; }
    int32_t UpgradePriceInSpecialCurrency() const { return upgradePriceInSpecialCurrency; }
    bool Closing() const { return closing_; }

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine ShowUpgradePriceText();
    void TakeImageStartSize();
    void PlayOpen();
    void PlayClose();
    void ShowNextTutorialStep();
    void RefreshSlots();
    bool EverySlotFull() const;
    // A payment goes ahead only for a sector with a level to reach and none running.
    bool CanPay() const;

    std::vector<engine::Ref<UpgradeResourceSlot>> slots;
    int32_t upgradePriceInSpecialCurrency = 0;
    engine::Vec2 upgradeImageStartSizeDelta{};
    bool closing_ = false;
    engine::TweenHandle scale_;
    engine::TweenHandle fade_;
    engine::RoutineHandle priceRoutine_;
    engine::Subscription resourceChanged_;
};

}  // namespace game
