/*
 * Draws one star of the challenge summary from a fill between 0 and 1, shown by an image and as a
 * percent text. The summary window sets the look first, then calls SetFillAmount on each frame of
 * its animation. Every reference is optional, and a part that is not set is skipped.
 */
#include "game/progression/challenges/ui/ChallengeSummaryStarView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"

#include <fmt/format.h>

#include <cmath>

namespace game {

void ChallengeSummaryStarView::SetFillAmount(float amount) {
    if (engine::Image* fill = _fillImage.Get()) {
        fill->SetFillAmount(amount);
    }
    if (engine::Text* text = _percentText.Get()) {
        // The whole part: 0.666 shows 66%.
        text->SetText(fmt::format("{0}%", static_cast<int>(std::floor(amount * 100.0f + 1e-4f))));
    }
}

// Read back from the image, not stored here, so it is 0 without one.
float ChallengeSummaryStarView::FillAmount() const {
    const engine::Image* fill = _fillImage.Get();
    return fill != nullptr ? fill->fillAmount() : 0.0f;
}

void ChallengeSummaryStarView::SwitchPercentFillValuePanelVisibility(bool visible) {
    if (engine::GameObject* panel = _percentPanel.Get()) {
        panel->SetActive(visible);
    }
}

bool ChallengeSummaryStarView::PercentPanelShown() const {
    const engine::GameObject* panel = _percentPanel.Get();
    return panel != nullptr && panel->activeSelf();
}

void ChallengeSummaryStarView::SetStarsImage(const std::string& starsImageId) {
    const AssetManager* assets = GameManager::AssetManager.Get();
    engine::SpritePtr sprite =
        assets != nullptr ? assets->GetSprite(ResourceLoader::LoaderType::CHALLENGE, starsImageId)
                          : nullptr;
    // Without a sprite, both images keep the one they have.
    if (!sprite) {
        return;
    }
    for (engine::Image* image : {_fillImage.Get(), _backImage.Get()}) {
        if (image != nullptr) {
            image->SetSprite(sprite);
        }
    }
}

void ChallengeSummaryStarView::SetPercentFillValueColor(engine::Color color) {
    if (engine::Text* text = _percentText.Get()) {
        text->SetColor(color);
    }
}

}  // namespace game
