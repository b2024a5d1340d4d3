/*
 * Builds drifting particle effects for scene locations. FieldFor turns a location id into an
 * effect name, and TemplateFor turns that name into a function that creates the effect. The name
 * alone decides the look: KindOf sorts it by fragments into a kind, and RecipeOf supplies that
 * kind's numbers. Nothing is created until the returned function is called, and each call makes a
 * new root with its own warmed-up emitters.
 */
#include "game/hidden_object/AmbientEffects.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"

#include <string>

namespace game {

namespace {

enum class Kind { Motes, Leaves, Bubbles, Embers, Fireflies };

// RecipeOf fills this by position, and the fields from rate on are all float, so swapping two of
// them would still compile and give wrong effects. Recipes that start at -760 use direction 90 and
// those at 760 use 270, which sends particles into the picture.
struct Recipe {
    engine::Color start;
    engine::Color end;
    float rate;
    float speed;
    float size;
    float lifetime;
    float direction;
    float arc;
    float y;  // emitter row: the bottom rises, the top falls
};

// In each recipe the end colour has alpha 0, so particles fade out instead of vanishing abruptly.
// Rate times lifetime stays under the limit of 40 particles set in TemplateFor; Bubbles come
// highest with 1.5 * 12 = 18.
Recipe RecipeOf(Kind kind) {
    switch (kind) {
        case Kind::Leaves:
            return {{0.85f, 0.62f, 0.25f, 0.85f},
                    {0.6f, 0.4f, 0.1f, 0.0f},
                    0.8f,
                    45.0f,
                    16.0f,
                    14.0f,
                    270.0f,
                    50.0f,
                    760.0f};
        case Kind::Bubbles:
            return {{0.8f, 0.95f, 1.0f, 0.55f},
                    {0.8f, 0.95f, 1.0f, 0.0f},
                    1.5f,
                    60.0f,
                    12.0f,
                    12.0f,
                    90.0f,
                    25.0f,
                    -760.0f};
        case Kind::Embers:
            return {{1.0f, 0.72f, 0.3f, 0.9f},
                    {1.0f, 0.3f, 0.1f, 0.0f},
                    1.6f,
                    70.0f,
                    7.0f,
                    8.0f,
                    90.0f,
                    40.0f,
                    -760.0f};
        case Kind::Fireflies:
            // The arc of 300 sends these off in nearly all directions, so they wander rather than
            // rise in a stream.
            return {{1.0f, 0.95f, 0.55f, 0.9f},
                    {1.0f, 0.85f, 0.3f, 0.0f},
                    0.7f,
                    25.0f,
                    9.0f,
                    10.0f,
                    90.0f,
                    300.0f,
                    -300.0f};
        case Kind::Motes:
            break;
    }
    return {{1.0f, 0.97f, 0.85f, 0.45f},
            {1.0f, 0.97f, 0.85f, 0.0f},
            0.9f,
            18.0f,
            6.0f,
            16.0f,
            270.0f,
            120.0f,
            760.0f};
}

// Groups are tried from top to bottom and the first match wins. Matching is case-sensitive, and
// many fragments leave out the first letter, so "arket" finds both marketSquare and toyMarket.
// "Road" keeps its capital: it finds onTheRoad but not railroadBar, which ends up as Motes. Short
// fragments reach far, as "ine" matches mineTunnels and flyingMachineChapel alike, so check a new
// one against the names in Table.
Kind KindOf(std::string_view field) {
    const std::string f(field);
    auto has = [&f](const char* part) { return f.find(part) != std::string::npos; };
    if (has("nderwater") || has("athyscaphe") || has("iver") || has("eppelinPort")) {
        return Kind::Bubbles;
    }
    if (has("melt") || has("mithy") || has("lass") || has("ine") || has("ailway") ||
        has("Station")) {
        return Kind::Embers;
    }
    if (has("reenhouse") || has("arden") || has("Yard") || has("arket") || has("Road") ||
        has("Camp") || has("ravelling")) {
        return Kind::Leaves;
    }
    if (has("ight") || has("arnival") || has("ate")) {
        return Kind::Fireflies;
    }
    return Kind::Motes;
}

}  // namespace

const std::vector<AmbientEffects::Entry>& AmbientEffects::Table() {
    // Built on the first call and kept until the program ends, so references and views into it
    // stay valid.
    static const std::vector<Entry> table = {
        {"greenhouse", "greenhouseParticleSystem"},
        {"lucys_trunk", "lucysTrunkParticleSystem"},
        {"railway_tower", "railwayTowerParticleSystem"},
        {"henrys_cellar", "henrysCellarParticleSystem"},
        {"henrys_house", "henrysHouseParticleSystem"},
        {"railroad_bar", "railroadBarParticleSystem"},
        {"toy_market", "toyMarketParticleSystem"},
        {"market_square", "marketSquareParticleSystem"},
        {"vegetable_market", "vegetableMarketParticleSystem"},
        {"underwater_cave", "underwaterCaveParticleSystem"},
        {"zeppelin_port", "zeppelinPortParticleSystem"},
        {"mystery_bathyscaphe", "mysteryBathyscapheParticleSystem"},
        {"johns_house", "johnsHouseParticleSystem"},
        {"the_gate", "theGateParticleSystem"},
        {"river_bank_view", "riverBankViewParticleSystem"},
        {"mine_tunnels", "mineTunnelsParticleSystem"},
        {"flying_machine_chapel", "flyingMachineChapelParticleSystem"},
        {"johns_smithy", "johnsSmithyParticleSystem"},
        {"light_tower_entrance", "lightTowerEntranceParticleSystem"},
        {"on_the_road", "onTheRoadParticleSystem"},
        {"the_sketchbook", "theSketchbookParticleSystem"},
        {"inside_the_light_tower", "insideTheLightTowerParticleSystem"},
        {"light_tower", "LightTowerParticleSystem"},
        {"light_tower_activated", "LightTowerActivatedParticleSystem"},
        {"carnival_attractions", "CarnivalAttractionsParticleSystem"},
        {"tower_garden", "TowerGardenParticleSystem"},
        {"the_camp", "TheCampParticleSystem"},
        {"applebaums_ship", "ApplebaumsShipParticleSystem"},
        {"airship_port", "AirshipPortParticleSystem"},
        {"zeppelin_crash", "ZeppelinCrashParticleSystem"},
        {"travelling", "TravellingParticleSystem"},
        {"wonderous_palace", "WonderousPalaceParticleSystem"},
        {"palace_corridor", "PalaceCorridorParticleSystem"},
        {"underground_station", "UndergroundStationParticleSystem"},
        {"old_railway", "OldRailwayParticleSystem"},
        {"amelias_attic", "AmeliasAtticParticleSystem"},
        {"balcony_view", "BalconyViewParticleSystem"},
        {"glass_smeltery_entrance", "GlassSmelteryEntranceParticleSystem"},
        {"painting_corner", "PaintingCornerParticleSystem"},
        {"palace_living_room", "PalaceLivingRoomParticleSystem"},
        {"palace_yard", "PalaceYardParticleSystem"},
        {"secret_cabinet", "SecretCabinetParticleSystem"},
        {"smeltery_corridor", "SmelteryCorridorParticleSystem"},
        {"stained_glass_workshop", "StainedGlassWorkshopParticleSystem"},
        {"staircase", "StaircaseParticleSystem"},
        {"the_library", "TheLibraryParticleSystem"},
        {"amelias_study_room", "AmeliasStudyRoomParticleSystem"},
        {"glass_study", "GlassStudyParticleSystem"},
        {"smeltery_grand_hall", "SmelteryGrandHallParticleSystem"},
        {"smeltery_staircase", "SmelteryStaircaseParticleSystem"},
        {"smeltery_tunnel_room", "SmelteryTunnelRoomParticleSystem"},
    };
    return table;
}

std::string_view AmbientEffects::FieldFor(std::string_view locationId) {
    for (const Entry& e : Table()) {
        if (e.locationId == locationId) {
            return e.field;
        }
    }
    // An id without an entry gives an empty view. TemplateFor does not reject one and would build
    // Motes for it, so the caller has to check.
    return {};
}

AmbientEffects::Template AmbientEffects::TemplateFor(std::string_view field) {
    const std::string name(field);
    const Recipe r = RecipeOf(KindOf(field));
    // Name and recipe are captured by value, so the function can outlive the view it was made
    // from. The sprite is fetched at each call; if the AssetManager slot is empty then, the
    // emitters are still built, with a null sprite.
    return [name, r]() -> engine::GameObject* {
        engine::GameObject* root = engine::GameObject::Create(name);
        engine::SpritePtr dot;
        if (AssetManager* assets = GameManager::AssetManager.Get()) {
            dot = assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS, "ho_particle");
        }
        // Emitters spread over the picture's width, so the effect fills it.
        constexpr int kEmitters = 6;
        for (int i = 0; i < kEmitters; ++i) {
            engine::GameObject* go = engine::GameObject::Create("Emitter", root);
            // Each emitter sits in the middle of one of six strips 370 wide: the first at -1110 +
            // 185 = -925, the last at 925.
            const float x = -1110.0f + 2220.0f * (static_cast<float>(i) + 0.5f) / kEmitters;
            go->transform()->SetLocalPosition({x, r.y, 0.0f});
            auto* p = go->AddComponent<engine::ParticleSystem>();
            p->sprite = dot;
            p->startColor = r.start;
            p->endColor = r.end;
            p->rate = r.rate;
            p->speed = r.speed;
            p->startSize = r.size;
            p->endSize = r.size * 0.6f;
            p->lifetime = r.lifetime;
            p->directionDegrees = r.direction;
            p->arcDegrees = r.arc;
            p->maxParticles = 40;
            p->blend = engine::BlendMode::Additive;
            p->SetSortingOrder(SORTING_ORDER);
            // Warmed up, so the picture opens with its effect already under way.
            for (float t = 0.0f; t < r.lifetime; t += 0.1f) {
                // The steps add up to one lifetime, about 140 of them for Leaves, so the earliest
                // particles have had time to age fully. The settings above have to be in place
                // first, or the warm-up would run without them.
                p->Simulate(0.1f);
            }
        }
        return root;
    };
}

}  // namespace game
