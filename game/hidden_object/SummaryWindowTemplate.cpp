// The summary window's object tree and its animation clips.

#include "game/hidden_object/SummaryWindow.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HOEnergyPanel.h"
#include "game/hidden_object/LocationNameSetter.h"
#include "game/hidden_object/NewRecordPopup.h"
#include "game/hidden_object/SpecialItemPopup.h"
#include "game/hidden_object/StarSlot.h"
#include "game/hidden_object/SummaryRewardSlot.h"
#include "game/leaderboard/LeaderboardAllPlaces.h"
#include "game/leaderboard/LeaderboardSlots.h"
#include "game/tutorial/steps/TutorialStep4Controller.h"
#include "game/tutorial/steps/TutorialStep9Controller.h"
#include "game/ui/WindowLook.h"

#include <memory>
#include <string>

namespace game {

namespace {

// Half of this is 780 by 490, the limit for positions measured from the panel's centre. The
// buttons at -415 thus have their centres 75 above the bottom edge.
constexpr engine::Vec2 kPanelSize{1560.0f, 980.0f};
// Taken from the location record, so both star rows and the Stars clip grow together with the
// number of missions.
constexpr int kStarCount = HOLocation::MAX_MISSION_DATA;
constexpr int kRewardSlots = 5;
constexpr int kEnergyIcons = 5;
constexpr float kStarSize = 130.0f;
constexpr float kStarsY = 285.0f;
constexpr float kRewardsY = -20.0f;
constexpr float kButtonsY = -415.0f;
// The score panel hangs from the panel's bottom edge.
constexpr float kScorePanelY = 196.0f;
// The board's column, between the energy panel and the ad button.
constexpr float kBoardX = -652.0f;
// The first place and the list below it share this width. Centred at -652 with half a width of
// 118, the column reaches -770, ten units inside the panel's left edge.
constexpr engine::Vec2 kBoardRow{236.0f, 64.0f};
// The first place, 64 high, ends at 168. The list, centred at -95 and 490 high, starts at 150, so
// 18 units are left between them; a change to one value needs the others checked.
constexpr float kFirstPlaceY = 200.0f;
constexpr float kPlacesY = -95.0f;
constexpr float kPlacesHeight = 490.0f;

// Gives null without an asset manager or sprite. The callers that decorate a coloured box test for
// this and keep the box's plain colour.
engine::SpritePtr UiSprite(const char* name) {
    const AssetManager* assets = GameManager::AssetManager.Get();
    return assets != nullptr ? assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS, name)
                             : nullptr;
}

// The function is bound by its text, not by the compiler: it has to match a name in the events
// table at the end of BuildTemplate, or the event finds no listener there.
engine::AnimationEvent Event(float time, const char* function) {
    engine::AnimationEvent e;
    e.time = time;
    e.function = function;
    return e;
}

// Fades the stars in one after another. Star 2 runs from 0.16 to 0.46 seconds, overlapping its
// neighbours.
std::shared_ptr<engine::AnimationClip> StarsClip() {
    auto clip = std::make_shared<engine::AnimationClip>("Stars");
    for (int j = 0; j < kStarCount; ++j) {
        const float start = 0.08f * static_cast<float>(j);
        engine::AnimationCurve fade =
            engine::AnimationCurve::Linear(start, 0.0f, start + 0.3f, 1.0f);
        // The path must match the object names made in BuildTemplate, counted from the animator's
        // root. Renaming the row or a star there cuts it off from its fade.
        clip->AddCurve("Panel/StarSlots/StarSlot" + std::to_string(j), "canvasAlpha", fade);
    }
    // Star j is done at 0.08 * j + 0.3, so star 5 would end just at 0.7. With more than six stars,
    // this time and the length would have to grow, or the event would come before the last fade
    // ends.
    clip->AddEvent(Event(0.7f, "OnStep1AnimationCompleted"));
    clip->SetLength(0.7f);
    return clip;
}

// One pass per score component: its title and value, then its count into the total.
std::shared_ptr<engine::AnimationClip> ScoreClip() {
    auto clip = std::make_shared<engine::AnimationClip>("ScoreBackground");
    // The panel starts at 0.4, not at 0, and is fully opaque at 0.2, the moment the first pass
    // begins.
    clip->AddCurve("Panel/ScorePanel", "canvasAlpha",
                   engine::AnimationCurve::Linear(0.0f, 0.4f, 0.2f, 1.0f));
    // Pass 0 has its events at 0.2, 0.35 and 0.9 seconds and pass 1 at 1.0, 1.15 and 1.7. The last
    // pass starts at 2.6 and ends its count at 3.3, within the clip's 3.4. An offset of 0.8 or
    // more would run into the next pass.
    constexpr float kPass = 0.8f;
    for (int k = 0; k < 4; ++k) {
        const float t = 0.2f + kPass * static_cast<float>(k);
        // The events carry just a time and a name. Which component is meant has to come from the
        // window's own state, so the order of the three events within a pass matters.
        clip->AddEvent(Event(t, "OnCurrentScoreComponentChanged"));
        clip->AddEvent(Event(t + 0.15f, "OnTotalScoreChanged"));
        clip->AddEvent(Event(t + 0.7f, "OnLastPartTotalScoreCompleted"));
    }
    clip->SetLength(0.2f + 4.0f * kPass);
    return clip;
}

std::shared_ptr<engine::AnimationClip> RewardBackgroundClip() {
    auto clip = std::make_shared<engine::AnimationClip>("RewardBackground");
    clip->AddCurve("Panel/RewardsBackground", "canvasAlpha",
                   engine::AnimationCurve::Linear(0.0f, 0.0f, 0.3f, 1.0f));
    // Waits 0.1 seconds after the fade is complete. This first call opens the reward chain; the
    // NextReward clip raises the same event for the ones that follow.
    clip->AddEvent(Event(0.4f, "OnNextRewardAnimation"));
    clip->SetLength(0.4f);
    return clip;
}

// A clip without curves, used as a delay with an optional event at its end. A null event gives a
// clip that merely lasts, as the idle state needs.
std::shared_ptr<engine::AnimationClip> EventClip(const char* name, float length,
                                                 const char* event) {
    auto clip = std::make_shared<engine::AnimationClip>(name);
    if (event != nullptr) {
        clip->AddEvent(Event(length, event));
    }
    clip->SetLength(length);
    return clip;
}

engine::Text* Caption(engine::Transform* parent, const char* name, engine::Vec2 at,
                      engine::Vec2 size, int fontSize, std::string_view lockit = {}) {
    engine::Text* text = WindowLook::Label(parent, name, at, size, fontSize, lockit);
    // Captions lie over buttons and boxes. Letting touches pass through keeps a press on the words
    // a press on the button below.
    text->raycastTarget = false;
    return text;
}

}  // namespace

// Builds the tree from back to front and fills the window's references on the way. The animator
// comes last, since its clips address objects by name and its listeners need the window.
engine::GameObject* SummaryWindow::BuildTemplate(engine::Transform* parent) {
    WindowLook::Parts parts = WindowLook::Frame(parent, "SummaryWindow", {}, false, kPanelSize);
    parts.title->gameObject()->AddComponent<LocationNameSetter>();
    auto* window = parts.root->AddComponent<SummaryWindow>();
    engine::Ref<SummaryWindow> self(window);
    engine::RectTransform* panel = parts.panel;
    // The listener keeps the Ref rather than the raw pointer and asks it for the window at each
    // press. If it gives null, the press does nothing.
    auto bind = [self](engine::Button* button, void (SummaryWindow::*method)()) {
        button->SetListener([self, method] {
            if (SummaryWindow* w = self.Get()) {
                (w->*method)();
            }
        });
    };

    // The energy panel and the combo badge at the top corners.
    engine::Image* panelIcon = nullptr;
    // The icon comes back through the second argument. It is kept because the replay flight starts
    // from its position and takes its size from its sprite.
    HOEnergyPanel* energy = HOEnergyPanel::BuildTemplate(panel, &panelIcon);
    static_cast<engine::RectTransform*>(energy->transform())
        ->SetAnchoredPosition({-600.0f, 300.0f});
    window->energyPanel = engine::Ref<HOEnergyPanel>(energy);
    window->energyIcon = engine::Ref<engine::Image>(panelIcon);
    engine::Image* badge = WindowLook::Box(panel, "ComboMultiplier", {610.0f, 300.0f},
                                           {150.0f, 90.0f}, {0.85f, 0.30f, 0.22f, 1.0f});
    if (engine::SpritePtr s = UiSprite("button_red")) {
        badge->SetSprite(std::move(s));
        badge->SetType(engine::Image::Type::Sliced);
        badge->SetColor(engine::Color::White());
    }
    badge->raycastTarget = false;
    engine::Text* badgeText =
        Caption(badge->transform(), "ComboMultiplierText", {0.0f, 0.0f}, {150.0f, 90.0f}, 54);
    badgeText->SetColor(engine::Color::White());
    badgeText->SetBold(true);
    window->comboMultiplier = engine::Ref<engine::GameObject>(badge->gameObject());
    window->comboMultiplierText = engine::Ref<engine::Text>(badgeText);
    // Hidden from the start, so a play that earns no badge needs no further step.
    badge->gameObject()->SetActive(false);

    // Two star rows in the same place: the animated one, and the one a skip shows.
    for (const char* rowName : {"StarSlots", "StarSlotsAfterSkip"}) {
        engine::RectTransform* row = engine::RectTransform::Create(rowName, panel);
        row->SetSizeDelta({900.0f, 200.0f});
        row->SetAnchoredPosition({0.0f, kStarsY});
        // The row names serve as object names and also choose the target list here. Renaming the
        // first one must be done in this test, in the Stars clip and in the tutorial lookup below.
        const bool animated = std::string_view(rowName) == "StarSlots";
        for (int j = 0; j < kStarCount; ++j) {
            const std::string name = "StarSlot" + std::to_string(j);
            StarSlot* star = StarSlot::BuildTemplate(row, name.c_str(), kStarSize);
            // Stars stand 180 apart from -360: star 0 at -360, star 2 at 0. The row is centred
            // with five of them; another count shifts it to one side.
            static_cast<engine::RectTransform*>(star->transform())
                ->SetAnchoredPosition({-360.0f + 180.0f * static_cast<float>(j), 0.0f});
            (animated ? window->starSlots : window->starSlotsAfterSkip)
                .emplace_back(engine::Ref<StarSlot>(star));
            // The slots are switched off one by one while their row stays active, so a slot can be
            // shown by itself later.
            if (!animated) {
                star->gameObject()->SetActive(false);
            }
        }
    }

    // The rewards.
    engine::Image* rewardsBg =
        WindowLook::Box(panel, "RewardsBackground", {0.0f, kRewardsY + 20.0f}, {1060.0f, 300.0f},
                        {0.80f, 0.70f, 0.52f, 0.55f});
    // Its own colour is the sprite's: the end state tints it white.
    if (engine::SpritePtr s = UiSprite("slot")) {
        rewardsBg->SetSprite(std::move(s));
        rewardsBg->SetType(engine::Image::Type::Sliced);
        rewardsBg->SetColor(engine::Color::White());
    }
    rewardsBg->raycastTarget = false;
    // The RewardBackground clip fades this group, and the heading inside fades with it. The reward
    // rows belong to the panel instead, so the fade leaves them alone.
    rewardsBg->gameObject()->AddComponent<engine::CanvasGroup>();
    window->rewardsBgImageRectTransform =
        engine::Ref<engine::RectTransform>(rewardsBg->rectTransform());
    engine::Text* rewardsHeading = Caption(rewardsBg->transform(), "RewardsText", {0.0f, 118.0f},
                                           {900.0f, 60.0f}, 42, "rewards");
    rewardsHeading->SetBold(true);
    window->rewardsText = engine::Ref<engine::Text>(rewardsHeading);
    for (const char* rowName : {"RewardSlots", "RewardSlotsAfterSkip"}) {
        // Made after the background and under the same parent, so the slots are drawn over it.
        engine::RectTransform* row = engine::RectTransform::Create(rowName, panel);
        row->SetSizeDelta({1100.0f, 220.0f});
        row->SetAnchoredPosition({0.0f, kRewardsY});
        const bool animated = std::string_view(rowName) == "RewardSlots";
        for (int i = 0; i < kRewardSlots; ++i) {
            SummaryRewardSlot* slot =
                SummaryRewardSlot::BuildTemplate(row, "RewardSlot" + std::to_string(i));
            // Five slots 200 apart run from -400 to 400, which keeps the row centred. A sixth
            // would stand at 600, beyond the background's half width of 530.
            static_cast<engine::RectTransform*>(slot->transform())
                ->SetAnchoredPosition({-400.0f + 200.0f * static_cast<float>(i), 0.0f});
            (animated ? window->rewardSlots : window->rewardSlotsAfterSkip)
                .emplace_back(engine::Ref<SummaryRewardSlot>(slot));
            if (!animated) {
                slot->gameObject()->SetActive(false);
            }
        }
    }

    // The score: the part being counted and the total.
    engine::Image* score = WindowLook::Box(panel, "ScorePanel", {0.0f, 0.0f}, {760.0f, 130.0f},
                                           {0.55f, 0.32f, 0.18f, 1.0f});
    score->raycastTarget = false;
    // Needed by the ScoreBackground clip, which fades the panel with its four captions as one.
    score->gameObject()->AddComponent<engine::CanvasGroup>();
    engine::RectTransform* scoreRt = score->rectTransform();
    // Both anchors sit at the middle of the bottom edge, so the height is measured from there: 196
    // above an edge at -490 puts the centre at -294 and the top at -229, below the rewards.
    scoreRt->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    scoreRt->SetAnchoredPosition({0.0f, kScorePanelY});
    window->scorePanel = engine::Ref<engine::RectTransform>(scoreRt);
    engine::Text* componentName = Caption(score->transform(), "ScoreComponentNameText",
                                          {-250.0f, 30.0f}, {240.0f, 50.0f}, 34);
    engine::Text* componentValue = Caption(score->transform(), "ScoreComponentValueText",
                                           {-250.0f, -25.0f}, {240.0f, 50.0f}, 38);
    engine::Text* scoreCaption =
        Caption(score->transform(), "ScoreCaption", {120.0f, 38.0f}, {400.0f, 46.0f}, 34, "score");
    engine::Text* total =
        Caption(score->transform(), "ScoreText", {120.0f, -22.0f}, {420.0f, 84.0f}, 60);
    for (engine::Text* t : {componentName, componentValue, scoreCaption, total}) {
        t->SetColor(engine::Color::White());
    }
    total->SetBold(true);
    window->scoreComponentNameText = engine::Ref<engine::Text>(componentName);
    window->scoreComponentValueText = engine::Ref<engine::Text>(componentValue);
    window->scoreText = engine::Ref<engine::Text>(total);

    // The location's board down the left side: its first place, and the list
    // of the other places below it; the social offer, right.
    engine::RectTransform* firstPlace = engine::RectTransform::Create("FirstPlace", panel);
    // Both kinds of slot are built into this one place. FillLeaderboard later shows the one that
    // fits the leader, so they never need to be moved.
    firstPlace->SetSizeDelta(kBoardRow);
    firstPlace->SetAnchoredPosition({kBoardX, kFirstPlaceY});
    window->firstPlaceContentTransform = engine::Ref<engine::Transform>(firstPlace);
    LeaderboardPlayerSlot* firstPlayer =
        LeaderboardPlayerSlot::BuildTemplate(firstPlace, kBoardRow);
    LeaderboardNonPlayerSlot* firstOther =
        LeaderboardNonPlayerSlot::BuildTemplate(firstPlace, kBoardRow);
    // Neither shows until the leader is known; with an empty board they stay this way.
    for (engine::GameObject* slot : {firstPlayer->gameObject(), firstOther->gameObject()}) {
        slot->SetActive(false);
    }
    window->firstPlacePlayerSlot = engine::Ref<engine::GameObject>(firstPlayer->gameObject());
    window->firstPlaceNonPlayerSlot = engine::Ref<engine::GameObject>(firstOther->gameObject());
    // The window keeps no reference to this list, and FillLeaderboard fills just the first place
    // above it.
    LeaderboardAllPlaces::BuildTemplate(panel, {kBoardX, kPlacesY}, {kBoardRow.x, kPlacesHeight});
    engine::Image* social = WindowLook::Box(panel, "SocialOffer", {650.0f, kRewardsY},
                                            {220.0f, 280.0f}, {0.26f, 0.40f, 0.70f, 1.0f});
    if (engine::SpritePtr s = UiSprite("button_blue")) {
        social->SetSprite(std::move(s));
        social->SetType(engine::Image::Type::Sliced);
        social->SetColor(engine::Color::White());
    }
    engine::Text* socialText = Caption(social->transform(), "SocialOfferText", {0.0f, 40.0f},
                                       {200.0f, 150.0f}, 34, "connect");
    socialText->SetColor(engine::Color::White());
    engine::Text* socialReward = Caption(social->transform(), "FacebookRewardEnergyText",
                                         {0.0f, -80.0f}, {200.0f, 60.0f}, 40);
    socialReward->SetColor(engine::Color::White());
    // The whole box is the button. Its touch setting is left as Box made it, unlike the badge and
    // the backgrounds, which are made to let touches through.
    bind(social->gameObject()->AddComponent<engine::Button>(), &SummaryWindow::LoginToFacebook);
    window->buttonPanel = engine::Ref<engine::GameObject>(social->gameObject());
    window->facebookRewardEnergyText = engine::Ref<engine::Text>(socialReward);

    // The buttons: play again (its cost beside the energy icon), the location
    // list, back to the map (plain, or with the count of what waits there).
    engine::Button* play =
        WindowLook::PrimaryButton(panel, "PlayAgainButton", "play_again", {-380.0f, kButtonsY});
    // The caption left of the price, both inside the button's face; a long
    // caption takes two lines.
    engine::GameObject* playLabel = play->gameObject()->FindChild("Label");
    auto* playLabelRt = playLabel->GetComponent<engine::RectTransform>();
    // The caption covers -164 to 62 across the button, the icon 62 to 118 and the price 119 to
    // 169. The three just touch, so widening one means moving the others.
    playLabelRt->SetAnchoredPosition({-51.0f, 0.0f});
    playLabelRt->SetSizeDelta({226.0f, 110.0f});
    playLabel->GetComponent<engine::Text>()->SetFontSize(36);
    // LostEnergyAnimation finds its target by position in the button's list of images. Another
    // image added ahead of this one would draw the flying bolts to itself.
    engine::RectTransform* playIconRt =
        engine::RectTransform::Create("EnergyIcon", play->transform());
    playIconRt->SetSizeDelta({56.0f, 56.0f});
    playIconRt->SetAnchoredPosition({90.0f, 0.0f});
    auto* playIcon = playIconRt->gameObject()->AddComponent<engine::Image>();
    playIcon->SetSprite(UiSprite("icon_bolt"));
    playIcon->preserveAspect = true;
    playIcon->raycastTarget = false;
    engine::Text* playCost =
        Caption(play->transform(), "PlayAgainEnergyText", {144.0f, 0.0f}, {50.0f, 60.0f}, 34);
    playCost->SetColor(engine::Color::White());
    playCost->SetBold(true);
    bind(play, &SummaryWindow::PlayAgain);
    window->startGameButton = engine::Ref<engine::Button>(play);
    window->playAgainEnergyText = engine::Ref<engine::Text>(playCost);

    engine::Button* ad =
        WindowLook::SecondaryButton(panel, "WatchAdButton", {}, {-650.0f, kButtonsY});
    // Smaller than the play button beside it, to fit at the left end: centred at -650 and 180
    // wide, it covers -740 to -560.
    static_cast<engine::RectTransform*>(ad->transform())->SetSizeDelta({180.0f, 110.0f});
    engine::RectTransform* adIconRt = engine::RectTransform::Create("AdIcon", ad->transform());
    adIconRt->SetSizeDelta({60.0f, 60.0f});
    adIconRt->SetAnchoredPosition({-38.0f, 0.0f});
    auto* adIcon = adIconRt->gameObject()->AddComponent<engine::Image>();
    if (const AssetManager* assets = GameManager::AssetManager.Get()) {
        // This sprite is fetched through the RESOURCE loader, not UI_ELEMENTS, so UiSprite can't
        // be used for it.
        adIcon->SetSprite(assets->GetSprite(ResourceLoader::LoaderType::RESOURCE, "video_ad"));
    }
    adIcon->preserveAspect = true;
    adIcon->raycastTarget = false;
    engine::Text* adCost =
        Caption(ad->transform(), "PlayAgainForAdEnergyText", {40.0f, 0.0f}, {80.0f, 60.0f}, 38);
    adCost->SetColor(engine::Color::White());
    bind(ad, &SummaryWindow::WatchAd);
    window->watchAdButton = engine::Ref<engine::Button>(ad);
    window->playAgainForAdEnergyText = engine::Ref<engine::Text>(adCost);

    // No reference is kept, so this button is not switched by the notice or the price and stays as
    // built.
    bind(WindowLook::SecondaryButton(panel, "LocationListButton", "locations", {0.0f, kButtonsY}),
         &SummaryWindow::GotoChanging);
    engine::Button* back =
        WindowLook::SecondaryButton(panel, "BackToMapButton", "back_to_map", {380.0f, kButtonsY});
    bind(back, &SummaryWindow::BackToMap);
    window->defaultBackToMapButtonObject = engine::Ref<engine::GameObject>(back->gameObject());
    // Stands exactly over the plain map button and does the same. SetNotification has to hide one
    // of them, or the two would overlap.
    engine::Button* notify = WindowLook::PrimaryButton(panel, "BackToMapNotificationButton",
                                                       "back_to_map", {380.0f, kButtonsY});
    bind(notify, &SummaryWindow::BackToMap);
    window->notificationBackToMapButtonObject =
        engine::Ref<engine::GameObject>(notify->gameObject());
    // A child of the button, so the bubble, the number and the sparks go away with it.
    engine::Image* bubble = WindowLook::Box(notify->transform(), "CounterBubble", {160.0f, 48.0f},
                                            {64.0f, 64.0f}, {0.85f, 0.2f, 0.15f, 1.0f});
    if (engine::SpritePtr s = UiSprite("button_red")) {
        bubble->SetSprite(std::move(s));
        bubble->SetType(engine::Image::Type::Sliced);
        bubble->SetColor(engine::Color::White());
    }
    bubble->raycastTarget = false;
    engine::Text* counter =
        Caption(bubble->transform(), "CounterText", {0.0f, 0.0f}, {64.0f, 64.0f}, 38);
    counter->SetColor(engine::Color::White());
    counter->SetBold(true);
    window->counterText = engine::Ref<engine::Text>(counter);
    engine::RectTransform* sparkRt =
        engine::RectTransform::Create("NotificationParticles", notify->transform());
    auto* spark = sparkRt->gameObject()->AddComponent<engine::ParticleSystem>();
    spark->sprite = UiSprite("ho_particle");
    // At 12 sparks a second living 0.8 seconds, about ten are alive at once. Each drifts some 32
    // units while it shrinks from 18 to 4 and fades out.
    spark->rate = 12.0f;
    spark->lifetime = 0.8f;
    spark->speed = 40.0f;
    spark->startSize = 18.0f;
    spark->endSize = 4.0f;
    spark->startColor = {1.0f, 0.9f, 0.5f, 1.0f};
    spark->endColor = {1.0f, 0.7f, 0.3f, 0.0f};
    spark->blend = engine::BlendMode::Additive;
    // The sparks wait for SetNotification, which starts them when something is counted.
    spark->playOnAwake = false;
    window->notificationParticleObject = engine::Ref<engine::ParticleSystem>(spark);
    // The plain button is the starting state, right for a count of zero.
    notify->gameObject()->SetActive(false);

    engine::Text* tap =
        Caption(panel, "TapToSkipText", {0.0f, -200.0f}, {700.0f, 50.0f}, 34, "tap_to_skip");
    // Starts hidden, so no hint shows before the sequence can be skipped.
    tap->gameObject()->SetActive(false);
    window->tapToSkipText = engine::Ref<engine::Text>(tap);

    // The two popups over everything else.
    window->specialItemPopup =
        engine::Ref<SpecialItemPopup>(SpecialItemPopup::BuildTemplate(panel));
    window->newRecordPopup = engine::Ref<NewRecordPopup>(NewRecordPopup::BuildTemplate(panel));

    // A replay's energy flies from the panel's icon to the play button.
    engine::RectTransform* icons =
        engine::RectTransform::Create("EnergyIcons", parts.root->transform());
    // Parented to the root and stretched over it, so the icons can cross the panel without being
    // tied to its layout.
    icons->StretchToParent();
    for (int i = 0; i < kEnergyIcons; ++i) {
        engine::RectTransform* iconRt =
            engine::RectTransform::Create("EnergyIcon" + std::to_string(i), icons);
        iconRt->SetSizeDelta({60.0f, 60.0f});
        auto* icon = iconRt->gameObject()->AddComponent<engine::Image>();
        icon->SetSprite(UiSprite("icon_bolt"));
        icon->preserveAspect = true;
        icon->raycastTarget = false;
        // Both the icons and their container start off. Activating the container alone shows
        // nothing; an icon needs its own switch as well.
        iconRt->gameObject()->SetActive(false);
        window->energyIcons.emplace_back(engine::Ref<engine::Image>(icon));
    }
    window->energyIconsContainer = engine::Ref<engine::GameObject>(icons->gameObject());
    icons->gameObject()->SetActive(false);

    // The tutorial's steps hosted here wait inactive, over the whole window.
    engine::GameObject* stars = panel->gameObject()->FindChild("StarSlots");
    // The step gets the animated star row, found by name, not the after-skip one.
    TutorialStep4Controller::BuildTemplate(parts.root->transform(), stars);
    TutorialStep9Controller::BuildTemplate(parts.root->transform());

    // Sits on the root, one level above the panel, which is why the clip paths begin with
    // "Panel/".
    auto* animator = parts.root->AddComponent<engine::Animator>();
    // Has no curves and no event. As the default state it keeps the window still until a trigger
    // starts the sequence.
    animator->AddState("SummaryWindowIdle", EventClip("SummaryWindowIdle", 0.1f, nullptr));
    animator->AddState("Stars", StarsClip());
    animator->AddState("ScoreBackground", ScoreClip());
    animator->AddState("RewardBackground", RewardBackgroundClip());
    // Raises the same event as RewardBackground, which makes a loop: the handler can fire this
    // trigger again for the next reward, with 0.35 seconds between two calls.
    animator->AddState("NextReward", EventClip("NextReward", 0.35f, "OnNextRewardAnimation"));
    // Reports the end 0.2 seconds after the state is entered.
    animator->AddState(FINAL_STATE, EventClip(FINAL_STATE, 0.2f, "OnAllAnimationCompleted"));
    animator->SetDefaultState("SummaryWindowIdle");
    // State and trigger share one name. Each state can be entered from any other, so the animator
    // enforces no order; that is up to the window code that sets the triggers.
    for (const char* trigger : {"Stars", "ScoreBackground", "RewardBackground", "NextReward"}) {
        animator->AddTransition(std::string(engine::Animator::kAnyState), trigger, trigger);
    }
    // The one trigger not named after its state. Leading from any state, it can cut in during the
    // stars, the score or the rewards.
    animator->AddTransition(std::string(engine::Animator::kAnyState), FINAL_STATE, "SkipRewards");
    using Method = void (SummaryWindow::*)();
    // The left column repeats the function names used in the clips above. A new clip event needs a
    // row here, and its method must take no arguments and return nothing.
    const std::pair<const char*, Method> events[] = {
        {"OnStep1AnimationCompleted", &SummaryWindow::OnStep1AnimationCompleted},
        {"OnCurrentScoreComponentChanged", &SummaryWindow::OnCurrentScoreComponentChanged},
        {"OnTotalScoreChanged", &SummaryWindow::OnTotalScoreChanged},
        {"OnLastPartTotalScoreCompleted", &SummaryWindow::OnLastPartTotalScoreCompleted},
        {"OnNextRewardAnimation", &SummaryWindow::OnNextRewardAnimation},
        {"OnAllAnimationCompleted", &SummaryWindow::OnAllAnimationCompleted},
    };
    // One listener per name, each holding its own copy of the method pointer, so the table can go
    // out of scope once the loop is done.
    for (const auto& [name, method] : events) {
        animator->AddEventListener(name, window, [self, method](const engine::AnimationEvent&) {
            if (SummaryWindow* w = self.Get()) {
                (w->*method)();
            }
        });
    }
    window->animator = engine::Ref<engine::Animator>(animator);
    return parts.root;
}

}  // namespace game
