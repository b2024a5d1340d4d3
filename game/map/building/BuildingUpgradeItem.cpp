/*
 * Fills one step row and animates its done mark. The mark's alpha and scale run on two separate
 * tweens, whose handles are kept so that a new run or the row's end can stop them. Despite the
 * names, SetStateImageOff brings the mark in and SetStateImageOn hides it.
 */
#include "game/map/building/BuildingUpgradeItem.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/map/MapServices.h"

#include <fmt/format.h>

namespace game {

void BuildingUpgradeItem::Create(int32_t step, const std::string& name, int32_t prestige) {
    if (engine::Text* label = nameText.Get()) {
        label->SetText(fmt::format("{}. {}", step, MapServices::Lockit(name)));
    }
    if (engine::Text* value = prestigeValueText.Get()) {
        value->SetText(fmt::format("+{}", prestige));
    }
}

void BuildingUpgradeItem::SetStateImageOff() {
    engine::Image* mark = stateOffImage.Get();
    if (mark == nullptr) {
        return;
    }
    // A repeated call starts the fade again from zero, and two tweens never drive the same mark at
    // once.
    fade_.Kill();
    scale_.Kill();
    mark->SetAlpha(0.0f);
    // The callback holds a Ref instead of the raw pointer, so a mark destroyed during the fade is
    // skipped.
    engine::Ref<engine::Image> ref(mark);
    fade_ = engine::Tweens::Value(mark, 0.0f, 1.0f, MarkFadeTime, [ref](float a) {
                if (engine::Image* m = ref.Get()) {
                    m->SetAlpha(a);
                }
            }).Handle();
    engine::Transform* t = mark->transform();
    // Swells to 1.2 during the 0.5 s fade, then settles to 1 in 0.2 s.
    engine::Sequence& grow = engine::Tweens::NewSequence(mark);
    grow.Append(engine::Tweens::Scale(t, {MarkPeakScale, MarkPeakScale, 1.0f}, MarkFadeTime));
    grow.Append(engine::Tweens::Scale(t, {1.0f, 1.0f, 1.0f}, MarkSettleTime));
    scale_ = grow.Handle();
}

void BuildingUpgradeItem::SetStateImageOn() {
    OnUpdateColor(0.0f);
}

void BuildingUpgradeItem::OnUpdateColor(float value) {
    if (engine::Image* mark = stateOffImage.Get()) {
        mark->SetAlpha(value);
    }
}

float BuildingUpgradeItem::MarkAlpha() const {
    const engine::Image* mark = stateOffImage.Get();
    return mark != nullptr ? mark->color().a : 0.0f;
}

void BuildingUpgradeItem::OnDestroy() {
    fade_.Kill();
    scale_.Kill();
    if (engine::Image* mark = stateOffImage.Get()) {
        engine::Tweens::Kill(mark);
    }
    engine::Tweens::Kill(this);
}

}  // namespace game
