/*
 * Reads the sprite atlases packed with the game and turns them into ResourceLoader lists on one
 * lasting object. Create walks the loader types, tests whether a table exists for each, and loads
 * it through LoadAtlas, which is LoadAtlasAt with the "Sprites" folder. A type that fails to load
 * is logged and the remaining types still get their lists.
 */
#include "game/ui/BuiltInSprites.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Resources.h"
#include "engine/render/SpriteAtlas.h"

#include <array>
#include <span>
#include <vector>

namespace game {
namespace {

using Type = ResourceLoader::LoaderType;

// Indexed by the enum's value, so the order must follow LoaderType. A surplus name would not
// compile, but a forgotten one leaves an empty name at the end. The names are also file names, so
// changing one means renaming its atlas.
constexpr std::array<std::string_view, static_cast<size_t>(Type::NONE) + 1> kTypeNames = {
    "COLLECTION",   "SHOP",
    "DIALOG",       "OTHER",
    "INVENTORY",    "RESOURCE",
    "CHANGING",     "SPECIAL_OBJECTS",
    "SECTORS",      "BUILDING_UPGRADE",
    "UI_ELEMENTS",  "GAME_EVENTS",
    "DAILY_REWARD", "WHEEL_OF_FORTUNE",
    "STATUE",       "QUEST",
    "VIDEO",        "SPECIAL_PROMOTIONS",
    "DAILY_QUEST",  "CHALLENGE",
    "NONE",
};

// Must give the same path as LoadAtlasAt, because Create tests for the file with this one and
// loads it with the other. SHOP gives "Sprites/SHOP.atlas.json" in both.
std::string AtlasPath(Type type) {
    return "Sprites/" + std::string(BuiltInSprites::TypeName(type)) + ".atlas.json";
}

}  // namespace

std::string_view BuiltInSprites::TypeName(ResourceLoader::LoaderType type) {
    auto i = static_cast<size_t>(type);
    // A value beyond the table reads as "NONE" instead of indexing outside the array; a negative
    // one becomes a huge size_t and ends up there too.
    return i < kTypeNames.size() ? kTypeNames[i] : std::string_view("NONE");
}

std::shared_ptr<engine::SpriteAtlas> BuiltInSprites::LoadAtlas(const engine::Resources& resources,
                                                               ResourceLoader::LoaderType type,
                                                               std::string* error) {
    return LoadAtlasAt(resources, "Sprites", std::string(TypeName(type)), error);
}

std::shared_ptr<engine::SpriteAtlas> BuiltInSprites::LoadAtlasAt(const engine::Resources& resources,
                                                                 const std::string& folder,
                                                                 const std::string& name,
                                                                 std::string* error) {
    const std::string path = folder + "/" + name + ".atlas.json";
    engine::ReadResult table = resources.LoadText(path);
    if (!table) {
        if (error != nullptr) {
            *error = path + ": " + table.error;
        }
        return nullptr;
    }
    const std::string json = table.Text();
    auto pages = engine::SpriteAtlas::PageNames(json, error);
    if (!pages) {
        return nullptr;
    }
    // The page bytes are passed on without their names, so they must keep the order PageNames
    // gave. One unreadable page fails the whole atlas.
    std::vector<engine::Bytes> pageBytes;
    for (const std::string& page : *pages) {
        // Page names come from our own table; the resource root refuses any
        // name that would leave it.
        engine::ReadResult png = resources.LoadBytes(folder + "/" + page);
        if (!png) {
            if (error != nullptr) {
                *error = folder + "/" + page + ": " + png.error;
            }
            return nullptr;
        }
        pageBytes.push_back(std::move(png.bytes));
    }
    return engine::SpriteAtlas::LoadOnFirstUse(name, json, std::move(pageBytes), error);
}

engine::GameObject* BuiltInSprites::Create() {
    // The object outlives scene changes and is found by its name; without this test a second call
    // would add all the lists again.
    if (engine::GameObject* existing = engine::GameObject::Find(OBJECT_NAME)) {
        return existing;
    }
    engine::IoSystem* io = engine::IoSystem::Current();
    engine::GameObject* go = engine::GameObject::Create(OBJECT_NAME);
    engine::DontDestroyOnLoad(go);
    // The empty object is still returned and kept, so later calls find it and do not try to read
    // the lists again.
    if (io == nullptr) {
        engine::Log::Warn("sprites: no built-in assets to read the sprite lists from");
        return go;
    }
    // The lists register when they wake, with their rows in place.
    engine::AwakeBatch batch;
    for (size_t i = 0; i < static_cast<size_t>(Type::NONE); ++i) {
        const auto type = static_cast<Type>(i);
        // A missing table is normal, as not every type has to be shipped, so it is passed over
        // without a log entry.
        if (!io->resources().Exists(AtlasPath(type))) {
            continue;
        }
        std::string error;
        auto atlas = LoadAtlas(io->resources(), type, &error);
        if (atlas == nullptr) {
            engine::Log::Error("sprites: the {} list does not load: {}", TypeName(type), error);
            continue;
        }
        // The type and the rows are set after AddComponent, which relies on the batch above
        // holding back Awake. The batch must therefore outlive this loop.
        auto* list = go->AddComponent<ResourceLoader>();
        list->type = type;
        for (const std::string& name : atlas->spriteNames()) {
            list->spritesList.push_back({name, atlas->GetSprite(name)});
        }
    }
    return go;
}

}  // namespace game
