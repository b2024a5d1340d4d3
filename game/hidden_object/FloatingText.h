#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game {

// A number that rises over the picture, counts up, fades in and out and goes.
class FloatingText final : public engine::Component {
public:
    engine::Vec3 direction{0.0f, 1.0f, 0.0f};
    // The whole life, in seconds.
    float time = 1.5f;
    float distance = 90.0f;
    engine::Vec3 offset{0.0f, 50.0f, 0.0f};
    engine::Color _defaultColor{1.0f, 0.95f, 0.55f, 1.0f};
    engine::Color _plusColor{0.55f, 1.0f, 0.45f, 1.0f};
    engine::Vec3 startPos{};
    engine::Ref<engine::Text> label;
    float animTime = 0.0f;
    bool _showPlus = false;

    void Show(int32_t from, int32_t to, engine::Vec3 position, bool showPlus);

    // A floating number's object: a world canvas with its label.
    static engine::GameObject* BuildTemplate(engine::Transform* parent);

protected:
    void OnDestroy() override;

private:
    void SetAlpha(float a);
    void SetNumber(int32_t n);
};

}  // namespace game
