/*
 * Builds the wheel's sectors and rim studs from a record and gives the parts their pictures and
 * collision shapes. LayOut walks the rewards with two running angles, one for the sector's edge
 * and one for the next stud, and calls the caller's template functions for the objects it places.
 * DressSector and DressStud do the drawing such templates need, both through Art, which trades a
 * flat colour for a sprite when the lookup finds one. Nothing is kept between calls; the returned
 * list only refers to the parts.
 */
#include "game/minigames/wheel/WheelLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/minigames/wheel/GameController.h"

#include <cmath>

namespace game::WOF {
namespace {

constexpr float kPi = 3.14159265f;

// Anchors and pivot all sit in the middle, so `pos` runs from the parent's centre to the part's
// own centre.
engine::RectTransform* Centered(const std::string& name, engine::Transform* parent,
                                engine::Vec2 pos, engine::Vec2 size) {
    engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

}  // namespace

// The first matching entry wins; a type without one keeps its size through a factor of 1.
engine::Vec2 WheelLayout::RewardScale(const std::vector<RewardTypeScale>& scales,
                                      WheelOfFortune::Type type) {
    for (const RewardTypeScale& s : scales) {
        if (s.type == type) {
            return s.scale;
        }
    }
    return {1.0f, 1.0f};
}

std::vector<WheelLayout::PlacedSector> WheelLayout::LayOut(
    const WheelOfFortune& wheel, engine::Transform* sectorParent,
    engine::RectTransform* studsContainer, PartBuilder sectorTemplate, PartBuilder studTemplate,
    const std::vector<RewardTypeScale>& scales) {
    std::vector<PlacedSector> out;
    // Both angles run down from 0, which is clockwise: r is the edge where the current sector
    // starts, s the next stud. Rewards of 60 and 30 degrees are placed at 0 and -60 and leave r at
    // -90.
    int r = 0;
    int s = 0;
    // A spacing of 0 or less would keep the stud loop from ending, so 20 degrees stands in for it.
    const int spacing = wheel.StudsSpacing > 0 ? wheel.StudsSpacing : 20;
    for (const WheelOfFortuneReward& reward : wheel.Rewards) {
        engine::GameObject* go = sectorTemplate != nullptr ? sectorTemplate(sectorParent) : nullptr;
        SectorLook* look = go != nullptr ? go->GetComponent<SectorLook>() : nullptr;
        if (look == nullptr) {
            engine::Log::Error("wheel: the sector template makes no sector");
            // Sectors placed before the failure are still returned, so the list can be shorter
            // than the record's rewards.
            return out;
        }
        // Under the studs, which sit on the rim over every sector.
        if (studsContainer != nullptr && studsContainer->parent() == go->transform()->parent()) {
            go->transform()->SetSiblingIndex(studsContainer->GetSiblingIndex());
        }
        // Sectors all sit on their parent's origin at full size; only spread and rotation give
        // each its own slice.
        go->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        go->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
        look->SetTint({reward.TintR, reward.TintG, reward.TintB, 1.0f});
        look->SetSpread(static_cast<float>(reward.Angle));
        look->SetRotation(static_cast<float>(r));
        look->SetReward(reward);
        if (engine::Image* icon = look->Icon()) {
            const engine::Vec2 k = RewardScale(scales, reward.Type);
            const engine::Vec3 ls = icon->transform()->localScale();
            // Multiplies the icon's own scale instead of replacing it: 0.8 with a factor of 1.5
            // ends at 1.2.
            icon->transform()->SetLocalScale({ls.x * k.x, ls.y * k.y, ls.z});
        }
        PlacedSector placed;
        placed.look = look;
        // s carries over from sector to sector, so the spacing stays even across their borders.
        // With a spacing of 20 and two sectors of 45 degrees, the first gets studs at 0, -20 and
        // -40, the second at -60 and -80. A stud exactly on the far edge goes to the next sector.
        while (s > r - reward.Angle) {
            engine::GameObject* stud = studTemplate != nullptr && studsContainer != nullptr
                                           ? studTemplate(studsContainer)
                                           : nullptr;
            if (stud == nullptr) {
                // s stays where it is, so the next sector tries again from the same angle; this
                // one is still returned, with the studs it has.
                break;
            }
            auto* rt = dynamic_cast<engine::RectTransform*>(stud->transform());
            const float a = static_cast<float>(s + GameController::STUD_OFFSET) * kPi / 180.0f;
            stud->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
            // (477, 0) turned about the wheel's centre by s + 178 degrees.
            stud->transform()->SetLocalPosition({GameController::STUD_POSITION * std::cos(a),
                                                 GameController::STUD_POSITION * std::sin(a),
                                                 0.0f});
            // Degrees here, radians for the cosine and sine above. The stud at s = 0 is turned by
            // 88 degrees, the one at s = -20 by 68, so each keeps the same side towards the
            // centre.
            stud->transform()->SetLocalRotation(
                -90.0f + static_cast<float>(s + GameController::STUD_OFFSET));
            if (rt != nullptr) {
                // A stud without a RectTransform is placed but not listed with its sector.
                placed.studs.emplace_back(rt);
            }
            s -= spacing;
        }
        out.push_back(std::move(placed));
        r -= reward.Angle;
    }
    return out;
}

engine::Image* WheelLayout::Art(const std::string& name, engine::Transform* parent,
                                engine::Vec2 pos, engine::Vec2 size, const char* sprite,
                                engine::Color fallback, ArtLookup art) {
    engine::RectTransform* rt = Centered(name, parent, pos, size);
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    // Wheel pictures take no touches, so they cannot block a control beneath them.
    image->raycastTarget = false;
    image->preserveAspect = false;
    image->SetColor(fallback);
    engine::SpritePtr s =
        art != nullptr && sprite != nullptr && sprite[0] != '\0' ? art(sprite) : nullptr;
    if (s) {
        image->SetSprite(std::move(s));
        // The image's colour tints its sprite, so the fallback has to give way to white or it
        // would discolour the art.
        image->SetColor(engine::Color::White());
    }
    return image;
}

void WheelLayout::DressSector(engine::RectTransform* root, SectorLook* look, ArtLookup art) {
    const engine::Vec2 disc{SECTOR_RADIUS * 2.0f, SECTOR_RADIUS * 2.0f};
    for (int i = 0; i < 2; ++i) {
        engine::Image* fill =
            Art(i == 0 ? "Base" : "Top", root, {0.0f, 0.0f}, disc,
                i == 0 ? "wof_sector" : "wof_sector_top", engine::Color::White(), art);
        // Both fills are whole discs, 920 by 920, of which the radial fill shows a slice; one
        // picture thus serves sectors of different angles.
        fill->SetType(engine::Image::Type::Filled);
        fill->SetFillMethod(engine::Image::FillMethod::Radial360);
        // From the left edge, clockwise over the top.
        fill->fillOrigin = 3;
        fill->fillClockwise = true;
        (i == 0 ? look->_base : look->_top) = engine::Ref<engine::Image>(fill);
    }
    // The edge markers: thin bars from the centre, pointing up before they turn.
    for (int i = 0; i < 2; ++i) {
        engine::Image* bar =
            Art(i == 0 ? "Left" : "Right", root, {0.0f, 0.0f}, {6.0f, SECTOR_RADIUS}, "wof_marker",
                {0.35f, 0.2f, 0.1f, 1.0f}, art);
        // With the pivot at its lower end the bar turns about the wheel's centre like a clock
        // hand, its tip 460 out on the rim.
        bar->rectTransform()->SetPivot({0.5f, 0.0f});
        bar->rectTransform()->SetAnchoredPosition({0.0f, 0.0f});
        (i == 0 ? look->_left : look->_right) =
            engine::Ref<engine::RectTransform>(bar->rectTransform());
    }
    // A quarter turn counter-clockwise takes this bar from pointing up to the left edge, where the
    // fills begin.
    look->_left->SetLocalRotation(90.0f);
    engine::RectTransform* outer = Centered("Outer", root, {0.0f, 0.0f}, {0.0f, 0.0f});
    // The icon sits 330 left of the centre, about 72 percent of the radius, so turning the outer
    // container carries it round the wheel at that distance.
    engine::RectTransform* inner = Centered("Inner", outer, {-330.0f, 0.0f}, {0.0f, 0.0f});
    inner->SetLocalRotation(90.0f);
    engine::Image* icon =
        Art("Icon", inner, {0.0f, 0.0f}, {140.0f, 140.0f}, "", engine::Color::White(), art);
    // Art stretches a picture to its box by default; the icon has to keep its proportions within
    // 140 by 140.
    icon->preserveAspect = true;
    look->_outerContainer = engine::Ref<engine::RectTransform>(outer);
    look->_innerContainer = engine::Ref<engine::RectTransform>(inner);
    look->_image = engine::Ref<engine::Image>(icon);
    auto* collider = root->gameObject()->AddComponent<engine::PolygonShape2D>();
    // Without density the shape adds no mass; it is there for contacts with the detector layer its
    // mask names.
    collider->density = 0.0f;
    collider->categoryBits = WheelLayers::SECTOR;
    collider->maskBits = WheelLayers::DETECTOR;
    look->_collider = engine::Ref<engine::PolygonShape2D>(collider);
}

// The stud is left at the parent's centre for the caller to place. Its shape's radius of 12 stays
// just inside the picture's half width of 13.
engine::GameObject* WheelLayout::DressStud(engine::Transform* parent, ArtLookup art) {
    engine::Image* image = Art("Stud", parent, {0.0f, 0.0f}, {26.0f, 26.0f}, "wof_stud",
                               {0.95f, 0.85f, 0.5f, 1.0f}, art);
    auto* shape = image->gameObject()->AddComponent<engine::CircleShape2D>();
    shape->radius = 12.0f;
    shape->density = 0.0f;
    shape->categoryBits = WheelLayers::STUD;
    shape->maskBits = WheelLayers::POINTER;
    return image->gameObject();
}

}  // namespace game::WOF
