/*
 * Builds the widget trees for the two kinds of list row: a news item and an in-game video. Each
 * BuildRow creates the row with its background, adds the slot component, then makes the child
 * widgets and stores references to them in the slot's fields. The rows leave here without item
 * data; the slots' Create methods later fill in texts and pictures and choose which parts show.
 * Button clicks go back into the slot through a reference that is checked at the time of the
 * click.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/map/SectorWindowParts.h"
#include "game/rewards/daily/DailyWindow.h"
#include "game/rewards/news/NewsSlots.h"

namespace game {
namespace {

using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

// Shared by the row, its background and the video row's two state containers, so they keep the
// same width.
constexpr float kRowWidth = 1360.0f;
constexpr engine::Color kRowColor{0.94f, 0.88f, 0.76f, 1.0f};
constexpr engine::Color kRibbon{0.85f, 0.22f, 0.2f, 1.0f};

// Lets the compiler deduce the widget type, so the assignments below need not spell it out.
template <typename T>
engine::Ref<T> RefOf(T* p) {
    return engine::Ref<T>(p);
}

// The background is created first and takes no touches, so it does not catch those meant for the
// row's own controls.
engine::RectTransform* Row(const char* name, engine::RectTransform* content, float height) {
    engine::RectTransform* row = engine::RectTransform::Create(name, content);
    row->SetSizeDelta({kRowWidth, height});
    engine::Image* background = P::Picture("Background", row, {0.0f, 0.0f}, {kRowWidth, height},
                                           Type::UI_ELEMENTS, "slot", kRowColor, true);
    background->raycastTarget = false;
    return row;
}

// A small red "NEW" ribbon.
engine::GameObject* NewRibbon(const char* name, engine::RectTransform* parent, engine::Vec2 at) {
    // The ribbon is returned as a whole object because the slot switches it on and off together
    // with its label.
    engine::Image* ribbon = P::Picture(name, parent, at, {150.0f, 54.0f}, Type::UI_ELEMENTS,
                                       "button_red", kRibbon, true);
    ribbon->raycastTarget = false;
    P::Label("Label", ribbon->transform(), {0.0f, 0.0f}, {140.0f, 48.0f}, 32, P::WHITE, "news_new")
        ->SetBold(true);
    return ribbon->gameObject();
}

engine::Image* RewardIcon(engine::RectTransform* parent, engine::Vec2 at, const char* sprite) {
    engine::Image* icon =
        P::Picture("RewardIcon", parent, at, {80.0f, 80.0f}, Type::RESOURCE, sprite);
    // Resource pictures may differ in shape; this fits them into the square without stretching.
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    return icon;
}

}  // namespace

engine::RectTransform* NewsSlot::BuildRow(engine::RectTransform* content) {
    engine::AwakeBatch batch;
    const float h = DailyWindow::NewsRowHeight;
    // The positions below are offsets within this row, and those using h follow the row height
    // when it changes.
    engine::RectTransform* row = Row("NewsSlot", content, h);
    auto* slot = row->gameObject()->AddComponent<NewsSlot>();

    // The picture at the left, framed; it shows once loaded.
    engine::Image* frame = P::Picture("PictureFrame", row, {-460.0f, 0.0f}, {400.0f, h - 30.0f},
                                      Type::UI_ELEMENTS, "slot", {0.8f, 0.72f, 0.58f, 1.0f}, true);
    frame->raycastTarget = false;
    // The picture is 20 smaller than its frame both ways (380 against 400, h - 50 against h - 30),
    // which leaves a border of 10 on each side.
    engine::Image* picture = P::Picture("Picture", frame->transform(), {0.0f, 0.0f},
                                        {380.0f, h - 50.0f}, Type::UI_ELEMENTS, "");
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    slot->_newsImage = RefOf(picture);
    // One ribbon goes near the top left and one near the bottom right; the slot shows or hides
    // both by the same flag.
    slot->_newRibbonTop = RefOf(NewRibbon("NewRibbonTop", row, {-600.0f, h / 2.0f - 34.0f}));
    slot->_newRibbonBottom = RefOf(NewRibbon("NewRibbonBottom", row, {605.0f, -h / 2.0f + 27.0f}));
    slot->_newsTitleText =
        RefOf(P::Label("Title", row, {150.0f, h / 2.0f - 48.0f}, {780.0f, 60.0f}, 42, P::TEXT_COLOR,
                       nullptr, engine::TextAnchor::MiddleLeft));
    slot->_newsTitleText->SetBold(true);

    // The message with its reward and collect button.
    engine::RectTransform* body =
        P::Rect("NewsMessageSlot", row, {190.0f, -30.0f}, {900.0f, h - 110.0f});
    auto* message = body->gameObject()->AddComponent<NewsMessageSlot>();
    // With offsets taken as centres, the text spans -430 to 130 across, and the collect button
    // (270, width 280) starts at 130. Widening either one makes them overlap.
    message->_newsMessageText =
        RefOf(P::Label("Message", body, {-150.0f, 0.0f}, {560.0f, h - 120.0f}, 30, P::TEXT_COLOR,
                       nullptr, engine::TextAnchor::UpperLeft));
    // This icon is a starting picture; Create replaces it by the reward's resource or hides it.
    message->_rewardImage = RefOf(RewardIcon(body, {200.0f, 62.0f}, "icon_main_currency"));
    message->_rewardValueText =
        RefOf(P::Label("RewardValue", body, {315.0f, 62.0f}, {150.0f, 64.0f}, 40, P::TEXT_COLOR,
                       nullptr, engine::TextAnchor::MiddleLeft));
    message->_rewardValueText->SetBold(true);
    engine::Button* collect = P::CaptionButton("CollectButton", body, {270.0f, -20.0f},
                                               {280.0f, 84.0f}, "green_button", "claim");
    // The listener keeps a reference rather than a raw pointer and tests it on each click, so a
    // click does nothing when Get gives null.
    engine::Ref<NewsMessageSlot> self(message);
    collect->SetListener([self] {
        if (NewsMessageSlot* m = self.Get()) {
            m->Collect();
        }
    });
    message->_collectButton = RefOf(collect);
    // This link lets NewsSlot::Create pass its item on to the message part.
    slot->_newsMessage = RefOf(message);
    return row;
}

engine::RectTransform* InGameVideoSlot::BuildRow(engine::RectTransform* content) {
    engine::AwakeBatch batch;
    const float h = DailyWindow::RowHeight;
    engine::RectTransform* row = Row("InGameVideoSlot", content, h);
    auto* slot = row->gameObject()->AddComponent<InGameVideoSlot>();
    engine::Ref<InGameVideoSlot> self(slot);
    // Both watch buttons share this handler. WatchVideo decides from the watched list whether to
    // pay, not from which button was pressed.
    auto watch = [self] {
        if (InGameVideoSlot* s = self.Get()) {
            s->WatchVideo();
        }
    };

    // Unlocked: the picture, the title and a watch button (with the first watch's reward).
    engine::RectTransform* unlocked = P::Rect("UnlockState", row, {0.0f, 0.0f}, {kRowWidth, h});
    slot->_unlockState = RefOf(unlocked->gameObject());
    slot->_unlockItemImage =
        RefOf(P::Picture("Picture", unlocked, {-540.0f, 0.0f}, {220.0f, 124.0f}, Type::VIDEO, ""));
    slot->_unlockItemImage->preserveAspect = true;
    slot->_unlockTitleText =
        RefOf(P::Label("Title", unlocked, {-100.0f, 0.0f}, {620.0f, 70.0f}, 40, P::TEXT_COLOR,
                       nullptr, engine::TextAnchor::MiddleLeft));
    slot->_unlockTitleText->SetBold(true);
    engine::Button* plain = P::CaptionButton("WatchButton", unlocked, {480.0f, 0.0f},
                                             {300.0f, 100.0f}, "blue_button", "video_watch");
    plain->SetListener(watch);
    slot->_defaultWatchButton = RefOf(plain);
    // Sits exactly on top of the plain button, so only one of the two may be active. Create and
    // WatchVideo keep it that way.
    engine::Button* paid = P::CaptionButton("RewardWatchButton", unlocked, {480.0f, 0.0f},
                                            {300.0f, 100.0f}, "green_button", "video_watch");
    paid->SetListener(watch);
    // The caption left, the reward right, inside the button's face.
    if (engine::GameObject* caption = paid->gameObject()->FindChild("Label")) {
        auto* rt = caption->GetComponent<engine::RectTransform>();
        // Taken as centres, the caption covers -140 to 40, the icon 42 to 98, and the amount ends
        // at 146, all within the button's half width of 150.
        rt->SetAnchoredPosition({-50.0f, 0.0f});
        rt->SetSizeDelta({180.0f, 80.0f});
    }
    slot->_rewardImage = RefOf(RewardIcon(paid->gameObject()->GetComponent<engine::RectTransform>(),
                                          {70.0f, 0.0f}, "icon_main_currency"));
    // RewardIcon makes an 80 by 80 picture, too wide beside the caption, so it is cut down to 56
    // here.
    slot->_rewardImage->rectTransform()->SetSizeDelta({56.0f, 56.0f});
    slot->_rewardValueText =
        RefOf(P::Label("RewardValue", paid->transform(), {118.0f, 0.0f}, {56.0f, 60.0f}, 30,
                       P::WHITE, nullptr, engine::TextAnchor::MiddleLeft));
    slot->_rewardValueText->SetBold(true);
    slot->_rewardWatchButton = RefOf(paid);

    // Locked: the picture greyed, the title and the stars still missing.
    engine::RectTransform* locked = P::Rect("LockState", row, {0.0f, 0.0f}, {kRowWidth, h});
    slot->_lockState = RefOf(locked->gameObject());
    // The same place and size as the unlocked picture, so the picture does not move when a video
    // unlocks.
    slot->_lockItemImage =
        RefOf(P::Picture("Picture", locked, {-540.0f, 0.0f}, {220.0f, 124.0f}, Type::VIDEO, ""));
    slot->_lockItemImage->preserveAspect = true;
    slot->_lockItemImage->SetColor({0.45f, 0.45f, 0.45f, 1.0f});
    slot->_lockTitleText = RefOf(P::Label("Title", locked, {-100.0f, 0.0f}, {620.0f, 70.0f}, 40,
                                          P::TEXT_COLOR, nullptr, engine::TextAnchor::MiddleLeft));
    engine::Image* bar =
        P::Picture("StarsBar", locked, {480.0f, 0.0f}, {300.0f, 56.0f}, Type::UI_ELEMENTS,
                   "progress_bar", {0.23f, 0.23f, 0.28f, 1.0f}, true);
    bar->raycastTarget = false;
    // The fill is 8 smaller than the bar both ways, leaving a rim of 4 on each side.
    engine::Image* fill =
        P::Picture("Fill", bar->transform(), {0.0f, 0.0f}, {292.0f, 48.0f}, Type::UI_ELEMENTS,
                   "progress_fill", {0.94f, 0.75f, 0.25f, 1.0f});
    // A filled image shows only a share of its width, which Create sets from the player's stars
    // over the stars needed.
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->raycastTarget = false;
    slot->_starsFillImage = RefOf(fill);
    // The counter belongs to the bar and not to the fill, so it has its own place and size
    // whatever the fill amount is.
    slot->_starsCounterText =
        RefOf(P::Label("Counter", bar->transform(), {0.0f, 0.0f}, {280.0f, 50.0f}, 32, P::WHITE));
    slot->_starsCounterText->SetBold(true);
    return row;
}

}  // namespace game
