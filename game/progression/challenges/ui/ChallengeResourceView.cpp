/*
 * Fills one reward cell. The overload taking a ChallengeResource picks the icon name and loader
 * type, then passes them to the other overload, which sets the picture and the amount.
 */
#include "game/progression/challenges/ui/ChallengeResourceView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/progression/challenges/ChallengeRecords.h"

#include <fmt/format.h>

namespace game {

void ChallengeResourceView::UpdateView(const ChallengeResource& data) {
    if (!data.IconName.empty()) {
        UpdateView(data.IconName, ResourceLoader::LoaderType::DAILY_REWARD, data.Amount);
        return;
    }
    const ContentManager* content = GameManager::ContentManager.Get();
    // An unknown type or absent content manager yields an empty name, which the other overload
    // reports as a missing picture.
    const Resource* resource = content != nullptr ? content->GetResource(data.Type) : nullptr;
    UpdateView(resource != nullptr ? resource->image : std::string(),
               ResourceLoader::LoaderType::RESOURCE, data.Amount);
}

void ChallengeResourceView::UpdateView(const std::string& iconName,
                                       ResourceLoader::LoaderType loaderType, int32_t amount) {
    if (engine::Image* icon = _iconImage.Get()) {
        const AssetManager* assets = GameManager::AssetManager.Get();
        // An empty name skips the lookup and counts as missing.
        engine::SpritePtr sprite = assets != nullptr && !iconName.empty()
                                       ? assets->GetSprite(loaderType, iconName)
                                       : nullptr;
        if (sprite == nullptr) {
            engine::Log::Error("content: challenge reward picture \"{}\" is missing", iconName);
        }
        // Set even when null, so a reused cell does not keep the picture of an earlier reward. The
        // amount below is still written.
        icon->SetSprite(std::move(sprite));
    }
    if (engine::Text* text = _amountText.Get()) {
        text->SetText(fmt::format("{0}", amount));
    }
}

void ChallengeResourceView::Show() {
    gameObject()->SetActive(true);
}

void ChallengeResourceView::Hide() {
    gameObject()->SetActive(false);
}

}  // namespace game
