// The game-event window's template: a strip of full-width screens with an
// arrow at each side. A screen holds the event's picture on the left, its
// title and text on the right, and the buttons of its destination below.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/map/SectorWindowParts.h"
#include "game/progression/challenges/ui/EventChallengeTimer.h"
#include "game/rewards/events/GameEventWindow.h"
#include "game/rewards/events/GameEventWindowContentPart.h"
#include "game/ui/WindowLook.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;
using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

// Offsets here are measured from the centre of the parent, so the panel reaches 750 to either side
// and 400 up and down.
constexpr Vec2 kPanel{1500.0f, 800.0f};
constexpr float kPanelY = -60.0f;
constexpr Vec2 kButton{400.0f, 110.0f};
// -400 + 95 = -305. Buttons 110 high then reach from -360 to -250, leaving 40 units above the
// panel's lower edge.
constexpr float kButtonsY = -kPanel.y / 2.0f + 95.0f;
constexpr Color kTitleBar{0.55f, 0.32f, 0.18f, 1.0f};

// Makes one button of the bottom row; only x differs in placement. The action is a pointer to a
// member of the screen, called through a Ref so that a press on a destroyed screen is ignored.
template <typename Fn>
engine::Button* ScreenButton(GameEventWindowContentPart* part, const char* name,
                             engine::Transform* body, float x, const char* sprite,
                             const char* lockitId, Fn action) {
    engine::Button* button =
        P::CaptionButton(name, body, {x, kButtonsY}, kButton, sprite, lockitId);
    engine::Ref<GameEventWindowContentPart> self(part);
    button->SetListener([self, action] {
        if (GameEventWindowContentPart* p = self.Get()) {
            (p->*action)();
        }
    });
    return button;
}

void Arrow(GameEventWindow& window, engine::Transform* root, bool left) {
    const float side = left ? -1.0f : 1.0f;
    // The centre lies at 750 + 10 = 760 on either side, so an arrow 120 wide covers 700 to 820 and
    // straddles the panel's edge. No caption id is passed because the mark is set as plain text
    // below.
    engine::Button* arrow = P::CaptionButton(left ? "LeftArrowButton" : "RightArrowButton", root,
                                             {side * (kPanel.x / 2.0f + 10.0f), kPanelY},
                                             {120.0f, 120.0f}, "button_blue", nullptr);
    // Depends on the caption button having a child named Label with a Text on it; the chain is
    // used unchecked.
    engine::Text* mark =
        arrow->transform()->Find("Label")->gameObject()->GetComponent<engine::Text>();
    mark->SetText(left ? "<" : ">");
    mark->SetFontSize(72);
    engine::Ref<GameEventWindow> self(&window);
    arrow->SetListener([self, left] {
        if (GameEventWindow* w = self.Get()) {
            left ? w->GotoLeft() : w->GotoRight();
        }
    });
    (left ? window.leftArrow : window.rightArrow) = engine::Ref<engine::Button>(arrow);
    // Create and ShowArrows turn the arrows on once the number of screens is known.
    arrow->gameObject()->SetActive(false);
}

// The factory behind screenTemplate, called once for each screen in Create. The size given here is
// provisional: Create places the screen again with the real canvas size.
GameEventWindowContentPart* BuildScreen(engine::Transform* parent) {
    engine::AwakeBatch batch;
    engine::RectTransform* screen =
        P::Rect("GameEventScreen", parent, {0.0f, 0.0f}, {1920.0f, 1080.0f});
    auto* part = screen->gameObject()->AddComponent<GameEventWindowContentPart>();
    engine::Image* panel = P::Picture("Panel", screen, {0.0f, kPanelY}, kPanel, Type::UI_ELEMENTS,
                                      "window_frame", WindowLook::PANEL_COLOR, true);
    // The panel is the part that takes pointer hits; the pictures and plates laid over it have
    // this turned off.
    panel->raycastTarget = true;
    engine::Transform* body = panel->transform();

    // The screen's own backdrop inside the frame; the frame shows where it is missing.
    engine::Image* background =
        P::Picture("Background", body, {0.0f, 0.0f}, {kPanel.x - 56.0f, kPanel.y - 56.0f},
                   Type::GAME_EVENTS, "", {0.0f, 0.0f, 0.0f, 0.0f});
    // Leaves 28 units of frame on each side: 1444 by 744 inside 1500 by 800. It starts without a
    // sprite and fully transparent until the screen is filled.
    background->raycastTarget = false;
    part->background = engine::Ref<engine::Image>(background);

    // Centred at y = 390 and 96 high, the bar reaches 438 and so stands 38 above the panel's top
    // edge.
    engine::Image* ribbon =
        P::Picture("TitleBar", body, {0.0f, kPanel.y / 2.0f - 10.0f}, {760.0f, 96.0f},
                   Type::UI_ELEMENTS, "button_red", kTitleBar, true);
    // Has to be a direct child of the bar, because the screen hides the bar by way of the label's
    // parent.
    engine::Text* windowTitle =
        P::Label("WindowTitle", ribbon->transform(), {0.0f, 0.0f}, {720.0f, 88.0f}, 50, P::WHITE);
    windowTitle->SetBold(true);
    part->windowTitle = engine::Ref<engine::Text>(windowTitle);

    // Spans x from -680 to -60. The text plate starts at -10, so the two columns stay 50 apart.
    engine::Image* picture =
        P::Picture("EventImage", body, {-370.0f, 40.0f}, {620.0f, 480.0f}, Type::GAME_EVENTS, "");
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    part->eventImage = engine::Ref<engine::Image>(picture);

    // A light plate keeps the texts readable over any backdrop.
    engine::Image* plate =
        P::Picture("TextPlate", body, {340.0f, 40.0f}, {700.0f, 500.0f}, Type::UI_ELEMENTS, "slot",
                   {0.98f, 0.95f, 0.88f, 0.92f}, true);
    plate->raycastTarget = false;
    // On a plate reaching 250 up and down, the title takes 100 to 230 and the description -230 to
    // 90, which leaves a gap of 10 between them.
    engine::Text* title =
        P::Label("Title", plate->transform(), {0.0f, 165.0f}, {640.0f, 130.0f}, 46, P::TEXT_COLOR);
    title->SetBold(true);
    part->title = engine::Ref<engine::Text>(title);
    engine::Text* description = P::Label("Description", plate->transform(), {0.0f, -70.0f},
                                         {640.0f, 320.0f}, 36, P::TEXT_COLOR);
    part->description = engine::Ref<engine::Text>(description);

    // 400 + 50 = 450, so neighbouring buttons have 50 units between them and the row runs from
    // -650 to 650.
    const float spread = kButton.x + 50.0f;
    part->promoCodeButton = engine::Ref<engine::Button>(
        ScreenButton(part, "PromoCodeButton", body, -spread, "button_blue",
                     "event_button_promo_code", &GameEventWindowContentPart::UsePromoCode));
    part->shareButton = engine::Ref<engine::Button>(
        ScreenButton(part, "ShareButton", body, 0.0f, "button_blue", "event_button_share",
                     &GameEventWindowContentPart::Share));
    // The caption given here is a starting value; filling the screen replaces it with one that
    // fits the destination.
    part->goButton = engine::Ref<engine::Button>(
        ScreenButton(part, "GoButton", body, spread, "button_green", "event_button_next",
                     &GameEventWindowContentPart::GotoDestination));
    // Takes the same place as the main button. SetButtons keeps one of the two hidden, so they
    // don't overlap on screen.
    part->eventChallengeButton = engine::Ref<engine::Button>(
        ScreenButton(part, "EventChallengeButton", body, spread, "button_green",
                     "event_button_challenge", &GameEventWindowContentPart::GoToEventChallenge));

    // The event challenge's time left, in the middle of the button row.
    engine::Image* timerPlate =
        P::Picture("EventChallengeTimer", body, {0.0f, kButtonsY}, {400.0f, 90.0f},
                   Type::UI_ELEMENTS, "slot", {0.98f, 0.95f, 0.88f, 0.92f}, true);
    // The plate stands where the share button is. That button belongs to promo screens and the
    // timer to challenge screens, so they are not shown together.
    timerPlate->raycastTarget = false;
    // The clock covers -185 to -115 and the time label -105 to 185, both within the plate's half
    // width of 200.
    engine::Image* clock = P::Picture("Clock", timerPlate->transform(), {-150.0f, 0.0f},
                                      {70.0f, 70.0f}, Type::UI_ELEMENTS, "clock_face");
    clock->preserveAspect = true;
    clock->raycastTarget = false;
    engine::Text* timeLeft = P::Label("TimeLeft", timerPlate->transform(), {40.0f, 0.0f},
                                      {290.0f, 70.0f}, 40, P::TEXT_COLOR);
    timeLeft->SetBold(true);
    // Placed on the plate itself, so hiding the plate deactivates the countdown with it.
    auto* countdown = timerPlate->gameObject()->AddComponent<EventChallengeTimer>();
    countdown->_timeText = engine::Ref<engine::Text>(timeLeft);
    part->eventChallengeTimer = engine::Ref<engine::GameObject>(timerPlate->gameObject());

    // 30 units in from the panel's upper right corner, at (720, 370).
    engine::Button* close = WindowLook::CloseButton(
        body, "CloseButton", {kPanel.x / 2.0f - 30.0f, kPanel.y / 2.0f - 30.0f});
    engine::Ref<GameEventWindowContentPart> self(part);
    close->SetListener([self] {
        if (GameEventWindowContentPart* p = self.Get()) {
            p->Close();
        }
    });
    part->closeButton = engine::Ref<engine::Button>(close);
    // Create activates the screen after placing it, so it is not seen at its provisional position.
    screen->gameObject()->SetActive(false);
    return part;
}

}  // namespace

// Builds the empty shell: root, strip and arrows. No screens exist yet; Create makes them through
// the factory stored here.
engine::GameObject* GameEventWindow::BuildTemplate(engine::Transform* parent) {
    engine::AwakeBatch batch;
    engine::RectTransform* root = engine::RectTransform::Create("GameEventWindow", parent);
    // The root takes the parent's full size, which Create also relies on when the interface canvas
    // can't be found.
    root->StretchToParent();
    auto* window = root->gameObject()->AddComponent<GameEventWindow>();
    window->screenTemplate = &BuildScreen;
    // The strip has no size of its own and serves as a moving origin: the screens are placed
    // around its centre, and shifting its x carries them along.
    engine::RectTransform* strip = P::Rect("Screens", root, {0.0f, 0.0f}, {0.0f, 0.0f});
    window->parent = engine::Ref<engine::RectTransform>(strip);
    Arrow(*window, root, true);
    Arrow(*window, root, false);
    // Hidden until Show activates it, so a window without screens is not displayed.
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

}  // namespace game
