/*
 * Looks up the current location's atlas name through the shared loader, takes the named sprite
 * from that atlas and gives it to whichever renderers sit on the same object. Awake gathers the
 * loader and the renderers before it calls SetSprite, which reads them.
 */
#include "game/story/CutsceneSetSprite.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/story/CutsceneLoader.h"

namespace game::Cutscene {

void CutsceneSetSprite::Awake() {
    if (!Loader) {
        Loader = engine::GameObject::FindObjectOfType<CutsceneLoader>(true);
    }
    mySpriteRenderer = gameObject()->GetComponent<engine::SpriteRenderer>();
    myImage = gameObject()->GetComponent<engine::Image>();
    SetSprite();
}

// Clears the reference for all instances; the next one to wake searches again.
void CutsceneSetSprite::OnDestroy() {
    Loader.Reset();
}

void CutsceneSetSprite::SetSprite() {
    CutsceneLoader* loader = Loader.Get();
    const CutsceneResourceData* data =
        loader != nullptr ? loader->GetData(GameManager::LocationId) : nullptr;
    // A missing loader and a missing entry both end here, with the renderers untouched.
    if (data == nullptr) {
        engine::Log::Error("content error: no download entry for \"{}\" to take \"{}\" from",
                           GameManager::LocationId, SpriteName);
        return;
    }
    AssetManager* assets = GameManager::AssetManager.Get();
    if (assets == nullptr) {
        GameManager::LogEmptySlot("AssetManager", "GetSpriteFromAtlas");
        return;
    }
    engine::SpritePtr sprite = assets->GetSpriteFromAtlas(data->AssetBundleName, SpriteName);
    if (engine::SpriteRenderer* renderer = mySpriteRenderer.Get()) {
        renderer->SetSprite(sprite);
    }
    if (engine::Image* image = myImage.Get()) {
        image->SetSprite(sprite);
    }
}

}  // namespace game::Cutscene
