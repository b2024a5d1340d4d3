#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <string>

namespace engine {
class Text;
}

namespace game {

// A letter that drops out of a slot's label now and then and floats away.
// An alternative to the slots' own letter hiding; they do not use it.
class DisappearingLetter final : public engine::Component {
public:
    std::string itemName;
    engine::Ref<engine::Text> itemText;
    engine::Ref<engine::Text> letterText;
    engine::Vec3 target{0.0f, 150.0f, 0.0f};
    int32_t letterSize = 0;

    void StartAnimation(engine::Text* slotText);

    // Where the letter at position i of a label sits, from the middle letter.
    static float OffsetOf(const engine::Text& label, const std::u32string& text, size_t i);

protected:
    void OnDestroy() override;

private:
    engine::Routine LetterRoutine();
};

}  // namespace game
