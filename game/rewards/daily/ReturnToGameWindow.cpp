/*
 * Shows the gift in turn, pays it when its one visible button is tapped, then moves the gift
 * controller on to the next. Show sets up the scene and calls Create, which fills in the amount,
 * the icon and the button; a routine reveals the picture and its sparkles at the end of the frame.
 * ClaimGift pays first and advances the list last, because the amount is looked up under the
 * current gift id. An energy gift closes the window at once, another resource after a delay, and
 * Hide gives back what Show took.
 */
#include "game/rewards/daily/ReturnToGameWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/map/MapController.h"
#include "game/map/MapServices.h"
#include "game/map/shop/ShopSprites.h"
#include "game/rewards/daily/ReturnToGameGiftController.h"
#include "game/save/PlayerManager.h"
#include "game/services/AnalyticsReporter.h"
#include "game/shop/EnergyManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowManager.h"

#include <fmt/format.h>

namespace game {
namespace {

using R = Config::Resources;

// An empty reference is skipped, so a template without one of the parts still shows and hides the
// rest.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) {
        go->SetActive(shown);
    }
}

// Null when either the player or its controller is missing, and both cases are logged under the
// controller's slot; callers must test the result. The call name serves only the log.
ReturnToGameGiftController* Gifts(std::string_view call) {
    PlayerManager* player = GameManager::PlayerManager.Get();
    ReturnToGameGiftController* gifts =
        player != nullptr ? player->ReturnToGameGiftController() : nullptr;
    if (gifts == nullptr) {
        GameManager::LogEmptySlot("PlayerManager.ReturnToGameGiftController", call);
    }
    return gifts;
}

void SavePlayer() {
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        player->SaveData();
    } else {
        GameManager::LogEmptySlot("PlayerManager", "SaveData");
    }
}

// The next gift is in turn, written to the save at once: a gift is never
// offered twice, even when the game is killed before the window closes.
void AdvanceAndSave(ReturnToGameGiftController& gifts) {
    // The order matters: the id moves on, the record takes the new id, and only then is the player
    // written. Saving before the copy would store the gift just paid.
    gifts.SetCurrentGiftId();
    gifts.ConvertToSaveData();
    SavePlayer();
}

}  // namespace

std::string ReturnToGameWindow::DurationText(int32_t seconds) {
    std::string text = Helper::FormatTime(seconds);
    // Exactly 3600 seconds still counts as short. A text of the form "1h 0m" would be cut at its
    // first blank to "1h"; a text without a blank stays whole.
    if (seconds <= 3600) {
        if (const size_t blank = text.find(' '); blank != std::string::npos) {
            text.resize(blank);
        }
    }
    return text;
}

void ReturnToGameWindow::Show() {
    BaseWindow::Show();
    // The window object is shown again for later gifts, so the guard of the last claim has to be
    // lifted here or the button would do nothing.
    claimed_ = false;
    if (UIController* ui = MapServices::Ui("SetupTopPanel")) {
        ui->SetupTopPanel(
            {R::MAIN_CURRENCY, R::SPECIAL_CURRENCY, R::STARS, R::ENERGY, R::PRESTIGE});
        ui->SetTopPanelButtonsVisibility(false, false);
        ui->ShowBlend();
    }
    // Held until Hide, which sets it back to false; a path that took the window away without Hide
    // would leave Back disabled.
    GameManager::DisableBackButton = true;
    SetShown(particles, true);
    gameObject()->SetActive(true);
    // Create settles the texts and the button in this frame, but the texts and the icon sit under
    // the sub canvas, which the routine switches on at the end of the frame.
    Create();
    StartRoutine(ShowGiftAtEndOfFrame());
}

engine::Routine ReturnToGameWindow::ShowGiftAtEndOfFrame() {
    co_await engine::EndOfFrame();
    const ReturnToGameGiftController* gifts = Gifts("GetResource");
    // Without a controller the resource is NONE, and the panel is still revealed below.
    const R resource = gifts != nullptr ? gifts->GetResource(gifts->CurrentGiftId) : R::NONE;
    if (engine::GameObject* group = particles.Get()) {
        const std::string_view name = Config::ResourceName(resource);
        bool lit = false;
        for (engine::Transform* child : group->transform()->children()) {
            // Just the first child with the resource's name is lit. The others are switched off,
            // which also puts out the sparkles left from an earlier gift.
            const bool mine = !lit && child->gameObject()->name() == name;
            child->gameObject()->SetActive(mine);
            lit = lit || mine;
        }
    }
    SetShown(subCanvasPanel, true);
}

void ReturnToGameWindow::Create() {
    const ReturnToGameGiftController* gifts = Gifts("GetNumberOfResource");
    if (gifts == nullptr) {
        // Leaving here keeps both buttons as they were, which is hidden after BuildTemplate or
        // Hide.
        return;
    }
    const std::string& id = gifts->CurrentGiftId;
    // The one number has two meanings: for ENERGY it is a length in seconds, for another resource
    // the amount to add. A gift of 3600 ENERGY is shown as a time, a gift of 3600 MAIN_CURRENCY as
    // "3600".
    const int32_t n = gifts->GetNumberOfResource(id);
    const R resource = gifts->GetResource(id);
    const bool energy = resource == R::ENERGY;
    if (engine::Text* text = giftDurationText.Get()) {
        text->gameObject()->SetActive(energy);
        if (energy) {
            text->SetText(DurationText(n));
        }
    }
    if (engine::Text* text = giftNumberText.Get()) {
        text->gameObject()->SetActive(!energy);
        if (!energy) {
            text->SetText(fmt::format("{}", n));
        }
    }
    if (engine::Image* image = resourceImage.Get()) {
        // Without an icon for the resource the image keeps its former sprite.
        if (engine::SpritePtr sprite = ShopSprites::ResourceIcon(resource)) {
            image->SetSprite(std::move(sprite));
        }
    }
    // Both buttons lead to ClaimGift; they differ in name and caption, and one of them is shown at
    // a time.
    SetShown(playButton, energy);
    SetShown(claimButton, !energy);
}

void ReturnToGameWindow::ClaimGift() {
    if (claimed_) {
        return;
    }
    ReturnToGameGiftController* gifts = Gifts("GetResource");
    if (gifts == nullptr) {
        return;
    }
    // Set only once the controller is found, so a tap that could not reach it leaves the gift
    // claimable.
    claimed_ = true;
    // Both values are taken before AdvanceAndSave, after which CurrentGiftId may name another
    // gift.
    const R resource = gifts->GetResource(gifts->CurrentGiftId);
    const int32_t n = gifts->GetNumberOfResource(gifts->CurrentGiftId);

    // Cleared before the map is asked to check its icons, since that check follows.
    GameManager::ReturnToGameGiftStatus = false;
    if (MapController* map = MapServices::Map("CheckReturnToGameGiftAndSafeIconStatus")) {
        // The test has run this run: only the icons change, the gift hidden.
        map->CheckReturnToGameGiftAndSafeIconStatus();
    }
    MapServices::ReportToBoth("ReportReturnToGameGift",
                              [](AnalyticsReporter& r) { r.ReportReturnToGameGift(); });

    if (resource == R::ENERGY) {
        if (EnergyManager* energy = GameManager::EnergyManager.Get()) {
            energy->ApplyInfinityEnergy(n);
        } else {
            GameManager::LogEmptySlot("EnergyManager", "ApplyInfinityEnergy");
        }
        // Comes after the payment, so one save holds both the paid gift and the next id.
        AdvanceAndSave(*gifts);
        Close();
        return;
    }
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        player->AddResource(resource, n, "", true, false, true);
    } else {
        GameManager::LogEmptySlot("PlayerManager", "AddResource");
    }
    if (MapController* map = MapServices::Map("MakeBoughtResourceAnimation")) {
        const engine::Image* image = resourceImage.Get();
        // The icons start from the gift's picture, or from the window's own position when there is
        // no image.
        map->MakeBoughtResourceAnimation(
            image != nullptr ? image->transform()->position() : transform()->position(), resource,
            GIFT_ICONS, false);
    }
    AdvanceAndSave(*gifts);
    // The icons fly before the window goes; a window opened over this one is left alone.
    Invoke(CLOSE_DELAY_AFTER_CLAIM, [this] {
        const WindowManager* windows = GameManager::WindowManager.Get();
        if (windows != nullptr && windows->IsLastWindow(this)) {
            Close();
        }
    });
}

void ReturnToGameWindow::Hide() {
    BaseWindow::Hide();
    // Every part goes dark, so the next Show cannot flash the old gift before its routine has run.
    SetShown(playButton, false);
    SetShown(claimButton, false);
    SetShown(particles, false);
    SetShown(subCanvasPanel, false);
    gameObject()->SetActive(false);
    GameManager::DisableBackButton = false;
    WindowHelpers::UncoverScene();
}

void ReturnToGameWindow::Close() {
    BaseWindow::Close();
    WindowHelpers::PlaySound("button_click");
    WindowHelpers::RemoveWindow();
}

}  // namespace game
