/*
 * Turns JSON text into a PuzzlesTemplate, or into null and a reason at the first thing that does
 * not fit. Parse reads the top-level fields and passes each entry of "Templates" to ReadRow; both
 * use the small readers Text and Numbers, which leave the defaults in place when a key is missing.
 * Rows keep their order in the file.
 */
#include "game/minigames/puzzles/PuzzlesTemplate.h"

#include "engine/io/JsonUtil.h"

#include <nlohmann/json.hpp>

namespace game::Orvo {

namespace {

using Json = nlohmann::json;

// Returns false so that a reader can report and leave in one statement. The caller may pass null
// when it does not want the reason.
bool Fail(std::string* error, std::string why) {
    if (error != nullptr) {
        *error = std::move(why);
    }
    return false;
}

// True means "nothing wrong", not "found": a missing or null key leaves out untouched. A caller
// that requires the text must check it for being empty.
bool Text(const Json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) {
        return true;
    }
    if (!it->is_string()) {
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// A missing key is fine, but null is not, unlike in Text. The length must match exactly: for a
// count of 2, [10, 20] passes and [10] or [10, 20, 0] fails. A bad element can leave earlier ones
// already written, so out is only usable after true.
bool Numbers(const Json& j, const char* key, float* out, size_t count) {
    auto it = j.find(key);
    if (it == j.end()) {
        return true;
    }
    if (!it->is_array() || it->size() != count) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        if (!(*it)[i].is_number()) {
            return false;
        }
        out[i] = (*it)[i].get<float>();
    }
    return true;
}

// Expects a fresh row, since absent fields keep what it holds and Adjacents is appended to.
bool ReadRow(const Json& r, Template& row, std::string* error) {
    if (!r.is_object()) {
        return Fail(error, "a piece is not an object");
    }
    // The second test catches a missing, null or empty Id, which Text lets through.
    if (!Text(r, "Id", row.Id) || row.Id.empty()) {
        return Fail(error, "a piece has no \"Id\"");
    }
    const std::string where = "piece \"" + row.Id + "\": ";
    if (!Text(r, "MaskAsset", row.MaskAsset) || !Text(r, "OverlayAsset", row.OverlayAsset)) {
        return Fail(error, where + "asset names must be texts");
    }
    float p[2] = {0, 0};
    if (!Numbers(r, "Position", p, 2)) {
        return Fail(error, where + "\"Position\" must be [x, y]");
    }
    row.Position = {p[0], p[1]};
    if (auto it = r.find("Adjacents"); it != r.end() && !it->is_null()) {
        if (!it->is_array()) {
            return Fail(error, where + "\"Adjacents\" must be a list of ids");
        }
        // Only the type is checked here; whether an id names a piece is settled when the
        // neighbours are looked up.
        for (const Json& a : *it) {
            if (!a.is_string()) {
                return Fail(error, where + "\"Adjacents\" must be a list of ids");
            }
            row.Adjacents.push_back(a.get<std::string>());
        }
    }
    if (auto it = r.find("IsOnEdge"); it != r.end() && !it->is_null()) {
        if (!it->is_boolean()) {
            return Fail(error, where + "\"IsOnEdge\" must be true or false");
        }
        row.IsOnEdge = it->get<bool>();
    }
    return true;
}

}  // namespace

std::shared_ptr<const PuzzlesTemplate> PuzzlesTemplate::Parse(std::string_view json,
                                                              std::string* error) {
    // A leading byte order mark is removed first, as the JSON grammar does not allow one.
    auto parsed = engine::JsonUtil::Parse(engine::JsonUtil::StripBom(json));
    if (!parsed.ok || !parsed.value.is_object()) {
        Fail(error, parsed.ok ? "the template is not a JSON object" : parsed.error);
        return nullptr;
    }
    const Json& j = parsed.value;
    auto out = std::make_shared<PuzzlesTemplate>();
    float rect[4] = {0, 0, 0, 0};
    if (!Numbers(j, "Rect", rect, 4)) {
        Fail(error, "\"Rect\" must be [x, y, width, height]");
        return nullptr;
    }
    out->Rect = {rect[0], rect[1], rect[2], rect[3]};
    if (!Text(j, "BundleName", out->BundleName)) {
        Fail(error, "\"BundleName\" must be a text");
        return nullptr;
    }
    auto rows = j.find("Templates");
    // The list is required but may be empty, which gives a template without pieces.
    if (rows == j.end() || !rows->is_array()) {
        Fail(error, "\"Templates\" must be a list of pieces");
        return nullptr;
    }
    for (const Json& r : *rows) {
        Template row;
        if (!ReadRow(r, row, error)) {
            // One bad row rejects the whole template; ReadRow has already filled in the reason.
            return nullptr;
        }
        out->Templates.push_back(std::move(row));
    }
    return out;
}

}  // namespace game::Orvo
