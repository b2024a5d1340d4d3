/*
 * Opening, closing and the open check all go through the game object's own active flag.
 */
#include "game/shop/ui/ShopInfoPopup.h"

#include "engine/core/GameObject.h"

namespace game {

void ShopInfoPopup::Open() {
    gameObject()->SetActive(true);
}

void ShopInfoPopup::Close() {
    gameObject()->SetActive(false);
}

bool ShopInfoPopup::IsOpen() const {
    return gameObject()->activeSelf();
}

}  // namespace game
