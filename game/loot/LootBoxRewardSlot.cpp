/*
 * Shows one drawn reward and runs its appearing and fading. SetSlot fills the icon and amount and
 * passes on to Show, which grows the slot from nothing; FadeOut takes it away and can then run a
 * follow-up. The tweens are keyed to the slot itself, so Show, Hide and a fade with an action can
 * stop whatever it was doing. The window's redraw signal sets a flag that shortens the wait after
 * a fade.
 */
#include "game/loot/LootBoxRewardSlot.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/content/records/ResourceRecords.h"
#include "game/core/GameManager.h"
#include "game/loot/LootBoxWindow.h"

#include <fmt/format.h>

#include <utility>

namespace game {

// Each slot hears the window's redraw signal, which must be sent before the fade ends for the flag
// to count.
void LootBoxRewardSlot::Awake() {
    reloadHeard_ = LootBoxWindow::reload.Subscribe([this] { reload = true; });
}

void LootBoxRewardSlot::OnDestroy() {
    reloadHeard_.Reset();
}

void LootBoxRewardSlot::SetAlpha(float alpha) {
    if (engine::Image* image = rewardImage.Get()) {
        image->SetAlpha(alpha);
    }
    if (engine::Text* text = rewardValueText.Get()) {
        text->SetAlpha(alpha);
    }
}

// The icon stands for the whole slot. Without one this is 0, so the plain FadeOut takes the slot
// as already gone.
float LootBoxRewardSlot::Alpha() const {
    const engine::Image* image = rewardImage.Get();
    return image != nullptr ? image->color().a : 0.0f;
}

void LootBoxRewardSlot::SetSlot(const RewardLoot& reward, float delay,
                                std::function<void()> onEnd) {
    reward_ = reward;
    delayTime = delay;
    if (engine::Image* image = rewardImage.Get()) {
        engine::SpritePtr sprite;
        const ContentManager* content = GameManager::ContentManager.Get();
        const AssetManager* assets = GameManager::AssetManager.Get();
        if (content != nullptr && assets != nullptr) {
            if (const Resource* resource = content->GetResource(reward.type)) {
                sprite = assets->GetSprite(ResourceLoader::LoaderType::RESOURCE, resource->image);
            }
        }
        image->SetSprite(std::move(sprite));
    }
    if (engine::Text* text = rewardValueText.Get()) {
        text->SetText(fmt::format("{}", reward.value));
    }
    Show(std::move(onEnd));
}

// The fade starts at once while the growth waits for the delay; until then the zero scale keeps
// the slot unseen.
void LootBoxRewardSlot::Show(std::function<void()> onEnd) {
    engine::Tweens::Kill(this);
    gameObject()->SetActive(true);
    engine::Transform* t = transform();
    t->SetLocalScale({0.0f, 0.0f, 1.0f});
    SetAlpha(0.0f);
    engine::Tweens::Value(this, 0.0f, 1.0f, FADE_IN_TIME, [this](float a) { SetAlpha(a); });
    // A cover slot grows to -1.25 in x, and the turned cover's own scale of -1 makes that 1.25 on
    // screen.
    const float x = cover ? -SHOWN_SCALE : SHOWN_SCALE;
    engine::Tweens::Value(this, 0.0f, 1.0f, GROW_TIME,
                          [t, x](float s) {
                              t->SetLocalScale({x * s, SHOWN_SCALE * s, 1.0f});
                          })
        .SetDelay(delayTime)
        .OnComplete([onEnd = std::move(onEnd)] {
            if (onEnd) {
                onEnd();
            }
        });
}

void LootBoxRewardSlot::FadeIn() {
    gameObject()->SetActive(true);
    engine::Tweens::Value(this, Alpha(), 1.0f, FADE_IN_TIME, [this](float a) { SetAlpha(a); });
}

void LootBoxRewardSlot::FadeOut() {
    if (Alpha() <= 0.0f) {
        return;
    }
    FadeOut(std::function<void()>());
}

void LootBoxRewardSlot::FadeOut(std::function<void()> action) {
    action_ = std::move(action);
    engine::Tweens::Kill(this);
    engine::Tweens::Value(this, Alpha(), 0.0f, FADE_OUT_TIME, [this](float a) {
        SetAlpha(a);
    }).OnComplete([this] {
        // Moved out before it runs, since the action may call SetSlot or start another fade on
        // this slot.
        std::function<void()> run = std::move(action_);
        action_ = {};
        if (!run) {
            return;
        }
        // A redraw goes on right after the 0.5 fade. Otherwise an active slot waits 1.0 more, and
        // Hide or Show can still cancel that call.
        if (reload) {
            reload = false;
            run();
        } else if (gameObject()->activeInHierarchy()) {
            engine::Tweens::DelayedCall(this, 1.0, std::move(run));
        } else {
            run();
        }
    });
}

// Drops the waiting action without running it.
void LootBoxRewardSlot::Hide() {
    engine::Tweens::Kill(this);
    action_ = {};
    reload = false;
    SetAlpha(0.0f);
    gameObject()->SetActive(false);
}

}  // namespace game
