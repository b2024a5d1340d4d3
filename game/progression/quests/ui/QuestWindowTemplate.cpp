// The quest window's template: the framed list of quest slots under the top
// bar, the daily slot at its head, and the book popup over it all.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/map/SectorWindowParts.h"
#include "game/offers/ClaimRewardVideoBookPopup.h"
#include "game/progression/quests/ui/DailyQuestSlot.h"
#include "game/progression/quests/ui/QuestSlot.h"
#include "game/progression/quests/ui/QuestWindow.h"
#include "game/shop/ui/ShopWindowFrame.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowLook.h"
#include "game/ui/components/ScrollRectEnsureVisible.h"

#include <array>
#include <string>

namespace game {
namespace {

using engine::Color;
using engine::Vec2;
using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

// The list is 680 high and centred 50 below the panel's middle, so it runs from 290 down to -390
// inside the panel's 430 to -430. That leaves 140 free at the top and 40 at the bottom, and a
// change to either size has to keep this fit.
constexpr Vec2 kPanel{1560.0f, 860.0f};
constexpr float kPanelY = -60.0f;
constexpr Vec2 kList{1480.0f, 680.0f};
// The list's width less the layout's side padding: 1480 - 20 - 20 = 1440. It has to follow when
// kList or the padding changes.
constexpr float kSlotWidth = 1440.0f;
constexpr float kSlotHeight = 190.0f;
constexpr float kDailyHeight = 280.0f;
constexpr Color kSlotColor{0.94f, 0.88f, 0.76f, 1.0f};
constexpr Color kDailyColor{0.78f, 0.88f, 0.96f, 1.0f};
constexpr Color kGold{0.98f, 0.80f, 0.30f, 1.0f};
constexpr Color kBarBack{0.23f, 0.23f, 0.28f, 1.0f};
constexpr Color kBarFill{0.95f, 0.75f, 0.25f, 1.0f};
constexpr Color kTimerFill{0.40f, 0.70f, 0.95f, 1.0f};

// The daily quest's characters, named as the content names them.
struct CharacterPicture {
    const char* name;
    const char* sprite;
};
constexpr std::array<CharacterPicture, 3> kCharacters = {
    {{"lucy", "lucy_smile"}, {"henry", "henry_smile"}, {"ada", "ada_smile"}}};

template <typename T>
engine::Ref<T> RefOf(T* p) {
    return engine::Ref<T>(p);
}

// The plate is itself the slot's root, so the background and the slot component share one object.
// Its position stays at zero because the list's vertical layout sets the place.
engine::RectTransform* SlotRoot(const char* name, engine::Transform* parent, float height,
                                Type type, const char* sprite, Color color) {
    engine::Image* plate =
        P::Picture(name, parent, {0.0f, 0.0f}, {kSlotWidth, height}, type, sprite, color, true);
    // A slot has a fixed size whatever the sprite's proportions; with the aspect kept, the plate
    // might not fill its 1440 by 190 or 280.
    plate->preserveAspect = false;
    return plate->rectTransform();
}

// A bar with its fill and the "done/needed" text over it.
engine::Image* Bar(engine::Transform* parent, Vec2 at, Vec2 size, Color fillColor,
                   engine::Text** text, int fontSize) {
    engine::Image* back = P::Picture("ProgressBar", parent, at, size, Type::UI_ELEMENTS,
                                     "progress_bar", kBarBack, true);
    // The fill is as large as its back and is cut by its fill amount, not resized: at 0.3 a
    // 620-wide bar shows 186 units.
    engine::Image* fill =
        P::Picture("Fill", back->transform(), {0.0f, 0.0f}, size, Type::UI_ELEMENTS, "", fillColor);
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->fillOrigin = 0;
    fill->SetFillAmount(0.0f);
    // A caller that passes null gets a bar without a label. The label is made after the fill,
    // under the same parent, so that it is drawn on top, and it is 16 narrower than the bar, 8
    // units on each side.
    if (text != nullptr) {
        *text = P::Label("Value", back->transform(), {0.0f, 0.0f}, {size.x - 16.0f, size.y},
                         fontSize, P::WHITE);
        (*text)->SetBold(true);
    }
    return fill;
}

// The reward's picture with its amount under it, the glow behind the amount.
void Reward(QuestRewardView& view, engine::Transform* parent, Vec2 at) {
    engine::Image* picture =
        P::Picture("RewardImage", parent, at, {120.0f, 120.0f}, Type::QUEST, "reward_coins");
    view.rewardImage = RefOf(picture);
    // Half the 120-unit picture is 60 and half the 46-unit label is 23, so an offset of 82 puts
    // the label's top 59 below the picture's centre, right at its lower edge.
    const Vec2 valueAt{at.x, at.y - 82.0f};
    // Made before the value so that it lies behind it; the shift of 2 right and 2 down lets it
    // show as a gold edge. Both labels need the same text to line up, which is why the view keeps
    // both.
    engine::Text* glow = P::Label("RewardValueGlow", parent, {valueAt.x + 2.0f, valueAt.y - 2.0f},
                                  {160.0f, 46.0f}, 38, kGold);
    glow->SetBold(true);
    engine::Text* value =
        P::Label("RewardValue", parent, valueAt, {160.0f, 46.0f}, 38, P::TEXT_COLOR);
    value->SetBold(true);
    view.rewardValueGlow = RefOf(glow);
    view.rewardValue = RefOf(value);
}

template <typename Slot>
engine::Button* SlotButton(Slot* slot, engine::Transform* parent, const char* name, Vec2 at,
                           Vec2 size, const char* sprite, const char* lockit,
                           void (Slot::*call)()) {
    engine::Button* button = P::CaptionButton(name, parent, at, size, sprite, lockit);
    // The caption is a child of the button and is looked up by name; a button without one is left
    // as it is.
    if (engine::Transform* label = button->transform()->Find("Label")) {
        WindowHelpers::FitText(label->gameObject()->GetComponent<engine::Text>(), 36, 22);
    }
    // The listener holds a Ref and not the raw pointer: once the slot is gone Get gives null and a
    // late click does nothing.
    engine::Ref<Slot> self(slot);
    button->SetListener([self, call] {
        if (Slot* s = self.Get()) {
            (s->*call)();
        }
    });
    return button;
}

// The parts fit the view's 200-unit width: the icon covers -100 to -40 and the bar -35 to 95.
DailyQuestRequirementView* RequirementView(engine::Transform* parent, int index, Vec2 at) {
    engine::RectTransform* rt =
        P::Rect("Requirement" + std::to_string(index), parent, at, {200.0f, 70.0f});
    auto* view = rt->gameObject()->AddComponent<DailyQuestRequirementView>();
    engine::Image* icon =
        P::Picture("Icon", rt, {-70.0f, 0.0f}, {60.0f, 60.0f}, Type::RESOURCE, "");
    view->_resourceImage = RefOf(icon);
    engine::Text* text = nullptr;
    view->_fillImage = RefOf(Bar(rt, {30.0f, 0.0f}, {130.0f, 38.0f}, kBarFill, &text, 24));
    view->_progressText = RefOf(text);
    // Starts hidden, so that a daily quest with fewer requirements than views leaves no empty
    // bars; a view has to be switched on when it is used.
    rt->gameObject()->SetActive(false);
    return view;
}

}  // namespace

engine::GameObject* QuestSlot::BuildTemplate(engine::Transform* parent) {
    // The batch lives until the function returns, so it spans both the adding of the component and
    // the filling of its references below.
    engine::AwakeBatch batch;
    engine::RectTransform* root =
        SlotRoot("QuestSlot", parent, kSlotHeight, Type::UI_ELEMENTS, "slot", kSlotColor);
    auto* slot = root->gameObject()->AddComponent<QuestSlot>();

    engine::Image* icon = P::Picture("ProgressIcon", root, {-630.0f, 12.0f}, {130.0f, 130.0f},
                                     Type::QUEST, "quest_coins");
    slot->progressIconImage = RefOf(icon);
    // The flag reaches from -46 to -86 and the icon down to -53, so the flag overlaps the icon's
    // lower edge; being made later, it lies on top.
    engine::Image* flag =
        P::Picture("DailyFlag", root, {-630.0f, -66.0f}, {150.0f, 40.0f}, Type::UI_ELEMENTS,
                   "button_blue", {0.29f, 0.54f, 0.82f, 1.0f}, true);
    P::Label("Label", flag->transform(), {0.0f, 0.0f}, {140.0f, 38.0f}, 24, P::WHITE,
             "quest_daily_flag")
        ->SetBold(true);
    flag->gameObject()->SetActive(false);
    slot->dailyFlag = engine::Ref<engine::GameObject>(flag->gameObject());

    engine::Text* description = P::Label("Description", root, {-240.0f, 40.0f}, {620.0f, 90.0f}, 34,
                                         P::TEXT_COLOR, nullptr, engine::TextAnchor::MiddleLeft);
    description->SetBold(true);
    slot->descriptionText = RefOf(description);
    engine::Text* progress = nullptr;
    slot->progressFillImage =
        RefOf(Bar(root, {-240.0f, -50.0f}, {620.0f, 44.0f}, kBarFill, &progress, 28));
    slot->progressValueText = RefOf(progress);

    Reward(slot->reward, root, {160.0f, 22.0f});

    // The skip: its caption on the left, the price's icon and amount on the right.
    engine::Button* skip = P::CaptionButton("SkipButton", root, {375.0f, 0.0f}, {260.0f, 100.0f},
                                            "button_blue", "quest_skip");
    // The caption is narrowed and moved left to make room for the price inside the 260-unit
    // button: caption -125 to 15, gem 15 to 65, price 63 to 127, with the button's edge at 130.
    if (engine::Transform* label = skip->transform()->Find("Label")) {
        auto* caption = label->gameObject()->GetComponent<engine::RectTransform>();
        caption->SetAnchoredPosition({-55.0f, 0.0f});
        caption->SetSizeDelta({140.0f, 90.0f});
        WindowHelpers::FitText(label->gameObject()->GetComponent<engine::Text>(), 34, 20);
    }
    engine::Image* gem = P::Picture("PriceIcon", skip->transform(), {40.0f, 0.0f}, {50.0f, 50.0f},
                                    Type::RESOURCE, "crystal");
    engine::Text* price =
        P::Label("Price", skip->transform(), {95.0f, 0.0f}, {64.0f, 90.0f}, 32, P::WHITE);
    price->SetBold(true);
    engine::Ref<QuestSlot> self(slot);
    skip->SetListener([self] {
        if (QuestSlot* s = self.Get()) {
            s->SkipQuest();
        }
    });
    slot->skipButton = RefOf(skip);
    slot->skipValueText = RefOf(price);
    slot->skipResourceValueImage = RefOf(gem);
    slot->showButton = RefOf(SlotButton(slot, root, "ShowButton", {605.0f, 0.0f}, {190.0f, 100.0f},
                                        "button_green", "quest_go", &QuestSlot::ShowQuest));
    // Show and collect occupy the same spot, so at most one of them should be active at a time; a
    // new slot starts with show.
    slot->collectButton =
        RefOf(SlotButton(slot, root, "CollectButton", {605.0f, 0.0f}, {190.0f, 100.0f},
                         "button_green", "claim", &QuestSlot::CollectQuest));
    slot->collectButton->gameObject()->SetActive(false);
    return root->gameObject();
}

engine::GameObject* DailyQuestSlot::BuildTemplate(engine::Transform* parent) {
    engine::AwakeBatch batch;
    engine::RectTransform* root =
        SlotRoot("DailyQuestSlot", parent, kDailyHeight, Type::DAILY_QUEST, "", kDailyColor);
    auto* slot = root->gameObject()->AddComponent<DailyQuestSlot>();
    slot->_background = RefOf(root->gameObject()->GetComponent<engine::Image>());

    engine::RectTransform* characters =
        P::Rect("Characters", root, {-610.0f, -6.0f}, {200.0f, 260.0f});
    // The pictures are stacked on one spot and all hidden; the slot keeps each with its name so
    // that a single one can be picked and switched on.
    for (const CharacterPicture& c : kCharacters) {
        engine::Image* picture =
            P::Picture(c.name, characters, {0.0f, 0.0f}, {200.0f, 260.0f}, Type::DIALOG, c.sprite);
        picture->gameObject()->SetActive(false);
        slot->_characters.push_back(
            {c.name, engine::Ref<engine::GameObject>(picture->gameObject())});
    }

    engine::Text* title =
        P::Label("Title", root, {-200.0f, 110.0f}, {560.0f, 46.0f}, 30, {0.55f, 0.32f, 0.18f, 1.0f},
                 "quest_daily_title", engine::TextAnchor::MiddleLeft);
    title->SetBold(true);
    engine::Text* description = P::Label("Description", root, {-200.0f, 46.0f}, {560.0f, 78.0f}, 30,
                                         P::TEXT_COLOR, nullptr, engine::TextAnchor::MiddleLeft);
    description->SetBold(true);
    slot->_descriptionText = RefOf(description);

    // The centres fall at -390, -175 and 40: a step of 215 for views 200 wide leaves gaps of 15.
    // The last view ends at 140, before the reward picture begins at 170.
    for (int i = 0; i < 3; ++i) {
        slot->_requirementViews.push_back(
            RefOf(RequirementView(root, i, {-390.0f + 215.0f * static_cast<float>(i), -28.0f})));
    }

    engine::Text* timer = nullptr;
    slot->_fillTimerImage =
        RefOf(Bar(root, {-265.0f, -102.0f}, {430.0f, 40.0f}, kTimerFill, &timer, 26));
    slot->_timerText = RefOf(timer);
    // Bar names its label "Value", and the requirement bars have labels of that name too; a name
    // of its own lets a search tell the timer apart.
    timer->gameObject()->SetName("DailyQuestTime");

    Reward(slot->_reward, root, {230.0f, 22.0f});
    slot->_showButton = RefOf(SlotButton(slot, root, "ShowButton", {590.0f, 0.0f}, {220.0f, 100.0f},
                                         "button_green", "quest_go", &DailyQuestSlot::ShowQuest));
    slot->_collectButton =
        RefOf(SlotButton(slot, root, "CollectButton", {590.0f, 0.0f}, {220.0f, 100.0f},
                         "button_green", "claim", &DailyQuestSlot::CollectQuest));
    slot->_collectButton->gameObject()->SetActive(false);
    return root->gameObject();
}

engine::GameObject* QuestWindow::BuildTemplate(engine::Transform* parent) {
    engine::AwakeBatch batch;
    WindowLook::Parts parts = WindowLook::Frame(parent, "QuestWindow", "quests", false, kPanel);
    auto* window = parts.root->AddComponent<QuestWindow>();
    engine::RectTransform* panel = parts.panel;
    panel->SetAnchoredPosition({0.0f, kPanelY});
    // The window gets functions rather than finished slots: each call builds a new slot under the
    // parent it is given.
    window->slotTemplate = &QuestSlot::BuildTemplate;
    window->dailySlotTemplate = &DailyQuestSlot::BuildTemplate;

    engine::Image* view = P::Picture("ScrollView", panel, {0.0f, -50.0f}, kList, Type::UI_ELEMENTS,
                                     "", {0.0f, 0.0f, 0.0f, 0.08f});
    // Lets the view catch drags that start in the gaps between slots or below the last one.
    view->raycastTarget = true;
    view->gameObject()->AddComponent<engine::Mask>()->showMaskGraphic = true;
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    engine::RectTransform* list = engine::RectTransform::Create("Content", view->rectTransform());
    // Anchored and pivoted at the view's top edge and stretched across its width, so a width delta
    // of 0 means full width. Extra height grows downwards and the first slot stays at the top.
    list->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    list->SetPivot({0.5f, 1.0f});
    list->SetSizeDelta({0.0f, kList.y});
    list->SetAnchoredPosition({0.0f, 0.0f});
    auto* layout = list->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    // A daily slot and two regular ones need 14 + 280 + 14 + 190 + 14 + 190 + 14 = 716 units, more
    // than the view's 680, so such a list already has to scroll.
    layout->spacing = 14.0f;
    layout->padding = {20.0f, 20.0f, 14.0f, 14.0f};
    layout->childAlignment = engine::TextAnchor::UpperCenter;
    layout->fitHeight = true;
    scroll->content = RefOf(list);
    window->content = RefOf(list);
    window->_scrollRectEnsureVisible =
        RefOf(view->gameObject()->AddComponent<ScrollRectEnsureVisible>());

    // Never shown: quests are collected one by one.
    engine::Button* all =
        P::CaptionButton("CollectAllButton", panel, {0.0f, -kPanel.y * 0.5f + 60.0f},
                         {320.0f, 90.0f}, "button_green", "claim");
    all->gameObject()->SetActive(false);
    window->_collectAllButton = engine::Ref<engine::GameObject>(all->gameObject());

    // Parented to the root and not to the panel, and made after it, so that the popup covers the
    // list. It is handed the panel's own kPanelY, so one constant drives both.
    window->_claimRewardVideoBookPopup = RefOf(ShopWindowFrame::ClaimBookPopup(
        parts.root->transform(), kPanelY, ClaimRewardVideoBookPopup::NORMAL_BOOK));
    parts.root->SetActive(false);
    return parts.root;
}

}  // namespace game
