#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/content/records/MiniGameLocation.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {
class EnergyPanel;
class GameSceneLoader;
}  // namespace game

namespace game::jigsaw {

// The free jigsaw's end: the first play pays the location's first reward,
// whose energy icons fly into the bar; a later play only says "ok".
class MinigameSummaryPopup : public engine::Component {
public:
    engine::Ref<engine::Image> rewardImage;
    engine::Ref<engine::Text> rewardValueText;
    engine::Ref<engine::GameObject> nextPlayImage;
    engine::Ref<engine::Text> nextPlayText;
    engine::Ref<engine::Text> buttonTitleText;
    engine::Ref<engine::GameObject> energyIconsContainer;
    std::vector<engine::Ref<engine::Transform>> energyIcons;
    engine::Ref<EnergyPanel> energyPanel;
    engine::Ref<GameSceneLoader> gameSceneLoader;
    SceneReward reward;
    int32_t oldEnergy = 0;

    void Show();
    void Claim();
    bool claiming() const { return claiming_; }

private:
    void OnIconArrived(size_t index);
    void LeaveForMap();

    bool played_ = false;
    bool claiming_ = false;
};

}  // namespace game::jigsaw
