// The challenge summary's template: the score over the played location's five
// stars, each with its percent plate, and the two ways on; the energy icons
// that fly to the replay button wait hidden over it all.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/map/SectorWindowParts.h"
#include "game/progression/challenges/ChallengeRecords.h"
#include "game/progression/challenges/ui/ChallengeSummaryStarView.h"
#include "game/progression/challenges/ui/ChallengeSummaryWindow.h"
#include "game/ui/WindowLook.h"

#include <string>

namespace game {
namespace {

using engine::Vec2;
using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

// Panel size in canvas units. The offsets given to children of look.panel below are chosen against
// it: the buttons at y -275 with height 120 reach down to -335, inside the lower edge at -390.
constexpr Vec2 kPanel{1240.0f, 780.0f};
constexpr int kEnergyIcons = 5;
constexpr engine::Color kGold{0.93f, 0.74f, 0.25f, 1.0f};

// Lets the compiler deduce T, so the assignments to the window's and the star view's typed Ref
// fields need not spell the type out.
template <typename T>
engine::Ref<T> RefOf(T* p) {
    return engine::Ref<T>(p);
}

// Builds one star cell and fills in the view's four refs. Subtracting 2 centres a row of five on
// the parent: index 0 lands at x -360, index 2 at 0 and index 4 at 360. With cells 160 wide the
// row spans -440 to 440, within the 940 wide parent.
ChallengeSummaryStarView* StarView(engine::Transform* row, int index) {
    const float x = (static_cast<float>(index) - 2.0f) * 180.0f;
    engine::RectTransform* rt =
        P::Rect("Star" + std::to_string(index), row, {x, 0.0f}, {160.0f, 230.0f});
    auto* view = rt->gameObject()->AddComponent<ChallengeSummaryStarView>();
    engine::Image* back = P::Picture("Back", rt, {0.0f, 30.0f}, {140.0f, 140.0f}, Type::CHALLENGE,
                                     "", {0.5f, 0.45f, 0.4f, 1.0f});
    // The empty star is grey and faint. This colour replaces the brown passed to Picture above.
    back->SetGrayscale(1.0f);
    back->SetColor({1.0f, 1.0f, 1.0f, 0.45f});
    engine::Image* fill =
        P::Picture("Fill", rt, {0.0f, 30.0f}, {140.0f, 140.0f}, Type::CHALLENGE, "", kGold);
    // Back and Fill share place and size, so the gold part covers the grey star exactly and the
    // rest of the grey one shows through. A fill of 0 leaves just the grey star until an amount is
    // set.
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->fillOrigin = 0;
    fill->SetFillAmount(0.0f);
    // A light plate, so the challenge's own text colour reads on it.
    engine::Image* plate = P::Picture("PercentPanel", rt, {0.0f, -76.0f}, {140.0f, 56.0f},
                                      Type::UI_ELEMENTS, "slot", {0.97f, 0.93f, 0.84f, 1.0f}, true);
    engine::Text* percent =
        P::Label("Percent", plate->transform(), {0.0f, 0.0f}, {130.0f, 52.0f}, 34, P::TEXT_COLOR);
    percent->SetBold(true);
    // The percent text is a child of the plate, so this one switch hides both. The view gets the
    // plate as _percentPanel to turn them on again.
    plate->gameObject()->SetActive(false);
    view->_backImage = RefOf(back);
    view->_fillImage = RefOf(fill);
    view->_percentText = RefOf(percent);
    view->_percentPanel = engine::Ref<engine::GameObject>(plate->gameObject());
    return view;
}

}  // namespace

// Builds the whole object tree, wires the buttons and stores in the window's public fields the
// parts it drives later. The batch is the first local, so it spans the entire build, including the
// SetActive calls at the end. The tree is returned switched off.
engine::GameObject* ChallengeSummaryWindow::BuildTemplate(engine::Transform* parent) {
    engine::AwakeBatch batch;
    engine::RectTransform* root = engine::RectTransform::Create("ChallengeSummaryWindow", parent);
    root->StretchToParent();
    auto* window = root->gameObject()->AddComponent<ChallengeSummaryWindow>();
    engine::Ref<ChallengeSummaryWindow> self(window);
    // Takes methods without arguments, which is why GoToMap(bool) is reached through BackToMap.
    // The listener keeps a Ref, not a raw pointer, and resolves it at the click, so a click does
    // nothing once the Ref yields no window.
    auto bind = [self](engine::Button* button, void (ChallengeSummaryWindow::*method)()) {
        button->SetListener([self, method] {
            if (ChallengeSummaryWindow* w = self.Get()) {
                (w->*method)();
            }
        });
    };

    // The frame supplies the root, panel and close button that the rest hangs on. look.root
    // becomes _subCanvas, which has its own active state apart from the window's root.
    WindowLook::Parts look =
        WindowLook::Frame(root, "SubCanvas", "challenge_summary_title", true, kPanel);
    // The result of GetComponent is used unchecked: the frame's panel has to carry an Image.
    look.panel->gameObject()->GetComponent<engine::Image>()->raycastTarget = true;
    window->_subCanvas = engine::Ref<engine::GameObject>(look.root);
    bind(look.close, &ChallengeSummaryWindow::Close);

    engine::Text* scoreTitle = P::Label("ScoreTitle", look.panel, {0.0f, 215.0f}, {600.0f, 60.0f},
                                        40, P::TEXT_COLOR, "score");
    scoreTitle->SetBold(true);
    engine::Text* score =
        P::Label("ScoreValue", look.panel, {0.0f, 140.0f}, {600.0f, 100.0f}, 70, P::TEXT_COLOR);
    score->SetBold(true);
    window->_scoreTitleText = RefOf(scoreTitle);
    window->_scoreValueText = RefOf(score);

    engine::RectTransform* stars = P::Rect("Stars", look.panel, {0.0f, -40.0f}, {940.0f, 230.0f});
    // Pushed from left to right, so _stars[i] is the star with index i in the played location.
    for (int i = 0; i < ChallengeLocation::STARS; ++i) {
        window->_stars.push_back(RefOf(StarView(stars, i)));
    }
    // The sparkle over the stars; a challenge's own looks may replace it.
    engine::RectTransform* particle =
        P::Rect("StarParticle", look.panel, {0.0f, -10.0f}, {940.0f, 200.0f});
    // The four sparkles are children of StarParticle, placed from its centre, so switching
    // _starParticle switches them together.
    for (Vec2 at :
         {Vec2{-440.0f, 80.0f}, Vec2{440.0f, 70.0f}, Vec2{-320.0f, -90.0f}, Vec2{330.0f, -80.0f}}) {
        P::Picture("Sparkle", particle, at, {46.0f, 46.0f}, Type::UI_ELEMENTS, "icon_star",
                   {1.0f, 0.95f, 0.7f, 0.8f});
    }
    window->_starParticle = engine::Ref<engine::GameObject>(particle->gameObject());

    engine::Button* again = P::CaptionButton("PlayAgainButton", look.panel, {-230.0f, -275.0f},
                                             {400.0f, 120.0f}, "button_green", "play_again");
    // Makes room beside the caption for icon and price. From the centre of the 400 wide button the
    // caption now spans -185 to 85, the icon 82 to 138 and the price 132 to 188. The lookup
    // depends on CaptionButton naming its text child "Label".
    engine::RectTransform* caption =
        again->transform()->Find("Label")->gameObject()->GetComponent<engine::RectTransform>();
    caption->SetAnchoredPosition({-50.0f, 0.0f});
    caption->SetSizeDelta({270.0f, 110.0f});
    engine::Image* energy = P::Picture("EnergyIcon", again->transform(), {110.0f, 0.0f},
                                       {56.0f, 56.0f}, Type::UI_ELEMENTS, "icon_bolt");
    engine::Text* price = P::Label("Price", again->transform(), {160.0f, 0.0f}, {56.0f, 60.0f}, 36,
                                   P::WHITE, nullptr, engine::TextAnchor::MiddleLeft);
    price->SetBold(true);
    bind(again, &ChallengeSummaryWindow::PlayAgain);
    window->_playAgainButton = RefOf(again);
    window->_playAgainEnergyImage = RefOf(energy);
    window->_playAgainPriceText = RefOf(price);
    engine::Button* back = P::CaptionButton("BackToMapButton", look.panel, {230.0f, -275.0f},
                                            {400.0f, 120.0f}, "button_blue", "back_to_map");
    bind(back, &ChallengeSummaryWindow::BackToMap);
    // Centred, this button spans x -200 to 200 and would overlap both neighbours, which span -430
    // to -30 and 30 to 430. That is why it starts switched off.
    engine::Button* ad = P::CaptionButton("WatchAdButton", look.panel, {0.0f, -275.0f},
                                          {400.0f, 120.0f}, "button_blue", nullptr);
    bind(ad, &ChallengeSummaryWindow::WatchAd);
    ad->gameObject()->SetActive(false);
    window->_watchAdButton = RefOf(ad);

    // The energy leaves from the scene's energy panel, at the HUD's top left.
    engine::RectTransform* panelIconRt = engine::RectTransform::Create("EnergyPanelIcon", root);
    // Both anchors sit in the top left corner, so the offset of 90 right and 60 down holds at
    // whatever size the root is stretched to.
    panelIconRt->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    panelIconRt->SetSizeDelta({80.0f, 80.0f});
    panelIconRt->SetAnchoredPosition({90.0f, -60.0f});
    auto* panelIcon = panelIconRt->gameObject()->AddComponent<engine::Image>();
    // With alpha 0 the icon draws nothing and marks a position; without raycastTarget it takes no
    // clicks from what lies under it.
    panelIcon->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    panelIcon->raycastTarget = false;
    window->_energyPanelIcon = RefOf(panelIcon);
    // Parented to the root instead of the panel and created after the frame, so the icons have the
    // full window to fly across and come later in the sibling order.
    engine::RectTransform* icons = engine::RectTransform::Create("EnergyIcons", root);
    icons->StretchToParent();
    for (int i = 0; i < kEnergyIcons; ++i) {
        engine::Image* icon = P::Picture("EnergyIcon" + std::to_string(i), icons, {0.0f, 0.0f},
                                         {200.0f, 200.0f}, Type::UI_ELEMENTS, "icon_bolt");
        // Icons and container are both off, so an icon appears once its own object and the
        // container have been switched on.
        icon->gameObject()->SetActive(false);
        window->_energyIcons.push_back(RefOf(icon));
    }
    window->_energyIconsContainer = engine::Ref<engine::GameObject>(icons->gameObject());
    icons->gameObject()->SetActive(false);
    // Two switches are left off: the sub canvas and the root. Turning on the root alone does not
    // bring up the frame, so the window can become active before its content is seen.
    look.root->SetActive(false);
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

}  // namespace game
