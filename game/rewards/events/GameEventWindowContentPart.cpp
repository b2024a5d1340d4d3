/*
 * Fills one screen from its event data and carries out what its buttons ask for. The window calls
 * Create once the screen is active; the destination stored there then decides which buttons show
 * and what the main button does. Button visibility is worked out in one place and refreshed on
 * filling, on enabling and after an effect starts, because it depends on whether the effect can
 * still be triggered. Sharing takes two paths: the main button of a share screen may pay a reward,
 * while the share button of a promo screen starts an effect. Both report the share first and open
 * the share sheet last.
 */
#include "game/rewards/events/GameEventWindowContentPart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/LocalShareSheet.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/flying/FlyingObjectManager.h"
#include "game/localization/LanguageManager.h"
#include "game/localization/LockitBehaviour.h"
#include "game/map/MapController.h"
#include "game/progression/challenges/ChallengeManager.h"
#include "game/rewards/events/EffectsManager.h"
#include "game/rewards/events/GameEventWindow.h"
#include "game/save/PlayerManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OrvoManager.h"
#include "game/shop/ui/InternalShopWindow.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"

namespace game {
namespace {

// Passed to the reward animation alone; the amount paid comes from the screen's reward.
constexpr int32_t ShareRewardIcons = 25;

// Returns null for an empty name as well as for a missing manager, and only the second is logged.
// Callers hide the picture on null.
engine::SpritePtr EventSprite(const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    const AssetManager* assets = GameManager::AssetManager.Get();
    if (assets == nullptr) {
        GameManager::LogEmptySlot("AssetManager", "GetSprite");
        return nullptr;
    }
    return assets->GetSprite(ResourceLoader::LoaderType::GAME_EVENTS, name);
}

// Without a language manager the id itself is shown, so the text is still traceable to its key.
std::string Lockit(const std::string& id) {
    if (const LanguageManager* language = GameManager::LanguageManager.Get()) {
        return language->GetLockit(id);
    }
    GameManager::LogEmptySlot("LanguageManager", "GetLockit");
    return id;
}

void SetActive(const engine::Ref<engine::Button>& button, bool active) {
    if (engine::Button* b = button.Get()) {
        b->gameObject()->SetActive(active);
    }
}

// The main button says where it leads.
const char* GoCaption(GameEventWindowData::WindowDestination destination, bool lastScreen) {
    using D = GameEventWindowData::WindowDestination;
    // On the last of three screens a NextWindow button gets the ok caption, the two before it get
    // next. Destinations without a case of their own share the ok caption.
    switch (destination) {
        case D::Hangar:
            return "event_button_hangar";
        case D::NextWindow:
            return lastScreen ? "event_button_ok" : "event_button_next";
        case D::Share:
            return "event_button_share";
        default:
            return "event_button_ok";
    }
}

}  // namespace

// Copies what the buttons will need later, so the data need not outlive this call. The last flag
// and the count come from the window, since a screen can't see its neighbours.
void GameEventWindowContentPart::Create(const GameEventWindowData& data, bool isLast,
                                        int screensCount) {
    _destination = data.Destination;
    _shareLink = data.ShareLink;
    _shareReward = data.ShareReward;
    _promoCode = data.PromoCode;
    _effectId = data.EffectId;
    _last = isLast;
    _screens = screensCount;
    // From here on OnEnable may set the buttons; before this the destination would still be the
    // default.
    _created = true;

    // An empty name leaves the backdrop as the template made it. A name without a sprite turns the
    // image off, so the frame behind it shows.
    if (engine::Image* bg = background.Get(); bg != nullptr && !data.ImageName.empty()) {
        engine::SpritePtr sprite = EventSprite(data.ImageName);
        bg->SetEnabled(sprite != nullptr);
        if (sprite != nullptr) {
            bg->SetSprite(std::move(sprite));
            // The template's backdrop starts fully transparent, so the sprite would stay unseen
            // without this white tint.
            bg->SetColor(engine::Color::White());
        }
    }
    if (engine::Image* picture = eventImage.Get()) {
        engine::SpritePtr sprite = EventSprite(data.EventImage);
        // Unlike the backdrop, an empty name counts here too: the whole object is hidden.
        picture->gameObject()->SetActive(sprite != nullptr);
        if (sprite != nullptr) {
            picture->SetSprite(std::move(sprite));
            picture->SetColor(engine::Color::White());
        }
    }
    if (engine::Text* t = title.Get()) {
        t->SetText(Lockit(data.TitleId));
    }
    if (engine::Text* t = description.Get()) {
        t->SetText(Lockit(data.DescriptionId));
    }
    if (engine::Text* t = windowTitle.Get()) {
        t->SetText(Lockit(data.WindowTitleId));
        t->SetUpperCase(true);
        // The promo screen shows no window title, nor the bar it stands on.
        const bool shown = _destination != Destination::ShareWithPromoCodeAndEffect;
        t->gameObject()->SetActive(shown);
        // The bar is found as the label's direct parent. If the label moves elsewhere in the tree,
        // its new parent is what gets hidden.
        if (engine::Transform* bar = t->transform()->parent()) {
            bar->gameObject()->SetActive(shown);
        }
    }
    // Only the last screen can be closed with the cross; the earlier ones lead on through their
    // own buttons.
    SetActive(closeButton, _last);
    if (engine::GameObject* timer = eventChallengeTimer.Get()) {
        timer->SetActive(_destination == Destination::EventChallenge);
    }
    if (engine::Button* go = goButton.Get()) {
        // The search includes inactive objects, because the button or its caption may be hidden at
        // this moment.
        if (auto* caption = go->gameObject()->GetComponentInChildren<LockitBehaviour>(true)) {
            caption->lockitId = GoCaption(_destination, _last && _screens > 1);
            caption->Refresh();
        }
    }
    SetButtons();
}

// Runs when the window comes back from under another one. The effect may have been started
// meanwhile, for example, so the promo buttons are worked out again.
void GameEventWindowContentPart::OnEnable() {
    if (_created) {
        SetButtons();
    }
}

// Exactly one of the main and challenge buttons is active, which lets the two share one place in
// the row.
void GameEventWindowContentPart::SetButtons() {
    const bool promo = _destination == Destination::ShareWithPromoCodeAndEffect;
    const bool challenge = _destination == Destination::EventChallenge;
    // The challenge screen leads on through its own button.
    SetActive(goButton, !challenge);
    SetActive(eventChallengeButton, challenge);
    // Stays false without an effects manager, so the promo-code button is hidden then. The manager
    // is asked on promo screens only, and other screens log nothing.
    bool canTrigger = false;
    if (promo) {
        if (const EffectsManager* effects = GameManager::EffectsManager.Get()) {
            canTrigger = effects->CanTrigger(_effectId);
        } else {
            GameManager::LogEmptySlot("EffectsManager", "CanTrigger");
        }
    }
    SetActive(promoCodeButton, promo && canTrigger);
    // Shown on a promo screen even when the effect can't start: the link can still be shared.
    SetActive(shareButton, promo);
}

void GameEventWindowContentPart::Close() {
    WindowHelpers::PlaySound("button_close");
    // Goes through the owning window when there is one, so that its subscription is dropped too. A
    // screen standing alone just removes the current window.
    if (auto* window = gameObject()->GetComponentInParent<GameEventWindow>()) {
        window->Close();
    } else {
        WindowHelpers::RemoveWindow();
    }
}

void GameEventWindowContentPart::GotoDestination() {
    WindowHelpers::PlaySound("button_click");
    GameEventWindow* window = gameObject()->GetComponentInParent<GameEventWindow>();
    // The last of several screens closes the window and then still follows its destination: a
    // Hangar screen closes and opens the hangar. For NextWindow the later GotoRight finds no
    // screen beyond the end and does not slide.
    if (_last && _screens > 1) {
        Close();
    }
    switch (_destination) {
        case Destination::Hangar: {
            if (window != nullptr) {
                // Slides on before the hangar opens, so the player comes back to the next screen.
                window->GotoRight();
            }
            UIController* ui = WindowHelpers::Ui();
            if (ui == nullptr) {
                GameManager::LogEmptySlot("UIController", "ShowHangarWindow");
                break;
            }
            ui->ShowHangarWindow();
            // The event's objects come after the ordinary ones and the bought daily ones.
            const FlyingObjectManager* flying = GameManager::FlyingObjectManager.Get();
            InternalShopWindow* hangar = ui->InternalShopWindow();
            if (flying == nullptr || hangar == nullptr) {
                GameManager::LogEmptySlot(
                    flying == nullptr ? "FlyingObjectManager" : "InternalShopWindow", "GoToIndex");
                break;
            }
            // With 10 ordinary objects and 3 daily ones, 2 of them bought, the index is 10 + 2 =
            // 12: counted from zero, the place right after those twelve. Daily objects not bought
            // are left out of the count.
            auto index = static_cast<int32_t>(flying->GetFlyingObjectsWithoutGameEvents().size());
            for (const FlyingObject& o : flying->GetDailyFlyingObjects()) {
                if (flying->IsFlyingObjectBought(o.id)) {
                    ++index;
                }
            }
            hangar->GoToIndex(index);
            break;
        }
        case Destination::NextWindow:
            if (window != nullptr) {
                window->GotoRight();
            }
            break;
        case Destination::Share:
            ShareDestination();
            break;
        case Destination::EventChallenge:
            GoToEventChallenge();
            break;
        // These destinations have no action of their own here; a promo screen acts through its
        // share and promo-code buttons.
        case Destination::ShareWithPromoCodeAndEffect:
        case Destination::GoToPromotionsWindow:
        case Destination::None:
            break;
    }
}

void GameEventWindowContentPart::GoToEventChallenge() {
    if (UIController* ui = WindowHelpers::Ui()) {
        ui->ShowChallengeWindow(static_cast<int32_t>(ChallengeManager::ChallengeType::EVENT));
    } else {
        GameManager::LogEmptySlot("UIController", "ShowChallengeWindow");
    }
}

// The two services are looked up separately, so a missing one is logged and does not stop the
// report to the other.
void GameEventWindowContentPart::ReportShare() {
    if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
        analytics->ReportShareEvent();
    } else {
        GameManager::LogEmptySlot("AnalyticsManager", "ReportShareEvent");
    }
    if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
        orvo->ReportShareEvent();
    } else {
        GameManager::LogEmptySlot("OrvoManager", "ReportShareEvent");
    }
}

void GameEventWindowContentPart::OpenShareSheet() const {
    if (engine::PlatformServices* platform = engine::PlatformServices::Current()) {
        platform->share().Share({_shareLink, _shareLink, _shareLink, {}});
    } else {
        engine::Log::Debug("game events: no share sheet on this platform");
    }
}

void GameEventWindowContentPart::ShareDestination() {
    ReportShare();
    // Paid before the sheet opens, whatever the player does in it.
    if (AddShareRewardOnlyOnceInSession) {
        // The flag is static and is cleared before the payment, so a second press, on this or
        // another screen, can't pay again.
        AddShareRewardOnlyOnceInSession = false;
        const Config::Resources resource = _shareReward.resource;
        // A screen without a resource, or with an amount of zero or less, pays nothing and plays
        // no animation.
        if (resource != Config::Resources::NONE && _shareReward.value > 0) {
            if (PlayerManager* player = GameManager::PlayerManager.Get()) {
                player->AddResource(resource, _shareReward.value, {}, true, true, true);
            } else {
                GameManager::LogEmptySlot("PlayerManager", "AddResource");
            }
            if (MapController* map = GameManager::MapController.Get()) {
                // The icons start from this screen's own position. The animation is separate from
                // the payment, which AddResource has already made above.
                map->MakeBoughtResourceAnimation(transform()->position(), resource,
                                                 ShareRewardIcons, false);
            } else {
                GameManager::LogEmptySlot("MapController", "MakeBoughtResourceAnimation");
            }
        }
    }
    OpenShareSheet();
}

// Starts the effect if it is allowed and pays no resource. The sheet opens whether or not the
// effect started.
void GameEventWindowContentPart::Share() {
    ReportShare();
    if (EffectsManager* effects = GameManager::EffectsManager.Get()) {
        if (effects->CanTrigger(_effectId)) {
            effects->Trigger({_effectId});
            // Triggering may change the answer of CanTrigger, so the promo-code button is brought
            // up to date at once.
            SetButtons();
            // Looked up after the trigger; the icon is shown only when the effect is really active
            // and there is an interface to show it.
            const Effect* started = effects->GetActiveEffect(_effectId);
            UIController* ui = WindowHelpers::Ui();
            if (started != nullptr && ui != nullptr) {
                ui->ShowGameEffectIcon(*started);
            }
        }
    } else {
        GameManager::LogEmptySlot("EffectsManager", "CanTrigger");
    }
    OpenShareSheet();
}

// Hands the expected code and the effect over to the promo window; this window is not closed here.
void GameEventWindowContentPart::UsePromoCode() {
    WindowHelpers::PlaySound("button_click");
    if (UIController* ui = WindowHelpers::Ui()) {
        ui->ShowGameEventPromoCodeWindow(_promoCode, _effectId);
    } else {
        GameManager::LogEmptySlot("UIController", "ShowGameEventPromoCodeWindow");
    }
}

}  // namespace game
