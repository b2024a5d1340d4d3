#pragma once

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
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class TutorialStep11Controller;
class TutorialStep18Controller;
class UnlockResourceSlot;

// The unlock window of a locked sector: its requirement rows with the
// player's progress on each, and the unlock with what the player has or, when
// materials are short, with the shortfall paid in premium currency. Stars are
// never paid; too few of them leave only the inactive button.
class AddResourceBookButton;

class SectorUnlockWindow final : public BaseWindow {
public:
    static constexpr float NameFramePadding = 70.0f;
    static constexpr float SlotSpacing = 118.0f;

    // Set by the facade before each showing: the window follows a camera flight.
    bool SuperPlayMode = false;

    // Set by the template.
    engine::Ref<engine::Text> sectorNameText;
    std::function<engine::GameObject*(engine::Transform* parent)> unlockResourceSlotTemplate;
    engine::Ref<engine::RectTransform> resourcesContent;
    engine::Ref<engine::Button> unlockButtonWithSpecialCurreny;
    engine::Ref<engine::Button> unlockButton;
    engine::Ref<engine::Text> unlockPremiumValueText;
    engine::Ref<engine::Button> inactiveUnlockButton;
    engine::Ref<engine::Text> inactiveUnlockPremiumValueText;
    engine::Ref<engine::Text> descriptionText;
    engine::Ref<engine::Text> sectorReadyInfoText;
    engine::Ref<engine::GameObject> titleBackground;
    engine::Ref<engine::RectTransform> secondFrameImageRectTransform;
    // Shown while materials are missing: books hold them.
    engine::Ref<AddResourceBookButton> addResourceBookButton;
    engine::Ref<TutorialStep11Controller> step11;
    engine::Ref<TutorialStep18Controller> step18;

    void Show() override;
    void Hide() override;
    void Close() override;

    void Create();
    // The plain button: only while every material is there.
    void UnlockSector();
    // The premium button: the shortfall's price as it is at the press.
    void UnlockSectorWithSpecialCurrency();
    void InactiveButton();

    // The premium price of what is short: each row's missing amount at its
    // resource's price; stars never count.
    static int32_t ComputeCost(const std::vector<UnlockSectorRequirement>& reqs);
    void SetUnlockButtonActivity(int32_t cost);
    void SetUnlockPremiumValue(const std::vector<UnlockSectorRequirement>& reqs);
    void OnResourceChanged(Config::Resources resource, const std::string& sectorId,
                           bool animateTopPanel);
    engine::Routine AdjustFrameSize();

    const std::vector<engine::Ref<UnlockResourceSlot>>& Slots() const { return slots; }
    int32_t UnlockCost() const { return unlockCost; }

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<UnlockSectorRequirement> Requirements() const;
    // The first slot of a STARS row; null when the sector has none.
    UnlockResourceSlot* StarsSlot() const;
    bool StarsCovered() const;
    // The payments and map changes once the price is settled.
    void Unlock();

    std::vector<engine::Ref<UnlockResourceSlot>> slots;
    int32_t unlockCost = 0;
    engine::Subscription resourceChanged_;
};

}  // namespace game
