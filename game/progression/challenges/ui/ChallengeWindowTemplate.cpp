// The challenge window's template: a full-screen plate with the challenge's
// title, its character on the left, the list of locations in the middle and
// the reward tier on offer on the right, with the book popup over them all.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/map/SectorWindowParts.h"
#include "game/offers/ClaimRewardVideoBookPopup.h"
#include "game/progression/challenges/ui/ChallengeResourceView.h"
#include "game/progression/challenges/ui/ChallengeRewardsView.h"
#include "game/progression/challenges/ui/ChallengeScrollView.h"
#include "game/progression/challenges/ui/ChallengeSlot.h"
#include "game/progression/challenges/ui/ChallengeWindow.h"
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

// The three columns are laid out from the root's centre without overlap: portraits from x -910 to
// -580, the list from -560 to 420 and the rewards from 470 to 930.
constexpr float kRowWidth = 960.0f;
constexpr Vec2 kListCentre{-70.0f, -110.0f};
// The list is 20 wider than a row, a margin of 10 on either side if the row is centred.
constexpr Vec2 kListSize{kRowWidth + 20.0f, 780.0f};
constexpr Vec2 kRewardsCentre{700.0f, -100.0f};
constexpr Vec2 kRewardsSize{460.0f, 800.0f};
constexpr Color kBackground{0.27f, 0.19f, 0.28f, 1.0f};
constexpr Color kRowColor{0.94f, 0.88f, 0.76f, 1.0f};
constexpr Color kGold{0.93f, 0.74f, 0.25f, 1.0f};

// The characters' portraits, named as the challenges name them.
struct CharacterPicture {
    // Compared with Challenge::Character for an exact match when the window fills itself, so
    // spelling and case matter.
    const char* name;
    const char* sprite;
};
// A new character needs an entry here, or its challenges show no portrait.
constexpr std::array<CharacterPicture, 3> kCharacters = {
    {{"Lucy", "lucy_smile"}, {"Henry", "henry_smile"}, {"Ada", "ada_smile"}}};

template <typename T>
engine::Ref<T> RefOf(T* p) {
    return engine::Ref<T>(p);
}

// Reads the object through the component, so the pointer must not be null.
engine::Ref<engine::GameObject> ObjectOf(engine::Component* c) {
    return engine::Ref<engine::GameObject>(c->gameObject());
}

// Builds an icon with its amount underneath, scaled by iconSize. For 100 the cell is 120 by 160,
// the icon's lower edge is at y -30 and the label's upper edge at -35, so they stay 5 apart at
// other sizes too.
ChallengeResourceView* ResourceView(const std::string& name, engine::Transform* parent, Vec2 at,
                                    float iconSize) {
    engine::RectTransform* rt = P::Rect(name, parent, at, {iconSize + 20.0f, iconSize + 60.0f});
    auto* view = rt->gameObject()->AddComponent<ChallengeResourceView>();
    engine::Image* icon =
        P::Picture("Icon", rt, {0.0f, 20.0f}, {iconSize, iconSize}, Type::RESOURCE, "");
    icon->preserveAspect = true;
    engine::Text* amount = P::Label("Amount", rt, {0.0f, -iconSize / 2.0f - 10.0f},
                                    {iconSize + 20.0f, 50.0f}, 36, P::TEXT_COLOR);
    amount->SetBold(true);
    view->_iconImage = RefOf(icon);
    view->_amountText = RefOf(amount);
    return view;
}

// The stars the tier needs, over its claim button.
void CounterAndButton(ChallengeRewardsView* view, engine::Transform* panel, bool single) {
    // Runs once for each of the two reward panels, so both have a counter and a claim button of
    // their own in the same place.
    engine::RectTransform* counter = P::Rect("Counter", panel, {0.0f, -170.0f}, {300.0f, 70.0f});
    engine::Image* star =
        P::Picture("Star", counter, {-90.0f, 0.0f}, {64.0f, 64.0f}, Type::CHALLENGE, "", kGold);
    star->preserveAspect = true;
    // Both panels add their star to the same list, so the challenge's star picture can be set on
    // the two in one pass.
    view->_starImages.push_back(RefOf(star));
    engine::Text* text = P::Label("Stars", counter, {40.0f, 0.0f}, {180.0f, 64.0f}, 44,
                                  P::TEXT_COLOR, nullptr, engine::TextAnchor::MiddleLeft);
    text->SetBold(true);
    engine::Button* claim = P::CaptionButton("ClaimReward", panel, {0.0f, -290.0f},
                                             {320.0f, 110.0f}, "green_button", "claim");
    // The listeners resolve this Ref at the click and do nothing if the view has gone.
    engine::Ref<ChallengeRewardsView> self(view);
    // The flag picks which pair of fields is filled and which collect method the button calls; the
    // layout is the same in both cases.
    if (single) {
        view->_singleStarsText = RefOf(text);
        view->_collectOneButton = RefOf(claim);
        claim->SetListener([self] {
            if (ChallengeRewardsView* v = self.Get()) {
                v->CollectOneReward();
            }
        });
    } else {
        view->_moreStarsText = RefOf(text);
        view->_collectMoreButton = RefOf(claim);
        claim->SetListener([self] {
            if (ChallengeRewardsView* v = self.Get()) {
                v->CollectMoreRewards();
            }
        });
    }
}

// Builds one plate with two panels of equal size on top of each other, one for a tier with a
// single reward and one for several. They share the space, so just one should be active at a time.
ChallengeRewardsView* RewardsView(engine::Transform* root) {
    engine::Image* plate =
        P::Picture("ChallengeRewardsView", root, kRewardsCentre, kRewardsSize, Type::UI_ELEMENTS,
                   "window_frame", WindowLook::PANEL_COLOR, true);
    // Clicks on the plate stop here instead of reaching the window's background.
    plate->raycastTarget = true;
    auto* view = plate->gameObject()->AddComponent<ChallengeRewardsView>();
    engine::Image* ribbon =
        P::Picture("TitleBar", plate->transform(), {0.0f, 330.0f}, {kRewardsSize.x - 60.0f, 90.0f},
                   Type::UI_ELEMENTS, "", WindowLook::TITLE_BAR_COLOR);
    P::Label("Title", ribbon->transform(), {0.0f, 0.0f}, {kRewardsSize.x - 90.0f, 84.0f}, 44,
             P::WHITE, "challenge_rewards")
        ->SetBold(true);

    engine::RectTransform* single =
        P::Rect("SingleRewardPanel", plate->transform(), {0.0f, 0.0f}, kRewardsSize);
    ChallengeResourceView* one = ResourceView("Reward", single, {0.0f, 90.0f}, 220.0f);
    view->_singleResourceView = RefOf(one);
    CounterAndButton(view, single, true);
    view->_singleRewardPanel = engine::Ref<engine::GameObject>(single->gameObject());

    engine::RectTransform* more =
        P::Rect("MoreRewardsPanel", plate->transform(), {0.0f, 0.0f}, kRewardsSize);
    for (int i = 0; i < ChallengeRewardsView::MAX_RESOURCES; ++i) {
        // Three columns: i % 3 - 1 gives -1, 0 or 1, hence x -135, 0 or 135. The first three go to
        // y 180 and the rest to y 10, so i = 4 lands at (0, 10). There are two rows, so an index
        // of 6 or more would land on an earlier cell.
        const float x = static_cast<float>(i % 3 - 1) * 135.0f;
        const float y = i < 3 ? 180.0f : 10.0f;
        ChallengeResourceView* v =
            ResourceView("Resource" + std::to_string(i), more, {x, y}, 100.0f);
        // Starts off, so cells that a tier doesn't use stay out of sight.
        v->gameObject()->SetActive(false);
        view->_resourceViews.push_back(RefOf(v));
    }
    CounterAndButton(view, more, false);
    view->_moreRewardsPanel = engine::Ref<engine::GameObject>(more->gameObject());
    // The single panel is the one left on until the view is given a tier.
    more->gameObject()->SetActive(false);
    return view;
}

// Adds the row's stars in index order to two parallel lists: _starBackImages[i] is the grey star
// under _starImages[i].
void Stars(ChallengeSlot* slot, engine::Transform* row) {
    for (int i = 0; i < ChallengeLocation::STARS; ++i) {
        // Five stars run from x -140 to 148, so their middle is at 4, where AllStarsPanel below is
        // centred too.
        const Vec2 at{-140.0f + 72.0f * static_cast<float>(i), 2.0f};
        engine::Image* back = P::Picture("StarBack" + std::to_string(i), row, at, {60.0f, 60.0f},
                                         Type::CHALLENGE, "", {0.5f, 0.45f, 0.4f, 1.0f});
        back->SetGrayscale(1.0f);
        back->SetColor({1.0f, 1.0f, 1.0f, 0.45f});
        // A child of the grey star at the same size, so it moves and hides with it. A fill of 0
        // lets the grey one show until the slot sets an amount.
        engine::Image* star = P::Picture("Star", back->transform(), {0.0f, 0.0f}, {60.0f, 60.0f},
                                         Type::CHALLENGE, "", kGold);
        star->SetType(engine::Image::Type::Filled);
        star->SetFillMethod(engine::Image::FillMethod::Horizontal);
        star->fillOrigin = 0;
        star->SetFillAmount(0.0f);
        slot->_starBackImages.push_back(RefOf(back));
        slot->_starImages.push_back(RefOf(star));
    }
    // At 380 wide it spans x -186 to 194 and covers the stars, which reach from -170 to 178. It
    // starts off so that single stars can be seen.
    engine::Image* panel =
        P::Picture("AllStarsPanel", row, {4.0f, 2.0f}, {380.0f, 96.0f}, Type::CHALLENGE, "", kGold);
    panel->gameObject()->SetActive(false);
    slot->_allStarsPanel = RefOf(panel);
}

}  // namespace

// Makes one blank row and is handed to the list as its row builder in BuildTemplate. It sets
// layout and listeners; texts and pictures that depend on a location are left empty here.
engine::RectTransform* ChallengeWindow::BuildRow(engine::RectTransform* content) {
    engine::AwakeBatch batch;
    engine::RectTransform* row = engine::RectTransform::Create("ChallengeSlot", content);
    // The height comes from the scroll view's constant, so a change there resizes the rows as
    // well.
    row->SetSizeDelta({kRowWidth, ChallengeScrollView::ROW_HEIGHT});
    auto* background = row->gameObject()->AddComponent<engine::Image>();
    background->SetColor(kRowColor);
    // The row's plate takes no pointer hits, so they can pass to the scroll view's own picture,
    // which does.
    background->raycastTarget = false;
    const AssetManager* assets = GameManager::AssetManager.Get();
    if (engine::SpritePtr s =
            assets != nullptr ? assets->GetSprite(Type::UI_ELEMENTS, "slot") : nullptr) {
        background->SetSprite(std::move(s));
        background->SetType(engine::Image::Type::Sliced);
        // White replaces the plain row colour, which would otherwise tint the sprite; without a
        // sprite the plain colour remains.
        background->SetColor(engine::Color::White());
    }
    auto* slot = row->gameObject()->AddComponent<ChallengeSlot>();

    engine::Image* frame = P::Picture("PictureFrame", row, {-330.0f, 0.0f}, {270.0f, 196.0f},
                                      Type::UI_ELEMENTS, "", kGold);
    // The picture is 16 smaller than its frame in both directions, so a gold border of 8 shows
    // around it.
    engine::Image* picture = P::Picture("Picture", frame->transform(), {0.0f, 0.0f},
                                        {254.0f, 180.0f}, Type::CHANGING, "");
    slot->_locationImage = RefOf(picture);

    // The text column runs from the picture to the play button.
    engine::Text* name = P::Label("Name", row, {10.0f, 72.0f}, {380.0f, 60.0f}, 40, P::TEXT_COLOR,
                                  nullptr, engine::TextAnchor::MiddleLeft);
    name->SetBold(true);
    slot->_nameText = RefOf(name);
    Stars(slot, row);

    engine::Text* unlimited =
        P::Label("UnlimitedTime", row, {10.0f, -72.0f}, {380.0f, 50.0f}, 30, P::TEXT_COLOR,
                 "challenge_unlimited_time", engine::TextAnchor::MiddleLeft);
    slot->_unlimitedTimeLabel = ObjectOf(unlimited);
    // Shares its place with the unlimited label above. Neither is switched off here: the slot
    // holds both objects and can pick between them.
    engine::RectTransform* limited = P::Rect("LimitedTime", row, {10.0f, -72.0f}, {380.0f, 50.0f});
    P::Label("Label", limited, {-90.0f, 0.0f}, {200.0f, 50.0f}, 30, P::TEXT_COLOR,
             "challenge_time_limit", engine::TextAnchor::MiddleLeft);
    engine::Text* value = P::Label("Value", limited, {105.0f, 0.0f}, {170.0f, 50.0f}, 30,
                                   P::TEXT_COLOR, nullptr, engine::TextAnchor::MiddleLeft);
    value->SetBold(true);
    slot->_limitedTimeLabel = engine::Ref<engine::GameObject>(limited->gameObject());
    slot->_timeValueText = RefOf(value);

    engine::Button* play =
        P::CaptionButton("Play", row, {335.0f, 0.0f}, {250.0f, 120.0f}, "button_green", "play");
    // Shrinks and shifts the caption so the price fits beside it. From the centre of the 250 wide
    // button the caption spans -115 to 35, the icon 28 to 80 and the price 74 to 118. The chain
    // has no null checks, so CaptionButton must provide a "Label" child with a Text.
    engine::RectTransform* caption =
        play->transform()->Find("Label")->gameObject()->GetComponent<engine::RectTransform>();
    caption->SetAnchoredPosition({-40.0f, 0.0f});
    caption->SetSizeDelta({150.0f, 100.0f});
    caption->gameObject()->GetComponent<engine::Text>()->SetFontSize(36);
    engine::Image* icon = P::Picture("PriceIcon", play->transform(), {54.0f, 0.0f}, {52.0f, 52.0f},
                                     Type::RESOURCE, "");
    icon->preserveAspect = true;
    engine::Text* price = P::Label("Price", play->transform(), {96.0f, 0.0f}, {44.0f, 60.0f}, 32,
                                   P::WHITE, nullptr, engine::TextAnchor::MiddleLeft);
    price->SetBold(true);
    // Both listeners of the row copy this Ref. They name no location and just call the slot, so
    // they need no new wiring when the row is given another one.
    engine::Ref<ChallengeSlot> self(slot);
    play->SetListener([self] {
        if (ChallengeSlot* s = self.Get()) {
            s->Play();
        }
    });
    slot->_playButton = RefOf(play);
    slot->_priceIcon = RefOf(icon);
    slot->_priceText = RefOf(price);

    // Has the same place and size as the play button, so it starts off and the two should not be
    // active together.
    engine::Button* ad = P::CaptionButton("WatchAdButton", row, {335.0f, 0.0f}, {250.0f, 120.0f},
                                          "button_blue", nullptr);
    ad->SetListener([self] {
        if (ChallengeSlot* s = self.Get()) {
            s->WatchAd();
        }
    });
    ad->gameObject()->SetActive(false);
    slot->_watchAdButton = RefOf(ad);
    return row;
}

// Assembles the full window and returns it switched off. Children are added from back to front:
// title, portraits, list, rewards, then the popup.
engine::GameObject* ChallengeWindow::BuildTemplate(engine::Transform* parent) {
    engine::AwakeBatch batch;
    engine::RectTransform* root = engine::RectTransform::Create("ChallengeWindow", parent);
    root->StretchToParent();
    auto* background = root->gameObject()->AddComponent<engine::Image>();
    background->SetColor(kBackground);
    // The opaque background also takes the pointer hits, so clicks beside the controls do not go
    // through to what is behind the window.
    background->raycastTarget = true;
    auto* window = root->gameObject()->AddComponent<ChallengeWindow>();

    engine::Image* ribbon =
        P::Picture("TitleRibbon", root, {kListCentre.x, 345.0f}, {900.0f, 92.0f}, Type::UI_ELEMENTS,
                   "top_bar", WindowLook::TITLE_BAR_COLOR, true);
    engine::Text* title =
        P::Label("Title", ribbon->transform(), {0.0f, 0.0f}, {860.0f, 86.0f}, 48, P::WHITE);
    title->SetBold(true);
    window->_titleText = RefOf(title);

    engine::RectTransform* characters =
        P::Rect("Characters", root, {-745.0f, -110.0f}, {330.0f, 520.0f});
    // The portraits are stacked in one rectangle and start off; Create turns on the one whose name
    // matches the challenge.
    for (const CharacterPicture& c : kCharacters) {
        engine::Image* picture =
            P::Picture(c.name, characters, {0.0f, 0.0f}, {330.0f, 520.0f}, Type::DIALOG, c.sprite);
        picture->preserveAspect = true;
        picture->gameObject()->SetActive(false);
        window->_characters.push_back(
            {c.name, engine::Ref<engine::GameObject>(picture->gameObject())});
    }

    engine::Image* view = P::Picture("ScrollView", root, kListCentre, kListSize, Type::UI_ELEMENTS,
                                     "", {0.0f, 0.0f, 0.0f, 0.18f});
    view->raycastTarget = true;
    // AddListView comes before the mask lookup, which expects a Mask on the view's object and uses
    // it unchecked.
    auto* list =
        AddListView<ChallengeScrollView>(view->rectTransform(), &ChallengeWindow::BuildRow);
    // The list's dim backdrop is the view's own picture.
    view->gameObject()->GetComponent<engine::Mask>()->showMaskGraphic = true;
    window->_scrollView = RefOf(list);

    window->_rewardsView = RefOf(RewardsView(root));
    // Added to the root last, so it follows the other parts in sibling order. Create passes it to
    // the rewards view and hides it at the start of a showing.
    window->_claimRewardVideoBookPopup = RefOf(
        ShopWindowFrame::ClaimBookPopup(root, -60.0f, ClaimRewardVideoBookPopup::NORMAL_BOOK));
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

}  // namespace game
