/*
 * Runs the window that offers cheaper scenes for a while in return for a rewarded video.
 * BuildTemplate assembles the widgets once and stores references to them, and each Show then dims
 * the scene, refreshes the widgets through Fill, flicks the inner panel off and on, and may start
 * a tutorial step. The inherited watch button leads to OnRewardGranted or OnRewardUnavailable. A
 * grant either runs the opener's action or starts the period here, and then closes the window.
 * Hide undoes what Show did to the backdrop and the top panel.
 */
#include "game/shop/ui/AdEnergyWindow.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/hidden_object/HOUIController.h"
#include "game/localization/LanguageManager.h"
#include "game/map/SectorWindowParts.h"
#include "game/save/PlayerManager.h"
#include "game/shop/ui/AdWindowHelpers.h"
#include "game/tools/DebugController.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/steps/TutorialStep24Controller.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowLook.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {
namespace {

using P = SectorWindowParts;
using Type = ResourceLoader::LoaderType;

}  // namespace

// Works in double so that the division keeps its fraction: 1800 seconds give 0.5 and then 30, and
// 100 seconds give about 1.67, which becomes 2. Under half a minute the result is 0.
int32_t AdEnergyWindow::PeriodMinutes(int32_t reducedEnergyTime) {
    return static_cast<int32_t>(
        std::nearbyint(static_cast<double>(reducedEnergyTime) / 3600.0 * 60.0));
}

// Fill comes before SetActive so that the window does not appear with the texts and buttons of an
// earlier opening. Nothing here depends on the scene: the backdrop helper picks its controller,
// and the top panel is hidden only where a UIController exists.
void AdEnergyWindow::Show() {
    BaseWindow::Show();
    AdWindowHelpers::ShowBlend();
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->HideTopPanel();
    }
    Fill();
    gameObject()->SetActive(true);
    // Ends a run left from an earlier Show, so that two routines never switch the same panel.
    StopRoutine(innerPanel_);
    innerPanel_ = StartRoutine(ShowInnerPanel());
    ShowTutorialStep();
}

// Keeps the inner panel off for one frame and then turns it on. The reference is looked up again
// after the wait because the panel may be gone by then.
engine::Routine AdEnergyWindow::ShowInnerPanel() {
    if (engine::GameObject* panel = subCanvasPanel.Get()) {
        panel->SetActive(false);
    }
    co_await engine::NextFrame();
    if (engine::GameObject* panel = subCanvasPanel.Get()) {
        panel->SetActive(true);
    }
}

// Sets each widget outright instead of relying on its last state, so it can run on every opening.
// References that are not set are skipped.
void AdEnergyWindow::Fill() {
    if (engine::Button* b = watchAdButton.Get()) {
        b->gameObject()->SetActive(true);
    }
    // The buy button shares its place with the watch button, so only one of the two may be on.
    if (engine::Button* b = premiumButton.Get()) {
        b->gameObject()->SetActive(false);
    }
    if (engine::GameObject* pc = pcTopPanel.Get()) {
        pc->SetActive(false);
    }
    // The panel is built switched off; this is where the debug setting takes effect, read anew at
    // each opening.
    if (engine::GameObject* debug = debugAdPanel.Get()) {
        debug->SetActive(DebugController::IsEnabled());
    }
    const ContentManager* content = GameManager::ContentManager.Get();
    const AdditionalFeature* feature =
        content != nullptr ? content->GetAdditionalFeature(GameManager::MapId) : nullptr;
    // A map without the feature, or no content manager at all, counts as 0 seconds, and the text
    // then shows 0 minutes.
    const int32_t seconds = feature != nullptr ? feature->gameParameters.reducedEnergyTime : 0;
    const std::string minutes = fmt::format("{0}", PeriodMinutes(seconds));
    if (engine::Text* t = descText.Get()) {
        if (const LanguageManager* language = GameManager::LanguageManager.Get()) {
            t->SetText(language->GetLockit("watch_ad_desc", {minutes}));
        } else {
            // Without a language manager the bare number still replaces whatever text was there.
            GameManager::LogEmptySlot("LanguageManager", "GetLockit");
            t->SetText(minutes);
        }
    }
}

// Hands this window's step to the tutorial manager first, then starts step 24 only when step 23 is
// set and completed and step 24 is not yet completed. A finished step is therefore not started
// again on later openings.
void AdEnergyWindow::ShowTutorialStep() {
    NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    if (tutorial == nullptr) {
        GameManager::LogEmptySlot("NewTutorialManager", "InitStep24");
        return;
    }
    if (TutorialStep24Controller* step = step24.Get()) {
        tutorial->InitStep24(step);
    }
    if (tutorial->Step23 && tutorial->IsTutorialCompleted("step23") &&
        !tutorial->IsTutorialCompleted("step24")) {
        // The step is read back from the manager, not from step24, so what starts is the one the
        // manager holds.
        if (TutorialStep24Controller* registered = tutorial->Step24.Get()) {
            registered->gameObject()->SetActive(true);
            registered->StartStep();
        }
    }
}

// Puts back the backdrop and top panel that Show changed. Of the two callbacks only
// onRewardGranted is dropped; onRewardGrantedOrvo stays set until its setter replaces it.
void AdEnergyWindow::Hide() {
    BaseWindow::Hide();
    onRewardGranted = nullptr;
    AdWindowHelpers::HideBlend();
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->ResetTopPanel();
    }
    gameObject()->SetActive(false);
}

// Reports the video first, then grants by one of two routes, never both. The window closes at the
// end of either route, and also when no PlayerManager exists to record the period.
void AdEnergyWindow::OnRewardGranted() {
    AdWindowHelpers::ReportWatchAd("decrease_energy_cost", "ad_energy_bonus");
    if (onRewardGrantedOrvo) {
        // The location list starts the period itself.
        std::function<void()> action = onRewardGrantedOrvo;
        // Runs a local copy, so the callable stays intact even if the action replaces the member
        // while it runs.
        action();
    } else if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        // The period is recorded before its remaining time is read for the timer below.
        player->SetRewardVideoTime();
        if (TimeManager* time = GameManager::TimeManager.Get()) {
            // The remaining time is 64-bit and the timer takes 32 bits, so it is clamped before
            // the cast: -5 becomes 0 and 3000000000 becomes 2147483647 instead of wrapping.
            time->AddTimeEvent(REWARD_VIDEO_TIMER, static_cast<int32_t>(std::clamp<int64_t>(
                                                       player->GetRewardVideoRestTime(), 0,
                                                       std::numeric_limits<int32_t>::max())));
        } else {
            GameManager::LogEmptySlot("TimeManager", "AddTimeEvent");
        }
        // Saved even when the TimeManager is absent, so the recorded period does not depend on the
        // timer event.
        player->SaveData();
    } else {
        GameManager::LogEmptySlot("PlayerManager", "SetRewardVideoTime");
    }
    Close();
}

// Asks the hidden-object controller first and the UIController second, the reverse of the order
// used for the backdrop. The window is not closed here, so the offer stays open.
void AdEnergyWindow::OnRewardUnavailable() {
    if (HOUIController* ho = GameManager::HOUIController.Get()) {
        ho->ShowNoAdWindow();
    } else if (UIController* ui = GameManager::UIController.Get()) {
        ui->ShowNoAdWindow();
    } else {
        GameManager::LogEmptySlot("UIController", "ShowNoAdWindow");
    }
}

// Builds the whole window under `parent` and returns its root. Texts that depend on the map are
// left to Fill.
engine::GameObject* AdEnergyWindow::BuildTemplate(engine::Transform* parent) {
    engine::AwakeBatch batch;
    WindowLook::Parts parts;
    auto* window = Frame<AdEnergyWindow>(parent, "AdEnergyWindow", "ad_energy_title", parts);
    engine::RectTransform* inner = P::Rect("SubCanvasPanel", parts.panel, {0.0f, 0.0f}, PANEL_SIZE);
    window->subCanvasPanel = engine::Ref<engine::GameObject>(inner->gameObject());

    P::Picture("Energy", inner, {-330.0f, 60.0f}, {220.0f, 220.0f}, Type::RESOURCE, "icon_energy");
    P::Picture("Video", inner, {-250.0f, -10.0f}, {110.0f, 110.0f}, Type::RESOURCE, "video_ad");
    window->descText = engine::Ref<engine::Text>(
        P::Label("Description", inner, {130.0f, 50.0f}, {620.0f, 300.0f}, 40, P::TEXT_COLOR));

    window->watchAdButton = engine::Ref<engine::Button>(window->BuildWatchButton(inner));
    engine::Text* price = nullptr;
    engine::Button* premium = BuildPremiumButton(inner, &price);
    premium->gameObject()->SetActive(false);
    window->premiumButton = engine::Ref<engine::Button>(premium);
    window->premiumButtonValueText = engine::Ref<engine::Text>(price);
    // Hung on the root, as the tutorial step below is, so switching the inner panel off for a
    // frame does not touch it.
    engine::RectTransform* pc =
        P::Rect("PcTopPanel", parts.root->transform(), {0.0f, 0.0f}, {10.0f, 10.0f});
    pc->gameObject()->SetActive(false);
    window->pcTopPanel = engine::Ref<engine::GameObject>(pc->gameObject());

    window->debugAdPanel = engine::Ref<engine::GameObject>(window->BuildDebugPanel(inner));
    window->step24 = engine::Ref<TutorialStep24Controller>(
        TutorialStep24Controller::BuildTemplate(parts.root->transform()));
    return parts.root;
}

}  // namespace game
