#pragma once

#include <cstdint>
#include <string>

namespace game {

// One branded product: its tag in the branded-goods service (also the id of
// its title text and the name of its picture) and the stars of the current
// map that unlock it.
struct MonetizrItem {
    std::string id;
    int32_t stars = -1;

    void SetId(std::string newId) { id = std::move(newId); }
    void SetStars(int32_t number) { stars = number; }
};

}  // namespace game
