#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/content/records/CollectionRecords.h"
#include "game/content/records/SceneRecords.h"

#include <optional>
#include <string>

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// One reward of the summary: a resource with its amount, or the collection
// item the play drew.
class SummaryRewardSlot final : public engine::Component {
public:
    static constexpr const char* SummaryRewardSlotBg = "summary_reward_slot_bg";
    static constexpr const char* SummaryCollectionSlotBg = "summary_collection_slot_bg";
    static constexpr int VALUE_FONT_SIZE = 38;
    // The smallest size a long word (the collection's label) shrinks to.
    static constexpr int MIN_VALUE_FONT_SIZE = 24;

    engine::Ref<engine::Image> resourceImage;
    engine::Ref<engine::Text> resourceValueText;
    engine::Ref<engine::Image> resourceBgImage;
    bool inited = false;

    // A resource reward, or (reward empty) the collection item.
    void Create(const std::optional<SceneReward>& rewardData,
                const std::optional<CollectionRequirement>& collectionData);
    void Reset();
    void Hide();
    bool Inited() const { return inited; }
    std::string ValueText() const;

    static SummaryRewardSlot* BuildTemplate(engine::Transform* parent, const std::string& name);
};

}  // namespace game
