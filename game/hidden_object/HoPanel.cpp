/*
 * Lists the items still to find in the slots of the current search mode, and uses those slots to
 * decide which item may be taken. CreateSlots stores the mode and a pointer to the caller's list;
 * later calls read both, so that list must stay alive as long as the panel uses it. When an item
 * is taken, its word or image slot goes into refilling_ and is cleared, and the slot's
 * OnScaleCompleted signal then brings in the next unlisted item. An item's CanBeTaken flag doubles
 * as the mark that a slot already lists it.
 */
#include "game/hidden_object/HoPanel.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HOSceneLogic.h"
#include "game/hidden_object/HoCamera.h"
#include "game/hidden_object/HoFindDifferencesSlot.h"
#include "game/hidden_object/HoImageSlot.h"
#include "game/hidden_object/HoItem.h"
#include "game/hidden_object/HoSpecialItemSlot.h"
#include "game/hidden_object/HoWordSlot.h"

#include <algorithm>

namespace game {

using T = HoType::Type;

bool HoPanel::IsWordMode(T t) {
    switch (t) {
        case T::WORDS:
        case T::ANAGRAM:
        case T::DISAPPEARING:
        case T::MIRROR_X:
        case T::MIRROR_B:
        case T::PROMPT:
        case T::WORDS_WITHOUT_LETTERS:
        case T::TEST:
            return true;
        default:
            return false;
    }
}

bool HoPanel::IsImageMode(T t) {
    return t == T::IMAGES || t == T::SHAPES || t == T::BLINDS;
}

bool HoPanel::IsChallengeWordMode(T t) {
    return t == T::CHALLENGE_WORD || t == T::CHALLENGE_ANAGRAM || t == T::CHALLENGE_DISAPPEARING ||
           t == T::CHALLENGE_MIRROR_X || t == T::CHALLENGE_WORD_WITHOUT_LETTERS;
}

bool HoPanel::IsChallengeImageMode(T t) {
    return t == T::CHALLENGE_IMAGE || t == T::CHALLENGE_SHAPE;
}

// A null rectangle gives the origin. If the scene logic, its camera holder or the item camera is
// absent, the screen point comes back unconverted, in pixels; z is 0 in each case.
engine::Vec3 HoPanel::InterfaceToItemCamera(const engine::RectTransform* rect) {
    if (rect == nullptr) {
        return {};
    }
    // Screen canvases lay out in screen pixels: the slot's centre is its spot on screen.
    const engine::Vec2 screen = rect->WorldCenter();
    HOSceneLogic* logic = GameManager::HOSceneLogic.Get();
    HoCamera* camera = logic != nullptr ? logic->HoCamera() : nullptr;
    engine::Camera* item = camera != nullptr ? camera->ItemCamera() : nullptr;
    if (item == nullptr) {
        return {screen, 0.0f};
    }
    return {item->ScreenToWorldPoint(screen), 0.0f};
}

// The subscription is kept in taken_, so OnItemTaked runs whenever the event fires. Without an
// EventManager at this moment only a log entry is made, and nothing subscribes later.
void HoPanel::Awake() {
    GameManager::Register(GameManager::HOPanel, this);
    if (EventManager* events = GameManager::EventManager.Get()) {
        taken_ = events->OnItemTaked.Subscribe([this](HoItem* item) { OnItemTaked(item); });
    } else {
        GameManager::LogEmptySlot("EventManager", "OnItemTaked");
    }
}

// CreateSlots calls this for every new list, and the flag keeps the same slots from being
// subscribed again. Slots put into the vectors after the first call are therefore not watched.
void HoPanel::WatchSlots() {
    if (watching_) {
        return;
    }
    watching_ = true;
    for (auto& ref : wordSlots) {
        if (HoWordSlot* slot = ref.Get()) {
            slotSubscriptions_.push_back(
                slot->OnScaleCompleted.Subscribe([this](HoWordSlot* s) { OnWordSlotScaled(s); }));
        }
    }
    for (auto& ref : imageSlots) {
        if (HoImageSlot* slot = ref.Get()) {
            slotSubscriptions_.push_back(
                slot->OnScaleCompleted.Subscribe([this](HoImageSlot* s) { OnImageSlotScaled(s); }));
        }
    }
}

void HoPanel::HideAll() {
    for (auto& ref : wordSlots) {
        if (HoWordSlot* slot = ref.Get()) {
            slot->HideNow();
        }
    }
    for (auto& ref : imageSlots) {
        if (HoImageSlot* slot = ref.Get()) {
            slot->HideNow();
        }
    }
    if (HoFindDifferencesSlot* slot = findDifferencesSlot.Get()) {
        slot->HideNow();
    }
    if (HoSpecialItemSlot* slot = specialItemSlot.Get()) {
        slot->HideNow();
    }
}

// The list is kept by address, not copied, so items removed by its owner also vanish from later
// refills. All slots are hidden first because the new mode may use a different kind of slot than
// the last one.
void HoPanel::CreateSlots(std::vector<HoItem*>& items, T type) {
    searchHOItemList = &items;
    hoType = type;
    WatchSlots();
    HideAll();
    // A fade-out begun under the previous list may still signal its end; with no entry left here,
    // that signal refills nothing.
    refilling_.clear();
    // Fewer items than slots leave the rest of the slots hidden.
    auto fill = [&](auto& slots, size_t count) {
        // Slots and items are paired by index, so an unset slot reference skips its item rather
        // than shifting it along: with slot 1 unset, items 0 and 2 are listed and item 1 is not.
        for (size_t i = 0; i < count && i < slots.size() && i < items.size(); ++i) {
            if (auto* slot = slots[i].Get()) {
                slot->Create(items[i], type, false);
            }
        }
    };
    if (IsWordMode(type)) {
        fill(wordSlots, static_cast<size_t>(Config::WORD_SLOT_NUMBERS));
    } else if (IsImageMode(type)) {
        fill(imageSlots, static_cast<size_t>(Config::IMAGE_SLOT_NUMBERS));
    } else if (type == T::DIFFERENCES) {
        // Word slots switch on the collider of the item they list, but the differences slot
        // receives only a count, so the panel switches on all of them itself.
        for (HoItem* item : items) {
            if (item != nullptr) {
                item->SetColliderActivity(true);
            }
        }
        if (HoFindDifferencesSlot* slot = findDifferencesSlot.Get()) {
            slot->Create(static_cast<int32_t>(items.size()));
        }
    } else if (type == T::SPECIAL_ITEM) {
        for (HoItem* item : items) {
            if (item != nullptr) {
                item->SetColliderActivity(true);
            }
        }
        // The panel's own mode is SPECIAL_ITEM here, so the slot gets the play's mode from the
        // scene logic to choose between names, picture and count. With NONE its display is left as
        // it was.
        HOSceneLogic* logic = GameManager::HOSceneLogic.Get();
        if (HoSpecialItemSlot* slot = specialItemSlot.Get()) {
            slot->Create(items, logic != nullptr ? logic->CurrentHoType() : T::NONE);
        }
    } else if (IsChallengeWordMode(type)) {
        // A challenge shows one item at a time in a fixed slot: index 1 for words, index 2 for
        // images. GetItemSlotPosition uses the same indices, so both places must change together.
        if (wordSlots.size() > 1 && wordSlots[1] && !items.empty()) {
            wordSlots[1]->Create(items[0], type, false);
        }
    } else if (IsChallengeImageMode(type)) {
        if (imageSlots.size() > 2 && imageSlots[2] && !items.empty()) {
            imageSlots[2]->Create(items[0], type, false);
        }
    }
}

// An inactive item is refused in every mode. Beyond that, the differences mode accepts any item,
// the special search relies on the item's flag, and the list modes also want a slot that holds
// this very item.
bool HoPanel::CanItemBeTaken(const HoItem* item) const {
    if (item == nullptr || !item->Active()) {
        return false;
    }
    if (IsImageMode(hoType) || IsChallengeImageMode(hoType)) {
        return item->CanBeTaken() &&
               std::any_of(imageSlots.begin(), imageSlots.end(),
                           [item](const auto& s) { return s && s->SlotItem() == item; });
    }
    switch (hoType) {
        case T::DIFFERENCES:
            return true;
        case T::SPECIAL_ITEM:
            return item->CanBeTaken();
        case T::RANDOM:
        case T::LOOPED_MODES:
            return false;
        default:
            break;
    }
    // This comparison depends on the order of the enum: a mode with a value above TEST that was
    // not handled earlier is refused, so new modes must be placed with care.
    if (hoType > T::TEST) {
        return false;
    }
    return item->CanBeTaken() &&
           std::any_of(wordSlots.begin(), wordSlots.end(),
                       [item](const auto& s) { return s && s->SlotItem() == item; });
}

// The first slot whose item has the id wins. The differences, special and challenge modes have a
// single target and ignore the id. If nothing matches, the result is the origin.
engine::Vec3 HoPanel::GetItemSlotPosition(const std::string& id) const {
    if (IsWordMode(hoType)) {
        for (const auto& s : wordSlots) {
            if (s && s->SlotItem() != nullptr && s->SlotItem()->Id() == id) {
                return s->GetHudPosition();
            }
        }
    } else if (IsImageMode(hoType)) {
        for (const auto& s : imageSlots) {
            if (s && s->SlotItem() != nullptr && s->SlotItem()->Id() == id) {
                return s->GetHudPosition();
            }
        }
    } else if (hoType == T::DIFFERENCES) {
        if (HoFindDifferencesSlot* slot = findDifferencesSlot.Get()) {
            return slot->GetHudPosition();
        }
    } else if (hoType == T::SPECIAL_ITEM) {
        if (HoSpecialItemSlot* slot = specialItemSlot.Get()) {
            return slot->GetHudPosition();
        }
    } else if (IsChallengeWordMode(hoType)) {
        if (wordSlots.size() > 1 && wordSlots[1]) {
            return wordSlots[1]->GetHudPosition();
        }
    } else if (IsChallengeImageMode(hoType)) {
        if (imageSlots.size() > 2 && imageSlots[2]) {
            return imageSlots[2]->GetHudPosition();
        }
    }
    return {};
}

// Only the first slot holding the item is cleared, and an item that no slot holds changes nothing
// in the list modes.
void HoPanel::OnItemTaked(HoItem* item) {
    if (item == nullptr) {
        return;
    }
    if (IsImageMode(hoType) || IsChallengeImageMode(hoType)) {
        for (auto& s : imageSlots) {
            if (s && s->SlotItem() == item) {
                refilling_.push_back(s.Get());
                s->Clear();
                return;
            }
        }
        return;
    }
    switch (hoType) {
        case T::DIFFERENCES:
            if (HoFindDifferencesSlot* slot = findDifferencesSlot.Get()) {
                slot->UpdateText();
            }
            return;
        case T::SPECIAL_ITEM:
            if (HoSpecialItemSlot* slot = specialItemSlot.Get()) {
                // The empty list has static storage so that both branches of the conditional yield
                // a reference to a living vector, without copying the real list.
                static const std::vector<HoItem*> kNone;
                slot->UpdateText(item, searchHOItemList != nullptr ? *searchHOItemList : kNone);
                slot->Clear();
            }
            return;
        case T::RANDOM:
        case T::LOOPED_MODES:
            return;
        default:
            break;
    }
    for (auto& s : wordSlots) {
        if (s && s->SlotItem() == item) {
            // The slot must be recorded before Clear: a word slot without a canvas group signals
            // completion from inside Clear, and the handler would otherwise not find it and leave
            // it empty.
            refilling_.push_back(s.Get());
            s->Clear();
            return;
        }
    }
}

// Goes through the list in order and returns the first item that no slot has claimed. A word
// slot's Clear drops the claim flag, so the active test is what separates a taken item from one
// still waiting.
HoItem* HoPanel::NextUnlisted() const {
    if (searchHOItemList == nullptr) {
        return nullptr;
    }
    for (HoItem* item : *searchHOItemList) {
        // A taken item has left the picture; it is never listed again.
        if (item != nullptr && !item->CanBeTaken() && item->gameObject()->activeSelf()) {
            return item;
        }
    }
    return nullptr;
}

// Slots send the same signal after fading in and after fading out. Only a recorded slot that is
// now inactive has finished fading out, so every other signal is ignored.
void HoPanel::OnWordSlotScaled(HoWordSlot* slot) {
    auto it = std::find(refilling_.begin(), refilling_.end(), slot);
    if (it == refilling_.end() || slot->gameObject()->activeSelf()) {
        return;
    }
    // The entry goes before Create, since an appearance without a canvas group completes at once
    // and calls this handler again from within.
    refilling_.erase(it);
    if (HoItem* next = NextUnlisted()) {
        slot->Create(next, hoType, true);
    }
}

// Same steps as for word slots. When no unlisted item is left, the slot simply stays hidden.
void HoPanel::OnImageSlotScaled(HoImageSlot* slot) {
    auto it = std::find(refilling_.begin(), refilling_.end(), slot);
    if (it == refilling_.end() || slot->gameObject()->activeSelf()) {
        return;
    }
    refilling_.erase(it);
    if (HoItem* next = NextUnlisted()) {
        slot->Create(next, hoType, true);
    }
}

}  // namespace game
