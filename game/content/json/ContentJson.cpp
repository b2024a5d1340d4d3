/*
 * Converts content records to and from JSON text through two templates, which leave the field work
 * to each type's ReadJson and WriteJson. The template bodies are in this source file, so other
 * source files can link only against the types instantiated at the end.
 */
#include "game/content/ContentJson.h"

#include "game/content/json/RecordJson.h"

namespace game {

// Fails on text that does not parse and on valid JSON whose root is not an object, such as a bare
// list. Either way out keeps its earlier content, and error may be null.
template <typename T>
bool ReadRecord(std::string_view text, T& out, std::string* error) {
    auto parsed = engine::JsonUtil::Parse(text);
    if (!parsed.ok) {
        if (error != nullptr) {
            *error = parsed.error;
        }
        return false;
    }
    if (!parsed.value.is_object()) {
        if (error != nullptr) {
            *error = "not a JSON object";
        }
        return false;
    }
    // Starting from a fresh record keeps values of an earlier read from surviving where the text
    // lacks a key.
    out = T{};
    ReadJson(parsed.value, out);
    return true;
}

template <typename T>
std::string WriteRecord(const T& record, int indent) {
    return WriteJson(record).dump(indent);
}

// A new record type needs its own line below, or callers elsewhere fail at link time.
#define CONTENT_JSON_INSTANTIATE(Type)                                     \
    template bool ReadRecord<Type>(std::string_view, Type&, std::string*); \
    template std::string WriteRecord<Type>(const Type&, int);

CONTENT_JSON_INSTANTIATE(SceneReward)
CONTENT_JSON_INSTANTIATE(SceneRequiredResource)
CONTENT_JSON_INSTANTIATE(UnlockLocationRequirement)
CONTENT_JSON_INSTANTIATE(HoModeData)
CONTENT_JSON_INSTANTIATE(HOLocation)
CONTENT_JSON_INSTANTIATE(CutsceneLocation)
CONTENT_JSON_INSTANTIATE(MiniGameLocation)
CONTENT_JSON_INSTANTIATE(Location)
CONTENT_JSON_INSTANTIATE(SlotImage)
CONTENT_JSON_INSTANTIATE(Layer)
CONTENT_JSON_INSTANTIATE(Layers)
CONTENT_JSON_INSTANTIATE(Sector)
CONTENT_JSON_INSTANTIATE(SectorUpgrade)
CONTENT_JSON_INSTANTIATE(Resource)
CONTENT_JSON_INSTANTIATE(Materials)
CONTENT_JSON_INSTANTIATE(GameParameters)
CONTENT_JSON_INSTANTIATE(AdditionalFeature)
CONTENT_JSON_INSTANTIATE(Collection)
CONTENT_JSON_INSTANTIATE(Dialog)
CONTENT_JSON_INSTANTIATE(Quest)
CONTENT_JSON_INSTANTIATE(LootBox)
CONTENT_JSON_INSTANTIATE(WheelOfFortune)
CONTENT_JSON_INSTANTIATE(EffectArgs)
CONTENT_JSON_INSTANTIATE(ShopItem)
CONTENT_JSON_INSTANTIATE(Shop)
CONTENT_JSON_INSTANTIATE(FlyingObject)
CONTENT_JSON_INSTANTIATE(FlyingObjects)
CONTENT_JSON_INSTANTIATE(GameEvent)
CONTENT_JSON_INSTANTIATE(GameEvents)
CONTENT_JSON_INSTANTIATE(DailyRewardData)
CONTENT_JSON_INSTANTIATE(DailyRewards)
CONTENT_JSON_INSTANTIATE(MapDecoration)
CONTENT_JSON_INSTANTIATE(MapDecorations)
CONTENT_JSON_INSTANTIATE(Constants)
CONTENT_JSON_INSTANTIATE(MapDatabase)
CONTENT_JSON_INSTANTIATE(AssetBundleVersion)
CONTENT_JSON_INSTANTIATE(ContentData)

}  // namespace game
