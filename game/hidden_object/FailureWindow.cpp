/*
 * Handles the end of a failed challenge scene: the player either pays energy to replay the
 * location or returns to the map. Show leads to Create, which finds the challenge and fills in the
 * view, or leaves at once when there is none. PlayAgain pays, prepares the replay and flies energy
 * icons to the button, and the end of that flight asks for the scene reload. The exits meet in
 * BackToMap, where GameManager::DisableBackButton keeps the map from being loaded twice.
 * BuildTemplate creates the layout and connects the buttons to these methods.
 */
#include "game/hidden_object/FailureWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HOSceneExit.h"
#include "game/hidden_object/HOUIController.h"
#include "game/hidden_object/SceneEndButtons.h"
#include "game/progression/challenges/ChallengeManager.h"
#include "game/save/PlayerManager.h"
#include "game/shop/EnergyManager.h"
#include "game/ui/EnergyPanel.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowLook.h"
#include "game/ui/WindowManager.h"

#include <fmt/format.h>

namespace game {

namespace {

constexpr float kExtraEnergyDelay = SceneEndButtons::ExtraEnergyDelay;
constexpr int kEnergyIcons = 5;

// Without a player manager the balance counts as 0.
int32_t Energy() {
    const PlayerManager* player = GameManager::PlayerManager.Get();
    return player != nullptr ? player->GetResource(Config::Resources::ENERGY) : 0;
}

// Gives null when there is no asset manager, so the caller's image is then left without a sprite.
engine::SpritePtr UiSprite(const char* name) {
    const AssetManager* assets = GameManager::AssetManager.Get();
    return assets != nullptr ? assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS, name)
                             : nullptr;
}

}  // namespace

void FailureWindow::Show() {
    BaseWindow::Show();
    gameObject()->SetActive(true);
    if (HOUIController* ui = GameManager::HOUIController.Get()) {
        ui->ShowBlend();
    }
    // Runs last because it may take the window down again at once, when no challenge is found.
    Create();
}

void FailureWindow::Hide() {
    BaseWindow::Hide();
    gameObject()->SetActive(false);
    if (HOUIController* ui = GameManager::HOUIController.Get()) {
        ui->HideBlend();
    }
}

void FailureWindow::Close() {
    BaseWindow::Close();
    // The window leaves the window stack before the map is loaded; the back button's own handler,
    // BackToMap, skips this step.
    WindowHelpers::RemoveWindow();
    BackToMap();
}

void FailureWindow::Create() {
    // The lookup is skipped once a challenge is held, so a second Show in the same scene works
    // with the first result even if the manager no longer lists it.
    if (!_currentChallenge && _challengeType != NONE) {
        if (const ChallengeManager* challenges = GameManager::ChallengeManager.Get()) {
            const Challenge* found = challenges->GetChallenge(
                static_cast<ChallengeManager::ChallengeType>(_challengeType));
            if (found != nullptr) {
                // Stored as a copy, so the window does not depend on how long the manager's own
                // object lives.
                _currentChallenge = *found;
            }
        } else {
            GameManager::LogEmptySlot("ChallengeManager", _challengeType == MAIN
                                                              ? "GetMainChallenge"
                                                              : "GetEventChallenge");
        }
    }
    // NONE is tested again because a challenge kept from an earlier Show may still be held after
    // the type was set back to NONE.
    if (!_currentChallenge || _challengeType == NONE) {
        PopAndReturn();
        return;
    }
    if (HOUIController* ui = GameManager::HOUIController.Get()) {
        ui->HidePauseButton();
    }
    // The flying icons stay hidden until LostEnergyAnimation has placed them and shows their
    // container.
    if (engine::GameObject* icons = _energyIconsContainer.Get()) {
        icons->SetActive(false);
    }
    UpdateView();
    ShowExtraEnergyWindowIfNeeded();
}

// The way out when there is nothing to replay: like Close, but without the BaseWindow::Close step.
void FailureWindow::PopAndReturn() {
    WindowHelpers::RemoveWindow();
    BackToMap();
}

const ChallengeManager::PlayChallengeData* FailureWindow::PlayInProgress() {
    return ChallengeManager::SelectedPlay();
}

// The replay button and its price depend on the selected play, not on _currentChallenge; without a
// selected play the button is hidden.
void FailureWindow::UpdateView() {
    const ChallengeManager::PlayChallengeData* play = PlayInProgress();
    if (engine::Button* start = _startGameButton.Get()) {
        start->gameObject()->SetActive(play != nullptr);
    }
    if (play != nullptr) {
        if (engine::Text* cost = _startGameEnergyValueText.Get()) {
            cost->SetText(fmt::format("{}", play->Location.GameCostValue));
        }
    }
    // Neither ad button has a use here.
    for (const engine::Ref<engine::Button>& b : {_watchAdButton, _challengeWatchAdButton}) {
        if (engine::Button* button = b.Get()) {
            button->gameObject()->SetActive(false);
        }
    }
}

void FailureWindow::PlayAgain() {
    HOSceneExit::PlaySound("button_click");
    // While the flag is set a tap makes its sound and does nothing else, so no energy is paid.
    if (GameManager::DisableBackButton) {
        return;
    }
    // Asked for again at the tap, since the selection may have changed after UpdateView showed the
    // button.
    const ChallengeManager::PlayChallengeData* play = PlayInProgress();
    if (play == nullptr) {
        PopAndReturn();
        return;
    }
    // Payment comes before anything that starts the replay, so a refused payment leaves the window
    // as it was and the player can still go back.
    if (!HOSceneExit::PayForReplay(play->Location.GameCostValue)) {
        return;
    }
    // The challenge's own version first.
    SceneEndButtons::StartReplay(HOSceneExit::ReplaySceneVersion());
    LostEnergyAnimation();
}

// Sends the energy icons from the panel's place to the replay button. The scene reload hangs on
// the end of this flight, through OnEnergyIconMoveComplete.
void FailureWindow::LostEnergyAnimation() {
    HOSceneExit::PlaySound("hint");
    engine::Vec3 target{};
    if (engine::Button* button = _startGameButton.Get()) {
        const auto images = button->gameObject()->GetComponentsInChildren<engine::Image>(true);
        // The target comes from the second image under the button, moved 100 to the left: an image
        // at x 500 gives 400. With fewer than two images the target stays at the origin.
        if (images.size() > 1) {
            target = images[1]->transform()->position() - engine::Vec3{100.0f, 0.0f, 0.0f};
        }
    }
    engine::Image* source = _energyPanelIcon.Get();
    // Without a panel icon the flight starts at its own target, so the icons have no distance to
    // cover.
    const engine::Vec3 from = source != nullptr ? source->transform()->position() : target;
    for (const engine::Ref<engine::Image>& ref : _energyIcons) {
        if (engine::Image* icon = ref.Get()) {
            icon->transform()->SetLocalScale({0.3f, 0.3f, 1.0f});
            icon->transform()->SetPosition(from);
        }
    }
    // Shown only after the icons are placed, so they do not appear for a moment where an earlier
    // flight left them.
    if (engine::GameObject* container = _energyIconsContainer.Get()) {
        container->SetActive(true);
    }
    // The first callback gives the icon's position at the time of the call, shifted sideways by a
    // random amount of up to 100 either way, which spreads icons that share one starting point.
    SceneEndButtons::FlyEnergyIcons(
        _energyIcons,
        [](engine::Image& icon) {
            return icon.transform()->position() +
                   engine::Vec3{engine::Random::Global().Range(-100.0f, 100.0f), 0.0f, 0.0f};
        },
        target, [this](int32_t last) { OnEnergyIconMoveComplete(last); });
}

// The icon number passed in is not used; the end of the flight is all that matters here.
void FailureWindow::OnEnergyIconMoveComplete(int32_t) {
    SceneEndButtons::ReloadSceneLater(this);
}

void FailureWindow::LoadScene() {
    // The challenge stays selected, so the scene is played as the same challenge.
    HOSceneExit::LoadSceneAgain();
}

void FailureWindow::BackToMap() {
    // The challenge is cleared before the guard below, so a repeated exit clears it again but does
    // not load the map again.
    GameManager::OpenChallengeWindow = NONE;
    if (ChallengeManager* challenges = GameManager::ChallengeManager.Get()) {
        challenges->DisableChallenge();
    } else {
        GameManager::LogEmptySlot("ChallengeManager", "DisableChallenge");
    }
    // A second exit (the button after a close) must not load twice.
    if (GameManager::DisableBackButton) {
        return;
    }
    SceneEndButtons::LeaveToMap();
}

void FailureWindow::WatchAd() {
    SceneEndButtons::OfferAdEnergy();
}

// Offers extra energy when the player cannot afford another try. Nothing is offered with permanent
// or infinite energy, or once _showExtraEnergyWindowOneTime is set.
void FailureWindow::ShowExtraEnergyWindowIfNeeded() {
    if (EnergyPanel::IsPernamentEnergy() || EnergyPanel::IsInfinityEnergy() ||
        _showExtraEnergyWindowOneTime) {
        return;
    }
    // The played location's own cost row, not the challenge's cost.
    const ContentManager* content = GameManager::ContentManager.Get();
    const Location* location = content != nullptr
                                   ? content->GetLocation(GameManager::MapId, GameManager::SectorId,
                                                          GameManager::LocationId)
                                   : nullptr;
    const PlayerManager* player = GameManager::PlayerManager.Get();
    if (location == nullptr || player == nullptr) {
        return;
    }
    // The rest time picks the cost row: below 1 it is the plain energy row, otherwise the reward
    // video one.
    const Config::Resources kind = player->GetRewardVideoRestTime() < 1
                                       ? Config::Resources::ENERGY
                                       : Config::Resources::ENERGY_REWARD_VIDEO;
    const SceneRequiredResource* row = nullptr;
    // The first row of the wanted kind counts; without one, row stays null and no offer is made.
    for (const SceneRequiredResource& r : location->hoLocation.requiredResources) {
        if (r.resource == kind) {
            row = &r;
            break;
        }
    }
    const EnergyManager* energy = GameManager::EnergyManager.Get();
    if (energy == nullptr) {
        GameManager::LogEmptySlot("EnergyManager", "EnergyParams");
        return;
    }
    // The plain energy balance is compared for either kind of row. With 20 energy and a row of 30
    // the offer is made if the extra energy counter is above 0; with exactly 30 it is not.
    if (row != nullptr && Energy() < row->value && energy->GetExtraEnergyCounter() > 0) {
        ShowExtraEnergyWindowWithDelay(kExtraEnergyDelay);
    }
}

void FailureWindow::ShowExtraEnergyWindowWithDelay(float time) {
    // The flag is set through the callback and not here, so asking for the delay does not by
    // itself block a later offer.
    SceneEndButtons::OfferExtraEnergyLater(this, time,
                                           [this] { _showExtraEnergyWindowOneTime = true; });
}

// Builds the window under parent and returns its root. The fields that the other methods read are
// filled here, and they check them for null before use.
engine::GameObject* FailureWindow::BuildTemplate(engine::Transform* parent) {
    WindowLook::Parts parts =
        WindowLook::Frame(parent, "FailureWindow", "time_is_up", true, {1000.0f, 640.0f});
    auto* window = parts.root->AddComponent<FailureWindow>();
    engine::Ref<FailureWindow> self(window);
    // The listener holds a Ref and looks the window up at each tap, so a tap that finds no window
    // does nothing. The method pointer lets one helper serve all the buttons.
    auto bind = [self](engine::Button* button, void (FailureWindow::*method)()) {
        button->SetListener([self, method] {
            if (FailureWindow* w = self.Get()) {
                (w->*method)();
            }
        });
    };
    bind(parts.close, &FailureWindow::Close);
    WindowLook::Label(parts.panel, "FailureText", {0.0f, 80.0f}, {860.0f, 140.0f}, 46, "try_again");

    engine::Button* play =
        WindowLook::PrimaryButton(parts.panel, "PlayAgainButton", "play_again", {-210.0f, -160.0f});
    // The label moves 40 to the left to make room for the bolt at 110 and the price at 148 on the
    // same button.
    play->gameObject()
        ->FindChild("Label")
        ->GetComponent<engine::RectTransform>()
        ->SetAnchoredPosition({-40.0f, 0.0f});
    engine::RectTransform* iconRt = engine::RectTransform::Create("EnergyIcon", play->transform());
    iconRt->SetSizeDelta({56.0f, 56.0f});
    iconRt->SetAnchoredPosition({110.0f, 0.0f});
    auto* icon = iconRt->gameObject()->AddComponent<engine::Image>();
    icon->SetSprite(UiSprite("icon_bolt"));
    icon->preserveAspect = true;
    // The bolt is only a picture, so it must not catch taps meant for the button beneath it.
    icon->raycastTarget = false;
    engine::Text* cost = WindowLook::Label(play->transform(), "StartGameEnergyValueText",
                                           {148.0f, 0.0f}, {60.0f, 60.0f}, 38);
    cost->SetColor(engine::Color::White());
    cost->SetBold(true);
    bind(play, &FailureWindow::PlayAgain);
    window->_startGameButton = engine::Ref<engine::Button>(play);
    window->_startGameEnergyValueText = engine::Ref<engine::Text>(cost);
    bind(WindowLook::SecondaryButton(parts.panel, "BackToMapButton", "back_to_map",
                                     {210.0f, -160.0f}),
         &FailureWindow::BackToMap);

    engine::Button* ad =
        WindowLook::SecondaryButton(parts.panel, "WatchAdButton", {}, {0.0f, -40.0f});
    window->_watchAdEnergyValueText = engine::Ref<engine::Text>(
        ad->gameObject()->FindChild("Label")->GetComponent<engine::Text>());
    bind(ad, &FailureWindow::WatchAd);
    // Both ad buttons share one spot and start hidden; UpdateView hides them again each time the
    // view is filled.
    ad->gameObject()->SetActive(false);
    window->_watchAdButton = engine::Ref<engine::Button>(ad);
    engine::Button* challengeAd =
        WindowLook::SecondaryButton(parts.panel, "ChallengeWatchAdButton", {}, {0.0f, -40.0f});
    bind(challengeAd, &FailureWindow::WatchChallengeAd);
    challengeAd->gameObject()->SetActive(false);
    window->_challengeWatchAdButton = engine::Ref<engine::Button>(challengeAd);

    // The energy flies from the scene's energy panel; this window's icon
    // stands at the panel's place on the HUD.
    engine::RectTransform* panelIconRt =
        engine::RectTransform::Create("EnergyPanelIcon", parts.root->transform());
    // Anchored to the top left corner, so the offset below means 90 to the right and 60 down from
    // it on any screen shape.
    panelIconRt->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    panelIconRt->SetSizeDelta({80.0f, 80.0f});
    panelIconRt->SetAnchoredPosition({90.0f, -60.0f});
    auto* panelIcon = panelIconRt->gameObject()->AddComponent<engine::Image>();
    // Fully transparent: the image is never seen and only gives LostEnergyAnimation a position to
    // start from.
    panelIcon->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    panelIcon->raycastTarget = false;
    window->_energyPanelIcon = engine::Ref<engine::Image>(panelIcon);
    engine::RectTransform* icons =
        engine::RectTransform::Create("EnergyIcons", parts.root->transform());
    icons->StretchToParent();
    for (int i = 0; i < kEnergyIcons; ++i) {
        engine::RectTransform* rt =
            engine::RectTransform::Create("EnergyIcon" + std::to_string(i), icons);
        // LostEnergyAnimation scales the icons to 0.3 before the flight, so a 200 wide icon starts
        // out 60 wide.
        rt->SetSizeDelta({200.0f, 200.0f});
        auto* im = rt->gameObject()->AddComponent<engine::Image>();
        im->SetSprite(UiSprite("icon_bolt"));
        im->preserveAspect = true;
        im->raycastTarget = false;
        // Each icon is switched off as well as its container, so showing the container alone does
        // not make the icons visible.
        rt->gameObject()->SetActive(false);
        window->_energyIcons.emplace_back(engine::Ref<engine::Image>(im));
    }
    window->_energyIconsContainer = engine::Ref<engine::GameObject>(icons->gameObject());
    icons->gameObject()->SetActive(false);
    return parts.root;
}

}  // namespace game
