#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

// One line of the credits: a role, a name or a gap.
class CreditsItem final : public engine::Component {
public:
    enum class CreditsItemType : int32_t { Position = 0, Name = 1, Empty = 2, None = 3 };

    static constexpr int NameFontSize = 42;
    static constexpr int PositionFontSize = 52;
    static constexpr float LineHeight = 80.0f;

    void Create(CreditsItemType type, const std::string& value);
    engine::Text* MyText() const { return myText.Get(); }

    // A line template: a label stretched over its row.
    static engine::GameObject* BuildTemplate(engine::Transform* parent);

protected:
    void Awake() override;

private:
    engine::Ref<engine::Text> myText;
};

}  // namespace game
