/*
 * Plays one small book through its life as a chain of timed tweens. Set stores the rewards and
 * brings the book to the reading place, then the cover turns, the slots appear and claiming is
 * enabled; Reroll swaps the rewards while the book is open; Hide runs the way back and reports the
 * claim. Each stage starts the next from its end callback, so a stage that loses its callback
 * stops everything after it. The lists rewards and shown_ are matched by index, and close tells
 * Hide whether the book has already shut.
 */
#include "game/loot/SmallLootBox.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/loot/LootBoxRewardSlot.h"
#include "game/loot/LootBoxWindow.h"

#include <memory>
#include <utility>

namespace game {
namespace {

// Seconds for each half of a turn, so a full turn takes 0.3.
constexpr double kTurnHalf = 0.15;

}  // namespace

void SmallLootBox::Start() {
    // The template's look is the closed book.
    if (const engine::Image* image = coverImage.Get(); image != nullptr && !closedCover) {
        closedCover = image->sprite();
    }
    if (const engine::Image* image = interiorImage.Get(); image != nullptr && !closedInterior) {
        closedInterior = image->sprite();
    }
}

void SmallLootBox::SetClaimEnabled(bool enabled) {
    if (engine::Button* button = claimButton.Get()) {
        button->SetInteractable(enabled);
    }
}

void SmallLootBox::Set(const std::vector<RewardLoot>& shown, std::function<void()> onRerollButton) {
    shown_ = shown;
    // Dropping the old subscription first keeps one listener from Set at most; an empty callback
    // leaves none.
    rerollButton_.Reset();
    if (onRerollButton) {
        rerollButton_ = OnRerollButton.Subscribe(std::move(onRerollButton));
    }
    // Makes the next Hide play the full closing and not the short shrink.
    close = false;
    SetClaimEnabled(false);
    auto* rt = engine::RectTransform::Of(transform());
    if (rt == nullptr) {
        return;
    }
    const float fromRotation = rt->localRotation();
    engine::Tweens::Value(this, fromRotation, 0.0f, 0.5,
                          [rt](float r) { rt->SetLocalRotation(r); });
    const float fromScale = rt->localScale().x;
    engine::Tweens::Value(this, fromScale, OPENED_SCALE, 0.75, [rt](float s) {
        rt->SetLocalScale({s, s, 1.0f});
    });
    const engine::Vec2 from = rt->anchoredPosition();
    const engine::Vec2 to = LootBoxWindow::READING_POSITION;
    engine::Tweens::Value(this, 0.0f, 1.0f, 0.5, [rt, from, to](float t) {
        rt->SetAnchoredPosition({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    });
    // Rotation and movement take 0.5 seconds and the scale 0.75, so the cover starts to turn when
    // the slowest of them ends. Claiming opens 1.5 seconds after the last slot has reported its
    // end.
    engine::Tweens::DelayedCall(this, 0.75, [this] {
        TurnCover(true, [this] {
            ShowRewards(true, [this] {
                OnRerollButton.Dispatch();
                engine::Tweens::DelayedCall(this, CLAIM_ENABLE_DELAY,
                                            [this] { SetClaimEnabled(true); });
            });
        });
    });
}

// Fakes a turn about the spine by scaling x: opening goes from 1 to 0 and then to -1, closing the
// other way. Without a cover it calls then at once, so the chain goes on.
void SmallLootBox::TurnCover(bool open, std::function<void()> then) {
    engine::RectTransform* c = cover.Get();
    if (c == nullptr) {
        if (then) {
            then();
        }
        return;
    }
    const float from = open ? 1.0f : -1.0f;
    const engine::Vec2 base = c->anchoredPosition();
    const engine::Vec2 shift = open ? PIVOT_OFFSET : engine::Vec2{-PIVOT_OFFSET.x, -PIVOT_OFFSET.y};
    engine::Tweens::Value(this, from, 0.0f, kTurnHalf, [c](float x) {
        c->SetLocalScale({x, 1.0f, 1.0f});
    }).OnComplete([this, c, open, base, shift, then = std::move(then)]() mutable {
        // The sprites change while the cover is edge-on with x scale 0, so the swap is not seen.
        if (engine::Image* interior = interiorImage.Get()) {
            interior->SetSprite(open ? openedInterior : closedInterior);
        }
        if (engine::Image* face = coverImage.Get()) {
            face->SetSprite(open ? openedCover : closedCover);
        }
        // Opening adds PIVOT_OFFSET and closing subtracts it, so a pair of turns brings the cover
        // back to where it began.
        c->SetAnchoredPosition({base.x + shift.x, base.y + shift.y});
        const float to = open ? -1.0f : 1.0f;
        engine::Tweens::Value(this, 0.0f, to, kTurnHalf, [c](float x) {
            c->SetLocalScale({x, 1.0f, 1.0f});
        }).OnComplete(std::move(then));
    });
}

// Fills as many slots as there are both slots and rewards and ignores the surplus. Staggered, four
// slots start at 0, 0.2, 0.4 and 0.6 seconds; otherwise they start together. With nothing to show,
// then runs at once.
void SmallLootBox::ShowRewards(bool staggered, std::function<void()> then) {
    const size_t n = std::min(rewards.size(), shown_.size());
    if (n == 0) {
        if (then) {
            then();
        }
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        LootBoxRewardSlot* slot = rewards[i].Get();
        if (slot == nullptr) {
            continue;
        }
        const float delay =
            staggered ? static_cast<float>(SLOT_STEP * static_cast<double>(i)) : 0.0f;
        std::function<void()> onEnd;
        // Only the last slot carries the callback, as it starts last.
        if (i + 1 == n) {
            onEnd = then;
        }
        slot->SetSlot(shown_[i], delay, std::move(onEnd));
    }
}

// Counts the active slots before fading any, so a fade that ends at once can't bring the count to
// zero early. The counter and the callback are shared because the fades outlive this call.
void SmallLootBox::FadeOutSlots(std::function<void()> then) {
    auto left = std::make_shared<size_t>(0);
    for (const auto& ref : rewards) {
        if (ref.Get() != nullptr && ref->gameObject()->activeSelf()) {
            ++*left;
        }
    }
    if (*left == 0) {
        if (then) {
            then();
        }
        return;
    }
    auto done = std::make_shared<std::function<void()>>(std::move(then));
    for (const auto& ref : rewards) {
        LootBoxRewardSlot* slot = ref.Get();
        if (slot == nullptr || !slot->gameObject()->activeSelf()) {
            continue;
        }
        slot->FadeOut([left, done] {
            if (--*left == 0 && *done) {
                (*done)();
            }
        });
    }
}

// The new rewards are stored at once but appear only after the old ones have faded, all together.
void SmallLootBox::Reroll(const std::vector<RewardLoot>& shown) {
    shown_ = shown;
    FadeOutSlots([this] { ShowRewards(false, [this] { OnRerollButton.Dispatch(); }); });
}

void SmallLootBox::Hide(std::function<void()> onShow) {
    auto* rt = engine::RectTransform::Of(transform());
    // A book already shut only shrinks away before the callback runs.
    if (close) {
        const float fromScale = rt != nullptr ? rt->localScale().x : 0.0f;
        engine::Tweens::Value(this, fromScale, 0.0f, 0.5, [rt](float s) {
            if (rt != nullptr) {
                rt->SetLocalScale({s, s, 1.0f});
            }
        }).OnComplete([onShow = std::move(onShow)] {
            if (onShow) {
                onShow();
            }
        });
        return;
    }
    // Kept until the book has shut. Without a callback the closed book stays on screen until a
    // later Hide shrinks it.
    onShow_ = std::move(onShow);
    SetClaimEnabled(false);
    for (const auto& ref : rewards) {
        if (LootBoxRewardSlot* slot = ref.Get()) {
            slot->FadeOut();
        }
    }
    engine::Tweens::DelayedCall(this, 1.0, [this, rt] {
        TurnCover(false, [this, rt] {
            for (const auto& ref : rewards) {
                if (LootBoxRewardSlot* slot = ref.Get()) {
                    slot->Hide();
                }
            }
            if (rt == nullptr) {
                return;
            }
            const engine::Vec2 from = rt->anchoredPosition();
            const engine::Vec2 to = LootBoxWindow::CLOSED_POSITION;
            engine::Tweens::Value(this, 0.0f, 1.0f, 0.15,
                                  [rt, from, to](float t) {
                                      rt->SetAnchoredPosition({from.x + (to.x - from.x) * t,
                                                               from.y + (to.y - from.y) * t});
                                  })
                .SetDelay(0.2)
                .OnComplete([this, rt] {
                    // Set before the signal, so a listener that calls Hide gets the short path.
                    close = true;
                    OnClaim.Dispatch(true);
                    if (!onShow_) {
                        return;
                    }
                    const float fromScale = rt->localScale().x;
                    engine::Tweens::Value(this, fromScale, 0.0f, 0.5, [rt](float s) {
                        rt->SetLocalScale({s, s, 1.0f});
                    }).SetDelay(1.0);
                    engine::Tweens::DelayedCall(this, 2.0, [this] {
                        // The member is emptied before the call, so a callback that comes back to
                        // this book can't run the old one again.
                        std::function<void()> run = std::move(onShow_);
                        onShow_ = {};
                        if (run) {
                            run();
                        }
                    });
                });
        });
    });
}

}  // namespace game
