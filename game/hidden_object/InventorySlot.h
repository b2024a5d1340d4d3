#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class Material;
struct InventoryItem;

// One special object in an inventory view: full colour with its background
// when owned, faded and tinted when not.
class InventorySlot final : public engine::Component {
public:
    static constexpr const char* colorPropertyId = "_Color";
    static constexpr float NOT_OWNED_ALPHA = 111.0f / 255.0f;
    static constexpr engine::Color NOT_OWNED_TINT{0.75f, 0.55f, 0.38f, 1.0f};

    engine::Ref<engine::GameObject> backgroundOn;
    engine::Ref<engine::Image> slotImage;
    engine::Ref<engine::Text> slotText;
    std::shared_ptr<Material> inventoryItemMaterial;

    void Create(const std::string& itemId, const InventoryItem& item);
    bool IsOwned() const { return owned_; }
    // The slot's own copy of the material, given at Create.
    const std::shared_ptr<Material>& MaterialCopy() const { return material_; }

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

private:
    std::shared_ptr<Material> material_;
    bool owned_ = false;
};

}  // namespace game
