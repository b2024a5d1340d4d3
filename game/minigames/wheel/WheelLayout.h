#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "game/content/records/WheelOfFortuneRecords.h"
#include "game/minigames/wheel/WheelParts.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace game::WOF {

// The wheel's geometry in one place, so the game's wheel and the authoring
// preview cannot drift apart.
class WheelLayout {
public:
    using PartBuilder = engine::GameObject* (*)(engine::Transform* parent);
    using ArtLookup = engine::SpritePtr (*)(const std::string& name);

    struct PlacedSector {
        SectorLook* look = nullptr;
        std::vector<engine::Ref<engine::RectTransform>> studs;
    };

    static constexpr float SECTOR_RADIUS = 460.0f;

    static engine::Vec2 RewardScale(const std::vector<RewardTypeScale>& scales,
                                    WheelOfFortune::Type type);

    // The record's sectors one after the other clockwise from 0 under
    // `sectorParent`, and a stud every StudsSpacing degrees on the rim in
    // `studsContainer`. Stops with an error when the template makes no sector.
    static std::vector<PlacedSector> LayOut(const WheelOfFortune& wheel,
                                            engine::Transform* sectorParent,
                                            engine::RectTransform* studsContainer,
                                            PartBuilder sectorTemplate, PartBuilder studTemplate,
                                            const std::vector<RewardTypeScale>& scales);

    // A sector's drawing on `root`, which carries `look`: the radial fills,
    // the edge markers, the icon's containers and the wedge collider. `art`
    // gives the wheel's sprites by name.
    static void DressSector(engine::RectTransform* root, SectorLook* look, ArtLookup art);
    // A stud's picture and its shape.
    static engine::GameObject* DressStud(engine::Transform* parent, ArtLookup art);
    // A picture of the wheel's art, in a flat colour when the sprite is missing.
    static engine::Image* Art(const std::string& name, engine::Transform* parent, engine::Vec2 pos,
                              engine::Vec2 size, const char* sprite, engine::Color fallback,
                              ArtLookup art);
};

}  // namespace game::WOF
