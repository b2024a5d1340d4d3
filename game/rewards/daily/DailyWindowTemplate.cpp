/*
 * Builds the daily window and its calendar rows in code: pictures, labels, buttons and lists are
 * created, placed and handed to the fields of DailyWindow and NewDailyRewardSlot. BuildTemplate
 * makes the frame, three tabs, three lists in one place and the book popup, and returns the window
 * switched off. The calendar list gets BuildRow as its row maker. A row carries the layers of all
 * its states at once, stacked over each other, and the slot's references let it choose between
 * them later. Button listeners only pass the tap on to the slot.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/map/SectorWindowParts.h"
#include "game/offers/ClaimRewardVideoBookPopup.h"
#include "game/rewards/daily/DailyWindow.h"
#include "game/rewards/daily/NewDailyRewardSlot.h"
#include "game/rewards/news/NewsSlots.h"
#include "game/shop/ui/ShopWindowFrame.h"
#include "game/ui/WindowLook.h"

namespace game {

namespace {

using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

constexpr engine::Vec2 kPanel{1500.0f, 880.0f};
// The list's view is 40 wider than a row, 1400 within the panel's 1500, which leaves 20 at each
// side of a row.
constexpr float kRowWidth = 1360.0f;
// At a row height of 150 four rows fit whole, 600 of the 610.
constexpr float kListHeight = 610.0f;
constexpr engine::Color kClear{0.0f, 0.0f, 0.0f, 0.0f};
constexpr engine::Color kGold{1.0f, 0.86f, 0.45f, 1.0f};

template <typename T>
engine::Ref<T> RefOf(T* p) {
    return engine::Ref<T>(p);
}

// One layer for one state of a row. Being stretched over the whole row, it lets all states use the
// same coordinates, counted from the row's middle.
engine::RectTransform* StateRoot(const char* name, engine::RectTransform* row) {
    engine::RectTransform* state = engine::RectTransform::Create(name, row);
    state->StretchToParent();
    return state;
}

// The day plate at the row's left; the last day's is a gold ribbon.
void DayPlates(engine::RectTransform* state, engine::Ref<engine::GameObject>& plain,
               engine::Ref<engine::GameObject>& ribbon, engine::Ref<engine::Text>& plainText,
               engine::Ref<engine::Text>* ribbonText) {
    // Both plates lie at the same spot, so the slot has to show one and hide the other. With a row
    // from -680 to 680, the plain plate runs from -665 to -455.
    engine::Image* plate =
        P::Picture("TopPanel", state, {-560.0f, 0.0f}, {210.0f, 84.0f}, Type::DAILY_REWARD,
                   "daily_day_plate", {0.55f, 0.32f, 0.18f, 1.0f}, true);
    plainText =
        RefOf(P::Label("Day", plate->transform(), {0.0f, 0.0f}, {190.0f, 70.0f}, 38, P::WHITE));
    plainText->SetBold(true);
    plain = RefOf(plate->gameObject());
    engine::Image* gold = P::Picture("TopPanelWithRibbon", state, {-560.0f, 0.0f}, {230.0f, 96.0f},
                                     Type::DAILY_REWARD, "daily_day_ribbon", kGold);
    engine::Text* goldText =
        P::Label("Day", gold->transform(), {0.0f, 4.0f}, {190.0f, 70.0f}, 38, P::TEXT_COLOR);
    goldText->SetBold(true);
    // The ribbon is made either way; without this pointer the caller has no reference to set its
    // text by.
    if (ribbonText != nullptr) {
        *ribbonText = RefOf(goldText);
    }
    ribbon = RefOf(gold->gameObject());
}

// The three pictures of one gift box, handed back so that each state can keep them in its own
// fields.
struct Box {
    engine::Image* top;
    engine::Image* glow;
    engine::Image* bottom;
};

// The order of creation is the order of drawing: the glow behind, then the bottom, and the lid
// over both. The lid's height comes from the slot's own BoxTopY, so the two stay in step.
Box GiftBox(engine::RectTransform* state) {
    engine::RectTransform* box = P::Rect("Box", state, {-330.0f, 0.0f}, {170.0f, 140.0f});
    Box b{};
    b.glow = P::Picture("Glow", box, {0.0f, 0.0f}, {150.0f, 140.0f}, Type::DAILY_REWARD,
                        "daily_box_glow", {1.0f, 0.9f, 0.5f, 0.5f});
    b.bottom = P::Picture("Bottom", box, {0.0f, -22.0f}, {116.0f, 80.0f}, Type::DAILY_REWARD,
                          "daily_box_bottom", {0.8f, 0.3f, 0.3f, 1.0f});
    b.top = P::Picture("Top", box, {0.0f, NewDailyRewardSlot::BoxTopY}, {134.0f, 46.0f},
                       Type::DAILY_REWARD, "daily_box_top", {0.9f, 0.4f, 0.4f, 1.0f});
    return b;
}

// Places an icon with its amount to the right. For x = -100 the icon runs from -156 to -44 and the
// text box from -35 to 185. The text is aligned left, so a short amount stays next to the icon.
void Reward(engine::RectTransform* state, engine::Ref<engine::Image>& icon,
            engine::Ref<engine::Text>& value, float x) {
    engine::Image* image =
        P::Picture("Icon", state, {x, 0.0f}, {112.0f, 112.0f}, Type::DAILY_REWARD, "daily_coins");
    // Keeps the picture's proportions inside the square, whatever shape it has.
    image->preserveAspect = true;
    icon = RefOf(image);
    value = RefOf(P::Label("Value", state, {x + 175.0f, 0.0f}, {220.0f, 80.0f}, 46, P::TEXT_COLOR,
                           nullptr, engine::TextAnchor::MiddleLeft));
    value->SetBold(true);
}

// The caption is set as plain text, unlike the tab titles, which go by a text key. At 76 wide and
// 88 apart, three of these leave gaps of 12.
engine::Button* DebugButton(const char* name, const char* caption, engine::RectTransform* parent,
                            float x) {
    engine::Image* face = P::Picture(name, parent, {x, 0.0f}, {76.0f, 64.0f}, Type::UI_ELEMENTS,
                                     "grey_button", {0.6f, 0.6f, 0.6f, 1.0f}, true);
    face->raycastTarget = true;
    auto* button = face->gameObject()->AddComponent<engine::Button>();
    engine::Text* label =
        P::Label("Label", face->transform(), {0.0f, 0.0f}, {70.0f, 60.0f}, 26, P::WHITE);
    label->SetText(caption);
    return button;
}

// Makes one header: a plain button, a highlighted face over it, and three titles with the same
// text key. SwitchTab later picks what shows. At 420 wide and 440 apart, the headers leave gaps of
// 20.
DailyTab Tab(DailyTab::Type type, const char* name, const char* lockit, engine::Transform* parent,
             float x) {
    DailyTab tab;
    tab.Tab = type;
    const engine::Vec2 size{420.0f, 92.0f};
    engine::Image* face = P::Picture(name, parent, {x, 0.0f}, size, Type::UI_ELEMENTS,
                                     "grey_button", {0.6f, 0.6f, 0.6f, 1.0f}, true);
    face->raycastTarget = true;
    tab.Inactive = RefOf(face->gameObject()->AddComponent<engine::Button>());
    // The current tab's face lies over the plain one.
    engine::Image* active =
        P::Picture("Active", face->transform(), {0.0f, 0.0f}, size, Type::UI_ELEMENTS,
                   "blue_button", {0.25f, 0.52f, 0.85f, 1.0f}, true);
    // The group sits on the highlighted face and its title is a child, so one alpha value fades
    // both.
    tab.ActiveGroup = RefOf(active->gameObject()->AddComponent<engine::CanvasGroup>());
    P::Label("Title", active->transform(), {0.0f, 0.0f}, {390.0f, 80.0f}, 38, P::WHITE, lockit)
        ->SetBold(true);
    // Made after the highlighted face, this title and the animated one would be drawn over it, so
    // both have to be off while the tab is current.
    engine::Text* plain = P::Label("InactiveTitle", face->transform(), {0.0f, 0.0f},
                                   {390.0f, 80.0f}, 38, P::WHITE, lockit);
    tab.InactiveDefaultTitle = RefOf(plain->gameObject());
    engine::Text* lively = P::Label("InactiveAnimatedTitle", face->transform(), {0.0f, 0.0f},
                                    {390.0f, 80.0f}, 40, kGold, lockit);
    lively->SetBold(true);
    tab.InactiveAnimatedTitle = RefOf(lively->gameObject());
    // Starts off, so the two inactive titles do not show on top of each other before the first
    // SwitchTab.
    lively->gameObject()->SetActive(false);
    return tab;
}

// Makes an empty list that scrolls up and down and returns its view component. The caller still
// has to set itemTemplate, since the way to build a row differs from list to list.
template <typename View>
View* ScrollList(const char* name, engine::RectTransform* panel, DailyWindow*) {
    // Centred at -115 with a height of 610, the view runs from -420 to 190 and stays clear of the
    // tabs, whose lower edge is at 204.
    engine::Image* view = P::Picture(name, panel, {0.0f, -115.0f}, {kRowWidth + 40.0f, kListHeight},
                                     Type::UI_ELEMENTS, "", kClear);
    // The picture is fully clear but has to take touches, so that a drag begun between or on the
    // rows still scrolls.
    view->raycastTarget = true;
    // The mask cuts rows off at the view's edges and needs a graphic for its shape, which itself
    // is not drawn.
    view->gameObject()->AddComponent<engine::Mask>()->showMaskGraphic = false;
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    engine::RectTransform* content =
        engine::RectTransform::Create("Content", view->rectTransform());
    // Tied to the view's top edge and as wide as the view, with the pivot at the top, the content
    // grows downward from the first row as its height increases.
    content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    content->SetSizeDelta({0.0f, 0.0f});
    scroll->content = RefOf(content);
    view->gameObject()->AddComponent<engine::RecyclingList>();
    auto* list = view->gameObject()->AddComponent<View>();
    list->scrollRect = RefOf(scroll);
    list->rowHeight = DailyWindow::RowHeight;
    return list;
}

}  // namespace

// The list calls this for each row it needs, so nothing here may depend on a certain day. The
// day's texts, icons and visible state come later through Create.
engine::RectTransform* NewDailyRewardSlot::BuildRow(engine::RectTransform* content) {
    engine::AwakeBatch batch;
    engine::RectTransform* row = engine::RectTransform::Create("NewDailyRewardSlot", content);
    row->SetSizeDelta({kRowWidth, DailyWindow::RowHeight});
    engine::Image* background =
        P::Picture("Background", row, {0.0f, 0.0f}, {kRowWidth, DailyWindow::RowHeight},
                   Type::UI_ELEMENTS, "slot", {0.94f, 0.88f, 0.76f, 1.0f}, true);
    // The background lets touches through to the list's view; only the buttons in a row take them.
    background->raycastTarget = false;
    auto* slot = row->gameObject()->AddComponent<NewDailyRewardSlot>();
    // The listeners below keep this reference and test it at the tap, so a tap after the slot is
    // gone does nothing.
    engine::Ref<NewDailyRewardSlot> self(slot);

    // Collected: the reward as paid, and a tick.
    engine::RectTransform* collected = StateRoot("CollectedState", row);
    slot->_collectedState = RefOf(collected->gameObject());
    {
        // Built here and not by DayPlates, because a collected day has a grey plate and no ribbon,
        // the last day included.
        engine::Image* plate =
            P::Picture("TopPanel", collected, {-560.0f, 0.0f}, {210.0f, 84.0f}, Type::DAILY_REWARD,
                       "daily_day_plate", {0.45f, 0.45f, 0.45f, 1.0f}, true);
        slot->_collectedDayText =
            RefOf(P::Label("Day", plate->transform(), {0.0f, 0.0f}, {190.0f, 70.0f}, 38, P::WHITE));
        // No box is drawn in this state, so the reward takes the box's place at -330.
        Reward(collected, slot->_collectedIconImage, slot->_collectedValueText, -330.0f);
        P::Picture("Check", collected, {470.0f, 0.0f}, {100.0f, 100.0f}, Type::DAILY_REWARD,
                   "daily_check", {0.3f, 0.7f, 0.3f, 1.0f});
    }

    // Normal: today's gift, with its claim button.
    engine::RectTransform* normal = StateRoot("NormalState", row);
    slot->_normalState = RefOf(normal->gameObject());
    DayPlates(normal, slot->_normalTopPanel, slot->_normalTopPanelWithRibbon, slot->_normalDayText,
              &slot->_normalDayRibbonText);
    Box nb = GiftBox(normal);
    slot->_normalDailyBoxTopImage = RefOf(nb.top);
    slot->_normalDailyBoxTopGlowImage = RefOf(nb.glow);
    slot->_normalDailyBoxBottomImage = RefOf(nb.bottom);
    // Moved right to -100, since the box fills -415 to -245.
    Reward(normal, slot->_normalIconImage, slot->_normalValueText, -100.0f);
    engine::Button* claim = P::CaptionButton("ClaimButton", normal, {470.0f, 0.0f},
                                             {300.0f, 104.0f}, "green_button", "claim");
    claim->SetListener([self] {
        if (NewDailyRewardSlot* s = self.Get()) {
            s->Claim();
        }
    });
    slot->_normalClaimButton = RefOf(claim);
    // Only the normal state has an animator, because it is the one with a claim to play. The
    // window delays its rebuild so that this claim animation can finish before the row changes.
    auto* animator = normal->gameObject()->AddComponent<engine::Animator>();
    animator->AddState(IDLE_STATE, IdleClip());
    animator->AddState(CLAIM_STATE, ClaimClip());
    slot->_normalStateAnimator = RefOf(animator);

    // Hidden: a closed box ahead; ads buy it once the day before is had.
    engine::RectTransform* hidden = StateRoot("HiddenState", row);
    slot->_hiddenState = RefOf(hidden->gameObject());
    DayPlates(hidden, slot->_hiddenTopPanel, slot->_hiddenTopPanelWithRibbon, slot->_hiddenDayText,
              &slot->_hiddenDayRibbonText);
    // This state has a box but no reward icon or amount, so what the day holds stays unseen.
    Box hb = GiftBox(hidden);
    slot->_hiddenDailyBoxTopImage = RefOf(hb.top);
    slot->_hiddenDailyBoxTopGlowImage = RefOf(hb.glow);
    slot->_hiddenDailyBoxBottomImage = RefOf(hb.bottom);
    // Put together by hand because it shows a video icon and a changing number in place of a fixed
    // caption. The icon ends at -35 and the number's box begins at -25.
    engine::Image* moreFace =
        P::Picture("GetMoreButton", hidden, {470.0f, 0.0f}, {300.0f, 104.0f}, Type::UI_ELEMENTS,
                   BLUE_BUTTON, {0.25f, 0.52f, 0.85f, 1.0f}, true);
    moreFace->raycastTarget = true;
    auto* more = moreFace->gameObject()->AddComponent<engine::Button>();
    P::Picture("VideoIcon", moreFace->transform(), {-75.0f, 0.0f}, {80.0f, 80.0f}, Type::RESOURCE,
               "video_ad");
    slot->_hiddenGetMoreValueText = RefOf(
        P::Label("Value", moreFace->transform(), {45.0f, 0.0f}, {140.0f, 80.0f}, 42, P::WHITE));
    slot->_hiddenGetMoreValueText->SetBold(true);
    more->SetListener([self] {
        if (NewDailyRewardSlot* s = self.Get()) {
            s->GetMore();
        }
    });
    slot->_hiddenGetMoreButton = RefOf(more);
    // The debug tools' stand-ins for the ad's three answers.
    engine::RectTransform* debug = P::Rect("DebugAdPanel", hidden, {130.0f, 0.0f}, {260.0f, 70.0f});
    DebugButton("DebugGrant", "+", debug, -88.0f)->SetListener([self] {
        if (NewDailyRewardSlot* s = self.Get()) {
            s->DebugGrant();
        }
    });
    DebugButton("DebugDecline", "-", debug, 0.0f)->SetListener([self] {
        if (NewDailyRewardSlot* s = self.Get()) {
            s->DebugDecline();
        }
    });
    DebugButton("DebugUnavailable", "0", debug, 88.0f)->SetListener([self] {
        if (NewDailyRewardSlot* s = self.Get()) {
            s->DebugUnavailable();
        }
    });
    // The panel starts off, and this reference is the slot's means of turning it on. It spans 0 to
    // 260, between the box and the ad button, which begins at 320.
    slot->_debugAdPanel = RefOf(debug->gameObject());
    debug->gameObject()->SetActive(false);

    // The next set is not offered; kept hidden.
    engine::RectTransform* next = StateRoot("NextSetState", row);
    slot->_nextSetState = RefOf(next->gameObject());
    next->gameObject()->SetActive(false);
    return row;
}

// Needs a frame whose panel already carries an Image. The caller gets the root inactive; Create
// and then Show bring it to life.
engine::GameObject* DailyWindow::BuildTemplate(engine::Transform* parent) {
    engine::AwakeBatch batch;
    WindowLook::Parts look =
        WindowLook::Frame(parent, "DailyWindow", "daily_window_title", false, kPanel);
    auto* window = look.root->AddComponent<DailyWindow>();
    engine::RectTransform* panel = look.panel;
    panel->SetAnchoredPosition({0.0f, -60.0f});
    // The panel takes the taps that miss its buttons, so they do not fall through to what lies
    // behind the window.
    panel->gameObject()->GetComponent<engine::Image>()->raycastTarget = true;

    engine::RectTransform* tabs = P::Rect("Tabs", panel, {0.0f, 250.0f}, {1320.0f, 92.0f});
    // SwitchTab finds a header by its type and not by its index, so the order here is free; the
    // last number alone sets its place.
    window->_tabs.push_back(
        Tab(DailyTab::Type::DAILY_REWARD, "DailyTabButton", "daily_tab_rewards", tabs, -440.0f));
    window->_tabs.push_back(
        Tab(DailyTab::Type::VIDEO, "VideoTabButton", "daily_tab_videos", tabs, 0.0f));
    window->_tabs.push_back(
        Tab(DailyTab::Type::NEWS, "NewsTabButton", "daily_tab_news", tabs, 440.0f));

    // The three lists fill the same area and all start active, so SwitchTab has to run before the
    // window is seen.
    DailyWindowScrollView* daily = ScrollList<DailyWindowScrollView>("DailyList", panel, window);
    daily->itemTemplate = &NewDailyRewardSlot::BuildRow;
    window->_dailyWindowScrollView = RefOf(daily);
    VideoWindowScrollView* video = ScrollList<VideoWindowScrollView>("VideoList", panel, window);
    video->itemTemplate = &InGameVideoSlot::BuildRow;
    window->_videoWindowScrollView = RefOf(video);
    NewsWindowScrollView* news = ScrollList<NewsWindowScrollView>("NewsList", panel, window);
    news->itemTemplate = &NewsSlot::BuildRow;
    // Replaces the calendar's row height, which ScrollList gives every list.
    news->rowHeight = DailyWindow::NewsRowHeight;
    window->_newsWindowScrollView = RefOf(news);

    // One popup serves all rows: Create copies this reference into each day's model. It hangs on
    // the root and is made last, so it lies over the panel and the lists.
    window->_claimRewardBookPopup = RefOf(ShopWindowFrame::ClaimBookPopup(
        look.root->transform(), -30.0f, ClaimRewardVideoBookPopup::NORMAL_BOOK, "ClaimBookButton",
        "claim"));
    look.root->SetActive(false);
    return look.root;
}

}  // namespace game
