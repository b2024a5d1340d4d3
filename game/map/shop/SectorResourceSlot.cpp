/*
 * Fills one material line with its icon and the amount to be taken, and switches the line's object
 * on and off.
 */
#include "game/map/shop/SectorResourceSlot.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/map/shop/ShopSprites.h"

#include <fmt/format.h>

namespace game {

// Leaves visibility to Show and Hide; a value of 4 reads "-4".
void SectorResourceSlot::Create(Config::Resources resource, int32_t value) {
    if (engine::Image* icon = _image.Get()) {
        icon->SetSprite(ShopSprites::ResourceIcon(resource));
    }
    if (engine::Text* label = _valueText.Get()) {
        label->SetText(fmt::format("-{0}", value));
    }
}

void SectorResourceSlot::Show() {
    gameObject()->SetActive(true);
}

void SectorResourceSlot::Hide() {
    gameObject()->SetActive(false);
}

}  // namespace game
