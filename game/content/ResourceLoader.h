#pragma once

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace game {

struct SpriteResource {
    std::string id;
    engine::SpritePtr sprite;
};

// A named sprite list of one category, placed in a scene; it registers with the
// asset manager when created and leaves when destroyed.
class ResourceLoader : public engine::Component {
public:
    enum class LoaderType : int32_t {
        COLLECTION = 0,
        SHOP = 1,
        DIALOG = 2,
        OTHER = 3,
        INVENTORY = 4,
        RESOURCE = 5,
        CHANGING = 6,
        SPECIAL_OBJECTS = 7,
        SECTORS = 8,
        BUILDING_UPGRADE = 9,
        UI_ELEMENTS = 10,
        GAME_EVENTS = 11,
        DAILY_REWARD = 12,
        WHEEL_OF_FORTUNE = 13,
        STATUE = 14,
        QUEST = 15,
        VIDEO = 16,
        SPECIAL_PROMOTIONS = 17,
        DAILY_QUEST = 18,
        CHALLENGE = 19,
        NONE = 20,
    };

    // Set before the component wakes (scene builders use an awake batch).
    LoaderType type = LoaderType::NONE;
    std::vector<SpriteResource> spritesList;

    engine::SpritePtr GetSprite(const std::string& id) const;
    const std::vector<SpriteResource>& GetList() const { return spritesList; }
    LoaderType Type() const { return type; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::map<std::string, engine::SpritePtr> sprites_;
};

// The wheel preview's list: its start and frames do nothing, so it never joins
// (or leaves) the game's asset manager; the preview reads its list itself.
class PreviewResourceLoader final : public ResourceLoader {
protected:
    void Awake() override {}
    void OnDestroy() override {}
};

}  // namespace game
