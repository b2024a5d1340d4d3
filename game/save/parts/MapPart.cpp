/*
 * Turns the record's list of maps into the player's sectors by map id, and back. Write builds a
 * list that copies the sectors; Encode streams the same fields straight from the player, so a
 * change to one needs the same change in the other. Both take the list's unknown keys from the
 * kept record.
 */
#include "game/save/PlayerManager.h"
#include "game/save/parts/SaveParts.h"

namespace game::saveparts {

void MapPart::Read(PlayerManager& p, const SaveData& loaded) {
    std::string last;
    if (loaded.mapData) {
        for (const MapData& m : loaded.mapData->mapDataList) {
            // Sectors saved under QUENFOLD's id go to ORVO's map. They are appended because both
            // ids may be listed: 2 sectors from one and 3 from the other add 5 to the same map.
            std::string id = m.mapId == Config::START_MAP_ID_QUENFOLD
                                 ? std::string(Config::START_MAP_ID_ORVO)
                                 : m.mapId;
            std::vector<SectorData>& sectors = p.EnsureMap(id);
            sectors.insert(sectors.end(), m.sectorData.begin(), m.sectorData.end());
            last = id;
        }
    }
    p.lastSceneId = last.empty() ? std::string(Config::START_MAP_ID_ORVO) : last;
}

PartValue<MapDataList> MapPart::Write(const PlayerManager& p, const SaveData& kept) {
    MapDataList out;
    for (const auto& [id, sectors] : p.mapData) {
        MapData m;
        m.mapId = id;
        m.sectorData = sectors;
        out.mapDataList.push_back(std::move(m));
    }
    if (kept.mapData) {
        out.extra = kept.mapData->extra;
    }
    return out;
}

bool MapPart::Encode(const PlayerManager& p, const SaveData& kept, SaveCbor::Writer& out) {
    static constexpr auto kMapList = SaveCbor::FieldNames<MapDataList>();
    static constexpr auto kMap = SaveCbor::FieldNames<MapData>();
    bool ok = true;
    SaveCbor::RecordWriter list(out, kMapList, kept.mapData ? kept.mapData->extra : RawJson{});
    list.Key("mapDataList");
    SaveCbor::BeginList(out, p.mapData.size());
    for (const auto& [id, sectors] : p.mapData) {
        SaveCbor::RecordWriter map(out, kMap, RawJson{});
        map.Field("mapId", id);
        map.Field("sectorData", sectors);
        // End comes first so that it runs for every map, even after an earlier one has failed.
        ok = map.End() && ok;
    }
    return list.End() && ok;
}

void MapPart::Default(PlayerManager& p, SaveData&) {
    const std::string map(Config::START_MAP_ID_ORVO);
    p.UnlockSector(map, std::string(Config::START_SECTOR_ID));
    p.UnlockLocation(map, std::string(Config::START_SECTOR_ID),
                     std::string(Config::START_LOCATION_ID));
}

}  // namespace game::saveparts
