/*
 * Shows the active quests as a list of slots and keeps that list in step with the quest manager.
 * Create builds it once; after that the manager's signals add a slot for a new quest and remove
 * that of a completed one. A removed slot leaves its index behind, and Instantiate puts the next
 * slot there, so a replacement appears where the old quest stood. Show and Hide are a pair: the
 * top panel, the blur and the scroll routine set going by one are undone by the other.
 */
#include "game/progression/quests/ui/QuestWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/map/MapController.h"
#include "game/map/MapServices.h"
#include "game/offers/ClaimRewardVideoBookPopup.h"
#include "game/progression/quests/GameQuest.h"
#include "game/progression/quests/QuestManager.h"
#include "game/progression/quests/ui/DailyQuestSlot.h"
#include "game/progression/quests/ui/QuestSlot.h"
#include "game/ui/MobileBlurBlend.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowManager.h"
#include "game/ui/components/ScrollRectEnsureVisible.h"

#include <algorithm>

namespace game {

using Resources = Config::Resources;

void QuestWindow::Awake() {
    QuestManager* quests = GameManager::QuestManager.Get();
    if (quests == nullptr) {
        GameManager::LogEmptySlot("QuestManager", "OnNewQuestAdded");
        return;
    }
    // Until the list is built on the first opening it reads the quests then.
    added_ = quests->OnNewQuestAdded.Subscribe([this](GameQuest& q) {
        if (listBuilt_) {
            CreateSlot(q);
        }
    });
    completed_ = quests->OnQuestCompleted.Subscribe([this](GameQuest& q) {
        // Before the list is built there is no slot to remove.
        if (listBuilt_) {
            DestroySlot(q);
        }
    });
    last_ = quests->OnLastQuestCompleted.Subscribe([this] { OnLastQuestCompleted(); });
}

void QuestWindow::OnDestroy() {
    added_.Reset();
    completed_.Reset();
    last_.Reset();
}

void QuestWindow::Create() {
    if (listBuilt_) {
        return;
    }
    listBuilt_ = true;
    const QuestManager* quests = GameManager::QuestManager.Get();
    if (quests == nullptr) {
        GameManager::LogEmptySlot("QuestManager", "ActiveRegularQuests");
        return;
    }
    // The daily slot is made before the regular ones, so it heads the list when slots are added in
    // order.
    if (GameQuest* daily = quests->ActiveDailyQuest()) {
        CreateDailySlot(*daily);
    }
    // A copy: a slot's set-up must not see the list change under it.
    const std::vector<std::shared_ptr<GameQuest>> regular = quests->ActiveRegularQuests();
    for (const std::shared_ptr<GameQuest>& q : regular) {
        CreateSlot(*q);
    }
    if (engine::GameObject* all = _collectAllButton.Get()) {
        all->SetActive(false);
    }
}

engine::GameObject* QuestWindow::Instantiate(SlotTemplate make) {
    engine::RectTransform* list = content.Get();
    if (list == nullptr || make == nullptr) {
        engine::Log::Error("quest window: no list or slot template");
        return nullptr;
    }
    engine::GameObject* slot = make(list);
    // An index of -1 means no slot has been removed yet, and the new one stays where the template
    // put it. With the daily slot at 0 and A, B, C at 1 to 3, collecting B stores 2, so its
    // replacement goes to 2 and C keeps 3. The index is not cleared after use.
    if (slot != nullptr && _lastDestroyedSlotIndex != -1) {
        slot->transform()->SetSiblingIndex(_lastDestroyedSlotIndex);
    }
    return slot;
}

// Does nothing further if the template fails or carries no QuestSlot; the quest is then simply not
// listed, and DestroySlot later finds no entry for it.
void QuestWindow::CreateSlot(GameQuest& gameQuest) {
    engine::GameObject* go = Instantiate(slotTemplate);
    auto* slot = go != nullptr ? go->GetComponent<QuestSlot>() : nullptr;
    if (slot == nullptr) {
        return;
    }
    slot->Initialize(gameQuest);
    slot->SetClaimRewardVideoBookPopup(_claimRewardVideoBookPopup.Get());
    // The raw address serves only as the key by which DestroySlot finds the entry. The slot itself
    // shares ownership of the quest from Initialize on.
    _slots.emplace_back(&gameQuest, engine::Ref<QuestSlot>(slot));
}

void QuestWindow::CreateDailySlot(GameQuest& gameQuest) {
    engine::GameObject* go = Instantiate(dailySlotTemplate);
    auto* slot = go != nullptr ? go->GetComponent<DailyQuestSlot>() : nullptr;
    if (slot == nullptr) {
        return;
    }
    slot->Initialize(gameQuest);
    slot->SetClaimRewardVideoBookPopup(_claimRewardVideoBookPopup.Get());
    _dailySlot = engine::Ref<DailyQuestSlot>(slot);
}

// The map runs the delay where there is one, so it does not hang on this window, which Hide
// deactivates. A callback can therefore outlive the window and must check for it.
void QuestWindow::RunLater(double seconds, std::function<void()> fn) {
    if (MapController* map = GameManager::MapController.Get()) {
        map->Invoke(seconds, std::move(fn));
    } else {
        Invoke(seconds, std::move(fn));
    }
}

void QuestWindow::DestroySlot(GameQuest& gameQuest) {
    DailyQuestSlot* daily = _dailySlot.Get();
    if (daily != nullptr && daily->Quest() == &gameQuest) {
        // Stored at once, although the slot goes only after the delay, so a quest added in between
        // already takes the head of the list.
        _lastDestroyedSlotIndex = 0;
        // The callback holds references instead of plain pointers, as window and slot may both be
        // gone when it runs. The slot's reference is a copy, so a later change of _dailySlot does
        // not turn the callback on another slot.
        engine::Ref<QuestWindow> self(this);
        engine::Ref<DailyQuestSlot> slot = _dailySlot;
        RunLater(DAILY_SLOT_DESTROY_DELAY, [self, slot] {
            if (DailyQuestSlot* s = slot.Get()) {
                s->gameObject()->SetActive(false);
                s->transform()->SetParent(nullptr, false);
                engine::Destroy(s->gameObject());
            }
            // Cleared only if it still refers to the slot just removed; a newer daily slot must
            // stay.
            if (QuestWindow* w = self.Get(); w != nullptr && w->_dailySlot.Get() == slot.Get()) {
                w->_dailySlot = {};
            }
        });
        return;
    }
    auto it = std::find_if(_slots.begin(), _slots.end(),
                           [&](const auto& entry) { return entry.first == &gameQuest; });
    if (it == _slots.end()) {
        return;
    }
    // Read before the erase, which invalidates the iterator. The entry goes even when its slot no
    // longer exists, so no stale key is left in the list.
    QuestSlot* slot = it->second.Get();
    _slots.erase(it);
    if (slot == nullptr) {
        return;
    }
    // The index has to be read before Detach, which takes the slot off the list.
    _lastDestroyedSlotIndex = slot->transform()->GetSiblingIndex();
    slot->Detach();
}

void QuestWindow::OnLastQuestCompleted() {
    const QuestManager* quests = GameManager::QuestManager.Get();
    // The signal alone is not enough to close the window: both kinds of quest are asked for again,
    // and one that is still active keeps it open.
    if (quests == nullptr || quests->IsAnyRegularQuestActive() || quests->IsAnyDailyQuestActive()) {
        return;
    }
    WindowManager* windows = GameManager::WindowManager.Get();
    if (windows == nullptr) {
        GameManager::LogEmptySlot("WindowManager", "RemoveWindow");
        return;
    }
    // Only while it is the window on top; hidden, it has nothing to close.
    if (windows->IsLastWindow(this)) {
        windows->RemoveWindow();
    }
}

void QuestWindow::Show() {
    BaseWindow::Show();
    if (UIController* ui = MapServices::Ui("SetupTopPanel")) {
        ui->SetupTopPanel({Resources::MAIN_CURRENCY, Resources::SPECIAL_CURRENCY, Resources::ENERGY,
                           Resources::STARS, Resources::PRESTIGE});
        ui->SetTopPanelButtonsVisibility(false, true);
        if (MobileBlurBlend* blur = ui->mobileBlurBlend.Get()) {
            blur->Activate();
        }
    }
    gameObject()->SetActive(true);
    if (MapController* map = MapServices::Map("Deselect")) {
        map->Deselect(false);
    }
    // Stopping the earlier routine first means that a second Show within the delay leaves one
    // scroll pending, not two.
    StopRoutine(scroll_);
    scroll_ = StartRoutine(ScrollToCompleteSlot());
}

engine::Routine QuestWindow::ScrollToCompleteSlot() {
    co_await engine::Wait(SCROLL_DELAY);
    ScrollRectEnsureVisible* scroll = _scrollRectEnsureVisible.Get();
    if (scroll == nullptr) {
        co_return;
    }
    engine::GameObject* target = nullptr;
    const QuestManager* quests = GameManager::QuestManager.Get();
    const GameQuest* daily = quests != nullptr ? quests->ActiveDailyQuest() : nullptr;
    DailyQuestSlot* dailySlot = _dailySlot.Get();
    // A completed daily quest takes precedence over the regular ones. If it has no daily slot, the
    // list does not scroll at all, because the regular slots are searched only in the other
    // branch.
    if (daily != nullptr && daily->IsComplete()) {
        if (dailySlot != nullptr) {
            target = dailySlot->gameObject();
        }
    } else {
        // The first match in _slots wins, which is the order of creation and not always that on
        // screen: a replacement is appended here even when it is shown further up.
        for (const auto& [quest, ref] : _slots) {
            QuestSlot* slot = ref.Get();
            // Both the slot and its quest are checked, since a slot lets go of its quest in
            // OnDestroy.
            if (slot != nullptr && slot->Quest() != nullptr && slot->Quest()->IsComplete()) {
                target = slot->gameObject();
                break;
            }
        }
    }
    if (target != nullptr) {
        scroll->CenterOnItem(target->GetComponent<engine::RectTransform>());
    }
}

void QuestWindow::Hide() {
    BaseWindow::Hide();
    // The book popup is hidden along with the window, so it does not stay up without it.
    if (ClaimRewardVideoBookPopup* popup = _claimRewardVideoBookPopup.Get()) {
        popup->Hide();
    }
    // Hiding within the scroll delay cancels the scroll, which would otherwise run on a hidden
    // list.
    StopRoutine(scroll_);
    gameObject()->SetActive(false);
    if (UIController* ui = MapServices::Ui("ResetTopPanel")) {
        if (MobileBlurBlend* blur = ui->mobileBlurBlend.Get()) {
            blur->Deactivate();
        }
        ui->ResetTopPanel();
    }
}

// Plays the click and asks for the window's removal; the top panel and blur are not touched here,
// as putting them back is left to Hide.
void QuestWindow::Close() {
    BaseWindow::Close();
    MapServices::PlaySound("button_click");
    WindowHelpers::RemoveWindow();
}

}  // namespace game
