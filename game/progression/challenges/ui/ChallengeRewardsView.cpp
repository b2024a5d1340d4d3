/*
 * Shows one reward tier and grants it when claimed. UpdateView copies the tier and works out
 * whether the stars suffice; Claim later grants from those copies, so it must follow an
 * UpdateView. A claim first dispatches OnClaim, then grants and saves, then dispatches
 * OnUpdateView for the next tier. A flying object takes longer: its purchase is saved at once, but
 * placing it on the map waits for a bundle, with the id and path kept in fields until one of the
 * two load callbacks runs.
 */
#include "game/progression/challenges/ui/ChallengeRewardsView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/AssetManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/decoration/MapDecorationManager.h"
#include "game/flying/FlyingObjectController.h"
#include "game/flying/FlyingObjectManager.h"
#include "game/flying/FlyingObjectsBundleWait.h"
#include "game/hint/HintManager.h"
#include "game/loot/LootBoxManager.h"
#include "game/map/MapController.h"
#include "game/map/MapServices.h"
#include "game/offers/ClaimRewardVideoBookPopup.h"
#include "game/progression/challenges/ui/ChallengeResourceView.h"
#include "game/save/PlayerManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {
namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) {
        go->SetActive(shown);
    }
}

void SavePlayer() {
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        player->SaveData();
    } else {
        GameManager::LogEmptySlot("PlayerManager", "SaveData");
    }
}

}  // namespace

// A bundle may still be loading when the view is destroyed, so its callbacks are withdrawn here.
void ChallengeRewardsView::OnDestroy() {
    StopListeningToBundle();
}

void ChallengeRewardsView::SetClaimRewardBookPopup(ClaimRewardVideoBookPopup* popup) {
    _bookPopup = engine::Ref<ClaimRewardVideoBookPopup>(popup);
}

void ChallengeRewardsView::SetStarImage(const std::string& starImageId) {
    const AssetManager* assets = GameManager::AssetManager.Get();
    if (assets == nullptr) {
        return;
    }
    engine::SpritePtr sprite =
        assets->GetSprite(ResourceLoader::LoaderType::CHALLENGE, starImageId);
    for (const engine::Ref<engine::Image>& star : _starImages) {
        // The same sprite goes to every star that exists. If it is missing, the stars keep their
        // present picture and tint.
        if (engine::Image* image = star.Get(); image != nullptr && sprite != nullptr) {
            image->SetSprite(sprite);
            image->SetColor(engine::Color::White());
        }
    }
}

// Sets both the input state and the look, so a tier short of stars gets a grey button that does
// not respond. The tint turns white only along with a found sprite, leaving a placeholder colour
// in place otherwise.
void ChallengeRewardsView::SetButton(engine::Button* button, bool claimable) {
    if (button == nullptr) {
        return;
    }
    button->SetInteractable(claimable);
    auto* image = button->gameObject()->GetComponent<engine::Image>();
    const AssetManager* assets = GameManager::AssetManager.Get();
    if (image != nullptr && assets != nullptr) {
        if (engine::SpritePtr sprite =
                assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS,
                                  claimable ? "green_button" : "grey_button")) {
            image->SetSprite(std::move(sprite));
            image->SetColor(engine::Color::White());
        }
    }
}

void ChallengeRewardsView::UpdateView(const ChallengeRewardsGroup& rewardsGroupData,
                                      int32_t currentStars) {
    // These are copies, so the tier on show stays the one granted even after the owner has moved
    // its own data on. A listener of OnClaim must not call UpdateView, as that would replace the
    // reward before the grant.
    _group = rewardsGroupData;
    // The first reward of the group is the one used; an empty group gives a default reward.
    _reward = _group.Rewards.empty() ? ChallengeReward{} : _group.Rewards.front();
    // Reaching the value exactly is enough: 10 stars of 10 can be claimed, 9 of 10 cannot.
    _claimable = currentStars >= _group.StarsValue;
    const std::string counter = fmt::format("{0}/{1}", currentStars, _group.StarsValue);
    // Resources take precedence: if the reward lists any, its book, hint and other fields are
    // ignored, here and in Claim alike.
    const bool list = !_reward.Resources.empty();
    SetShown(_moreRewardsPanel, list);
    SetShown(_singleRewardPanel, !list);
    if (list) {
        if (engine::Text* text = _moreStarsText.Get()) {
            text->SetText(counter);
        }
        SetButton(_collectMoreButton.Get(), _claimable);
        // All cells are hidden first, so a tier with two resources does not leave cells of a
        // longer one before it on show.
        for (const engine::Ref<ChallengeResourceView>& view : _resourceViews) {
            if (ChallengeResourceView* v = view.Get()) {
                v->Hide();
            }
        }
        if (_reward.Resources.size() > _resourceViews.size()) {
            engine::Log::Error("content: a challenge tier lists {} resources; {} are shown",
                               _reward.Resources.size(), _resourceViews.size());
        }
        // Bounded by both lists. Resources beyond the last cell are not displayed, yet Claim still
        // grants them.
        const size_t shown = std::min(_reward.Resources.size(), _resourceViews.size());
        for (size_t i = 0; i < shown; ++i) {
            if (ChallengeResourceView* v = _resourceViews[i].Get()) {
                v->UpdateView(_reward.Resources[i]);
                v->Show();
            }
        }
        return;
    }
    if (engine::Text* text = _singleStarsText.Get()) {
        text->SetText(counter);
    }
    SetButton(_collectOneButton.Get(), _claimable);
    ChallengeResourceView* view = _singleResourceView.Get();
    if (view == nullptr) {
        return;
    }
    using Type = ResourceLoader::LoaderType;
    // The first kind that is set wins, and Claim tests the kinds in the same order. Change both
    // together, or the player would be shown one reward and given another.
    if (_reward.BookType != LootBoxType::NONE) {
        view->UpdateView(_reward.BookType == LootBoxType::SPECIAL_BOX
                             ? ClaimRewardVideoBookPopup::SPECIAL_BOOK
                             : ClaimRewardVideoBookPopup::NORMAL_BOOK,
                         Type::OTHER, _reward.BooksAmount);
    } else if (_reward.HintType != HintManager::HintType::NONE) {
        view->UpdateView("daily_hints", Type::DAILY_REWARD, _reward.HintsAmount);
    } else if (!_reward.FlyingObjectId.empty()) {
        // Flying objects and decorations carry no amount of their own, so the cell shows 1.
        view->UpdateView(_reward.FlyingObjectId, Type::SHOP, 1);
    } else if (!_reward.MapDecorationId.empty()) {
        view->UpdateView(_reward.MapDecorationId + "_bg_img", Type::STATUE, 1);
    } else {
        // No kind is set, so the cell is hidden instead of keeping the previous tier's reward.
        view->Hide();
        return;
    }
    view->Show();
}

// Both collect buttons end here. The claimable test is repeated because the button's state alone
// does not guard a direct call.
void ChallengeRewardsView::Claim() {
    if (!_claimable || _claiming) {
        return;
    }
    // Guards against a second entry from a listener or a grant call while this one is still
    // running, which would grant the reward twice.
    _claiming = true;
    // The tier moves on before anything is granted, so every save from here on
    // (the book grant saves by itself) already holds it claimed.
    OnClaim.Dispatch();
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (!_reward.Resources.empty()) {
        for (const ChallengeResource& r : _reward.Resources) {
            if (player != nullptr) {
                player->AddResource(r.Type, r.Amount, std::string(), true, false, true);
            }
        }
        // One save after the loop covers all the resources, and it comes before the animations,
        // which are for show.
        SavePlayer();
        MapController* map = GameManager::MapController.Get();
        const size_t shown = std::min(_reward.Resources.size(), _resourceViews.size());
        for (size_t i = 0; i < shown; ++i) {
            ChallengeResourceView* view = _resourceViews[i].Get();
            if (map != nullptr && view != nullptr) {
                // The icon count is capped, not the grant: for an amount of 500, ten icons drop
                // while all 500 were already added above.
                map->MakeBoughtResourceAnimation(
                    view->transform()->position(), _reward.Resources[i].Type,
                    std::min(_reward.Resources[i].Amount, MAX_DROP_ICONS), false);
            }
        }
    } else if (_reward.BookType != LootBoxType::NONE) {
        if (LootBoxManager* books = GameManager::LootBoxManager.Get()) {
            books->BuyLootBox(_reward.BookType, _reward.BooksAmount);
        } else {
            GameManager::LogEmptySlot("LootBoxManager", "BuyLootBox");
        }
        SavePlayer();
        if (ClaimRewardVideoBookPopup* popup = _bookPopup.Get()) {
            // The kind of book is set before the popup is shown, so it opens with the right one.
            if (_reward.BookType == LootBoxType::SPECIAL_BOX) {
                popup->SetSpecialBook();
            } else {
                popup->SetNormalBook();
            }
            popup->Show();
        }
    } else if (_reward.HintType != HintManager::HintType::NONE) {
        if (HintManager* hints = GameManager::HintManager.Get()) {
            hints->AddHint(_reward.HintType, _reward.HintsAmount);
        } else {
            GameManager::LogEmptySlot("HintManager", "AddHint");
        }
        SavePlayer();
    } else if (!_reward.FlyingObjectId.empty()) {
        // This branch has no save of its own because GrantFlyingObject saves on each of its paths.
        GrantFlyingObject(_reward.FlyingObjectId);
    } else if (!_reward.MapDecorationId.empty()) {
        // Granted as bought, at no price.
        if (MapDecorationManager* statues = GameManager::MapDecorationManager.Get()) {
            statues->BuyStatue(_reward.MapDecorationId);
        } else {
            GameManager::LogEmptySlot("MapDecorationManager", "BuyStatue");
        }
        SavePlayer();
    } else {
        // Nothing is granted, but the tier has still moved on through OnClaim, and that has to be
        // stored.
        SavePlayer();
    }
    // Cleared before the dispatch below, so a claim started by a listener of OnUpdateView is not
    // turned away.
    _claiming = false;
    // The book popup does not report its close yet: the view shows the next
    // tier under it at once.
    OnUpdateView.Dispatch();
}

// Buys and finishes the object, then tries to place it. The save comes before the path is looked
// for, so the purchase holds even if no path is free or the bundle fails to load.
void ChallengeRewardsView::GrantFlyingObject(const std::string& id) {
    FlyingObjectManager* manager = GameManager::FlyingObjectManager.Get();
    if (manager == nullptr) {
        GameManager::LogEmptySlot("FlyingObjectManager", "BuyFlyingObject");
        SavePlayer();
        return;
    }
    manager->BuyFlyingObject(id);
    manager->FinishBuildingFlyingObject(id);
    SavePlayer();
    const int32_t path = manager->GetAvailablePath();
    if (path < 0) {
        // Bought and built, it waits in the hangar.
        if (UIController* ui = MapServices::Ui("ShowHangarWindow")) {
            ui->ShowHangarWindow();
        }
        return;
    }
    // Taken from here on, so a deploy while the bundle loads picks another path.
    manager->OccupyPath(path);
    // The load callbacks take no arguments, so the id and path are left here for them.
    _flyingObjectId = id;
    _flyingObjectPath = path;
    if (UIController* ui = MapServices::Ui("SetTopLoadingPanelVisibility")) {
        ui->SetTopLoadingPanelVisibility(true);
    }
    // A false result is treated as a failed load at once, which frees the path and takes the
    // loading panel down again.
    if (!WaitForFlyingObjectsBundle(this, &ChallengeRewardsView::OnFlyingObjectsLoaded,
                                    &ChallengeRewardsView::OnFlyingObjectsNotLoaded)) {
        OnFlyingObjectsNotLoaded();
    }
}

// Names the same pair of methods as the wait did. Both outcomes and OnDestroy come through here,
// so after one callback has run the other is withdrawn too.
void ChallengeRewardsView::StopListeningToBundle() {
    StopWaitingForFlyingObjectsBundle(this, &ChallengeRewardsView::OnFlyingObjectsLoaded,
                                      &ChallengeRewardsView::OnFlyingObjectsNotLoaded);
}

void ChallengeRewardsView::OnFlyingObjectsLoaded() {
    StopListeningToBundle();
    // Id and path are taken into locals before the field is reset to -1, its value when no
    // placement is pending.
    const std::string id = _flyingObjectId;
    const int32_t path = _flyingObjectPath;
    _flyingObjectPath = -1;
    if (FlyingObjectManager* manager = GameManager::FlyingObjectManager.Get()) {
        manager->PlaceFlyingObjectOnMap(id, path);
    }
    if (FlyingObjectController* controller = GameManager::FlyingObjectController.Get()) {
        controller->AddToMap(id, path, true);
    } else {
        GameManager::LogEmptySlot("FlyingObjectController", "AddToMap");
    }
    // Saved again because the placement was made after the save in GrantFlyingObject.
    SavePlayer();
    // Released after AddToMap, which is called while the bundle is still held.
    ReleaseFlyingObjectsBundle();
    // The window goes, so the camera's flight to the object shows.
    if (WindowManager* windows = GameManager::WindowManager.Get()) {
        // Nothing after this reads the view's members, which matters if removing the window
        // destroys the view.
        windows->RemoveWindow();
    }
    if (UIController* ui = MapServices::Ui("SetTopLoadingPanelVisibility")) {
        ui->SetTopLoadingPanelVisibility(false);
    }
}

void ChallengeRewardsView::OnFlyingObjectsNotLoaded() {
    StopListeningToBundle();
    // The object stays bought and built, waiting in the hangar; its path is free again.
    FreeUnplacedFlyingObjectPath(_flyingObjectId, _flyingObjectPath);
    // Reset after the call above, which needs the path to know which one to free.
    _flyingObjectPath = -1;
    if (UIController* ui = MapServices::Ui("SetTopLoadingPanelVisibility")) {
        ui->SetTopLoadingPanelVisibility(false);
    }
}

void ChallengeRewardsView::Show() {
    gameObject()->SetActive(true);
}

void ChallengeRewardsView::Hide() {
    gameObject()->SetActive(false);
}

}  // namespace game
