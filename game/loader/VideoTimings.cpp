/*
 * Turns a subtitle file's JSON text into a list of timings in file order, leaving the time texts
 * unchecked.
 */
#include "game/loader/VideoTimings.h"

#include "engine/io/JsonUtil.h"

namespace game {

std::optional<VideoTimings> VideoTimings::FromJson(std::string_view text, std::string* error) {
    engine::JsonUtil::ParseResult parsed = engine::JsonUtil::Parse(text);
    // Valid JSON that is an array or a number is refused too, with its own reason. `error` may be
    // null and is not touched on success.
    if (!parsed.ok || !parsed.value.is_object()) {
        if (error != nullptr) {
            *error = parsed.ok ? "not a JSON object" : parsed.error;
        }
        return std::nullopt;
    }
    using engine::JsonUtil;
    VideoTimings out;
    out.LanguageId = JsonUtil::Get<std::string>(parsed.value, "LanguageId", out.LanguageId);
    // When no such array is found, parsing still succeeds with an empty list.
    if (const auto* list = JsonUtil::FindArray(parsed.value, "Timings")) {
        for (const auto& entry : *list) {
            VideoTimingData data;
            data.Text = JsonUtil::Get<std::string>(entry, "Text", data.Text);
            data.Begin = JsonUtil::Get<std::string>(entry, "Begin", data.Begin);
            data.End = JsonUtil::Get<std::string>(entry, "End", data.End);
            out.Timings.push_back(std::move(data));
        }
    }
    return out;
}

}  // namespace game
