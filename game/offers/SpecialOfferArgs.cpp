/*
 * Lists an offer's rewards as pointers into Rewards, valid only while that vector stays unchanged.
 */
#include "game/offers/SpecialOfferArgs.h"

namespace game {

std::vector<const StoreReward*> SpecialOfferArgs::GetRewards() const {
    std::vector<const StoreReward*> out;
    out.reserve(Rewards.size());
    for (const Reward& r : Rewards) {
        out.push_back(&r);
    }
    return out;
}

}  // namespace game
