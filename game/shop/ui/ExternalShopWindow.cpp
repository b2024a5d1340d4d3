/*
 * Runs the main shop window: it picks a tab, builds that tab's rows and feeds them to the matching
 * list. SetData has to come before Show, because Show reads the stored tab and minimum through
 * Create and OnCategoryChanged. OnCategoryChanged swaps the visible list and starts MakeSlots with
 * the result of BuildRows, which puts the ad rows ahead of the catalogue items. Taps inside rows
 * come back through two private signals that the window listens to between OnEnable and OnDisable.
 */
#include "game/shop/ui/ExternalShopWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/content/ContentManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/offers/ClaimRewardVideoBookPopup.h"
#include "game/save/PlayerManager.h"
#include "game/services/MonetizationSettings.h"
#include "game/shop/ShopManager.h"
#include "game/shop/ui/ExternalShopCategoryTab.h"
#include "game/shop/ui/ExternalShopScrollView.h"
#include "game/shop/ui/ExternalToolsShopScrollView.h"
#include "game/shop/ui/ShopInfoPopup.h"
#include "game/shop/ui/ShopResourceSlot.h"
#include "game/shop/ui/ShopWindowFrame.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/TutorialMainShopTrigger.h"
#include "game/ui/UIController.h"

namespace game {
namespace {

// MakeSlots waits this long once the list is initialized, then kBeforeJump between setting the
// rows and jumping to the first.
constexpr double kBeforeRows = 0.2;
constexpr double kBeforeJump = 0.1;
// As a zero-based index on the special currency tab, 2 is the first catalogue item when both ad
// rows are present, and the second when the player has too few stars for the second ad row.
constexpr int32_t kNextSlotIndex = 2;
constexpr const char* kMainShopTutorialId = "mainshoptrigger";

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = go.Get()) {
        g->SetActive(active);
    }
}

}  // namespace

ExternalShopCategoryTab* ExternalShopWindow::Tab(Category category) const {
    return ShopWindowFrame::FindTab(_bottomTabs, category);
}

// Both lists fit this return type because the tools list derives from ExternalShopScrollView. The
// result can be null, so callers check it.
ExternalShopScrollView* ExternalShopWindow::CurrentList() const {
    if (_currentTab == Category::TOOLS) {
        return _externalToolsShopScrollView.Get();
    }
    return _externalShopScrollView.Get();
}

void ExternalShopWindow::OnEnable() {
    // Starting from an empty vector keeps just the handles of the current enable.
    subscriptions_.clear();
    engine::Ref<ExternalShopWindow> self(this);
    if (EventManager* events = GameManager::EventManager.Get()) {
        // The owner and the key string identify the handler; OnDisable must pass the same pair to
        // remove it.
        events->Add(EventManager::WATCHED_SPECIAL_BOOK_REWARD_VIDEO, this, "claim_book", [self] {
            if (ExternalShopWindow* w = self.Get()) {
                w->OpenClaimBookPopup();
            }
        });
        events->Add(EventManager::SCROLL_TO_NEXT_SLOT, this, "next_slot", [self] {
            if (ExternalShopWindow* w = self.Get()) {
                w->ScrollToNextSlot();
            }
        });
    } else {
        GameManager::LogEmptySlot("EventManager", "Add");
    }
    ShopWindowFrame::ListenToTabs(_bottomTabs, subscriptions_, [self](Category c) {
        if (ExternalShopWindow* w = self.Get()) {
            w->OnCategoryChanged(c);
        }
    });
    // Catalogue rows fire this signal through the callbacks made in BuildRows, so a row needs no
    // knowledge of the popup.
    subscriptions_.push_back(_onOpenInfo.Subscribe([this] { OpenInfoPopup(); }));
    subscriptions_.push_back(_onClaimBook.Subscribe([this] { OpenClaimBookPopup(); }));
    engine::GameObject* go = _claimBookPopup.Get();
    // The field holds a plain GameObject, so the popup component is looked up here, and a missing
    // object or component just leaves out the close subscription.
    if (auto* popup = go != nullptr ? go->GetComponent<ClaimRewardVideoBookPopup>() : nullptr) {
        subscriptions_.push_back(popup->OnPopupClose.Subscribe([this] { OnBookPopupClosed(); }));
    }
}

void ExternalShopWindow::OnBookPopupClosed() {
    // The rows show what the book changed (a slot's cooldown, its count).
    if (ExternalShopScrollView* list = CurrentList()) {
        // Unlike MakeSlots, this sets the rows at once and does not jump to the first row
        // afterwards.
        list->SetItems(BuildRows(), false);
    }
}

void ExternalShopWindow::OnDisable() {
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->Remove(EventManager::WATCHED_SPECIAL_BOOK_REWARD_VIDEO, this, "claim_book");
        events->Remove(EventManager::SCROLL_TO_NEXT_SLOT, this, "next_slot");
    }
    subscriptions_.clear();
}

// The object is made active before Create starts the row routine on it, and the tutorial check
// runs last, when the tab and its list are already chosen.
void ExternalShopWindow::Show() {
    BaseWindow::Show();
    if (UIController* ui = GameManager::UIController.Get()) {
        using R = Config::Resources;
        ui->SetupTopPanel({R::MAIN_CURRENCY, R::SPECIAL_CURRENCY, R::ENERGY});
        ui->SetTopPanelButtonsVisibility(false, true);
    }
    // Hide makes the opposite call, so the two must stay paired or the map cameras remain off
    // after the shop is gone.
    ShopWindowFrame::SetMapCameras(false);
    gameObject()->SetActive(true);
    Create();
    ShowTutorialStep();
}

void ExternalShopWindow::Hide() {
    BaseWindow::Hide();
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->ResetTopPanel();
    }
    ShopWindowFrame::SetMapCameras(true);
    // Both popups are shut along with the window, so the next show does not begin with one left
    // open.
    if (ShopInfoPopup* popup = _shopInfoPopup.Get()) {
        popup->Close();
    }
    SetActive(_claimBookPopup, false);
    // The next show rebuilds its tab even when the tab is unchanged.
    _previousTab = Category::NONE;
    gameObject()->SetActive(false);
}

void ExternalShopWindow::Close() {
    BaseWindow::Close();
    ShopWindowFrame::CloseWindow();
}

// Takes the same path as a tap on a tab, after clearing the selection. The minimum from SetData
// stays in force, so a currency tab reached this way is still filtered by it.
void ExternalShopWindow::ChangeTab(Category category) {
    ResetTabs();
    OnCategoryChanged(category);
}

void ExternalShopWindow::Create() {
    // The extra currency bar appears just where a HOUIController exists.
    SetActive(_hoTopPanel, GameManager::HOUIController.Get() != nullptr);
    SetActive(_bottomPanelWithTabs, true);
    ResetTabs();
    // Passing the stored tab back in as the new category is what opens the tab chosen by SetData.
    OnCategoryChanged(_currentTab);
}

void ExternalShopWindow::ResetTabs() {
    ShopWindowFrame::DeselectTabs(_bottomTabs);
}

std::vector<MultiShopModel> ExternalShopWindow::AdRows() const {
    std::vector<MultiShopModel> rows;
    const ContentManager* content = GameManager::ContentManager.Get();
    const AdditionalFeature* feature =
        content != nullptr ? content->GetAdditionalFeature(GameManager::MapId) : nullptr;
    // The star thresholds come from this feature, so a map without one gets no ad rows.
    if (feature == nullptr) {
        return rows;
    }
    const GameParameters& p = feature->gameParameters;
    const PlayerManager* player = GameManager::PlayerManager.Get();
    // A missing player manager counts as zero stars, which hides a star-gated row unless its
    // requirement is zero or less.
    const int32_t stars = player != nullptr ? player->GetAllStars(GameManager::MapId) : 0;
    auto add = [&rows](MultiShopModel::Type type, bool adMode) {
        MultiShopModel row;
        row.SlotType = type;
        row.AdMode = adMode;
        rows.push_back(std::move(row));
    };
    // A map with no settings for this type counts as not using ads.
    auto useAds = [](MonetizationParams::Type type) {
        const std::optional<MonetizationParams> m =
            MonetizationSettings::Find(GameManager::MapId, type);
        return m.has_value() && m->UseAds;
    };
    using T = MultiShopModel::Type;
    switch (_currentTab) {
        case Category::MAIN_CURRENCY:
            if (stars >= p.mainAndSpecialCurrencyAdShopSlotStarsReq) {
                add(T::ADDITIONAL_MAIN_CURRENCY, false);
            }
            break;
        case Category::SPECIAL_CURRENCY:
            // This row has no star condition, unlike the one after it: with 10 stars and a
            // requirement of 15, this tab gets one ad row and the main currency tab gets none.
            add(T::ADDITIONAL_WOF_SPECIAL_CURRENCY,
                useAds(MonetizationParams::Type::WOF_SPECIAL_CURRENCY));
            if (stars >= p.mainAndSpecialCurrencyAdShopSlotStarsReq) {
                add(T::ADDITIONAL_SPECIAL_CURRENCY, false);
            }
            break;
        case Category::BOOKS:
            if (stars >= p.specialBookAdShopSlotStarsReq) {
                add(T::ADDITIONAL_BOOKS, false);
            }
            break;
        case Category::TOOLS:
            if (stars >= p.wheelOfFortuneAdSlotStarsReq) {
                add(T::ADDITIONAL_WOF_TOOLS, useAds(MonetizationParams::Type::WOF_TOOLS));
            }
            break;
        default:
            break;
    }
    return rows;
}

std::vector<MultiShopModel> ExternalShopWindow::BuildRows() const {
    std::vector<MultiShopModel> rows = AdRows();
    const ShopManager* shop = GameManager::ShopManager.Get();
    if (shop == nullptr) {
        // The ad rows do not depend on the shop manager, so they are still returned without it.
        GameManager::LogEmptySlot("ShopManager", "GetItemsByCategory");
        return rows;
    }
    // One set of callbacks is shared by the catalogue rows of this build; rows from AdRows get no
    // Actions here.
    auto events = std::make_shared<MultiShopModel::Events>();
    // The method is const, but the callbacks later fire the window's signals, hence the cast. Each
    // callback checks the ref again when it runs, as the window may be gone by then.
    engine::Ref<ExternalShopWindow> self(const_cast<ExternalShopWindow*>(this));
    events->OnOpenInfo = [self] {
        if (ExternalShopWindow* w = self.Get()) {
            w->_onOpenInfo();
        }
    };
    events->OnClaimBook = [self] {
        if (ExternalShopWindow* w = self.Get()) {
            w->_onClaimBook();
        }
    };
    // The minimum applies to the two currency tabs and looks at the first reward alone. With a
    // minimum of 500, a pack of 300 is skipped and one of 500 stays; the default of -1 lets
    // through packs of zero or more and packs without rewards.
    const bool currencyTab =
        _currentTab == Category::MAIN_CURRENCY || _currentTab == Category::SPECIAL_CURRENCY;
    for (const ShopItem* item : shop->GetItemsByCategory(GameManager::MapId, _currentTab)) {
        if (item == nullptr || !item->visible) {
            continue;
        }
        // A pack without reward rows covers no shortfall.
        if (currencyTab &&
            (item->rewards.empty() ? _minValue > 0 : item->rewards.front().Value < _minValue)) {
            continue;
        }
        MultiShopModel row;
        row.SlotType = MultiShopModel::Type::SHOP;
        row.Actions = events;
        row.ShopItemData = *item;
        rows.push_back(std::move(row));
    }
    return rows;
}

void ExternalShopWindow::OnCategoryChanged(Category category) {
    if (!ShopWindowFrame::SwitchTab(_bottomTabs, _currentTab, _previousTab, category)) {
        return;
    }
    // From here on the code, BuildRows included, reads _currentTab and not the argument, so it
    // relies on SwitchTab having stored the new tab.
    const bool tools = _currentTab == Category::TOOLS;
    SetActive(_resourcePanel, tools);
    if (ExternalToolsShopScrollView* list = _externalToolsShopScrollView.Get()) {
        list->gameObject()->SetActive(tools);
    }
    if (ExternalShopScrollView* list = _externalShopScrollView.Get()) {
        list->gameObject()->SetActive(!tools);
    }
    // MakeSlots looks up the current list after its waits, so a routine left from the previous tab
    // would put that tab's rows into the new tab's list.
    StopRoutine(makeSlots_);
    makeSlots_ = StartRoutine(MakeSlots(BuildRows()));
}

// Takes the rows by value so that the coroutine owns them across its waits. The list is fetched
// anew after each suspension, because a pointer kept from before could be stale.
engine::Routine ExternalShopWindow::MakeSlots(std::vector<MultiShopModel> items) {
    while (true) {
        ExternalShopScrollView* list = CurrentList();
        if (list == nullptr) {
            co_return;
        }
        if (list->IsInitialized()) {
            break;
        }
        // Tries again each frame until the list is initialized; the check above ends the routine
        // if the list disappears meanwhile.
        co_await engine::NextFrame();
    }
    co_await engine::Wait(kBeforeRows);
    if (ExternalShopScrollView* list = CurrentList()) {
        list->SetItems(std::move(items), false);
    } else {
        co_return;
    }
    co_await engine::Wait(kBeforeJump);
    if (ExternalShopScrollView* list = CurrentList()) {
        list->JumpTo(0);
    }
}

void ExternalShopWindow::OpenInfoPopup() {
    if (ShopInfoPopup* popup = _shopInfoPopup.Get()) {
        popup->Open();
    }
}

void ExternalShopWindow::OpenClaimBookPopup() {
    // The book itself is already in the player's stock.
    engine::GameObject* go = _claimBookPopup.Get();
    auto* popup = go != nullptr ? go->GetComponent<ClaimRewardVideoBookPopup>() : nullptr;
    if (popup == nullptr) {
        engine::Log::Debug("shop: no book popup to open");
        return;
    }
    // The popup is set to the special book before it is shown.
    popup->SetSpecialBook();
    popup->Show();
}

void ExternalShopWindow::ScrollToNextSlot() {
    if (_currentTab != Category::SPECIAL_CURRENCY) {
        return;
    }
    if (ExternalShopScrollView* list = _externalShopScrollView.Get()) {
        // The routine runs on the list, so stopping makeSlots_ does not stop this scroll.
        list->StartRoutine(list->ScrollToWithAnimationAndDelay(kNextSlotIndex, 0.5));
    }
}

std::pair<bool, engine::Vec3> ExternalShopWindow::GetResourcePositionForTools(
    Config::Resources resource) const {
    engine::GameObject* panel = _resourcePanel.Get();
    if (!gameObject()->activeInHierarchy() || panel == nullptr) {
        return {false, {}};
    }
    // Looks at direct children alone, so counters must sit right under the resource panel. A
    // counter at x 300 yields x 240.
    for (engine::Transform* child : panel->transform()->children()) {
        auto* slot = child->gameObject()->GetComponent<ShopResourceSlot>();
        if (slot != nullptr && slot->Type() == resource) {
            engine::Vec3 at = child->position();
            at.x -= 60.0f;
            return {true, at};
        }
    }
    return {false, {}};
}

void ExternalShopWindow::ShowTutorialStep() {
    // A missing UI controller ends this silently, while a missing tutorial manager is logged.
    if (GameManager::UIController.Get() == nullptr) {
        return;
    }
    const NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    if (tutorial == nullptr) {
        GameManager::LogEmptySlot("NewTutorialManager", "IsTutorialCompleted");
        return;
    }
    if (tutorial->IsTutorialCompleted(kMainShopTutorialId)) {
        return;
    }
    // The tour object is inactive until it starts, so the search passes true to take in inactive
    // children.
    if (auto* tour = gameObject()->GetComponentInChildren<TutorialMainShopTrigger>(true)) {
        tour->StartStep();
    }
}

}  // namespace game
