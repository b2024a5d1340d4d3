#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/content/records/CollectionRecords.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class Text;
class RectTransform;
}  // namespace engine

namespace game {

class CollectionItemUI;
class CollectionPromotionViewer;
class Material;

// One row of the collections window: the title, the five items, the reward,
// and the collect button or, on the promoted collection, the promotion panel.
// The row follows the collections' events while it shows a collection.
class CollectionContainerSlot final : public engine::Component {
public:
    static constexpr int32_t REWARD_ICONS = 10;
    static constexpr const char* COLLECT_BUTTON_PREFIX = "Collect_";
    static constexpr const char* GREY_BUTTON = "grey_button";
    static constexpr const char* GREEN_BUTTON = "green_button";
    static constexpr float RowWidth = 1400.0f;
    static constexpr float RowHeight = 340.0f;

    engine::Ref<engine::Button> buttonCollect;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> rewardMoney;
    engine::Ref<engine::Image> spriteRenderer;
    std::vector<engine::Ref<CollectionItemUI>> collectionItems;
    std::shared_ptr<Material> greyMaterial;
    std::shared_ptr<Material> coloredMaterial;
    engine::Ref<CollectionPromotionViewer> collectionPromotionViewer;

    void SetCollection(const Collection& collection);
    void SetupPromotion();
    // The collect button: claims a complete collection and flies its rewards.
    void GetReward();
    // After a claim: the reward at the new level and every item filled again.
    void Reset();
    // The collect button's face: green once every item is collected.
    void CheckAvaibleBuy();

    const std::string& CollectionId() const { return collectionId; }
    const Material* GetGreyMaterial() const { return greyMaterial.get(); }
    const Material* GetColoredMaterial() const { return coloredMaterial.get(); }
    const std::optional<Collection>& MyCollection() const { return myCollection; }
    // This row shows the collection on promotion (while a promotion runs).
    bool IsPromoted() const;
    // The sum of the items' missing prices.
    int32_t MissingPrice() const;

    // A row view under the list's content.
    static engine::RectTransform* BuildTemplate(engine::RectTransform* content);

protected:
    void Awake() override;

private:
    // Rows out of view keep their last collection; only a shown row acts.
    bool IsBound() const;
    void RewardMoney();
    void FlyRewards();
    void OnBuyPromotion();

    std::string collectionId;
    std::optional<Collection> myCollection;
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
