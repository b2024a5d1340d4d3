/*
 * Turns the map's JSON resource into a MapSceneRecord. LoadBuiltIn reads the text and passes it to
 * Parse, which walks the sections of the root object and hands each entry to the small readers at
 * the top. Only a root that is not an object or a missing sector list makes Parse fail; entries
 * without a usable id are skipped, and many absent fields take defaults. LoadBuiltIn logs a
 * failure and returns a default record, so its callers get a value in either case.
 */
#include "game/map/MapSceneRecord.h"

#include "engine/core/Log.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Resources.h"

#include <nlohmann/json.hpp>

namespace game {
namespace {

using Json = nlohmann::json;

// Accepts both spellings of a point: [3, 4] and {"x": 3, "y": 4} give the same vector. An array is
// used only if its first two items are numbers, and further items are ignored. Anything else,
// including the null passed for an absent field, gives the default vector.
engine::Vec2 ReadVec(const Json& j) {
    if (j.is_array() && j.size() >= 2 && j[0].is_number() && j[1].is_number()) {
        return {j[0].get<float>(), j[1].get<float>()};
    }
    if (j.is_object()) {
        return {j.value("x", 0.0f), j.value("y", 0.0f)};
    }
    return {};
}

// Fewer than three items count as no colour and give white. With three, such as [0.2, 0.3, 0.5],
// the alpha falls back to 1, and a single channel that is not a number also becomes 1 while the
// others are kept.
engine::Color ReadColor(const Json& j) {
    if (!j.is_array() || j.size() < 3) {
        return engine::Color::White();
    }
    auto channel = [&](size_t i, float fallback) {
        return i < j.size() && j[i].is_number() ? j[i].get<float>() : fallback;
    };
    return {channel(0, 1.0f), channel(1, 1.0f), channel(2, 1.0f), channel(3, 1.0f)};
}

// Entries that are not objects are dropped. An entry without a size or colour is kept with size 0
// and white.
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

// Fields of the wrong type read as their default instead of throwing.
int ReadInt(const Json& j, const char* key, int fallback) {
    // A number with a fraction is not an integer here, so 6.5 yields the fallback and is not cut
    // to 6.
    auto it = j.find(key);
    return it != j.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

float ReadFloat(const Json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

std::string ReadString(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Returns a reference into j, or to one shared empty array when the key is absent or not a list,
// so callers can loop without a check and without a copy. The document must outlive the reference.
const Json& ReadList(const Json& j, const char* key) {
    static const Json kEmpty = Json::array();
    auto it = j.find(key);
    return it != j.end() && it->is_array() ? *it : kEmpty;
}

// Also used for the cloud unlockers, whose entries carry these same fields beside their own id.
MapSceneRecord::CloudPuff ReadPuff(const Json& p) {
    MapSceneRecord::CloudPuff puff;
    puff.position = ReadVec(p.value("position", Json()));
    puff.sprite = ReadString(p, "sprite");
    puff.scale = ReadFloat(p, "scale", 1.0f);
    return puff;
}

std::vector<MapSceneRecord::CloudGroup> ReadClouds(const Json& list) {
    std::vector<MapSceneRecord::CloudGroup> out;
    if (!list.is_array()) {
        return out;
    }
    for (const Json& g : list) {
        // The id is what neighbours refer to, so a group without a text id is skipped.
        if (!g.is_object() || !g.contains("id") || !g["id"].is_string()) {
            continue;
        }
        MapSceneRecord::CloudGroup group;
        group.id = g["id"].get<std::string>();
        group.position = ReadVec(g.value("position", Json()));
        // Neighbours are kept as plain ids and are not checked against the groups read here, so an
        // id may name a group that does not exist.
        for (const Json& n : ReadList(g, "neighbors")) {
            if (n.is_string()) {
                group.neighbors.push_back(n.get<std::string>());
            }
        }
        for (const Json& p : ReadList(g, "puffs")) {
            if (p.is_object()) {
                group.puffs.push_back(ReadPuff(p));
            }
        }
        out.push_back(std::move(group));
    }
    return out;
}

TimeOfDayParams::TimeOfDay ReadTimeOfDay(const Json& j) {
    // A missing or non-integer value is treated as 4. Values from 0 to 4 are cast to the enum
    // directly, so its order must match the numbers in the data; 7 or -1 gives None.
    const int v = j.is_number_integer() ? j.get<int>() : 4;
    return v >= 0 && v <= 4 ? static_cast<TimeOfDayParams::TimeOfDay>(v)
                            : TimeOfDayParams::TimeOfDay::None;
}

std::vector<TimeOfDayParams> ReadDaySegments(const Json& list) {
    std::vector<TimeOfDayParams> out;
    if (!list.is_array()) {
        return out;
    }
    for (const Json& d : list) {
        if (!d.is_object()) {
            continue;
        }
        TimeOfDayParams s;
        // The start and end are read independently and the hours are not checked for range or
        // order. An absent hour is 0.
        s.StartTimeOfDay = ReadTimeOfDay(d.value("StartTimeOfDay", Json()));
        s.StartHour = ReadInt(d, "StartHour", 0);
        s.StartColor = ReadColor(d.value("StartColor", Json()));
        s.EndTimeOfDay = ReadTimeOfDay(d.value("EndTimeOfDay", Json()));
        s.EndHour = ReadInt(d, "EndHour", 0);
        s.EndColor = ReadColor(d.value("EndColor", Json()));
        out.push_back(s);
    }
    return out;
}

}  // namespace

// A linear search that returns the first match, so a later sector with the same id is never found.
// The pointer goes into the record's own vector: it must not be kept after the record is destroyed
// or its sectors change.
const MapSceneRecord::SectorRecord* MapSceneRecord::FindSector(std::string_view id) const {
    for (const SectorRecord& s : sectors) {
        if (s.id == id) {
            return &s;
        }
    }
    return nullptr;
}

// Returns nothing when the text or its sector list is unusable, and writes the reason only then.
// The error pointer may be null.
std::optional<MapSceneRecord> MapSceneRecord::Parse(std::string_view text, std::string* error) {
    // With exceptions switched off, a syntax error comes back as a discarded value, which the next
    // test catches.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        if (error != nullptr) {
            *error = "not a JSON object";
        }
        return std::nullopt;
    }
    MapSceneRecord record;
    record.mapOffset = ReadVec(root.value("_mapOffset", Json()));
    // An absent key becomes a null value, which fails the array test below. An empty list passes,
    // so a map with no sectors is still a valid record.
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
            // Each outline item adds a point, even an unreadable one, which becomes the default
            // vector. The number and order of the points therefore match the data.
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
    record.clouds = ReadClouds(root.value("clouds", Json()));
    for (const Json& c : ReadList(root, "cloudsUnlocker")) {
        if (c.is_object() && c.contains("hoId") && c["hoId"].is_string()) {
            // The cloud's position, sprite and scale lie in the same object as the id, so the
            // whole entry is given to the puff reader.
            record.cloudsUnlocker.push_back({c["hoId"].get<std::string>(), ReadPuff(c)});
        }
    }
    record.daySegments = ReadDaySegments(root.value("daySegments", Json()));
    for (const Json& f : ReadList(root, "flyingObjects")) {
        if (!f.is_object() || !f.contains("id") || !f["id"].is_string()) {
            continue;
        }
        FlyingObjectParams p;
        p.id = f["id"].get<std::string>();
        // A default of 1 for the main scale and the rotation speed leaves an object at its normal
        // size and speed, while the other numbers default to 0.
        p.velocity = f.value("velocity", 0.0f);
        p.mainScale = f.value("mainScale", 1.0f);
        p.maxScalePercent = f.value("maxScalePercent", 0.0f);
        p.rotationSpeed = f.value("rotationSpeed", 1.0f);
        p.tilt = f.value("tilt", false);
        p.tiltAngle = f.value("tiltAngle", 0.0f);
        p.tooltipOffset = ReadVec(f.value("tooltipOffset", Json()));
        // Read only if present, so that the default of FlyingObjectParams stays in force; reading
        // an absent field would replace it with an empty vector.
        if (f.contains("tooltipSize")) {
            p.tooltipSize = ReadVec(f["tooltipSize"]);
        }
        p.containerOffset = ReadVec(f.value("containerOffset", Json()));
        record.flyingObjects.push_back(std::move(p));
    }
    for (const Json& f : ReadList(root, "flyingObjectPaths")) {
        if (!f.is_object()) {
            continue;
        }
        FlyingObjectPath path;
        path.path = f.value("path", 0);
        for (const Json& pt : f.value("points", Json::array())) {
            engine::Vec2 v = ReadVec(pt);
            // The data is flat and the path points have three coordinates, so the depth is set to
            // 0: [5, 2] becomes (5, 2, 0).
            path.points.push_back({v.x, v.y, 0.0f});
        }
        record.flyingObjectPaths.push_back(std::move(path));
    }
    return record;
}

MapSceneRecord MapSceneRecord::LoadBuiltIn() {
    engine::IoSystem* io = engine::IoSystem::Current();
    // Stands in when there is no current IoSystem. It is declared outside the expression below
    // because the reference may be bound to it until the text is read.
    engine::Resources fallback;
    const engine::Resources& resources = io != nullptr ? io->resources() : fallback;
    engine::ReadResult read = resources.LoadText(PATH);
    // Both failures give a default record after a log entry, and they are told apart in the log as
    // missing or damaged.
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
    // The record sits inside the optional, so without the move its lists would be copied.
    return std::move(*record);
}

}  // namespace game
