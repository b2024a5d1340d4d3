// The upgrade window's template: the next level's picture, caption and reward
// on the left, its cost rows and the two ways to build it on the right.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/loot/AddResourceBookButton.h"
#include "game/map/SectorWindowParts.h"
#include "game/map/upgrade/SectorUpgradeWindow.h"
#include "game/map/upgrade/UpgradeResourceSlot.h"
#include "game/tutorial/steps/TutorialStep20Controller.h"
#include "game/tutorial/steps/TutorialStep6Controller.h"
#include "game/ui/WindowLook.h"

namespace game {
namespace {

using engine::Vec2;
using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

// Offsets inside the panel are worked out from its centre: half of kPanel.y gives 400 as the upper
// edge and -400 as the lower one, and half of kPanel.x gives -640 as the left edge. A new size
// carries along the pieces placed from those edges, while pieces with fixed offsets, such as the
// stage and the resource area, stay where they are.
constexpr Vec2 kPanel{1280.0f, 800.0f};
constexpr Vec2 kSlot{620.0f, 92.0f};

template <typename T>
engine::Ref<T> RefOf(T* p) {
    return engine::Ref<T>(p);
}

// One cost row; its face is the button to the shop while the row is short.
engine::GameObject* BuildSlot(engine::Transform* parent) {
    // The parts share the 310 units on either side of the row's centre: the icon back spans -300
    // to -220, the bar -210 to 250 and the shop mark 257 to 307. Widening one of them means moving
    // its neighbours.
    engine::Image* back = P::Picture("UpgradeResourceSlot", parent, {0.0f, 0.0f}, kSlot,
                                     Type::UI_ELEMENTS, "slot", {0.85f, 0.78f, 0.66f, 1.0f}, true);
    // The Button added next sits on this same object, so the picture has to accept pointer hits
    // for a tap on the row to reach it. UpgradeResourceSlot::Create later finds that button with
    // GetComponent and gives it the way to the shop.
    back->raycastTarget = true;
    back->gameObject()->AddComponent<engine::Button>();
    auto* slot = back->gameObject()->AddComponent<UpgradeResourceSlot>();
    engine::Transform* t = back->transform();
    P::Picture("IconBack", t, {-260.0f, 0.0f}, {80.0f, 80.0f}, Type::UI_ELEMENTS, "basic_item_slot",
               {0.8f, 0.72f, 0.58f, 1.0f}, true);
    slot->iconImage =
        RefOf(P::Picture("Icon", t, {-260.0f, 0.0f}, {66.0f, 66.0f}, Type::RESOURCE, ""));
    slot->nameText = RefOf(P::Label("Name", t, {-50.0f, 18.0f}, {330.0f, 40.0f}, 30, P::TEXT_COLOR,
                                    nullptr, engine::TextAnchor::MiddleLeft));
    slot->nameText->SetBold(true);
    slot->countText = RefOf(P::Label("Count", t, {172.0f, 18.0f}, {170.0f, 40.0f}, 30,
                                     P::TEXT_COLOR, nullptr, engine::TextAnchor::MiddleRight));
    slot->countText->SetBold(true);
    P::Picture("ProgressBack", t, {20.0f, -20.0f}, {460.0f, 24.0f}, Type::UI_ELEMENTS,
               "progress_bar", {0.23f, 0.23f, 0.28f, 1.0f}, true);
    engine::Image* fill =
        P::Picture("Progress", t, {20.0f, -20.0f}, {460.0f, 24.0f}, Type::OTHER,
                   UpgradeResourceSlot::ProgressSlotImageName, {0.93f, 0.6f, 0.2f, 1.0f});
    // UpdateSlot shows the covered share through the fill amount, which needs the Filled type.
    // With 12 of 20 in hand the fill is 0.6, or 276 of the 460 units. The aspect is released so
    // that the bar takes the same box as its back, whatever the sprite's proportions.
    fill->preserveAspect = false;
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    slot->progressImage = RefOf(fill);
    // Kept as a GameObject because UpdateSlot switches the whole mark on and off with SetActive.
    slot->goToShopImage =
        engine::Ref<engine::GameObject>(P::Picture("ShopMark", t, {282.0f, 0.0f}, {50.0f, 50.0f},
                                                   Type::UI_ELEMENTS, "top_panel_plus")
                                            ->gameObject());
    return back->gameObject();
}

// A button showing a caption, an icon and a value of that width beside it.
engine::Button* IconButton(const std::string& name, engine::Transform* parent, Vec2 at, Vec2 size,
                           const char* sprite, const char* lockitId, Type iconType,
                           const char* icon, float valueWidth, engine::Text** value) {
    engine::Button* button = P::CaptionButton(name, parent, at, size, sprite, lockitId);
    engine::Transform* t = button->transform();
    // The button is laid out from right to left: the value ends 18 before the edge, the icon's
    // centre lies 34 beyond the value, and the caption gets the rest. For a width of 424 and a
    // value of 162, right is 194 and iconX is -2, so the caption is 162 wide around -113 and the
    // value is centred at 113.
    const float right = size.x * 0.5f - 18.0f;
    const float iconX = right - valueWidth - 34.0f;
    // This lookup has to run before the value label is added below; afterwards the button would
    // hold two texts and the search could return the wrong one.
    if (auto* caption = button->gameObject()->GetComponentInChildren<engine::Text>()) {
        const float left = -size.x * 0.5f + 18.0f;
        caption->rectTransform()->SetAnchoredPosition({(left + iconX - 30.0f) * 0.5f, 0.0f});
        caption->rectTransform()->SetSizeDelta({iconX - 30.0f - left, size.y});
    }
    P::Picture("Icon", t, {iconX, 0.0f}, {54.0f, 54.0f}, iconType, icon);
    engine::Text* text =
        P::Label("Value", t, {right - valueWidth * 0.5f, 0.0f}, {valueWidth, size.y}, 32, P::WHITE,
                 nullptr, engine::TextAnchor::MiddleLeft);
    // A value wider than its box runs on to the right instead of wrapping onto a second line.
    text->SetHorizontalOverflow(engine::Text::HorizontalOverflow::Overflow);
    text->SetBold(true);
    *value = text;
    return button;
}

}  // namespace

engine::GameObject* SectorUpgradeWindow::BuildTemplate(engine::Transform* parent) {
    WindowLook::Parts parts = WindowLook::Frame(parent, "SectorUpgradeWindow", {}, true, kPanel);
    auto* window = parts.root->AddComponent<SectorUpgradeWindow>();
    engine::RectTransform* panel = parts.panel;
    panel->SetAnchoredPosition({0.0f, -44.0f});
    window->animatedPanel = RefOf(panel);
    // The group sits on the panel and not on the root, so a fade takes in what lies under the
    // panel but not what hangs directly from the root.
    window->animatedGroup = RefOf(panel->gameObject()->AddComponent<engine::CanvasGroup>());
    window->sectorNameText = RefOf(parts.title);
    const float top = kPanel.y * 0.5f;

    // The next level: its caption, its picture on a stage and its reward.
    window->nextLevelUpgradeText =
        RefOf(P::Label("NextLevel", panel, {-330.0f, top - 170.0f}, {480.0f, 52.0f}, 40));
    window->nextLevelUpgradeText->SetBold(true);
    P::Picture("Stage", panel, {-330.0f, -20.0f}, {500.0f, 380.0f}, Type::UI_ELEMENTS, "slot",
               {0.85f, 0.78f, 0.66f, 1.0f}, true);
    // Centred on the stage and 30 narrower and 20 lower than it, which leaves a rim of 15 at the
    // sides and 10 above and below. It is created after the stage so that it is drawn over it.
    window->nextUpgradeImage = RefOf(
        P::Picture("NextUpgradeImage", panel, {-330.0f, -20.0f}, {470.0f, 360.0f}, Type::NONE, ""));
    window->nextUpgradeImage->preserveAspect = false;
    P::Picture("RewardIcon", panel, {-470.0f, -256.0f}, {64.0f, 64.0f}, Type::RESOURCE,
               "icon_prestige");
    window->upgradeRewardText =
        RefOf(P::Label("Reward", panel, {-270.0f, -256.0f}, {320.0f, 56.0f}, 38, P::TEXT_COLOR,
                       nullptr, engine::TextAnchor::MiddleLeft));
    window->upgradeRewardText->SetBold(true);
    window->upgradeRewardText->SetHorizontalOverflow(engine::Text::HorizontalOverflow::Overflow);

    // The costs.
    P::Label("CostsTitle", panel, {250.0f, top - 175.0f}, {600.0f, 50.0f}, 34, P::TEXT_COLOR,
             "upgrade_costs");
    window->resourcesPanelTransform =
        RefOf(P::Rect("Resources", panel, {250.0f, 40.0f}, {kSlot.x, 320.0f}));
    // This is the builder function itself, not a finished row, so no row exists until it is
    // called. What it returns still needs UpgradeResourceSlot::Create to give it a cost, an icon
    // and a name.
    window->upgradeResourceSlotTemplate = &BuildSlot;

    // Start with the materials, or now for premium currency.
    const Vec2 startAt{74.0f, -top + 108.0f};
    const Vec2 startSize{424.0f, 112.0f};
    engine::Text* time = nullptr;
    window->startBuildingButton =
        RefOf(IconButton("StartBuildingButton", panel, startAt, startSize, "button_green",
                         "start_building", Type::UI_ELEMENTS, "icon_clock", 162.0f, &time));
    window->upgradeTimeText = RefOf(time);
    engine::Text* inactiveTime = nullptr;
    // A twin of the start button with the same place, size and caption, so that one can stand in
    // for the other without the layout moving. It has its own time text and gets no listener here.
    engine::Button* inactive =
        IconButton("InactiveStartBuildingButton", panel, startAt, startSize, "button_green",
                   "start_building", Type::UI_ELEMENTS, "icon_clock", 162.0f, &inactiveTime);
    // Only the button's own face is greyed; its caption, icon and time are separate objects and
    // keep their colours.
    if (auto* face = inactive->gameObject()->GetComponent<engine::Image>()) {
        face->SetGrayscale(1.0f);
        face->SetColor({0.8f, 0.8f, 0.8f, 1.0f});
    }
    window->inactiveStartBuildingButton = RefOf(inactive);
    window->inactiveUpgradeTimeText = RefOf(inactiveTime);
    engine::Text* price = nullptr;
    window->upgradeNowButton = RefOf(IconButton(
        "UpgradeNowButton", panel, {450.0f, -top + 108.0f}, {290.0f, 112.0f}, "button_blue",
        "upgrade_now", Type::RESOURCE, "icon_special_currency", 64.0f, &price));
    window->upgradePriceText = RefOf(price);

    AddResourceBookButton* books =
        AddResourceBookButton::Build(panel, {-kPanel.x * 0.5f + 68.0f, -top + 100.0f});
    // Build is given a place but no size, so the size is set on the finished button's rect.
    if (auto* rt = engine::RectTransform::Of(books->transform())) {
        rt->SetSizeDelta({110.0f, 110.0f});
    }
    window->addResourceBookButton = RefOf(books);

    // The listeners hold a Ref and test it on each press, so a press that comes once the window is
    // gone does nothing.
    engine::Ref<SectorUpgradeWindow> self(window);
    window->startBuildingButton->SetListener([self] {
        if (self) {
            self->StartBuilding();
        }
    });
    window->upgradeNowButton->SetListener([self] {
        if (self) {
            self->InstantUpgrade();
        }
    });
    parts.close->SetListener([self] {
        if (self) {
            self->Close();
        }
    });

    // The tutorial steps hang from the root, so neither the panel's shift of -44 nor its
    // CanvasGroup reaches them.
    window->step6 = RefOf(TutorialStep6Controller::BuildTemplate(parts.root->transform()));
    window->step20 = RefOf(TutorialStep20Controller::BuildTemplate(parts.root->transform()));
    return parts.root;
}

}  // namespace game
