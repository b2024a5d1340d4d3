#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class FlyingObjectTooltipBase;
enum class FlyingObjectTooltipKind;
class SectorTooltip;
class SpecialObjectTooltip;
class UnavailableSectorTooltip;
class UnlockTooltip;
class UpgradeReadyTooltip;
class UpgradeTooltip;
class VideoTooltip;

// The map's single registry of world tooltips: it makes them from their
// templates, keeps at most one of each kind per sector, moves them with a
// lifted sector, hides them while another sector is lifted and removes them.
// Each is named "{Kind}Tooltip_{sectorId}".
class TooltipController final : public engine::Component {
public:
    static constexpr float TooltipScale = 0.8f;
    // Drawn over the town and its flying objects.
    static constexpr int TooltipSortingOrder = 1000;

    // Builds one tooltip under the parent and returns its root.
    using Template = std::function<engine::GameObject*(engine::Transform* parent)>;

    // Set by the scene builder before the object wakes; an empty template makes
    // no tooltip. The flying-object kinds come with the flying objects.
    Template upgradeTooltipTemplate;
    Template specialObjectsTooltipTemplate;
    Template unlockTooltipTemplate;
    Template upgradeReadyTooltipTemplate;
    Template videoTooltipTemplate;
    Template flyingObjectTooltipTemplate;
    Template flyingObjectWaitForRewardTooltipTemplate;
    Template flyingObjectFinishGameEventTooltipTemplate;
    Template unavailableSectorTooltipTemplate;
    engine::Ref<engine::Transform> flyingObjectTooltipCanvasTransform;
    // The camera that draws the tooltips and takes their taps, and its layer.
    engine::Ref<engine::Camera> tooltipCamera;
    int tooltipLayer = 0;

    void AddUnlockTooltip(const std::string& mapId, const std::string& sectorId, bool complete);
    void RemoveUnlockTooltip(const std::string& mapId, const std::string& sectorId);
    void AddVideoTooltip(const std::string& mapId, const std::string& sectorId);
    void RemoveVideoTooltip(const std::string& mapId, const std::string& sectorId);
    void AddUpgradeReadyTooltip(const std::string& mapId, const std::string& sectorId);
    void RemoveUpgradeReadyTooltip(const std::string& mapId, const std::string& sectorId);
    void AddUpgradeTooltip(const std::string& mapId, const std::string& sectorId,
                           bool endUpgradeTime, bool isBuildingUpgrade,
                           const std::string& startTime, const std::string& endTime);
    void RemoveUpgradeTooltip(const std::string& mapId, const std::string& sectorId);
    std::vector<UpgradeTooltip*> GetAllUpgradeTooltips() const;
    // That sector's running or finished upgrade tooltip; null when it has none.
    UpgradeTooltip* GetUpgradeTooltip(const std::string& sectorId) const;
    void AddSpecialObjectTooltip(const std::string& sectorId, const std::string& specialObjectId);
    void AddUnavailableSectorTooltip(const std::string& mapId, const std::string& sectorId);
    void RemoveUnavailableSectorTooltip(const std::string& mapId, const std::string& sectorId);

    // The same on the sector's special-object, upgrade, upgrade-ready, unlock and
    // video tooltips that exist, in that order.
    void PickUpTooltips(const std::string& sectorId);
    void LowerTooltips(const std::string& sectorId);
    void ShowWithAnimation(const std::string& sectorId);
    void HideWithAnimation(const std::string& sectorId);
    // Every tooltip of those kinds of another sector.
    void ShowAllWithAnimationWithout(const std::string& sectorId);
    void HideAllWithAnimationWithout(const std::string& sectorId);

    bool IsUnlockTooltip(const std::string& sectorId) const;
    bool IsUpgradeTooltip(const std::string& sectorId) const;
    // The whole layer on or off (the tutorial hides it while it points at copies).
    void ForceVisibility(bool visible);
    bool IsVisible() const;

    // The registered tooltip of a kind for a sector; null when there is none.
    UnlockTooltip* GetUnlockTooltip(const std::string& sectorId) const;
    UpgradeReadyTooltip* GetUpgradeReadyTooltip(const std::string& sectorId) const;
    VideoTooltip* GetVideoTooltip(const std::string& sectorId) const;
    SpecialObjectTooltip* GetSpecialObjectTooltip(const std::string& sectorId) const;
    UnavailableSectorTooltip* GetUnavailableSectorTooltip(const std::string& sectorId) const;

    // The sector tooltips of every kind that exist (tests and screenshots).
    size_t Count() const;

    // Flying objects: at most one tooltip of each kind per object id, named
    // "{Kind}_{id}". Adding a kind that is shown keeps the one there.
    void AddFlyingObjectTooltip(FlyingObjectTooltipKind kind, const std::string& flyingObjectId,
                                engine::Vec3 position);
    void RemoveFlyingObjectTooltip(FlyingObjectTooltipKind kind, const std::string& flyingObjectId);
    void RemoveFlyingObjectTooltips(const std::string& flyingObjectId);
    // Moves the kinds that are shown.
    void UpdateFlyingObjectTooltips(const std::string& flyingObjectId, engine::Vec3 position);
    FlyingObjectTooltipBase* GetFlyingObjectTooltip(FlyingObjectTooltipKind kind,
                                                    const std::string& flyingObjectId) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // A tooltip from its template under the layer, renamed for its sector and
    // set up to draw and take taps; null (logged) without a template.
    template <typename T>
    T* Make(const Template& tooltipTemplate, const char* kind, const std::string& sectorId);
    engine::Transform* Layer();
    // Calls fn on each sector tooltip of the five kinds, by kind in that order.
    void ForEach(const std::string& sectorId, bool sameSector,
                 const std::function<void(SectorTooltip&)>& fn);

    engine::Ref<engine::GameObject> layer_;
    std::map<std::string, engine::Ref<UpgradeTooltip>> upgradeTooltips;
    std::map<std::string, engine::Ref<SpecialObjectTooltip>> specialObjectsTooltips;
    std::map<std::string, engine::Ref<UnlockTooltip>> unlockTooltips;
    std::map<std::string, engine::Ref<UpgradeReadyTooltip>> upgradeReadyTooltips;
    std::map<std::string, engine::Ref<VideoTooltip>> videoTooltips;
    std::map<std::string, engine::Ref<UnavailableSectorTooltip>> unavailableSectorTooltips;
    // By kind (FlyingObjectTooltipKind's value), then object id.
    std::map<std::string, engine::Ref<FlyingObjectTooltipBase>> flyingObjectTooltips[3];
};

}  // namespace game
