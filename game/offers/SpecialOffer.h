#pragma once

#include "game/offers/SpecialOfferArgs.h"

#include <cstdint>
#include <memory>
#include <string>

namespace game {

// An offer that runs now, with the purchases it has left.
class SpecialOffer {
public:
    SpecialOffer(std::shared_ptr<const SpecialOfferArgs> args, int32_t limit)
        : Args(std::move(args)), Limit(limit) {}

    std::shared_ptr<const SpecialOfferArgs> Args;
    int32_t Limit = 0;

    const std::string& Id() const { return Args->Id; }
    bool IsLimited() const { return Args->BuyLimit != 0; }
    bool IsLimitReached() const { return Args->BuyLimit != 0 && Limit <= 0; }
    void OnBought() { Limit = Limit - 1 > 0 ? Limit - 1 : 0; }
};

}  // namespace game
