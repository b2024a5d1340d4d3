// The offer window's template: a strip of full-width pages with an arrow at
// each side, and the book popup over them. A page holds the character on the
// left and the title, rewards, countdown and buy button on the right.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/map/SectorWindowParts.h"
#include "game/offers/ClaimRewardVideoBookPopup.h"
#include "game/offers/SpecialOfferRewardSlot.h"
#include "game/offers/SpecialOfferWindow.h"
#include "game/offers/SpecialOfferWindowContent.h"
#include "game/shop/ui/ShopWindowFrame.h"
#include "game/ui/WindowLook.h"

#include <array>
#include <string>

namespace game {
namespace {

using engine::Color;
using engine::Vec2;
using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

constexpr Vec2 kPanel{1500.0f, 780.0f};
constexpr float kPanelY = -50.0f;
// The row has room for four rewards; any further rows of an offer get no slot and are not drawn.
constexpr int kRewardSlots = 4;
constexpr Vec2 kSlot{200.0f, 250.0f};
constexpr Color kTitleBar{0.55f, 0.32f, 0.18f, 1.0f};

// Object name (the offer's "Character") and portrait of each character picture.
struct CharacterPicture {
    const char* name;
    const char* sprite;
};
// A name must equal the offer's Character exactly, since Create compares the two strings; an offer
// naming anyone else shows no picture.
constexpr std::array<CharacterPicture, 5> kCharacters = {{{"Lucy", "lucy_smile"},
                                                          {"Henry", "henry_smile"},
                                                          {"Ada", "ada_smile"},
                                                          {"Tom", "tom_smile"},
                                                          {"Vodud", "vodud_smile"}}};

// Builds one slot with its picture above its amount and wires both for SetReward. The slot is
// placed at zero because the row's layout group moves it.
SpecialOfferRewardSlot* RewardSlot(engine::Transform* row, int index) {
    engine::Image* back = P::Picture("RewardSlot" + std::to_string(index), row, {0.0f, 0.0f}, kSlot,
                                     Type::UI_ELEMENTS, "slot", {0.85f, 0.78f, 0.66f, 1.0f}, true);
    auto* slot = back->gameObject()->AddComponent<SpecialOfferRewardSlot>();
    // SetReward later loads the reward's own sprite from this same WHEEL_OF_FORTUNE group.
    engine::Image* picture = P::Picture("RewardImage", back->transform(), {0.0f, 30.0f},
                                        {160.0f, 160.0f}, Type::WHEEL_OF_FORTUNE, "");
    picture->preserveAspect = true;
    engine::Text* amount =
        P::Label("Amount", back->transform(), {0.0f, -88.0f}, {190.0f, 56.0f}, 44, P::TEXT_COLOR);
    amount->SetBold(true);
    slot->_rewardImage = engine::Ref<engine::Image>(picture);
    slot->_amountText = engine::Ref<engine::Text>(amount);
    return slot;
}

// An arrow and its larger, invisible second touch area.
void Arrow(SpecialOfferWindow& window, engine::Transform* root, bool left) {
    const float side = left ? -1.0f : 1.0f;
    // Half the panel width of 1500 plus 20 puts the arrows at x -770 and 770, centred just outside
    // the panel's edges.
    const Vec2 at{side * (kPanel.x / 2.0f + 20.0f), kPanelY};
    // The click handler keeps a reference that it checks on each call, so a click after the window
    // is gone does nothing.
    engine::Ref<SpecialOfferWindow> self(&window);
    auto go = [self, left] {
        if (SpecialOfferWindow* w = self.Get()) {
            left ? w->GoToLeft() : w->GoToRight();
        }
    };
    engine::Image* hit = P::Picture(left ? "LeftHitmaskArrow" : "RightHitmaskArrow", root, at,
                                    {200.0f, 420.0f}, Type::UI_ELEMENTS, "", {0, 0, 0, 0});
    // The image is fully transparent, so it must be a raycast target to receive touches. It shares
    // the arrow's handler and centre but covers 200 by 420 instead of 120 by 120.
    hit->raycastTarget = true;
    hit->gameObject()->AddComponent<engine::Button>()->SetListener(go);
    engine::Button* arrow = P::CaptionButton(left ? "LeftArrow" : "RightArrow", root, at,
                                             {120.0f, 120.0f}, "button_blue", nullptr);
    engine::Text* mark =
        arrow->transform()->Find("Label")->gameObject()->GetComponent<engine::Text>();
    mark->SetText(left ? "<" : ">");
    mark->SetFontSize(72);
    arrow->SetListener(go);
    if (left) {
        window._leftArrowButton = engine::Ref<engine::GameObject>(arrow->gameObject());
        window._leftHitmaskArrowButton = engine::Ref<engine::GameObject>(hit->gameObject());
    } else {
        window._rightArrowButton = engine::Ref<engine::GameObject>(arrow->gameObject());
        window._rightHitmaskArrowButton = engine::Ref<engine::GameObject>(hit->gameObject());
    }
    // Both start hidden; RefreshArrows turns on the sides that have a page to go to.
    hit->gameObject()->SetActive(false);
    arrow->gameObject()->SetActive(false);
}

}  // namespace

// Builds an empty page with its widgets wired. Show then calls Create to fill it, and replaces the
// 1920 by 1080 size with the window's own.
SpecialOfferWindowContent* SpecialOfferWindow::BuildPage(engine::RectTransform* strip) {
    engine::AwakeBatch batch;
    engine::RectTransform* page =
        P::Rect("SpecialOfferPage", strip, {0.0f, 0.0f}, {1920.0f, 1080.0f});
    auto* content = page->gameObject()->AddComponent<SpecialOfferWindowContent>();
    engine::Image* panel = P::Picture("Panel", page, {0.0f, kPanelY}, kPanel, Type::UI_ELEMENTS,
                                      "window_frame", WindowLook::PANEL_COLOR, true);
    panel->raycastTarget = true;
    engine::Transform* body = panel->transform();

    engine::Image* ribbon =
        P::Picture("TitleBar", body, {0.0f, kPanel.y / 2.0f - 60.0f}, {kPanel.x - 80.0f, 96.0f},
                   Type::UI_ELEMENTS, "button_red", kTitleBar, true);
    engine::Text* title = P::Label("Title", ribbon->transform(), {0.0f, 0.0f},
                                   {kPanel.x - 120.0f, 90.0f}, 54, P::WHITE);
    title->SetBold(true);
    content->_titleText = engine::Ref<engine::Text>(title);

    // The character stands on the left, clear of the rewards.
    engine::RectTransform* characters =
        P::Rect("Characters", body, {-480.0f, -50.0f}, {380.0f, 560.0f});
    // The pictures lie on the same spot, all switched off, and Create turns on the one whose name
    // matches.
    for (const CharacterPicture& c : kCharacters) {
        engine::Image* picture =
            P::Picture(c.name, characters, {0.0f, 0.0f}, {360.0f, 540.0f}, Type::DIALOG, c.sprite);
        picture->preserveAspect = true;
        picture->gameObject()->SetActive(false);
        content->_characters.emplace_back(picture->gameObject());
    }

    // The width is exactly what four slots and three gaps need: 4 * 200 + 3 * 30 = 890.
    engine::RectTransform* row =
        P::Rect("Rewards", body, {200.0f, 70.0f},
                {kSlot.x * kRewardSlots + 30.0f * (kRewardSlots - 1), kSlot.y});
    // This group spaces the slots only until FreezeRewardRow switches it off; the 30 must match
    // the gap used in the row's width.
    auto* layout = row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = 30.0f;
    layout->childAlignment = engine::TextAnchor::MiddleCenter;
    content->_rewardsContainers = engine::Ref<engine::RectTransform>(row);
    for (int i = 0; i < kRewardSlots; ++i) {
        content->_rewardsSlots.emplace_back(RewardSlot(row, i));
    }

    // The caption is right-aligned and the time left-aligned, so they meet in the middle and a
    // longer or shorter time leaves the caption where it is.
    P::Label("EndsIn", body, {60.0f, -118.0f}, {260.0f, 56.0f}, 38, P::TEXT_COLOR,
             "special_offer_ends", engine::TextAnchor::MiddleRight);
    // Given no text of its own, as Create writes the first value and OnTimeTick the later ones.
    engine::Text* time = P::Label("Time", body, {330.0f, -118.0f}, {260.0f, 56.0f}, 42,
                                  P::TEXT_COLOR, nullptr, engine::TextAnchor::MiddleLeft);
    time->SetBold(true);
    content->_timeText = engine::Ref<engine::Text>(time);

    engine::Button* buy = P::CaptionButton("BuyButton", body, {200.0f, -250.0f}, {440.0f, 120.0f},
                                           "button_green", nullptr);
    // The button's own label serves as the price, which Create fills from the store's product
    // data.
    engine::Text* price =
        buy->transform()->Find("Label")->gameObject()->GetComponent<engine::Text>();
    price->SetFontSize(50);
    content->_priceText = engine::Ref<engine::Text>(price);
    content->_buyButton = engine::Ref<engine::Button>(buy);
    engine::Ref<SpecialOfferWindowContent> self(content);
    buy->SetListener([self] {
        if (SpecialOfferWindowContent* c = self.Get()) {
            c->Buy();
        }
    });
    // The cover has the same place and size as the buy button and is made after it, so it lies on
    // top. Being a raycast target, it also takes the touches once Disable switches it on.
    engine::Image* inactive =
        P::Picture("BuyInactive", body, {200.0f, -250.0f}, {440.0f, 120.0f}, Type::UI_ELEMENTS,
                   "button_blue", {0.55f, 0.55f, 0.55f, 1.0f}, true);
    inactive->SetGrayscale(1.0f);
    inactive->raycastTarget = true;
    inactive->gameObject()->SetActive(false);
    content->_buyInactiveImage = engine::Ref<engine::GameObject>(inactive->gameObject());
    return content;
}

// Builds the window without offer pages, which Show adds, since the offers running are known only
// then.
engine::GameObject* SpecialOfferWindow::BuildTemplate(engine::Transform* parent) {
    engine::AwakeBatch batch;
    engine::RectTransform* root = engine::RectTransform::Create("SpecialOfferWindow", parent);
    // Show reads the page width from this rect, so stretching it makes a page as wide as the
    // parent.
    root->StretchToParent();
    auto* window = root->gameObject()->AddComponent<SpecialOfferWindow>();
    window->pageTemplate = &SpecialOfferWindow::BuildPage;
    // The strip needs no size of its own: pages are placed by offset from it, and a flip changes
    // only its x.
    engine::RectTransform* strip = P::Rect("Content", root, {0.0f, 0.0f}, {0.0f, 0.0f});
    window->_contentRectTransform = engine::Ref<engine::RectTransform>(strip);
    // Arrows come after the strip and the popup comes last, so that pages lie under the arrows and
    // the popup over both.
    Arrow(*window, root, true);
    Arrow(*window, root, false);
    window->_claimRewardVideoBookPopup = engine::Ref<ClaimRewardVideoBookPopup>(
        ShopWindowFrame::ClaimBookPopup(root, kPanelY, ClaimRewardVideoBookPopup::NORMAL_BOOK));
    return root->gameObject();
}

}  // namespace game
