/*
 * Runs the star prompt from the first click to the page it opens. A click stores the choice and
 * repaints the row; the confirm button compares that choice with the threshold in the current
 * map's content and opens either the store page or the feedback address. Each outcome of the
 * confirm button ends in Close, which saves the player before the window is removed. Show and Hide
 * switch the window object, the blend and the top panel together, while the inner panel follows
 * one step later on the way in.
 */
#include "game/rating/RatingWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/content/ContentManager.h"
#include "game/content/records/AdditionalFeature.h"
#include "game/core/GameManager.h"
#include "game/loader/AppUpdateRequiredPopup.h"
#include "game/loader/ExternalLink.h"
#include "game/save/PlayerManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"

#include <cctype>

namespace game {
namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        // The cast matters because tolower is undefined for negative values, which a plain char
        // can hold for non-ASCII bytes.
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// Null has two causes: no content manager, which is logged here, or no feature record for the
// current map, which OnOK reports.
const GameParameters* Params() {
    ContentManager* content = GameManager::ContentManager.Get();
    if (content == nullptr) {
        GameManager::LogEmptySlot("ContentManager", "GetAdditionalFeature");
        return nullptr;
    }
    const AdditionalFeature* feature = content->GetAdditionalFeature(GameManager::MapId);
    return feature != nullptr ? &feature->gameParameters : nullptr;
}

}  // namespace

bool RatingWindow::IsWebAddress(std::string_view url) {
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

void RatingWindow::Start() {
    // Confirming without touching a star counts as five.
    _star = 5;
    ShowOkButton();
}

void RatingWindow::ShowOkButton() {
    if (engine::Button* ok = _okButton.Get()) {
        ok->gameObject()->SetActive(true);
    }
}

void RatingWindow::OnStarClicked(int32_t star) {
    _star = star;
    for (size_t i = 0; i < _starsImages.size(); ++i) {
        engine::Image* image = _starsImages[i].Get();
        if (image == nullptr) {
            continue;
        }
        // `star` counts from 1 and `i` from 0: with star 3, images 0 to 2 turn white and 3 and 4
        // grey.
        if (static_cast<int32_t>(i) >= star) {
            image->SetGrayscale(_greyMaterial.grayscale);
            image->SetColor(_greyMaterial.color);
        } else {
            image->SetGrayscale(0.0f);
            image->SetColor(engine::Color::White());
        }
    }
    ShowOkButton();
}

void RatingWindow::OnOK() {
    const GameParameters* params = Params();
    if (params == nullptr) {
        engine::Log::Error("rating: the map \"{}\" has no game parameters", GameManager::MapId);
    } else if (_star > params->ratingFormStars) {
        if (PlayerManager* player = GameManager::PlayerManager.Get()) {
            // The flag is set before the save so that the save includes it.
            player->DisableRatingWindow();
            player->SaveData();
        } else {
            GameManager::LogEmptySlot("PlayerManager", "DisableRatingWindow");
        }
        // Opened even when the player manager is missing; only the flag is lost then.
        ExternalLink::Open(AppUpdateRequiredPopup::StorePageUrl());
    } else if (IsWebAddress(params->ratingFormUrl)) {
        ExternalLink::Open(params->ratingFormUrl);
    } else {
        // The address comes from content: anything but a web page is refused.
        engine::Log::Warn("rating: the feedback address \"{}\" is not an http or https page",
                          params->ratingFormUrl);
    }
    Close();
}

void RatingWindow::Show() {
    BaseWindow::Show();
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->ShowBlend();
        ui->HideTopPanel();
    } else {
        GameManager::LogEmptySlot("UIController", "ShowBlend");
    }
    gameObject()->SetActive(true);
    // Started after the window object is active; the panel inside it appears at the end of the
    // frame.
    StartRoutine(ActivatePanelAtEndOfFrame());
}

engine::Routine RatingWindow::ActivatePanelAtEndOfFrame() {
    co_await engine::EndOfFrame();
    if (engine::GameObject* panel = _subCanvasPanel.Get()) {
        panel->SetActive(true);
    }
}

void RatingWindow::Hide() {
    BaseWindow::Hide();
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->HideBlend();
        ui->ResetTopPanel();
    }
    if (engine::GameObject* panel = _subCanvasPanel.Get()) {
        panel->SetActive(false);
    }
    gameObject()->SetActive(false);
}

void RatingWindow::Close() {
    // The milestone moved when the prompt came; saved however the player
    // answers, so the prompt waits for the next milestone.
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        player->SaveData();
    } else {
        GameManager::LogEmptySlot("PlayerManager", "SaveData");
    }
    BaseWindow::Close();
    WindowHelpers::PlaySound("button_click");
    WindowHelpers::RemoveWindow();
}

}  // namespace game
