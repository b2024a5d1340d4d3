/*
 * Reads the story lists and the single templates from the built-in resources and turns their JSON
 * into checked objects. LoadBuiltIn logs its own failures and hands back empty lists, while Parse
 * and LoadTemplate return the reason as text and leave the reporting to the caller. Both kinds of
 * read go through ReadBuiltIn, and Parse fills a local object first, so damaged lists do not reach
 * a caller half read.
 */
#include "game/story/CutsceneLists.h"

#include "engine/core/Log.h"
#include "engine/io/IoSystem.h"
#include "engine/io/JsonUtil.h"
#include "engine/io/NameValidator.h"
#include "engine/io/Resources.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/ObjectTemplate.h"

#include <nlohmann/json.hpp>

namespace game::Cutscene {

namespace {

using Json = nlohmann::json;

// Uses the resources of the current IoSystem; with none, a Resources object made for this one call
// does the reading.
engine::ReadResult ReadBuiltIn(std::string_view path) {
    engine::IoSystem* io = engine::IoSystem::Current();
    if (io != nullptr) {
        return io->resources().LoadText(path);
    }
    return engine::Resources().LoadText(path);
}

// An absent key is no error: out keeps its value, so an entry without an Id passes with an empty
// one. A present key must hold a string. The error pointer is written unchecked and must not be
// null.
bool Text(const Json& entry, const char* key, std::string& out, std::string* error) {
    const Json* v = engine::JsonUtil::Find(entry, key);
    if (v == nullptr) {
        return true;
    }
    if (!v->is_string()) {
        *error = std::string("\"") + key + "\" is not a text";
        return false;
    }
    out = v->get<std::string>();
    return true;
}

}  // namespace

bool CutsceneLists::Parse(std::string_view json, CutsceneLists& out, std::string* error) {
    // Doubles as the state of the parse: while it is empty, all is well so far, and the first
    // reason written to it stops the rest.
    std::string why;
    auto parsed = engine::JsonUtil::Parse(engine::JsonUtil::StripBom(json));
    if (!parsed.ok || !parsed.value.is_object()) {
        why = parsed.ok ? "not an object" : parsed.error;
    }
    CutsceneLists lists;
    if (why.empty()) {
        if (const Json* res = engine::JsonUtil::FindArray(parsed.value, "resources")) {
            for (const Json& r : *res) {
                CutsceneResourceData data;
                // The tests stop at the first failure. A non-object never reaches Text, so the
                // reason is still empty and gets the general message; a bad field has already left
                // its own.
                if (!r.is_object() || !Text(r, "Id", data.Id, &why) ||
                    !Text(r, "AssetBundleName", data.AssetBundleName, &why)) {
                    why = why.empty() ? "a resource entry is not an object" : why;
                    break;
                }
                if (const Json* videos = engine::JsonUtil::FindArray(r, "Videos")) {
                    for (const Json& v : *videos) {
                        // A video that is not a string is dropped without failing the entry.
                        if (v.is_string()) {
                            data.Videos.push_back(v.get<std::string>());
                        }
                    }
                }
                lists.resources.push_back(std::move(data));
            }
        }
        if (const Json* list = engine::JsonUtil::FindArray(parsed.value, "cutscenes");
            list != nullptr && why.empty()) {
            for (const Json& c : *list) {
                CutsceneData data;
                if (!c.is_object() || !Text(c, "Id", data.Id, &why) ||
                    !Text(c, "Template", data.Template, &why) ||
                    !Text(c, "VariantTemplate", data.VariantTemplate, &why)) {
                    why = why.empty() ? "a cutscene entry is not an object" : why;
                    break;
                }
                data.IsPuzzle = engine::JsonUtil::Get<bool>(c, "IsPuzzle", false);
                lists.cutscenes.push_back(std::move(data));
            }
        }
    }
    if (!why.empty()) {
        if (error != nullptr) {
            *error = why;
        }
        return false;
    }
    // Only a full success touches out.
    out = std::move(lists);
    return true;
}

CutsceneLists CutsceneLists::LoadBuiltIn() {
    CutsceneLists lists;
    engine::ReadResult read = ReadBuiltIn(PATH);
    if (!read.ok) {
        engine::Log::Error("content error: the story lists \"{}\" are missing", PATH);
        return lists;
    }
    std::string error;
    if (!Parse(read.Text(), lists, &error)) {
        engine::Log::Error("content error: the story lists \"{}\" are damaged: {}", PATH, error);
    }
    return lists;
}

std::shared_ptr<const engine::ObjectTemplate> CutsceneLists::LoadTemplate(const std::string& name,
                                                                          std::string* error) {
    auto fail = [&](std::string why) -> std::shared_ptr<const engine::ObjectTemplate> {
        if (error != nullptr) {
            *error = std::move(why);
        }
        return nullptr;
    };
    // Checked before the name becomes part of a path: "Intro" gives Cutscene/Templates/Intro.json.
    if (!engine::NameValidator::IsSafeName(name)) {
        return fail("the template name \"" + name + "\" is not a valid name");
    }
    const std::string path = std::string(TEMPLATE_FOLDER) + name + ".json";
    engine::ReadResult read = ReadBuiltIn(path);
    if (!read.ok) {
        return fail("the template \"" + path + "\" is missing");
    }
    std::string why;
    std::shared_ptr<engine::ObjectTemplate> parsed =
        engine::ObjectTemplate::Parse(read.Text(), &why);
    if (parsed == nullptr) {
        return fail("the template \"" + path + "\" is damaged: " + why);
    }
    // The component types have to be in the default registry by now; RegisterCutsceneScene puts
    // the story ones there.
    if (!parsed->Validate(engine::ComponentRegistry::Default(), &why)) {
        return fail("the template \"" + path + "\": " + why);
    }
    return parsed;
}

}  // namespace game::Cutscene
