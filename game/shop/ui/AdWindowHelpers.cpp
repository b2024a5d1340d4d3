/*
 * Gathers the steps that the energy video windows have in common, as static functions without
 * state of their own. Each looks up its managers through GameManager at the moment of the call, so
 * it works in whichever scene is loaded. Video requests pass through to OrvoManager with their
 * three outcomes, while reports go to AnalyticsManager and OrvoManager independently. The debug
 * panel takes the same three kinds of outcome as plain callbacks, so a window can be driven
 * without a video.
 */
#include "game/shop/ui/AdWindowHelpers.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HOUIController.h"
#include "game/map/SectorWindowParts.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OrvoManager.h"
#include "game/ui/UIController.h"

namespace game {

using P = SectorWindowParts;

// The UIController wins when both controllers exist, and with neither the call does nothing and
// logs nothing. HideBlend must keep the same order, or it would clear the backdrop on a different
// controller from the one that showed it.
void AdWindowHelpers::ShowBlend() {
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->ShowBlend();
    } else if (HOUIController* ho = GameManager::HOUIController.Get()) {
        ho->ShowBlend();
    }
}

void AdWindowHelpers::HideBlend() {
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->HideBlend();
    } else if (HOUIController* ho = GameManager::HOUIController.Get()) {
        ho->HideBlend();
    }
}

// Moves the callbacks on to OrvoManager, which decides when and which of them runs. Without a
// manager none of them runs, so a caller must not count on an answer.
void AdWindowHelpers::ShowRewardedAd(std::function<void()> granted,
                                     std::function<void()> declined,
                                     std::function<void()> unavailable) {
    OrvoManager* orvo = GameManager::OrvoManager.Get();
    if (orvo == nullptr) {
        GameManager::LogEmptySlot("OrvoManager", "ShowRewardedAd");
        return;
    }
    orvo->ShowRewardedAd(std::move(granted), std::move(declined), std::move(unavailable));
}

// The two reporters are checked separately, so a missing one is logged and the other still gets
// its report. Each receives its own source name, and only OrvoManager is also told that the video
// was completed.
void AdWindowHelpers::ReportWatchAd(const std::string& analyticsSource,
                                    const std::string& orvoSource) {
    if (AnalyticsManager* a = GameManager::AnalyticsManager.Get()) {
        a->ReportWatchAd(analyticsSource);
    } else {
        GameManager::LogEmptySlot("AnalyticsManager", "ReportWatchAd");
    }
    if (OrvoManager* o = GameManager::OrvoManager.Get()) {
        o->ReportWatchAd(orvoSource);
        o->ReportRewardVideoComplete();
    } else {
        GameManager::LogEmptySlot("OrvoManager", "ReportWatchAd");
    }
}

// Unlike ReportWatchAd, this sends one and the same source name to both reporters.
void AdWindowHelpers::ReportSpendSpecialCurrency(const std::string& source) {
    if (AnalyticsManager* a = GameManager::AnalyticsManager.Get()) {
        a->ReportSpendSpecialCurrency(source);
    } else {
        GameManager::LogEmptySlot("AnalyticsManager", "ReportSpendSpecialCurrency");
    }
    if (OrvoManager* o = GameManager::OrvoManager.Get()) {
        o->ReportSpendSpecialCurrency(source);
    } else {
        GameManager::LogEmptySlot("OrvoManager", "ReportSpendSpecialCurrency");
    }
}

// Lays out three small buttons in a row centred on (x, y), in the order grant, decline,
// unavailable. The callbacks are taken over by the buttons, so they must stay callable for as long
// as the buttons exist.
engine::GameObject* AdWindowHelpers::BuildDebugPanel(engine::RectTransform* parent, float x,
                                                     float y, std::function<void()> grant,
                                                     std::function<void()> decline,
                                                     std::function<void()> unavailable) {
    engine::RectTransform* rt = P::Rect("DebugAdPanel", parent, {x, y}, {300.0f, 44.0f});
    struct Def {
        const char* name;
        const char* text;
        std::function<void()> call;
    };
    Def defs[] = {{"DebugGrant", "ok", std::move(grant)},
                  {"DebugDecline", "no", std::move(decline)},
                  {"DebugUnavailable", "n/a", std::move(unavailable)}};
    // Centres fall at -100, 0 and 100. With boxes 92 wide that leaves gaps of 8 and a row 292
    // wide, which fits the panel's 300; a fourth button would need a wider panel.
    float at = -100.0f;
    // Iterates by reference so that each callback can be moved out of the table into its button.
    for (Def& d : defs) {
        engine::Image* box =
            P::Picture(d.name, rt, {at, 0.0f}, {92.0f, 40.0f}, ResourceLoader::LoaderType::UI_ELEMENTS,
                       "button_red", {0.8f, 0.3f, 0.25f, 1.0f}, true);
        box->raycastTarget = true;
        P::Label("Label", box->transform(), {0.0f, 0.0f}, {90.0f, 38.0f}, 24, P::WHITE)
            ->SetText(d.text);
        box->gameObject()->AddComponent<engine::Button>()->SetListener(std::move(d.call));
        at += 100.0f;
    }
    // Returned switched off; the window that owns the panel turns it on.
    rt->gameObject()->SetActive(false);
    return rt->gameObject();
}

}  // namespace game
