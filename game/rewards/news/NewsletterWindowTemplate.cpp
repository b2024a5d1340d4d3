// The newsletter window's template: the newsletter face with its e-mail field,
// subscribe buttons and links; the campaign face with its two pages, reward and
// invest button; the loader and the error panels over both.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/map/SectorWindowParts.h"
#include "game/rewards/news/NewsletterWindow.h"
#include "game/ui/WindowLook.h"

#include <functional>

namespace game {
namespace {

using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;
using engine::Vec2;

constexpr Vec2 kPanel{1300.0f, 760.0f};
constexpr Vec2 kPicture{300.0f, 300.0f};
// If positions are centre offsets, the picture spans x -570 to -270 and y -120 to 180, which
// leaves 80 units to the panel's left edge at -650.
constexpr Vec2 kPictureAt{-420.0f, 30.0f};
// The column right of the picture.
constexpr float kColumnX = 170.0f;
// With centre offsets the column runs from 170 - 400 = -230 to 570. That keeps a gap of 40 to the
// picture and the same 80 units to the panel's edge as on the left, so changing the picture or
// this width means moving kColumnX too.
constexpr float kColumnWidth = 800.0f;
constexpr Vec2 kButton{460.0f, 110.0f};
constexpr Vec2 kLinkButton{480.0f, 96.0f};
constexpr engine::Color kHint{0.55f, 0.48f, 0.40f, 1.0f};

// Ties a button to a window method that takes no arguments. The listener holds a Ref instead of
// the raw pointer and resolves it at the moment of the tap, so a tap does nothing once Get returns
// null.
void OnClick(engine::Button* button, engine::Ref<NewsletterWindow> self,
             void (NewsletterWindow::*call)()) {
    button->SetListener([self, call] {
        if (NewsletterWindow* w = self.Get()) {
            (w->*call)();
        }
    });
}

// Makes a plain rectangle that serves as a parent, so that a face, page or text block can be
// switched or faded as one object. Children are placed relative to it, which is why the faces use
// a zero offset and the panel's full size: their children keep panel coordinates.
engine::GameObject* Group(const char* name, engine::Transform* parent, Vec2 position, Vec2 size) {
    engine::RectTransform* rt = P::Rect(name, parent, position, size);
    return rt->gameObject();
}

// A dimmed cover over the whole panel that takes every tap.
engine::Image* Cover(const char* name, engine::RectTransform* panel) {
    // The cover is 40 units smaller than the panel in both directions, 1260 by 720, so a rim of 20
    // units stays undimmed on every side.
    engine::Image* cover = WindowLook::Box(panel, name, {0.0f, 0.0f}, kPanel - Vec2{40.0f, 40.0f},
                                           {0.20f, 0.13f, 0.08f, 0.72f});
    cover->raycastTarget = true;
    return cover;
}

}  // namespace

// Builds the whole object tree in code, stores the parts the window needs in its Ref fields and
// returns the root switched off. A part added here that the window has to reach later needs its
// field set here as well.
engine::GameObject* NewsletterWindow::BuildTemplate(engine::Transform* parent) {
    engine::AwakeBatch batch;
    WindowLook::Parts look = WindowLook::Frame(parent, "NewsletterWindow", {}, false, kPanel);
    // The component is added before any child is built because the listeners below capture a Ref
    // to it.
    auto* window = look.root->AddComponent<NewsletterWindow>();
    engine::RectTransform* panel = look.panel;
    // The result of GetComponent is used unchecked, so WindowLook::Frame has to put an Image on
    // the panel.
    panel->gameObject()->GetComponent<engine::Image>()->raycastTarget = true;
    engine::Ref<NewsletterWindow> self(window);
    window->_titleText = engine::Ref<engine::Text>(look.title);
    // The whole panel rises while the address is typed.
    window->_contentRectTransform = engine::Ref<engine::RectTransform>(panel);

    // ---- the newsletter face ----
    engine::GameObject* board = Group("BoardGameContent", panel, {}, kPanel);
    engine::Transform* b = board->transform();
    P::Picture("NewsletterPicture", b, kPictureAt, kPicture, Type::UI_ELEMENTS,
               "newsletter_picture");

    // The texts for before and after subscribing share this place and size. Each has its own
    // CanvasGroup so that one can fade while the other appears; no alpha is set here.
    const Vec2 textAt{kColumnX, 165.0f};
    const Vec2 textSize{kColumnWidth, 150.0f};
    engine::GameObject* before = Group("TextBefore", b, textAt, textSize);
    auto* beforeGroup = before->AddComponent<engine::CanvasGroup>();
    P::Label("Text", before->transform(), {}, textSize, 34, P::TEXT_COLOR,
             "newsletter_content_before");
    engine::GameObject* after = Group("TextAfter", b, textAt, textSize);
    auto* afterGroup = after->AddComponent<engine::CanvasGroup>();
    P::Label("Text", after->transform(), {}, textSize, 34, P::TEXT_COLOR,
             "newsletter_content_after");
    window->_contentScrollViewBeforeCanvasGroup = engine::Ref<engine::CanvasGroup>(beforeGroup);
    window->_contentScrollViewAfterCanvasGroup = engine::Ref<engine::CanvasGroup>(afterGroup);

    // The field is 760 wide, 40 less than the column, and its labels are another 40 narrower, so a
    // typed address keeps 20 units of padding at both ends.
    const Vec2 fieldSize{kColumnWidth - 40.0f, 100.0f};
    engine::Image* box = P::Picture("EmailInput", b, {kColumnX, 20.0f}, fieldSize,
                                    Type::UI_ELEMENTS, "slot", {0.96f, 0.92f, 0.84f, 1.0f}, true);
    // The field sits on this image's object, so the image has to accept taps for the field to be
    // selected.
    box->raycastTarget = true;
    auto* field = box->gameObject()->AddComponent<engine::InputField>();
    field->characterLimit = 254;
    engine::Text* typed =
        P::Label("Text", box->transform(), {}, fieldSize - Vec2{40.0f, 0.0f}, 38, P::TEXT_COLOR);
    engine::Text* hint =
        P::Label("Placeholder", box->transform(), {}, fieldSize - Vec2{40.0f, 0.0f}, 34, kHint,
                 "newsletter_email_placeholder");
    field->textComponent = engine::Ref<engine::Text>(typed);
    field->placeholder = engine::Ref<engine::Text>(hint);
    // The field's events pass the text along, so OnClick does not fit here; the Ref is checked in
    // the same way.
    field->onSelect.Add([self](const std::string& text) {
        if (NewsletterWindow* w = self.Get()) {
            w->OnSelectEmailInputField(text);
        }
    });
    // OnDeselectEmailInputField hangs on the end of editing, not on a separate deselect event.
    field->onEndEdit.Add([self](const std::string& text) {
        if (NewsletterWindow* w = self.Get()) {
            w->OnDeselectEmailInputField(text);
        }
    });
    window->_emailInputField = engine::Ref<engine::InputField>(field);

    // Three buttons in one place: subscribe, subscribe for the reward, subscribed.
    const Vec2 subscribeAt{kColumnX, -130.0f};
    // All three buttons are left active here, one on top of the other, so the window has to show
    // one and hide the rest. The first two also share the object name, so reach them through their
    // fields and not by a search for the name.
    engine::Button* plain = P::CaptionButton("SubscribeButton", b, subscribeAt, kButton,
                                             "button_green", "newsletter_subscribe");
    OnClick(plain, self, &NewsletterWindow::Subscribe);
    // PriceButton hands back its value label through this pointer, which is stored below so that
    // the amount can be filled in later.
    engine::Text* rewardValue = nullptr;
    engine::Button* reward = P::PriceButton("SubscribeButton", b, subscribeAt, kButton,
                                            "button_green", "newsletter_subscribe", &rewardValue);
    OnClick(reward, self, &NewsletterWindow::Subscribe);
    engine::Button* done = P::CaptionButton("SubscribedButton", b, subscribeAt, kButton,
                                            "button_blue", "newsletter_subscribed");
    // This button only shows a state: it has no listener and cannot be pressed.
    done->SetInteractable(false);
    window->_subscribeButtonBeforeButton = engine::Ref<engine::Button>(plain);
    window->_subscribeRewardButton = engine::Ref<engine::Button>(reward);
    window->_subscribeButtonAfterButton = engine::Ref<engine::Button>(done);
    window->_subscribeRewardValueText = engine::Ref<engine::Text>(rewardValue);

    // The two links stand at -300 and 300 with a width of 480, so they cover -540 to -60 and 60 to
    // 540 and leave 120 units between them.
    engine::Button* social = P::CaptionButton("FacebookButton", b, {-300.0f, -290.0f}, kLinkButton,
                                              "button_blue", "newsletter_facebook");
    OnClick(social, self, &NewsletterWindow::LikeUsOnFacebook);
    engine::Button* page = P::CaptionButton("BoardGamePageButton", b, {300.0f, -290.0f},
                                            kLinkButton, "button_blue", "newsletter_board_game");
    OnClick(page, self, &NewsletterWindow::OpenBoardGamePage);
    window->_boardGameContent = engine::Ref<engine::GameObject>(board);

    // ---- the campaign face ----
    engine::GameObject* campaign = Group("CampaignContent", panel, {}, kPanel);
    engine::Transform* c = campaign->transform();
    P::Picture("CampaignPicture", c, kPictureAt, kPicture, Type::UI_ELEMENTS, "campaign_picture");
    const Vec2 descAt{kColumnX, 70.0f};
    const Vec2 descSize{kColumnWidth, 300.0f};
    // Both pages take the same rectangle and are left active here, so showing one means hiding the
    // other. Their labels get no text key, unlike those of the newsletter face.
    engine::GameObject* first = Group("FirstPage", c, descAt, descSize);
    engine::Text* firstText = P::Label("Description", first->transform(), {}, descSize, 34);
    engine::GameObject* second = Group("SecondPage", c, descAt, descSize);
    engine::Text* secondText = P::Label("Description", second->transform(), {}, descSize, 34);
    window->_firstPage = engine::Ref<engine::GameObject>(first);
    window->_secondPage = engine::Ref<engine::GameObject>(second);
    window->_firstDescText = engine::Ref<engine::Text>(firstText);
    window->_secondDescText = engine::Ref<engine::Text>(secondText);
    // Shares the picture's x and its width of 300, so it lines up below the picture.
    engine::Button* more = P::CaptionButton("ChangePageButton", c, {kPictureAt.x, -230.0f},
                                            {300.0f, 96.0f}, "button_blue", "findfunds_more");
    OnClick(more, self, &NewsletterWindow::ChangePage);

    // Inside the 240 wide panel the gem covers -100 to -40 and the amount -35 to 95, so a wider
    // amount would soon reach the edge at 120.
    engine::Image* rewardPanel =
        P::Picture("RewardPanel", c, {kColumnX, -150.0f}, {240.0f, 80.0f}, Type::UI_ELEMENTS,
                   "slot", {0.96f, 0.92f, 0.84f, 1.0f}, true);
    P::Picture("Gem", rewardPanel->transform(), {-70.0f, 0.0f}, {60.0f, 60.0f}, Type::RESOURCE,
               "icon_special_currency");
    engine::Text* rewardText = P::Label("Reward", rewardPanel->transform(), {30.0f, 0.0f},
                                        {130.0f, 70.0f}, 40, P::TEXT_COLOR);
    rewardText->SetBold(true);
    window->_rewardPanel = engine::Ref<engine::GameObject>(rewardPanel->gameObject());
    window->_investButtonRewardText = engine::Ref<engine::Text>(rewardText);

    // No caption key is passed; the caption is set through _investButtonText.
    engine::Button* invest =
        P::CaptionButton("InvestButton", c, {kColumnX, -275.0f}, kButton, "button_green", nullptr);
    OnClick(invest, self, &NewsletterWindow::Invest);
    window->_investButton = engine::Ref<engine::Button>(invest);
    // Relies on CaptionButton naming its caption child "Label" and putting a Text on it. The
    // lookup is not checked, so a rename there has to be followed here.
    window->_investButtonText = engine::Ref<engine::Text>(
        invest->transform()->Find("Label")->gameObject()->GetComponent<engine::Text>());
    window->_campaignContent = engine::Ref<engine::GameObject>(campaign);
    // Matches the default of _contentType, which is BOARD_GAME.
    campaign->SetActive(false);

    // ---- over both ----
    engine::Image* loader = Cover("LoaderPanel", panel);
    engine::Text* wait = P::Label("Text", loader->transform(), {}, {700.0f, 120.0f}, 44, P::WHITE,
                                  "newsletter_loading");
    wait->SetBold(true);
    window->_loaderPanel = engine::Ref<engine::GameObject>(loader->gameObject());
    loader->gameObject()->SetActive(false);

    // Built after the loader, so it is the later child of the panel and lies above it when both
    // are shown.
    engine::Image* error = Cover("ErrorPanel", panel);
    engine::Image* card = WindowLook::Box(error->rectTransform(), "Card", {0.0f, 0.0f},
                                          {860.0f, 440.0f}, WindowLook::PANEL_COLOR);
    card->raycastTarget = true;
    // The two messages share one spot on the card, so only one of them may be active while the
    // panel is shown.
    engine::Text* emailError =
        P::Label("EmailError", card->transform(), {0.0f, 70.0f}, {760.0f, 220.0f}, 38,
                 P::TEXT_COLOR, "newsletter_email_error");
    engine::Text* connectionError =
        P::Label("ConnectionError", card->transform(), {0.0f, 70.0f}, {760.0f, 220.0f}, 38,
                 P::TEXT_COLOR, "newsletter_connection_error");
    engine::Button* ok = P::CaptionButton("ErrorOkButton", card->transform(), {0.0f, -130.0f},
                                          {300.0f, 100.0f}, "button_green", "ok");
    // The cover and the card have no listener of their own, so this button is what closes the
    // panel.
    OnClick(ok, self, &NewsletterWindow::HideErrorPanel);
    window->_errorPanel = engine::Ref<engine::GameObject>(error->gameObject());
    window->_emailErrorPanel = engine::Ref<engine::GameObject>(emailError->gameObject());
    window->_connectionErrorPanel = engine::Ref<engine::GameObject>(connectionError->gameObject());
    error->gameObject()->SetActive(false);

    // Switched off last, once the fields and listeners are in place; a window made from the
    // template has to be activated to be seen.
    look.root->SetActive(false);
    return look.root;
}

}  // namespace game
