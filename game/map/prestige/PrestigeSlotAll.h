#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "game/content/records/LocationRecords.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class ResourceAmountViewer;

// One row of the all-levels list: a location shown as completed, current,
// next (what prestige it still needs) or the closing "coming soon".
class PrestigeSlotAll final : public engine::Component {
public:
    static constexpr int32_t MaxRewards = 5;
    static constexpr float RewardPitch = 100.0f;

    // One sub-view's parts; the next view has no stars.
    struct View {
        engine::Ref<engine::GameObject> slot;
        engine::Ref<engine::Text> levelText;
        engine::Ref<engine::Text> nameText;
        engine::Ref<engine::Image> image;
        engine::Ref<engine::RectTransform> resourcesPanel;
        std::vector<engine::Ref<engine::Image>> stars;
        engine::Ref<engine::GameObject> panelAllStars;
        engine::Ref<engine::GameObject> rewardsTitle;
        engine::Ref<engine::Text> titleText;
    };

    View _completed;
    View _current;
    View _next;
    engine::Ref<engine::GameObject> _comingSoonSlot;
    // Builds one reward row under a panel.
    std::function<ResourceAmountViewer*(engine::Transform* panel)> rewardTemplate;
    engine::Ref<engine::GameObject> newModeBadge;

    void SetLocation(const Location* location, const std::string& sectorId);
    void ShowComplete();
    void ShowCurrent();
    void ShowNext();
    void ShowComingSoon();
    void HideAll();
    // The row's button: off to the location on the map.
    void GoToLocation();
    static engine::SpritePtr GetLocationSprite(const Location& location);
    // Returns the rows placed.
    int32_t SetupResources(engine::RectTransform* panel, const Location& location,
                           bool markAsCollected, bool grayout, bool showHoRewards);
    void SetupRewards(engine::RectTransform* panel, const std::vector<SceneReward>& rewards,
                      bool markAsCollected, bool grayout);
    void SetupStars(const std::vector<engine::Ref<engine::Image>>& images,
                    engine::GameObject* badge);

    const std::string& LocationId() const { return _location.id; }
    bool HasLocation() const { return hasLocation_; }

private:
    void ShowPlayable(View& view);
    void FillHead(View& view);

    Location _location;
    bool hasLocation_ = false;
    std::string _sectorId;
};

}  // namespace game
