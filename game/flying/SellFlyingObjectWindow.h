#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/content/records/FlyingObjectRecords.h"
#include "game/ui/BaseWindow.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// One sell reward of the sell window: the resource's icon and "x{value}".
class SellRewardSlot final : public engine::Component {
public:
    engine::Ref<engine::Image> resourceImage;
    engine::Ref<engine::Text> resourceValueText;

    void Create(const FlyingObjectReward& reward);
    void Show();
    void Hide();
};

// Asks before a flying object is sold and shows what the sale pays.
class SellFlyingObjectWindow final : public BaseWindow {
public:
    // Placed in the window; their count caps the rows shown.
    std::vector<engine::Ref<SellRewardSlot>> sellRewardSlots;

    void SetFlyingObjectId(const std::string& id) { flyingObjectId = id; }
    const std::string& FlyingObjectId() const { return flyingObjectId; }

    void Show() override;
    void Hide() override;
    void Close() override;
    void OnYes();
    void OnNo();

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

private:
    std::string flyingObjectId;
};

}  // namespace game
