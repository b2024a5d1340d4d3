/*
 * Builds a picture with a label and a reward line, and fills them with values. Build lays out the
 * parts and keeps references to those that change; Create writes into them and skips a label that
 * is missing. Picture loading and label wording come from StartLevelImage, so both kinds of image
 * treat a level alike.
 */
#include "game/map/prestige/EndLevelImage.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/map/SectorWindowParts.h"
#include "game/map/prestige/StartLevelImage.h"

#include <fmt/format.h>

namespace game {

void EndLevelImage::Create(const std::string& img, int32_t value, int32_t reward) {
    StartLevelImage::SetPicture(image.Get(), img);
    if (engine::Text* label = valueText.Get()) {
        label->SetText(StartLevelImage::LevelText(value));
    }
    if (engine::Text* label = rewardValue.Get()) {
        // A reward of 25 reads "+25".
        label->SetText(fmt::format("+{}", reward));
    }
}

EndLevelImage* EndLevelImage::Build(engine::Transform* parent) {
    engine::RectTransform* root =
        SectorWindowParts::Rect("EndLevelImage", parent, {0.0f, 0.0f}, {220.0f, 260.0f});
    auto* self = root->gameObject()->AddComponent<EndLevelImage>();
    engine::Image* picture = SectorWindowParts::Picture(
        "Image", root, {0.0f, 40.0f}, {200.0f, 170.0f}, ResourceLoader::LoaderType::BUILDING_UPGRADE,
        "", {0.8f, 0.72f, 0.58f, 1.0f});
    picture->preserveAspect = true;
    self->image = engine::Ref<engine::Image>(picture);
    self->valueText = engine::Ref<engine::Text>(
        SectorWindowParts::Label("Value", root, {0.0f, -70.0f}, {220.0f, 40.0f}, 30));
    self->valueText->SetBold(true);
    // The icon is the same for every reward, so no reference to it is kept.
    SectorWindowParts::Picture("RewardIcon", root, {-40.0f, -112.0f}, {44.0f, 44.0f},
                               ResourceLoader::LoaderType::RESOURCE, "icon_prestige");
    // The icon ends at -18 and this label begins at -20 with its text aligned left, so the amount
    // stays beside the icon whatever its length.
    self->rewardValue = engine::Ref<engine::Text>(
        SectorWindowParts::Label("Reward", root, {30.0f, -112.0f}, {100.0f, 44.0f}, 30,
                                 SectorWindowParts::TEXT_COLOR, nullptr,
                                 engine::TextAnchor::MiddleLeft));
    return self;
}

}  // namespace game
