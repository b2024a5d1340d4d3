#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

#include <cstdint>
#include <vector>

namespace engine {
class Image;
class ParticleSystem;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// The older combo bar: the same four-second window as the reel, with a belt
// picture per bonus and no rewards. Kept beside the reel; scenes use the reel.
class Combo final : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> comboParicle;
    engine::Ref<engine::Image> progresBarImage;
    engine::Ref<engine::Text> bonusText;
    engine::Ref<engine::RectTransform> bonusProgressParticleTransform;
    engine::Ref<engine::Image> beltProgres;
    std::vector<engine::SpritePtr> sprites;
    int32_t currentBonus = 1;
    bool isActive = false;
    float timeAcc = 0.0f;
    float bonusParticleStartXPos = -260.0f;
    float bonusParticleEndXPos = 260.0f;
    float bonusLength = 0.0f;

    int32_t CurrentBonus() const { return currentBonus; }
    bool IsActive() const { return isActive; }

    void Init();
    void IncreaseBonus();
    void StopCombo();
    void PutLastItem();

protected:
    void Update() override;

private:
    void SetShown(bool shown);
};

}  // namespace game
