#pragma once

#include "engine/core/Component.h"
#include "game/monetizr/MonetizrItem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

// The branded-goods items of the current map's shop, read once at start-up
// from the built-in asset; shows a product through the branded-goods service.
class MonetizrManager final : public engine::Component {
public:
    std::vector<MonetizrItem> monetizrItems;

    // From GameManager.Init: the asset's list replaces the empty one when it reads.
    void Init();

    int32_t GetMonetizrItemsCount() const;
    // Nothing for an index outside the list.
    std::optional<std::string> GetMonetizrItemId(int32_t index) const;
    // -1 for an index outside the list.
    int32_t GetMonetizrItemStars(int32_t index) const;
    const std::vector<MonetizrItem>& GetMonetizrItems() const { return monetizrItems; }

    // The service's product page for that tag, unlocked.
    void ShowMonetizrProduct(const std::string& productId);

protected:
    void Awake() override;

private:
    const MonetizrItem* At(int32_t index) const;
};

}  // namespace game
