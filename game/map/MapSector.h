#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class PolygonCollider2D;
class Selectable;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

struct SectorUpgrade;

// Where one kind of tooltip stands over a sector.
struct TooltipData {
    enum class TooltipType : int32_t { SpecialObjects = 0, Upgrade = 1, Unlock = 2, None = 3 };

    TooltipType Type = TooltipType::None;
    engine::Ref<engine::Transform> PositionTransform;
};

// One light of the map's lighting layer.
struct MapLightingData {
    engine::Ref<engine::Transform> Transform;
    float Size = 0.0f;
    engine::Color Color;
};

// One sector of the town map: its building at the current level, tapped to
// select, lifted while selected, animated when a level is collected, with its
// statue, night decorations and lights.
class MapSector final : public engine::Component {
public:
    enum class SectorActivity : int32_t { Unavailable = 0, Locked = 1, Unlocked = 2, None = 3 };

    static constexpr float YPositionOffset = 50.0f;
    static constexpr float UpgradeYPositionOffset = 50.0f;
    static constexpr float PickUpSectorAnimTime = 0.5f;
    static constexpr const char* DefaultSortingLayer = "Default";
    // Clouds over a sector that can be unlocked, and over one out of reach.
    static constexpr float LockedCloudsAlpha = 0.3f;
    static constexpr float UnavailableCloudsAlpha = 1.0f;

    // Set by the scene builder before the object wakes.
    engine::Ref<engine::SpriteRenderer> bgSectorRenderer;
    engine::Ref<engine::SpriteRenderer> spriteCloneRenderer;
    engine::Ref<engine::SpriteRenderer> statueSpriteRenderer;
    engine::Ref<engine::SpriteRenderer> statueUpDownSpriteRenderer;
    engine::Ref<engine::GameObject> sectorLowerParticle;
    engine::Ref<engine::GameObject> sectorUpgradeFinishParticle;
    engine::Ref<engine::GameObject> sectorUpgradeFinishStonesParticle;
    engine::Ref<engine::GameObject> sectorUpgradeInProgressParticle;
    engine::Ref<engine::GameObject> sectorPickupParticle;
    std::vector<TooltipData> tooltipsData;
    std::vector<engine::Ref<engine::GameObject>> nightObjects;
    std::vector<MapLightingData> lightingDatas;
    std::vector<MapLightingData> statueLightingDatas;

    const std::string& Id() const { return id; }
    SectorActivity Activity() const { return activity; }
    bool Selected() const { return selected; }
    engine::Vec3 Position() const;
    engine::Selectable* Selectable() const { return selectable.Get(); }
    engine::SpriteRenderer* SpriteRenderer() const { return spriteRenderer.Get(); }
    engine::PolygonCollider2D* Collider() const { return polygonCollider2D.Get(); }
    int SortingOrder() const { return sortingOrder_; }
    float CachedYPosition() const { return cachedYPosition; }

    void SetActivity(SectorActivity value);
    void SetUpgrade(const SectorUpgrade& sectorUpgrade);
    void SetUpgradeWithAnimation(const SectorUpgrade& sectorUpgrade);
    void SetUpgradeInProgressParticleVisibility(bool visible);
    void SetColliderEnabled(bool value);
    void ShowStatueAfterPurchase();
    engine::Vec3 GetTooltipPosition(TooltipData::TooltipType tooltipType) const;
    const std::vector<MapLightingData>& GetActiveLights() const { return lightingDatas; }
    const std::vector<MapLightingData>& GetStatueLights() const { return statueLightingDatas; }

    // Tween setters.
    void ChangeSectorAlpha(float a);
    void ChangeOnlySectorBgAlpha(float a);
    void ChangeCloneSpriteAlpha(float a);
    void ChangeSectorBgAlpha(float a);
    void SetStatueAlpha(float a);
    void ChangeSectorYPosition(float y);

    // The select and deselect handlers of the sector's selectable.
    void SelectSector();
    void DeselectSector();

    // The drawing order from the id's number and the map's sector count.
    static int SpriteOrderFor(const std::string& sectorId, int sectorCount);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void PickUp();
    void Lower();
    void SetupNightMode(int baseSortingOrder);
    void SetStatueLights(bool active);
    bool StatueStandsHere() const;
    void ShowStatue(bool visible);
    void ShowParticle(const engine::Ref<engine::GameObject>& particle, bool visible);
    void ShowParticleFor(const engine::Ref<engine::GameObject>& particle, double seconds);
    void SetLiftedY(float y);
    void KillTweens();
    engine::Tween& Animate(float from, float to, double duration, void (MapSector::*setter)(float));

    std::string id;
    SectorActivity activity = SectorActivity::None;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::Transform> myTransform;
    engine::Ref<engine::Selectable> selectable;
    engine::Ref<engine::PolygonCollider2D> polygonCollider2D;
    float cachedYPosition = 0.0f;
    float animationYPosition = 0.0f;
    float upgradeYPosition = 0.0f;
    bool selected = false;
    engine::Ref<engine::Transform> sectorNightTransform;

    int sortingOrder_ = 0;
    std::vector<engine::TweenHandle> tweens_;
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
