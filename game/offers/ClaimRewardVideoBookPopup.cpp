#include "game/offers/ClaimRewardVideoBookPopup.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/map/MapServices.h"

namespace game {

void ClaimRewardVideoBookPopup::SetBook(const char* sprite) {
    if (engine::Image* image = _bookImage.Get()) {
        if (AssetManager* assets = GameManager::AssetManager.Get()) {
            image->SetSprite(assets->GetSprite(ResourceLoader::LoaderType::OTHER, sprite));
        } else {
            GameManager::LogEmptySlot("AssetManager", "GetSprite");
        }
    }
}

void ClaimRewardVideoBookPopup::SetSpecialBook() {
    special_ = true;
    SetBook(SPECIAL_BOOK);
}

void ClaimRewardVideoBookPopup::SetNormalBook() {
    special_ = false;
    SetBook(NORMAL_BOOK);
}

void ClaimRewardVideoBookPopup::Show() {
    MapServices::PlaySound("get_book");
    gameObject()->SetActive(true);
    // The opening: a short pop from a smaller size.
    transform()->SetLocalScale({0.6f, 0.6f, 1.0f});
    engine::Transform* t = transform();
    engine::Tweens::Value(this, 0.6f, 1.0f, 0.2, [t](float s) {
        t->SetLocalScale({s, s, 1.0f});
    });
}

void ClaimRewardVideoBookPopup::Hide() {
    gameObject()->SetActive(false);
}

bool ClaimRewardVideoBookPopup::IsShown() const {
    return gameObject()->activeSelf();
}

}  // namespace game
