/*
 * Turns the downloaded catalogue text into persons, chapters and parts. Parse reads the JSON root,
 * then ReadList walks each array and hands its objects one level down, through ReadPerson,
 * ReadChapter and ReadPart. A reader that returns false drops its own element with everything
 * beneath it, while the siblings are still read. Only text that ParseObject refuses makes the
 * whole parse fail.
 */
#include "game/progression/library/LibraryRecords.h"

#include "engine/core/Log.h"
#include "engine/io/JsonReader.h"
#include "engine/io/JsonUtil.h"
#include "engine/io/NameValidator.h"

#include <set>

namespace game {
namespace {

using Json = nlohmann::json;
using engine::JsonUtil;
using Resources = Config::Resources;

// The field's present value goes in as the fallback, so an absent key leaves the default set by
// the record struct.
template <typename T>
void Read(const Json& j, std::string_view key, T& field) {
    field = JsonUtil::Get<T>(j, key, field);
}

void ReadResource(const Json& j, std::string_view key, Resources& field, const std::string& where) {
    const Json* v = JsonUtil::Find(j, key);
    if (v == nullptr) {
        return;
    }
    const int32_t n = JsonUtil::As<int32_t>(*v, static_cast<int32_t>(field));
    // NONE is the highest number accepted, so the cast below cannot produce a value past it. With
    // -1 or NONE + 1 the error is logged and the field keeps its default; the part itself stays in
    // the catalogue.
    if (n < 0 || n > static_cast<int32_t>(Resources::NONE)) {
        engine::Log::Error("content error: library part \"{}\": \"{}\" = {} names no resource",
                           where, key, n);
        return;
    }
    field = static_cast<Resources>(n);
}

// Ids end up as bundle names and preference keys.
bool UsableId(const std::string& id, const char* what) {
    if (engine::NameValidator::IsSafeName(id)) {
        return true;
    }
    engine::Log::Error("content error: library {} \"{}\" left out: not a usable name", what, id);
    return false;
}

// Each object is read into a fresh T, so nothing carries over from the element before. Entries
// that are not objects are skipped without a log, and a missing array leaves the list as it was.
template <typename T, typename ReadOne>
void ReadList(const Json& j, std::string_view key, std::vector<T>& out, ReadOne readOne) {
    const Json* list = JsonUtil::FindArray(j, key);
    if (list == nullptr) {
        return;
    }
    for (const Json& e : *list) {
        if (!e.is_object()) {
            continue;
        }
        T item{};
        if (readOne(e, item)) {
            out.push_back(std::move(item));
        }
    }
}

bool ReadPart(const Json& j, LibraryPart& p) {
    Read(j, "Id", p.Id);
    if (!UsableId(p.Id, "part")) {
        return false;
    }
    Read(j, "Order", p.Order);
    Read(j, "UpgradeLevel", p.UpgradeLevel);
    Read(j, "Image", p.Image);
    Read(j, "UnlockValue", p.UnlockValue);
    ReadResource(j, "UnlockResource", p.UnlockResource, p.Id);
    Read(j, "BuyValue", p.BuyValue);
    ReadResource(j, "BuyResource", p.BuyResource, p.Id);
    Read(j, "RewardForReadingValue", p.RewardForReadingValue);
    ReadResource(j, "RewardForReadingResource", p.RewardForReadingResource, p.Id);
    return true;
}

bool ReadChapter(const Json& j, LibraryChapter& c) {
    Read(j, "Id", c.Id);
    if (!UsableId(c.Id, "chapter")) {
        return false;
    }
    Read(j, "Order", c.Order);
    Read(j, "Image", c.Image);
    if (const Json* color = JsonUtil::Find(j, "RibbonColor");
        color != nullptr && color->is_object()) {
        // Each channel falls back on its own: a colour giving only "r" as 0.5 keeps white's g, b
        // and a.
        c.RibbonColor.r = JsonUtil::Get<float>(*color, "r", c.RibbonColor.r);
        c.RibbonColor.g = JsonUtil::Get<float>(*color, "g", c.RibbonColor.g);
        c.RibbonColor.b = JsonUtil::Get<float>(*color, "b", c.RibbonColor.b);
        c.RibbonColor.a = JsonUtil::Get<float>(*color, "a", c.RibbonColor.a);
    }
    std::set<std::string> seen;
    ReadList(j, "Parts", c.Parts, [&](const Json& e, LibraryPart& p) {
        // ReadPart must run first, since it fills p.Id for the duplicate test. Of two parts with
        // the same id the first wins and the second is dropped silently. The set lives for one
        // chapter, so another chapter may reuse the id.
        return ReadPart(e, p) && seen.insert(p.Id).second;
    });
    if (const Json* langs = JsonUtil::FindArray(j, "SupportedLanguages")) {
        for (const Json& l : *langs) {
            c.SupportedLanguages.push_back(JsonUtil::As<int32_t>(l, 0));
        }
    }
    return true;
}

bool ReadPerson(const Json& j, LibraryPerson& p) {
    Read(j, "Id", p.Id);
    if (!UsableId(p.Id, "person")) {
        return false;
    }
    std::set<std::string> seen;
    ReadList(j, "Chapters", p.Chapters, [&](const Json& e, LibraryChapter& c) {
        return ReadChapter(e, c) && seen.insert(c.Id).second;
    });
    return true;
}

}  // namespace

bool LibrarySerializable::Parse(std::string_view text, LibrarySerializable& out,
                                std::string& error) {
    Json j;
    if (!engine::JsonReader::ParseObject(text, j, &error)) {
        return false;
    }
    // Filled apart from out, which is replaced whole at the end and stays untouched when
    // ParseObject fails. A root without "Persons" still succeeds, with an empty list.
    LibrarySerializable read;
    if (const Json* req = JsonUtil::Find(j, "UnlockRequirements");
        req != nullptr && req->is_object()) {
        Read(*req, "SectorId", read.UnlockRequirements.SectorId);
        Read(*req, "UpggradeLevel", read.UnlockRequirements.UpggradeLevel);
    }
    std::set<std::string> seen;
    ReadList(j, "Persons", read.Persons, [&](const Json& e, LibraryPerson& p) {
        return ReadPerson(e, p) && seen.insert(p.Id).second;
    });
    out = std::move(read);
    return true;
}

}  // namespace game
