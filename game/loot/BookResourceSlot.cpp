/*
 * Shows the number of normal and special books together and counts to a new total some time after
 * a change. While enabled it listens to the loot box manager; each change restarts the delay,
 * after which a tween runs the label to the total read at that moment. Finish then writes the
 * exact total, and ForceValueChange jumps straight to it.
 */
#include "game/loot/BookResourceSlot.h"

#include "engine/anim/Tweens.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/loot/LootBoxManager.h"

#include <cmath>
#include <string>

namespace game {

int32_t BookResourceSlot::Total() {
    const LootBoxManager* books = GameManager::LootBoxManager.Get();
    if (books == nullptr) {
        GameManager::LogEmptySlot("LootBoxManager", "GetCount");
        return 0;
    }
    return books->GetCount(LootBoxType::NORMAL_BOX) + books->GetCount(LootBoxType::SPECIAL_BOX);
}

void BookResourceSlot::Show(int32_t value) {
    // Kept even without a label, as the next count starts from it.
    shown_ = value;
    if (engine::Text* label = _value.Get()) {
        label->SetText(std::to_string(value));
    }
}

void BookResourceSlot::Start() {
    Show(Total());
}

void BookResourceSlot::OnEnable() {
    if (LootBoxManager* books = GameManager::LootBoxManager.Get()) {
        countChange_ = books->OnLootBoxCountChange.Subscribe(
            [this](LootBoxType type, int32_t value) { UpdateBookCounter(type, value); });
    }
    // Changes made while the slot was disabled were not heard, so the total is read afresh.
    Show(Total());
}

void BookResourceSlot::OnDisable() {
    countChange_.Reset();
    engine::Tweens::Kill(this);
}

void BookResourceSlot::UpdateBookCounter(LootBoxType, int32_t) {
    engine::Tweens::Kill(this);
    const int32_t from = shown_;
    // The total is read after the delay, not now, so changes that arrive while waiting end in one
    // count. With 5 shown and two changes of +1 and +2, the label runs from 5 to 8.
    engine::Tweens::DelayedCall(this, UPDATE_DELAY, [this, from] {
        const int32_t to = Total();
        engine::Tweens::Value(this, static_cast<float>(from), static_cast<float>(to), COUNT_TIME,
                              [this](float v) {
                                  // Halves to the even neighbour, as every game number.
                                  const auto shown = static_cast<int32_t>(std::nearbyint(v));
                                  if (engine::Text* label = _value.Get()) {
                                      label->SetText(std::to_string(shown));
                                  }
                              })
            .OnComplete([this] { Finish(); });
    });
}

void BookResourceSlot::ForceValueChange() {
    engine::Tweens::Kill(this);
    Finish();
}

void BookResourceSlot::Finish() {
    Show(Total());
}

}  // namespace game
