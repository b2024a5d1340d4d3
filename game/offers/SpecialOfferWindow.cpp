/*
 * Runs the paged offer window. Show builds a page for each active offer and lays the pages side by
 * side in a strip, one window width apart. An arrow changes _offerIndex and slides the strip by
 * that width; the page that arrives is activated when the slide ends. While the window is shown, a
 * bought book opens the claim popup. Hide drops the subscriptions, gives back the blend and top
 * panel, and destroys the pages, so the next Show starts from nothing.
 */
#include "game/offers/SpecialOfferWindow.h"

#include "engine/anim/Tween.h"
#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/map/MapServices.h"
#include "game/offers/ClaimRewardVideoBookPopup.h"
#include "game/offers/SpecialOfferWindowContent.h"
#include "game/offers/SpecialOffersManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"

#include <algorithm>

namespace game {
namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) {
        go->SetActive(shown);
    }
}

}  // namespace

void SpecialOfferWindow::Show() {
    BaseWindow::Show();
    if (SpecialOffersManager* offers = GameManager::SpecialOffersManager.Get()) {
        bookBought_ = offers->OnBookIsBought.Subscribe(
            [this](bool normal, bool special) { OnBookIsBought(normal, special); });
    } else {
        GameManager::LogEmptySlot("SpecialOffersManager", "OnBookIsBought");
    }
    if (ClaimRewardVideoBookPopup* popup = _claimRewardVideoBookPopup.Get()) {
        // The pages' arrows follow the offers the purchase left.
        bookPopupClosed_ = popup->OnPopupClose.Subscribe([this] { RefreshArrows(); });
    }
    UIController* ui = MapServices::Ui("ShowBlend");
    if (ui != nullptr) {
        ui->ShowBlend();
    }
    gameObject()->SetActive(true);
    if (ui != nullptr) {
        ui->SetupTopPanel({Config::Resources::MAIN_CURRENCY, Config::Resources::SPECIAL_CURRENCY,
                           Config::Resources::ENERGY, Config::Resources::STARS,
                           Config::Resources::PRESTIGE});
        ui->SetTopPanelButtonsVisibility(false, true);
    }

    // Leftover pages go first and the strip returns to x 0, the place where page 0 is in view.
    DestroyPages();
    engine::RectTransform* strip = _contentRectTransform.Get();
    if (strip != nullptr) {
        engine::Vec2 at = strip->anchoredPosition();
        strip->SetAnchoredPosition({0.0f, at.y});
    }
    auto* root = dynamic_cast<engine::RectTransform*>(transform());
    // Measured on each Show, so pages and flips follow the window's present width; without a
    // RectTransform both sizes are 0.
    _contentOffset = root != nullptr ? root->rect().width : 0.0f;
    const float height = root != nullptr ? root->rect().height : 0.0f;
    std::vector<std::shared_ptr<SpecialOffer>> active;
    if (SpecialOffersManager* offers = GameManager::SpecialOffersManager.Get()) {
        active = offers->GetActiveSpecialOffers();
    } else {
        GameManager::LogEmptySlot("SpecialOffersManager", "GetActiveSpecialOffers");
    }
    if (strip != nullptr && pageTemplate != nullptr) {
        for (size_t i = 0; i < active.size(); ++i) {
            SpecialOfferWindowContent* page = pageTemplate(strip);
            if (page == nullptr) {
                continue;
            }
            page->Create(active[i]);
            auto* rt = dynamic_cast<engine::RectTransform*>(page->transform());
            if (rt != nullptr) {
                rt->SetSize({_contentOffset, height});
                // With a width of 1920, page 2 sits at 3840 and comes into view when the strip is
                // at -3840.
                rt->SetAnchoredPosition(
                    {_contentOffset * static_cast<float>(i), rt->anchoredPosition().y});
            }
            _contents.emplace_back(page);
        }
    }
    _offerIndex = 0;
    // Only the first page starts its reveal here; the others wait until a flip brings them in.
    if (!_contents.empty()) {
        if (SpecialOfferWindowContent* first = _contents.front().Get()) {
            first->Activate();
        }
    }
    RefreshArrows();
}

void SpecialOfferWindow::RefreshArrows() {
    const bool left = _offerIndex > 0;
    // The cast to int matters for an empty list: the bound becomes -1 and the right arrow stays
    // hidden, where an unsigned size would wrap. With three pages, index 0 shows right only, 1
    // both, 2 left only.
    const bool right = _offerIndex < static_cast<int>(_contents.size()) - 1;
    SetShown(_leftArrowButton, left);
    SetShown(_leftHitmaskArrowButton, left);
    SetShown(_rightArrowButton, right);
    SetShown(_rightHitmaskArrowButton, right);
}

void SpecialOfferWindow::GoToLeft() {
    MapServices::PlaySound("button_click");
    // The index is clamped but Flip moves the strip regardless, so this relies on the left arrow
    // being hidden on page 0.
    _offerIndex = std::max(0, _offerIndex - 1);
    Flip(1.0f);
}

void SpecialOfferWindow::GoToRight() {
    MapServices::PlaySound("button_click");
    _offerIndex = std::min(_offerIndex + 1, static_cast<int>(_contents.size()) - 1);
    Flip(-1.0f);
}

void SpecialOfferWindow::Flip(float direction) {
    // Arrows stay hidden during the slide. The target is worked out from the strip's current x, so
    // a second flip begun halfway would leave it between pages.
    SetShown(_leftArrowButton, false);
    SetShown(_leftHitmaskArrowButton, false);
    SetShown(_rightArrowButton, false);
    SetShown(_rightHitmaskArrowButton, false);
    engine::RectTransform* strip = _contentRectTransform.Get();
    if (strip == nullptr) {
        return;
    }
    const float from = strip->anchoredPosition().x;
    // With a width of 1920, going right from page 0 takes x from 0 to -1920.
    const float to = from + direction * _contentOffset;
    engine::Ref<engine::RectTransform> stripRef(strip);
    engine::Tweens::Value(strip, from, to, SWITCH_SCREEN_ANIMATION_TIME, [stripRef](float x) {
        if (engine::RectTransform* s = stripRef.Get()) {
            s->SetAnchoredPosition({x, s->anchoredPosition().y});
        }
    }).OnComplete([self = engine::Ref<SpecialOfferWindow>(this)] {
        SpecialOfferWindow* w = self.Get();
        if (w == nullptr) {
            return;
        }
        w->RefreshArrows();
        const auto index = static_cast<size_t>(w->_offerIndex);
        // If Hide empties _contents during the slide, the index is out of range and no page is
        // activated.
        if (index < w->_contents.size()) {
            if (SpecialOfferWindowContent* page = w->_contents[index].Get()) {
                page->Activate();
            }
        }
    });
}

void SpecialOfferWindow::OnBookIsBought(bool normal, bool special) {
    ClaimRewardVideoBookPopup* popup = _claimRewardVideoBookPopup.Get();
    if (popup == nullptr) {
        return;
    }
    // Special wins when both flags are set; with neither, the popup still opens with the book it
    // already has.
    if (special) {
        popup->SetSpecialBook();
    } else if (normal) {
        popup->SetNormalBook();
    }
    popup->Show();
}

void SpecialOfferWindow::DestroyPages() {
    _contents.clear();
    if (engine::RectTransform* strip = _contentRectTransform.Get()) {
        // Children are gathered before any is destroyed, so the walk by index cannot be upset by
        // the strip changing. Everything under the strip goes, listed in _contents or not.
        std::vector<engine::GameObject*> children;
        for (size_t i = 0; i < strip->childCount(); ++i) {
            children.push_back(strip->GetChild(i)->gameObject());
        }
        for (engine::GameObject* child : children) {
            // Off at once, so nothing of a page draws or listens before it goes.
            child->SetActive(false);
            engine::Destroy(child);
        }
    }
}

void SpecialOfferWindow::Hide() {
    BaseWindow::Hide();
    if (ClaimRewardVideoBookPopup* popup = _claimRewardVideoBookPopup.Get()) {
        popup->Hide();
    }
    // Without these resets a hidden window would still open its popup on a purchase.
    bookBought_.Reset();
    bookPopupClosed_.Reset();
    gameObject()->SetActive(false);
    if (UIController* ui = MapServices::Ui("HideBlend")) {
        ui->HideBlend();
        ui->ResetTopPanel();
    }
    DestroyPages();
}

void SpecialOfferWindow::Close() {
    BaseWindow::Close();
    WindowHelpers::RemoveWindow();
}

}  // namespace game
