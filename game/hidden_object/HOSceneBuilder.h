#pragma once

#include "engine/core/Component.h"
#include "game/content/records/LayoutRecords.h"
#include "game/hidden_object/AmbientEffects.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class HoItem;
class Material;

// Turns the layout of the location to play into the picture when scene 3
// starts: a container per layer, a hidden item per item layer, each scenery
// sprite with its right-half copy, the ambient effect; then tells the scene.
class HOSceneBuilder final : public engine::Component {
public:
    using ItemTemplate = std::function<engine::GameObject*(engine::Transform* parent)>;

    ItemTemplate itemTemplate;
    std::shared_ptr<Material> lightMaterial;
    // Ambient effect templates by field name.
    std::map<std::string, AmbientEffects::Template> particleTemplates;
    std::vector<HoItem*> hoItemList;
    std::vector<engine::GameObject*> decoList;

    void BuildHOScene();

    // The layout version to build: SceneVersion when cached, else the one of
    // the player's stars (at most 4), else the highest cached one below that;
    // -1 when none is cached.
    static int32_t ChooseVersion(const std::string& locationId, int32_t sceneVersion,
                                 int32_t stars);

    // The copy of the scenery sprite `name` for the right half of a split picture.
    static std::string CopyName(const std::string& layerName) { return layerName + "_FD"; }

    // The template of one hidden item.
    static engine::GameObject* BuildItemTemplate(engine::Transform* parent);

protected:
    void Start() override;

private:
    void BuildDeco(const std::string& layerName, const std::vector<SlotImage>& images,
                   int32_t index, engine::GameObject* container, bool flashlight);
    void GiveLight(engine::GameObject* object) const;

    bool built_ = false;
};

}  // namespace game
