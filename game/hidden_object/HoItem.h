#pragma once

#include "engine/anim/BezierPath.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/content/records/LayoutRecords.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class BoxCollider2D;
class Selectable;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class Material;

// One hidden object of the picture: its sprite, place and tap area come from
// the layout; a tap reports it, a hint makes it shine, and taking it flies it
// into its panel slot.
class HoItem final : public engine::Component {
public:
    // The item that shows the hint shine now, shared by all items.
    static inline engine::Ref<HoItem> CurrentShinyItem;
    static constexpr const char* ShinyMaterialPath = "Materials/ItemShinyMaterial";
    static constexpr float ScaleFactor = 1.3f;
    // The item camera's layer: a taken item flies above the interface.
    static constexpr int TAKEN_LAYER = 11;
    static constexpr float ShineWidth = 0.168f;
    static constexpr float ShineAlpha = 0.371f;
    static constexpr double SHINE_STEP = 0.04;

    engine::Transform* itemTransform = nullptr;
    engine::SpriteRenderer* itemRenderer = nullptr;
    engine::BoxCollider2D* itemCollider = nullptr;
    // The Screen image after creation, the Catch image while taken.
    SlotImage image;
    std::string id;
    bool active = false;
    bool canBeTaken = false;
    bool isFdLeft = false;
    std::vector<engine::Vec3> animationPoints;
    engine::Vec3 controllPointOffset{200.0f, 200.0f, 0.0f};
    std::shared_ptr<Material> defaultMaterial;
    engine::BezierPath LTBezierPath;
    engine::Selectable* leanSelectable = nullptr;

    engine::Vec3 ItemPosition() const;
    void SetItemPosition(engine::Vec3 p);
    engine::Vec3 ItemScale() const;
    void SetItemScale(engine::Vec3 s);
    bool Active() const { return active; }
    void SetActive(bool on) { active = on; }
    bool CanBeTaken() const { return canBeTaken; }
    void SetCanBeTaken(bool on) { canBeTaken = on; }
    const std::string& Id() const { return id; }
    float ItemWidth() const;
    engine::BoxCollider2D* ItemCollider() const { return itemCollider; }
    bool IsFdLeft() const { return isFdLeft; }
    void SetIsFdLeft(bool left) { isFdLeft = left; }

    // Sprite, place, drawing order and tap area from the current layout.
    void Create(const std::string& itemId, int32_t layerIndex);
    void TakeItem();
    void Hint();
    void RemoveShinyEffect();
    void ChangeItemAlpha(float a);
    void ChangeItemColor(engine::Color colour);
    void SetColliderActivity(bool on);

    // Whether the take animation is running (between TakeItem and its end).
    bool IsBeingTaken() const { return taking_; }

    // The pop of a take: on-screen size kept, 15 % bigger at full zoom-out.
    static float PopScale(float zoomPercent);
    // The flight from a point to a panel slot.
    static engine::BezierPath FlightPath(engine::Vec3 start, engine::Vec3 target,
                                         engine::Vec3 controlOffset);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine ShinePass(double duration, bool repeat, std::function<void()> onComplete);
    void SetShinyMaterial();
    void SetPlainMaterial();
    void Fly();
    void FinishTake();
    const SlotImage* LayoutImage(SlotImage::ImageType type) const;

    engine::Subscription selected_;
    bool taking_ = false;
};

}  // namespace game
