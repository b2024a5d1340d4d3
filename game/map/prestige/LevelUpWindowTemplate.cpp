// The level-up window's template: the reached level on a badge, a row of
// reward slots and the claim button.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/map/ResourceAmountViewer.h"
#include "game/map/SectorWindowParts.h"
#include "game/map/prestige/LevelUpWindow.h"
#include "game/ui/WindowLook.h"

namespace game {
namespace {

using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

// The layout below is measured from the panel's centre, so its top edge lies at y = 360.
constexpr engine::Vec2 kPanel{1120.0f, 720.0f};
// Every slot is built up front. Five at a pitch of 176 make a row 880 wide, inside the 1120 panel;
// seven would need 1232 and overflow it.
constexpr int kSlots = 5;
constexpr float kSlotSize = 150.0f;
// Centre to centre, so slots 150 wide leave a gap of 26.
constexpr float kSlotPitch = 176.0f;

}  // namespace

engine::GameObject* LevelUpWindow::BuildTemplate(engine::Transform* parent) {
    WindowLook::Parts parts = WindowLook::Frame(parent, "LevelUpWindow", "level_up", false, kPanel);
    auto* window = parts.root->AddComponent<LevelUpWindow>();
    engine::RectTransform* panel = parts.panel;
    const float top = kPanel.y * 0.5f;

    P::Picture("LevelIcon", panel, {0.0f, top - 185.0f}, {130.0f, 130.0f}, Type::RESOURCE,
               "icon_prestige", {0.93f, 0.6f, 0.2f, 1.0f});
    engine::Image* badge = P::Picture("LevelBadge", panel, {62.0f, top - 232.0f}, {72.0f, 72.0f},
                                      Type::UI_ELEMENTS, "button_blue",
                                      {0.29f, 0.54f, 0.82f, 1.0f}, true);
    // Parented to the badge and as large as it, so the number moves with the badge.
    engine::Text* level =
        P::Label("LevelValue", badge->transform(), {0.0f, 0.0f}, {72.0f, 72.0f}, 42, P::WHITE);
    level->SetBold(true);
    window->_levelValueText = engine::Ref<engine::Text>(level);

    // Shown a frame after the window, so the rewards arrive over a settled frame.
    engine::RectTransform* sub = P::Rect("SubPanel", panel, {0.0f, -70.0f}, {kPanel.x, 420.0f});
    // The description, the rewards and the claim button all hang under this panel, so switching
    // this one object shows or hides them together.
    window->subCanvasPanel = engine::Ref<engine::GameObject>(sub->gameObject());
    P::Label("Description", sub, {0.0f, 110.0f}, {kPanel.x - 120.0f, 56.0f}, 36, P::TEXT_COLOR,
             "level_up_description");
    engine::RectTransform* row = P::Rect("Rewards", sub, {0.0f, -10.0f}, {kSlotPitch * kSlots, 180.0f});
    for (int i = 0; i < kSlots; ++i) {
        ResourceAmountViewer* slot = ResourceAmountViewer::Create(row, kSlotSize);
        slot->gameObject()->SetName("RewardSlot" + std::to_string(i));
        if (auto* rt = dynamic_cast<engine::RectTransform*>(slot->transform())) {
            // Centres the row on its parent: with five slots the middle index is 2, so x runs
            // -352, -176, 0, 176, 352.
            rt->SetAnchoredPosition({(static_cast<float>(i) - (kSlots - 1) * 0.5f) * kSlotPitch,
                                     0.0f});
        }
        // A slot stays out of view until something activates it, so unused ones leave no empty
        // box.
        slot->gameObject()->SetActive(false);
        // Kept in left-to-right order, so index 0 is the leftmost slot.
        window->_rewardsSlots.emplace_back(slot);
    }
    engine::Button* claim = P::CaptionButton("ClaimButton", sub, {0.0f, -170.0f},
                                             {400.0f, 112.0f}, "button_green", "claim");
    window->claimButton = engine::Ref<engine::Button>(claim);
    // The listener holds a Ref and checks it on each click instead of keeping a raw pointer to the
    // window.
    engine::Ref<LevelUpWindow> self(window);
    claim->SetListener([self] {
        if (LevelUpWindow* w = self.Get()) {
            w->Close();
        }
    });
    return parts.root;
}

}  // namespace game
