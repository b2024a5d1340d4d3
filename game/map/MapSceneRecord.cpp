#include "game/map/MapSceneRecord.h"

#include "engine/core/Log.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Resources.h"

#include <nlohmann/json.hpp>

namespace game {
namespace {

using Json = nlohmann::json;

engine::Vec2 ReadVec(const Json& j) {
    if (j.is_array() && j.size() >= 2 && j[0].is_number() && j[1].is_number()) {
        return {j[0].get<float>(), j[1].get<float>()};
    }
    if (j.is_object()) {
        return {j.value("x", 0.0f), j.value("y", 0.0f)};
    }
    return {};
}

engine::Color ReadColor(const Json& j) {
    if (!j.is_array() || j.size() < 3) {
        return engine::Color::White();
    }
    auto channel = [&](size_t i, float fallback) {
        return i < j.size() && j[i].is_number() ? j[i].get<float>() : fallback;
    };
    return {channel(0, 1.0f), channel(1, 1.0f), channel(2, 1.0f), channel(3, 1.0f)};
}

std::vector<MapSceneRecord::Light> ReadLights(const Json& list) {
    std::vector<MapSceneRecord::Light> out;
    if (!list.is_array()) {
        return out;
    }
    for (const Json& l : list) {
        if (!l.is_object()) {
            continue;
        }
        out.push_back({ReadVec(l.value("position", Json())), l.value("Size", 0.0f),
                       ReadColor(l.value("Color", Json()))});
    }
    return out;
}

}  // namespace

const MapSceneRecord::SectorRecord* MapSceneRecord::FindSector(std::string_view id) const {
    for (const SectorRecord& s : sectors) {
        if (s.id == id) {
            return &s;
        }
    }
    return nullptr;
}

std::optional<MapSceneRecord> MapSceneRecord::Parse(std::string_view text, std::string* error) {
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        if (error != nullptr) {
            *error = "not a JSON object";
        }
        return std::nullopt;
    }
    MapSceneRecord record;
    record.mapOffset = ReadVec(root.value("_mapOffset", Json()));
    const Json& sectors = root.contains("sectors") ? root["sectors"] : Json();
    if (!sectors.is_array()) {
        if (error != nullptr) {
            *error = "no \"sectors\" list";
        }
        return std::nullopt;
    }
    for (const Json& s : sectors) {
        if (!s.is_object() || !s.contains("id") || !s["id"].is_string()) {
            continue;
        }
        SectorRecord sector;
        sector.id = s["id"].get<std::string>();
        for (const Json& t : s.value("tooltipsData", Json::array())) {
            if (t.is_object()) {
                sector.tooltipsData.push_back(
                    {t.value("Type", 0), ReadVec(t.value("position", Json()))});
            }
        }
        for (const Json& p : s.value("outline", Json::array())) {
            sector.outline.push_back(ReadVec(p));
        }
        for (const Json& n : s.value("nightObjects", Json::array())) {
            if (n.is_object()) {
                sector.nightObjects.push_back({ReadVec(n.value("position", Json())),
                                               n.value("sprite", std::string()),
                                               n.value("particles", false)});
            }
        }
        sector.lightingDatas = ReadLights(s.value("lightingDatas", Json()));
        sector.statueLightingDatas = ReadLights(s.value("statueLightingDatas", Json()));
        record.sectors.push_back(std::move(sector));
    }
    return record;
}

MapSceneRecord MapSceneRecord::LoadBuiltIn() {
    engine::IoSystem* io = engine::IoSystem::Current();
    engine::Resources fallback;
    const engine::Resources& resources = io != nullptr ? io->resources() : fallback;
    engine::ReadResult read = resources.LoadText(PATH);
    if (!read.ok) {
        engine::Log::Error("content: the map scene record \"{}\" is missing", PATH);
        return {};
    }
    std::string error;
    std::optional<MapSceneRecord> record = Parse(read.Text(), &error);
    if (!record) {
        engine::Log::Error("content: the map scene record \"{}\" is damaged: {}", PATH, error);
        return {};
    }
    return std::move(*record);
}

}  // namespace game
