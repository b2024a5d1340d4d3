/*
 * Fills and runs one offer page. Create puts the offer's data into the widgets, adds a timer under
 * the offer's id and subscribes to ticks and ends. Start freezes the reward row and hides its
 * slots, and Activate brings them back one at a time. When the timer or the offers manager reports
 * the end, Disable locks buying and stops listening. On destruction the page gives up its
 * subscriptions and, if it was the one to add it, the timer.
 */
#include "game/offers/SpecialOfferWindowContent.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/localization/LanguageManager.h"
#include "game/offers/SpecialOfferRewardSlot.h"
#include "game/offers/SpecialOffersManager.h"
#include "game/shop/PurchasingManager.h"

#include <algorithm>
#include <limits>

namespace game {

void SpecialOfferWindowContent::Create(std::shared_ptr<SpecialOffer> offer) {
    _specialOffer = std::move(offer);
    if (!_specialOffer) {
        return;
    }
    const SpecialOfferArgs& args = *_specialOffer->Args;
    for (size_t i = 0; i < _rewardsSlots.size(); ++i) {
        SpecialOfferRewardSlot* slot = _rewardsSlots[i].Get();
        if (slot == nullptr) {
            continue;
        }
        if (i < args.Rewards.size()) {
            slot->SetReward(args.Rewards[i]);
        } else {
            // Slots past the last reward stay off, as the reveal stops at RevealCount: with two
            // rewards and four slots, slots 2 and 3 never appear.
            slot->gameObject()->SetActive(false);
        }
    }
    for (const auto& character : _characters) {
        if (engine::GameObject* picture = character.Get(); picture && picture->name() == args.Character) {
            picture->SetActive(true);
            break;
        }
    }
    if (engine::Text* price = _priceText.Get()) {
        // Stays on the button when the store has no such product or the purchasing manager is
        // missing.
        std::string text = "[product not found]";
        if (PurchasingManager* road = GameManager::PurchasingManager.Get()) {
            if (auto product = road->GetProduct(args.Packets.GooglePlayStoreId)) {
                text = product->Metadata.localizedPriceString;
            }
        } else {
            GameManager::LogEmptySlot("PurchasingManager", "GetProduct");
        }
        price->SetText(text);
    }
    if (engine::Text* title = _titleText.Get()) {
        if (LanguageManager* language = GameManager::LanguageManager.Get()) {
            title->SetText(language->GetLockit("special_offer_0", {args.Character}));
        } else {
            GameManager::LogEmptySlot("LanguageManager", "GetLockit");
        }
    }
    const int64_t left = args.EndTimestamp - Common::UTCNowTimestamp();
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        // Must be asked before AddTimeEvent, which would make the id exist. A negative answer
        // means no timer had this id, so the page owns the one it adds.
        ownsTimer_ = timers->Exist(args.Id) < 0;
        // The timer takes 32 bits. A difference of 3000000000 is held at 2147483647, where a plain
        // cast would turn it negative.
        timers->AddTimeEvent(args.Id,
                             static_cast<int32_t>(std::clamp<int64_t>(
                                 left, std::numeric_limits<int32_t>::min(),
                                 std::numeric_limits<int32_t>::max())));
        tick_ = timers->OnTimeTick.Subscribe(
            [this](const std::string& id, int32_t seconds) { OnTimeTick(id, seconds); });
        end_ = timers->OnTimeEnd.Subscribe([this](const std::string& id) {
            if (_specialOffer && id == _specialOffer->Id()) {
                Disable();
            }
        });
    } else {
        GameManager::LogEmptySlot("TimeManager", "AddTimeEvent");
    }
    if (SpecialOffersManager* offers = GameManager::SpecialOffersManager.Get()) {
        // The end can be reported here or by the timer. Whichever comes first runs Disable, which
        // drops both subscriptions.
        offerEnd_ = offers->OnSpecialOfferEnd.Subscribe([this](const SpecialOffer& ended) {
            if (_specialOffer && ended.Id() == _specialOffer->Id()) {
                Disable();
            }
        });
    } else {
        GameManager::LogEmptySlot("SpecialOffersManager", "OnSpecialOfferEnd");
    }
    if (engine::Text* time = _timeText.Get()) {
        time->SetText(Helper::FormatTime(left));
    }
}

void SpecialOfferWindowContent::Start() {
    StartRoutine(FreezeRewardRow());
}

engine::Routine SpecialOfferWindowContent::FreezeRewardRow() {
    // Waiting out the frame lets the layout place the slots. It is then switched off before they
    // are hidden, or hiding them could make it move the rest.
    co_await engine::EndOfFrame();
    // The slots keep the places the row's layout gave them while they appear one by one.
    if (engine::RectTransform* row = _rewardsContainers.Get()) {
        if (auto* layout = row->gameObject()->GetComponent<engine::HorizontalLayoutGroup>()) {
            layout->SetEnabled(false);
        }
    }
    for (const auto& slot : _rewardsSlots) {
        if (SpecialOfferRewardSlot* s = slot.Get()) {
            s->gameObject()->SetActive(false);
        }
    }
}

size_t SpecialOfferWindowContent::RevealCount() const {
    size_t rewards = _specialOffer ? _specialOffer->Args->Rewards.size() : 0;
    // Six rewards and four slots give 4, which keeps the reveal inside _rewardsSlots; no offer
    // gives 0.
    return std::min(rewards, _rewardsSlots.size());
}

void SpecialOfferWindowContent::Activate() {
    // A reveal still running is stopped first, so two never overlap; hasReveal_ tells whether
    // reveal_ was ever started.
    if (hasReveal_) {
        StopRoutine(reveal_);
    }
    reveal_ = StartRoutine(RevealRewards());
    hasReveal_ = true;
}

engine::Routine SpecialOfferWindowContent::RevealRewards() {
    const size_t count = RevealCount();
    for (size_t i = 0; i < count; ++i) {
        // The wait comes before the first slot too: three rewards appear after about 0.15, 0.30
        // and 0.45. On a later Activate, slots already on simply stay on.
        co_await engine::Wait(REWARD_REVEAL_INTERVAL);
        if (SpecialOfferRewardSlot* s = _rewardsSlots[i].Get()) {
            s->gameObject()->SetActive(true);
        }
    }
}

void SpecialOfferWindowContent::Buy() {
    if (!_specialOffer || disabled_) {
        return;
    }
    if (SpecialOffersManager* offers = GameManager::SpecialOffersManager.Get()) {
        offers->Buy(*_specialOffer);
    } else {
        GameManager::LogEmptySlot("SpecialOffersManager", "Buy");
    }
}

void SpecialOfferWindowContent::OnTimeTick(const std::string& id, int32_t seconds) {
    // Ticks of other timers arrive through the same signal and are dropped by id.
    if (!_specialOffer || id != _specialOffer->Id()) {
        return;
    }
    if (engine::Text* time = _timeText.Get()) {
        time->SetText(Helper::FormatTime(std::max(0, seconds)));
    }
}

void SpecialOfferWindowContent::StopListening() {
    tick_.Reset();
    end_.Reset();
    offerEnd_.Reset();
}

void SpecialOfferWindowContent::Disable() {
    // Listening stops before the timer is removed, so the removal cannot call back into this page.
    StopListening();
    disabled_ = true;
    // A timer that existed before Create is left running. Clearing ownsTimer_ keeps OnDestroy from
    // removing the same id a second time.
    if (_specialOffer && ownsTimer_) {
        if (TimeManager* timers = GameManager::TimeManager.Get()) {
            timers->RemoveTimeEvent(_specialOffer->Id(), false);
        }
        ownsTimer_ = false;
    }
    if (engine::Button* buy = _buyButton.Get()) {
        buy->SetInteractable(false);
    }
    if (engine::GameObject* cover = _buyInactiveImage.Get()) {
        cover->SetActive(true);
    }
}

void SpecialOfferWindowContent::OnDestroy() {
    StopListening();
    if (_specialOffer && ownsTimer_) {
        if (TimeManager* timers = GameManager::TimeManager.Get()) {
            timers->RemoveTimeEvent(_specialOffer->Id(), false);
        }
    }
}

}  // namespace game
