/*
 * Gives each part of the save one struct with the same static members, so that code can handle a
 * part by its type alone. On a load, Read takes the part out of SaveData; on a save, Write returns
 * a PartValue, or Encode puts a long list straight into the writer. What Write returns may point
 * into the owner or into `kept`, so neither may change until the value is written. The structs
 * hold nothing themselves: the state is in the services, PlayerManager and `kept`.
 */
#pragma once

// The parts of the save record, one each, in the record's order. Every part has
// the same three steps, each in the part's own file (parts/<Name>Part.cpp):
//   Read    hands the loaded part to whoever owns it (a service, the player);
//   Write   gives the part the next save writes, from its owner or, while the
//           owner is not built, the record kept as loaded;
//   Default makes a new game's part and starts its owner on it.
// `kept` is the record as loaded (or as a new game made it): a part without a
// live owner is read from it, written from it and defaulted into it. A service
// that takes over its part changes only that part's file.

#include "game/save/SaveCbor.h"
#include "game/save/SaveData.h"
#include "game/save/parts/PartValue.h"

#include <string_view>
#include <vector>

namespace game {

// Declared only, since the parts take the player by reference; a part that uses its members
// includes PlayerManager.h itself.
class PlayerManager;

namespace saveparts {

// The load must have found this record before it calls Read, which dereferences it without a test.
// Default also sets the player's last scene, which MapPart's Read sets on a load.
struct PlayerInfoPart {
    // The part's name in the record, spelled like its SaveData field.
    static constexpr std::string_view Key = "playerInfo";
    static void Read(PlayerManager& player, const SaveData& loaded);
    static PartValue<PlayerInfo> Write(const PlayerManager& player, const SaveData& kept);
    static void Default(PlayerManager& player, SaveData& kept);
};

// The map progress; the save writer streams its long lists (Encode) rather
// than copying them.
struct MapPart {
    static constexpr std::string_view Key = "mapData";
    // Also sets the player's last scene to the last map listed, or to the start map when there is
    // none.
    static void Read(PlayerManager& player, const SaveData& loaded);
    static PartValue<MapDataList> Write(const PlayerManager& player, const SaveData& kept);
    // Unlocks one sector and one location of the start map and leaves `kept` alone.
    static void Default(PlayerManager& player, SaveData& kept);
    // False when the record's fields changed under the writer.
    static bool Encode(const PlayerManager& player, const SaveData& kept, SaveCbor::Writer& out);
};

// The old hint list: always written empty, never read.
struct OldHintsPart {
    static constexpr std::string_view Key = "hintData";
    static void Read(PlayerManager& player, const SaveData& loaded);
    static PartValue<std::vector<HintData>> Write(const PlayerManager& player,
                                                  const SaveData& kept);
    static void Default(PlayerManager& player, SaveData& kept);
};

// The current hint list, owned by HintManager. Its key differs from the old list's by a single
// letter, hintsData against hintData.
struct HintsPart {
    static constexpr std::string_view Key = "hintsData";
    static void Read(PlayerManager& player, const SaveData& loaded);
    static PartValue<std::vector<HintData>> Write(const PlayerManager& player,
                                                  const SaveData& kept);
    static void Default(PlayerManager& player, SaveData& kept);
};

// Owned by the player's inventory, which is reached by reference, so Write needs no fallback on
// `kept`.
struct InventoryPart {
    static constexpr std::string_view Key = "inventoryData";
    static void Read(PlayerManager& player, const SaveData& loaded);
    static PartValue<std::vector<InventoryData>> Write(const PlayerManager& player,
                                                       const SaveData& kept);
    static void Default(PlayerManager& player, SaveData& kept);
    // Gives no result, unlike MapPart's Encode: it appends the records without a RecordWriter of
    // its own, so it has no End to check.
    static void Encode(const PlayerManager& player, SaveCbor::Writer& out);
};

// The amounts live in PlayerManager itself, so neither Write nor Default touches `kept`.
struct ResourcesPart {
    static constexpr std::string_view Key = "resourceData";
    static void Read(PlayerManager& player, const SaveData& loaded);
    static PartValue<std::vector<ResourceData>> Write(const PlayerManager& player,
                                                      const SaveData& kept);
    static void Default(PlayerManager& player, SaveData& kept);
};

// Depends on the same QuestManager slot as NewQuestPart. With a manager this part is written as
// null and NewQuestPart carries the quests; without one, both go out as `kept` has them.
struct QuestPart {
    static constexpr std::string_view Key = "questData";
    static void Read(PlayerManager& player, const SaveData& loaded);
    static PartValue<QuestData> Write(const PlayerManager& player, const SaveData& kept);
    static void Default(PlayerManager& player, SaveData& kept);
};

// Default resets `kept` and the manager alike, so Write gives a new game's quests from either
// source.
struct NewQuestPart {
    static constexpr std::string_view Key = "newQuestData";
    static void Read(PlayerManager& player, const SaveData& loaded);
    static PartValue<NewQuestData> Write(const PlayerManager& player, const SaveData& kept);
    static void Default(PlayerManager& player, SaveData& kept);
};

struct CollectionPart {
    static constexpr std::string_view Key = "collectionData";
    static void Read(PlayerManager& player, const SaveData& loaded);
    static PartValue<CollectionData> Write(const PlayerManager& player, const SaveData& kept);
    static void Default(PlayerManager& player, SaveData& kept);
};

struct DialogPart {
    static constexpr std::string_view Key = "dialogData";
    static void Read(PlayerManager& player, const SaveData& loaded);
    static PartValue<DialogData> Write(const PlayerManager& player, const SaveData& kept);
    static void Default(PlayerManager& player, SaveData& kept);
};

struct WatchedCutscenesPart {
    static constexpr std::string_view Key = "watchedCutscenes";
    static void Read(PlayerManager& player, const SaveData& loaded);
    static PartValue<WatchedCutscenes> Write(const PlayerManager& player, const SaveData& kept);
    static void Default(PlayerManager& player, SaveData& kept);
    static bool Encode(const PlayerManager& player, const SaveData& kept, SaveCbor::Writer& out);
};

// The key starts with a capital, unlike the others here, to match its SaveData field. Read leaves
// the manager as it is when the save has no such record.
struct LootBoxPart {
    static constexpr std::string_view Key = "LootBoxElementData";
    static void Read(PlayerManager& player, const SaveData& loaded);
    static PartValue<LootBoxElementData> Write(const PlayerManager& player, const SaveData& kept);
    static void Default(PlayerManager& player, SaveData& kept);
};

// Read leaves the manager untouched when the save lacks the record, so the manager must already be
// in its start state by then.
struct ShopPart {
    static constexpr std::string_view Key = "shopData";
    static void Read(PlayerManager& player, const SaveData& loaded);
    static PartValue<ShopData> Write(const PlayerManager& player, const SaveData& kept);
    static void Default(PlayerManager& player, SaveData& kept);
};

// Read must come after the other parts although it is declared in the middle, since loading it can
// lead to a save. Default loads an empty container and then the notifications, in the order Read
// uses.
struct FlyingObjectPart {
    static constexpr std::string_view Key = "flyingObjectData";
    static void Read(PlayerManager& player, const SaveData& loaded);
    static PartValue<FlyingObjectContainerData> Write(const PlayerManager& player,
                                                      const SaveData& kept);
    static void Default(PlayerManager& player, SaveData& kept);
};

// Write converts the manager's state into a value of its own, so the result does not depend on the
// manager afterwards.
struct GameEventsPart {
    static constexpr std::string_view Key = "gameEventsData";
    static void Read(PlayerManager& player, const SaveData& loaded);
    static PartValue<GameEventsData> Write(const PlayerManager& player, const SaveData& kept);
    static void Default(PlayerManager& player, SaveData& kept);
};

struct EffectsPart {
    static constexpr std::string_view Key = "effectsData";
    static void Read(PlayerManager& player, const SaveData& loaded);
    static PartValue<EffectsData> Write(const PlayerManager& player, const SaveData& kept);
    static void Default(PlayerManager& player, SaveData& kept);
};

struct SpecialOffersPart {
    static constexpr std::string_view Key = "specialOffersData";
    static void Read(PlayerManager& player, const SaveData& loaded);
    static PartValue<SpecialOffersData> Write(const PlayerManager& player, const SaveData& kept);
    static void Default(PlayerManager& player, SaveData& kept);
};

struct MapDecorationPart {
    static constexpr std::string_view Key = "mapDecorationData";
    static void Read(PlayerManager& player, const SaveData& loaded);
    static PartValue<MapDecorationSaveData> Write(const PlayerManager& player,
                                                  const SaveData& kept);
    static void Default(PlayerManager& player, SaveData& kept);
};

struct AchievementsPart {
    static constexpr std::string_view Key = "achievementsData";
    static void Read(PlayerManager& player, const SaveData& loaded);
    static PartValue<AchievementsData> Write(const PlayerManager& player, const SaveData& kept);
    static void Default(PlayerManager& player, SaveData& kept);
};

struct DailyPart {
    static constexpr std::string_view Key = "dailyData";
    static void Read(PlayerManager& player, const SaveData& loaded);
    static PartValue<DailyData> Write(const PlayerManager& player, const SaveData& kept);
    static void Default(PlayerManager& player, SaveData& kept);
};

struct VideoPart {
    static constexpr std::string_view Key = "videoSaveData";
    static void Read(PlayerManager& player, const SaveData& loaded);
    static PartValue<VideoSaveData> Write(const PlayerManager& player, const SaveData& kept);
    static void Default(PlayerManager& player, SaveData& kept);
};

// When the manager's slot is empty, Read logs it and hands the record to nobody; the next Write
// then lends the one in `kept`.
struct LibraryPart {
    static constexpr std::string_view Key = "librarySaveData";
    static void Read(PlayerManager& player, const SaveData& loaded);
    static PartValue<LibrarySaveData> Write(const PlayerManager& player, const SaveData& kept);
    static void Default(PlayerManager& player, SaveData& kept);
};

// The controller is reached through the player, not through a GameManager slot. Read and Default
// need it to exist already; Write can do without it.
struct SafePart {
    static constexpr std::string_view Key = "safeSaveData";
    static void Read(PlayerManager& player, const SaveData& loaded);
    static PartValue<SafeSaveData> Write(const PlayerManager& player, const SaveData& kept);
    static void Default(PlayerManager& player, SaveData& kept);
};

// Reached through the player like SafePart's controller, with the same rule: it must be built
// before Read or Default.
struct ReturnToGameGiftPart {
    static constexpr std::string_view Key = "returnToGameGiftSaveData";
    static void Read(PlayerManager& player, const SaveData& loaded);
    static PartValue<ReturnToGameGiftSaveData> Write(const PlayerManager& player,
                                                     const SaveData& kept);
    static void Default(PlayerManager& player, SaveData& kept);
};

struct ChallengePart {
    static constexpr std::string_view Key = "challengeSaveData";
    static void Read(PlayerManager& player, const SaveData& loaded);
    static PartValue<ChallengeSaveData> Write(const PlayerManager& player, const SaveData& kept);
    static void Default(PlayerManager& player, SaveData& kept);
};

}  // namespace saveparts
}  // namespace game
