#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/content/records/CollectionRecords.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class CollectionContainerSlot;
class Material;

// One item of a collection row: its picture (grey while units are missing),
// held and needed units, and the buy button with the price of the missing
// units. Follows the item's count while it exists.
class CollectionItemUI final : public engine::Component {
public:
    static constexpr engine::Color greyColor{0.6745098f, 0.6784314f, 0.68235296f, 1.0f};
    static constexpr engine::Color blueColor{0.0f, 0.7372549f, 0.9764706f, 1.0f};
    static constexpr const char* BUY_BUTTON_PREFIX = "Buy_";
    static constexpr int COUNT_FONT_SIZE = 34;
    static constexpr int PRICE_FONT_SIZE = 34;
    static constexpr int MIN_FONT_SIZE = 20;
    // The material value that greys the picture.
    static constexpr const char* GRAYSCALE_PROPERTY = "_GrayscaleAmount";

    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> count;
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Button> buttonBuy;
    // [0] shows when collected, [1] when units are missing.
    std::array<engine::Ref<engine::GameObject>, 2> stateCollection;

    void SetItem(const CollectionRequirement& item, CollectionContainerSlot* slot);
    // The premium price of the missing units; 0 when none are missing.
    int32_t GetPrice() const;
    // Fills the view again from the player's units (after a claim).
    void Clear();
    // The buy button: pays the missing units, or opens the shop for the shortfall.
    void BuyCollection();
    bool IsCollected() const { return isCollected; }
    const std::string& GetId() const { return coletionItem.id; }
    const CollectionRequirement& Item() const { return coletionItem; }
    // The picture's own material: null while plain, a copy of the row's grey one otherwise.
    const Material* ImageMaterial() const { return material_.get(); }

protected:
    void Awake() override;

private:
    std::string CollectionId() const;
    int32_t Held() const;
    int32_t Needed() const;
    void Refresh();
    void ShowState(bool collected);
    void SetPlainImage(bool plain);

    bool isCollected = false;
    CollectionRequirement coletionItem;
    engine::Ref<CollectionContainerSlot> collectionSlot;
    std::shared_ptr<Material> material_;
    engine::Subscription itemChange_;
};

}  // namespace game
