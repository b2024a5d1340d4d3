#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/content/records/CollectionRecords.h"
#include "game/save/records/ProgressionRecords.h"

#include <optional>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// One item of the older collection panel: its picture, held of needed units
// and its price while units are missing.
class CollectionSlot final : public engine::Component {
public:
    static constexpr float MISSING_ALPHA = 0.43529412f;
    static constexpr engine::Color MISSING_TINT{0.75f, 0.55f, 0.38f, 1.0f};

    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> count;
    engine::Ref<engine::GameObject> buyButton;
    engine::Ref<engine::Text> price;

    void Create(const CollectionRequirement& item, int32_t held);
    bool IsComplete() const { return complete_; }

private:
    bool complete_ = false;
};

// The older panel's reward: the first reward row as "+{value} {name}".
class CollectionRewardSlot final : public engine::Component {
public:
    engine::Ref<engine::Text> text;

    void Create(const CollectionReward& reward);
};

// An older panel for one collection, opened by no window: its title, five
// items at their base need, the first reward and its claim button.
class CollectionContainer final : public engine::Component {
public:
    static constexpr const char* GET_REWARD_LOCKIT = "#get_reward";

    engine::Ref<engine::Text> title;
    engine::Ref<engine::GameObject> rewardButton;
    engine::Ref<engine::Text> rewardButtonText;
    std::vector<engine::Ref<CollectionSlot>> slots;
    engine::Ref<CollectionRewardSlot> rewardSlot;

    void Create(const Collection& collectionData,
                const std::vector<CollectionItem>& collectionItems);
    // Adds the first reward, empties every held item and hides the button.
    void GetReward();

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

private:
    int32_t Held(const std::string& itemId) const;
    void Refresh();

    std::optional<Collection> collection_;
    std::vector<CollectionItem> items_;
};

}  // namespace game
