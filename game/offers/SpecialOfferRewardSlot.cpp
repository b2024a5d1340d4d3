/*
 * Keeps one reward row and draws it. Picture and amount are filled independently, so a missing
 * image or asset manager still leaves the number set.
 */
#include "game/offers/SpecialOfferRewardSlot.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"

namespace game {

void SpecialOfferRewardSlot::SetReward(const SpecialOfferArgs::Reward& reward) {
    // A copy, so Reward() does not depend on the offer's own rows staying alive.
    reward_ = reward;
    if (engine::Image* image = _rewardImage.Get()) {
        if (AssetManager* assets = GameManager::AssetManager.Get()) {
            image->SetSprite(
                assets->GetSprite(ResourceLoader::LoaderType::WHEEL_OF_FORTUNE, reward.Image));
        } else {
            GameManager::LogEmptySlot("AssetManager", "GetSprite");
        }
    }
    if (engine::Text* amount = _amountText.Get()) {
        amount->SetText(std::to_string(reward.Amount));
    }
}

}  // namespace game
