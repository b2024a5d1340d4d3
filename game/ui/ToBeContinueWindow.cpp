/*
 * Builds and runs the window that marks the end of the content and links to the game's social
 * page. BuildTemplate sets up the frame with an inactive inner panel that holds the description
 * and the button. Show reports the finished game, activates the window, starts the routine that
 * reveals the inner panel and reduces the top bar; Hide is its counterpart for window, panel,
 * blend and bar. The button's taps go through FaceBookClick to OpenSocialPage.
 */
#include "game/ui/ToBeContinueWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/loader/ExternalLink.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OrvoManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowLook.h"

namespace game {

std::string ToBeContinueWindow::AppLink(const std::string& page) {
    return "fb://page/" + page;
}

std::string ToBeContinueWindow::WebAddress(const std::string& page) {
    return "https://www.facebook.com/" + page;
}

void ToBeContinueWindow::OpenSocialPage() {
    const std::string& page = Config::FBPAGE();
    if (page.empty()) {
        engine::Log::Debug("to be continued: no social page is set");
        return;
    }
    // The social network's own app first; where it does not take the link (a
    // desktop has none) the page opens in the browser. The web view checks
    // both addresses before anything leaves the game.
    if (!ExternalLink::Open(AppLink(page))) {
        ExternalLink::Open(WebAddress(page));
    }
}

engine::Routine ToBeContinueWindow::ShowSubCanvas() {
    // The inner panel waits until the end of the frame in which the window was activated.
    co_await engine::EndOfFrame();
    // The reference is read after the wait, so a panel destroyed in the meantime is skipped.
    if (engine::GameObject* panel = subCanvasPanel.Get()) {
        panel->SetActive(true);
    }
}

void ToBeContinueWindow::Show() {
    BaseWindow::Show();
    // The player reached the end of the content.
    if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
        analytics->ReportGameFinished();
    } else {
        GameManager::LogEmptySlot("AnalyticsManager", "ReportGameFinished");
    }
    if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
        orvo->ReportGameFinished();
    } else {
        GameManager::LogEmptySlot("OrvoManager", "ReportGameFinished");
    }
    // The controller may be missing; the window then still opens, without the blend and with the
    // top bar left as it is.
    UIController* ui = WindowHelpers::Ui();
    if (ui != nullptr) {
        ui->ShowBlend();
    }
    gameObject()->SetActive(true);
    StartRoutine(ShowSubCanvas());
    if (engine::Button* button = facebookButton.Get()) {
        // The listener checks this reference at each tap, so a button that outlives the window
        // does nothing.
        engine::Ref<ToBeContinueWindow> self(this);
        button->SetListener([self] {
            if (self) {
                self->FaceBookClick();
            }
        });
    }
    if (ui != nullptr) {
        // The bar keeps its frame and only its close button.
        for (Config::Resources r :
             {Config::Resources::MAIN_CURRENCY, Config::Resources::SPECIAL_CURRENCY,
              Config::Resources::ENERGY, Config::Resources::STARS, Config::Resources::PRESTIGE}) {
            ui->HideElement(r);
        }
        ui->SetTopPanelButtonsVisibility(false, true);
    }
}

void ToBeContinueWindow::Hide() {
    BaseWindow::Hide();
    gameObject()->SetActive(false);
    // The inner panel is switched off separately, because otherwise the next Show would display it
    // at once instead of after the end of the frame.
    if (engine::GameObject* panel = subCanvasPanel.Get()) {
        panel->SetActive(false);
    }
    if (UIController* ui = WindowHelpers::Ui()) {
        ui->HideBlend();
        ui->ResetTopPanel();
    }
}

void ToBeContinueWindow::Close() {
    WindowHelpers::PlaySound("button_close");
    // Hide is not called here; closing goes through the removal of the window in WindowHelpers.
    WindowHelpers::RemoveWindow();
}

void ToBeContinueWindow::GotoFacebookPage() {
    WindowHelpers::PlaySound("button_click");
    OpenSocialPage();
}

void ToBeContinueWindow::FaceBookClick() {
    // A tap that arrives when the window or one of its parents is inactive is ignored. Unlike
    // GotoFacebookPage, this path plays no click sound itself.
    if (gameObject()->activeInHierarchy()) {
        OpenSocialPage();
    }
}

engine::GameObject* ToBeContinueWindow::BuildTemplate(engine::Transform* parent) {
    WindowLook::Parts parts =
        WindowLook::Frame(parent, "ToBeContinueWindow", "to_be_continued_title", false);
    auto* window = parts.root->AddComponent<ToBeContinueWindow>();
    window->title = engine::Ref<engine::Text>(parts.title);
    engine::RectTransform* sub = engine::RectTransform::Create("SubCanvasPanel", parts.panel);
    sub->StretchToParent();
    // It starts inactive because ShowSubCanvas is what turns it on; the description and the button
    // are its children and appear with it.
    sub->gameObject()->SetActive(false);
    window->subCanvasPanel = engine::Ref<engine::GameObject>(sub->gameObject());
    window->toBeContinuDescription = engine::Ref<engine::Text>(WindowLook::Label(
        sub, "Description", {0.0f, 40.0f}, {960.0f, 300.0f}, 40, "to_be_continued_desc"));
    window->facebookButton = engine::Ref<engine::Button>(
        WindowLook::PrimaryButton(sub, "FacebookButton", "facebook_button", {0.0f, -220.0f}));
    return parts.root;
}

}  // namespace game
