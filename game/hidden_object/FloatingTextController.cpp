/*
 * Makes a floating number from the template function as a child of this controller and starts it
 * at once. The caller gets null if no template is set, or if it yields no object or one without a
 * FloatingText.
 */
#include "game/hidden_object/FloatingTextController.h"

#include "engine/core/GameObject.h"
#include "game/hidden_object/FloatingText.h"

namespace game {

FloatingText* FloatingTextController::Add(int32_t from, int32_t to, engine::Vec3 position,
                                          bool showPlus) {
    if (!floatingTextTemplate) {
        return nullptr;
    }
    engine::GameObject* copy = floatingTextTemplate(transform());
    if (copy == nullptr) {
        return nullptr;
    }
    // Show sets a world position, so this local reset has to come first.
    copy->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    copy->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    auto* text = copy->GetComponent<FloatingText>();
    if (text != nullptr) {
        text->Show(from, to, position, showPlus);
    }
    return text;
}

}  // namespace game
