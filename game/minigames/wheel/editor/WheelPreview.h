#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "game/content/ResourceLoader.h"
#include "game/content/records/WheelOfFortuneRecords.h"
#include "game/minigames/wheel/GameController.h"
#include "game/minigames/wheel/WheelParts.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class RectTransform;
class SpriteAtlas;
}  // namespace engine

namespace game {

// The preview's only sprite source, copied from its loader's list when it is
// made, so the preview needs none of the game's asset services.
class PreviewAssetManager final : public engine::Component {
public:
    static PreviewAssetManager* Instance() { return instance_.Get(); }

    engine::Ref<ResourceLoader> _resourceLoader;

    engine::SpritePtr GetSprite(const std::string& id) const;
    // Copies the loader's pairs; set the loader first.
    void CopySprites();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::map<std::string, engine::SpritePtr> _sprites;
    static inline engine::Ref<PreviewAssetManager> instance_;
};

}  // namespace game

namespace game::WOF::Editor {

// A sector of the preview: the game's sector look with its icon from the
// preview's sprite list and no sparkle.
class PreviewWheelSlot final : public SectorLook {
protected:
    engine::SpritePtr IconSprite(const std::string& image) const override;
};

// Lays a wheel record out as the game does, for content authors to look at:
// sectors, icons, amounts and studs, and nothing of the session.
class WheelOfFortunePreviewController final : public engine::Component {
public:
    static constexpr int FULL_CIRCLE = GameController::FULL_CIRCLE;
    static constexpr int QUARTER_CIRCLE = GameController::QUARTER_CIRCLE;
    static constexpr float STUD_POSITION = GameController::STUD_POSITION;
    static constexpr int STUD_OFFSET = GameController::STUD_OFFSET;

    engine::Ref<WheelSpinner> _wheelSpinner;
    engine::Ref<WheelDetector> _wheelDetector;
    engine::Ref<engine::RectTransform> _studsContainer;
    GameController::Builder _sectorTemplate = nullptr;
    GameController::Builder _studTemplate = nullptr;
    std::vector<RewardTypeScale> _rewardScales;

    void Init(const WheelOfFortune& wheelData);
    engine::Vec2 GetRewardScale(WheelOfFortune::Type type) const;

    const std::vector<engine::Ref<PreviewWheelSlot>>& Sectors() const { return sectors_; }
    const std::vector<engine::Ref<engine::RectTransform>>& StudsOf(PreviewWheelSlot* slot) const;

private:
    std::map<uint64_t, engine::Ref<engine::Image>> _slots;
    std::map<uint64_t, std::vector<engine::Ref<engine::RectTransform>>> _studs;
    std::vector<engine::Ref<PreviewWheelSlot>> sectors_;
};

// The authoring scene of a wheel: camera, canvas, the wheel's rim, sectors,
// studs, hub and pointer, with the sprite list from the wheel atlas.
class WheelPreviewScene {
public:
    // Reads the wheel from the built-in map database and the wheel atlas, and
    // loads the preview as the only scene. False, with the reason, when the
    // wheel or the database is not there.
    static bool Open(const std::string& wheelId, std::string* error);
    static WheelOfFortunePreviewController* Build(const WheelOfFortune& wheel,
                                                  const std::shared_ptr<engine::SpriteAtlas>& art);
    static engine::GameObject* BuildSector(engine::Transform* parent);
    static engine::GameObject* BuildStud(engine::Transform* parent);
};

}  // namespace game::WOF::Editor
