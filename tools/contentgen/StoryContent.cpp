/*
 * Reads the story's lists and templates from disk, checks them against the location records, the
 * generated art and the texts, and writes them out as game assets together with the story videos.
 * Load fills lists and templates, and both Validate and WriteAssets work from those two members. A
 * null lists means the lists could not be parsed, and both methods then return at once. VideoNames
 * and WriteVideos need no loaded story and take the clips from the sources. Findings are appended
 * as text to the caller's problems vector, so one run can report many of them.
 */
#include "tools/contentgen/StoryContent.h"

#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtil.h"
#include "engine/io/NameValidator.h"
#include "tools/contentgen/ContentSources.h"
#include "tools/contentgen/ContentValidator.h"
#include "tools/contentgen/VideoEncoder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace contentgen {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Template fields whose value names a sprite or a sound.
constexpr const char* kAssetFields[] = {"sprite",
                                        "_sprite",
                                        "SpriteName",
                                        "_audio",
                                        "clip",
                                        "_validTap",
                                        "_invalidTap",
                                        "_lockedSprite",
                                        "_unlockedSprite",
                                        "_inventoryLockedSprite",
                                        "_inventoryUnlockedSprite",
                                        "_useItem",
                                        "_activateAudio",
                                        "activeFillSprite",
                                        "inactiveFillSprite",
                                        "activeHandleSprite",
                                        "inactiveHandleSprite",
                                        "_deactivateAudio"};
// Sound names carry this prefix in a template but not in art.sounds: "sounds/bell" is looked up as
// "bell".
constexpr std::string_view kSounds = "sounds/";

// An absent key, a value that is not a string and an empty string all come back as "", so callers
// cannot tell them apart. A j that is no object is fine too, because find gives end() on other
// JSON types.
std::string Str(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Returns a reference into j, or to a static empty array, so callers can loop over the result
// without a null check and without copying. The static is needed because a local array would be
// gone when the loop reads it. j must outlive the returned reference.
const Json& Arr(const Json& j, const char* key) {
    static const Json empty = Json::array();
    auto it = j.find(key);
    return it != j.end() && it->is_array() ? *it : empty;
}

// Accepts the two spellings of an asset: a plain string, or an object whose single key is "asset".
// Everything else, including an object with further keys, becomes "", which Asset skips without a
// problem.
std::string AssetName(const Json& v) {
    if (v.is_string()) {
        return v.get<std::string>();
    }
    if (v.is_object() && v.size() == 1 && v.contains("asset") && v["asset"].is_string()) {
        return v["asset"].get<std::string>();
    }
    return {};
}

// The story locations of the records: id -> true for a puzzle location.
std::map<std::string, bool> StoryLocations(const ContentSources& src) {
    std::map<std::string, bool> out;
    for (const Json& sector : Arr(*src.map, "sectors")) {
        for (const Json& loc : Arr(sector, "locations")) {
            // The cutscene flag is tested first, so a location with both flags counts as a
            // cutscene. StoryPart tests in the same order, and the two must agree. A location with
            // neither flag stays out of the map.
            if (loc.value("isCutscene", false)) {
                out[Str(loc, "id")] = false;
            } else if (loc.value("isMiniGame", false)) {
                out[Str(loc, "id")] = true;
            }
        }
    }
    return out;
}

// The story or puzzle part of a location of the records, or null.
const Json* StoryPart(const ContentSources& src, const std::string& id) {
    for (const Json& sector : Arr(*src.map, "sectors")) {
        for (const Json& loc : Arr(sector, "locations")) {
            // The first location with this id decides the result. If it has no usable story part
            // the answer is null, and the search does not go on to a later location with the same
            // id.
            if (Str(loc, "id") != id) {
                continue;
            }
            const char* part = loc.value("isCutscene", false)   ? "cutsceneLocation"
                               : loc.value("isMiniGame", false) ? "miniGameLocation"
                                                                : nullptr;
            // end() stands both for a location of another kind and for a missing part, so the next
            // line handles the two together. The returned pointer points into src.map and is valid
            // as long as those records stay unchanged.
            auto it = part != nullptr ? loc.find(part) : loc.end();
            return it != loc.end() && it->is_object() ? &*it : nullptr;
        }
    }
    return nullptr;
}

// Walks the object tree of one template and reports the names in it that lead nowhere. It stores
// references and a pointer instead of copies, so what is passed in must outlive it; Validate
// builds it and calls Object in a single expression.
class TemplateChecker {
public:
    TemplateChecker(const std::string& name, const std::string& atlas, const Json* location,
                    const ContentSources& src, const GeneratedArt& art,
                    std::vector<std::string>& problems)
        : name_(name),
          atlas_(atlas),
          location_(location),
          src_(src),
          art_(art),
          problems_(problems) {}

    // Visits an object's components first and then its children, by recursion. A value that is no
    // object is passed over, and so is a component without a "fields" object.
    void Object(const Json& obj) {
        if (!obj.is_object()) {
            return;
        }
        for (const Json& c : Arr(obj, "components")) {
            auto fields = c.find("fields");
            if (fields == c.end() || !fields->is_object()) {
                continue;
            }
            // The asset fields are looked up in each component whatever its type, so a new
            // component type that reuses one of these field names is checked without further code.
            for (const char* key : kAssetFields) {
                if (auto v = fields->find(key); v != fields->end()) {
                    Asset(AssetName(*v));
                }
            }
            // The bar's slot is a template of its own inside the field.
            if (auto slot = fields->find("_inventorySlotTemplate");
                slot != fields->end() && slot->is_object() && slot->contains("template")) {
                // The nested template is checked with the same default atlas and the same location
                // as the template around it.
                Object((*slot)["template"]);
            }
            if (auto id = fields->find("_lockitId"); id != fields->end() && id->is_string()) {
                Lockit(id->get<std::string>());
            }
            if (auto id = fields->find("lockitId"); id != fields->end() && id->is_string()) {
                Lockit(id->get<std::string>());
            }
            const std::string type = Str(c, "type");
            if (type == "Cutscene.PlayTipAction") {
                // A missing index counts as 0, the first tip. The row found is itself a text id,
                // so it goes on to Lockit; an empty row was already reported by Row and is not
                // reported a second time.
                const std::string tip = Row("tips", fields->value("_tipIndex", 0), "tip");
                if (!tip.empty()) {
                    Lockit(tip);
                }
            } else if (type == "Cutscene.PlayDialogAction") {
                // The returned row is not needed here: for a dialog it is enough that the entry
                // exists and is a string with content, which Row checks by itself.
                Row("dialogs", fields->value("_dialogIndex", 0), "dialog");
            }
        }
        for (const Json& child : Arr(obj, "children")) {
            Object(child);
        }
    }

private:
    // Resolves an asset name to a sound or to an atlas and a sprite. "lamp" is looked up in the
    // template's own atlas, "other/lamp" in the atlas "other", and "ui/lamp" in "UI_ELEMENTS".
    void Asset(const std::string& asset) {
        if (asset.empty()) {
            return;
        }
        // rfind with position 0 is a starts-with test. It has to come before the split at the
        // slash, or "sounds/bell" would be taken for the sprite "bell" of an atlas named "sounds".
        if (asset.rfind(kSounds, 0) == 0) {
            if (art_.sounds.count(asset.substr(kSounds.size())) == 0) {
                Problem("sound \"" + asset + "\" does not exist");
            }
            return;
        }
        size_t slash = asset.find('/');
        std::string atlas = slash == std::string::npos ? atlas_ : asset.substr(0, slash);
        // "ui/<name>": the game's interface sprites.
        if (atlas == "ui") {
            atlas = "UI_ELEMENTS";
        }
        // The split is at the first slash, so in "a/b/c" the atlas is "a" and the sprite is "b/c".
        std::string sprite = slash == std::string::npos ? asset : asset.substr(slash + 1);
        auto it = art_.atlasSprites.find(atlas);
        if (it == art_.atlasSprites.end() || it->second.count(sprite) == 0) {
            Problem("sprite \"" + sprite + "\" is not in atlas \"" + atlas + "\"");
        }
    }

    // Entry `index` of the location's list; a step that would show nothing is a problem.
    std::string Row(const char* list, int index, const char* what) {
        // The row stays empty when the location is null, the list is absent, the index is out of
        // range, or the entry is no string or an empty one. All of these end in the same problem
        // below: index 2 in a list of two entries reads like an unset entry.
        std::string row;
        if (location_ != nullptr) {
            const Json& rows = Arr(*location_, list);
            if (index >= 0 && static_cast<size_t>(index) < rows.size()) {
                const Json& entry = rows[static_cast<size_t>(index)];
                row = entry.is_string() ? entry.get<std::string>() : std::string();
            }
        }
        if (row.empty()) {
            Problem(std::string(what) + " " + std::to_string(index) +
                    " of the location is not set");
        }
        return row;
    }

    // Reports once per language that lacks the text, so an id absent from three languages gives
    // three problems.
    void Lockit(const std::string& id) {
        for (const auto& lang : src_.languages) {
            if (lang.texts.count(id) == 0) {
                Problem("lockit \"" + id + "\" is missing in " + lang.languageExportName);
            }
        }
    }

    void Problem(const std::string& what) {
        problems_.push_back("story template \"" + name_ + "\": " + what);
    }

    const std::string& name_;
    const std::string& atlas_;
    const Json* location_;
    const ContentSources& src_;
    const GeneratedArt& art_;
    std::vector<std::string>& problems_;
};

}  // namespace

// The special members are defined here because the header sees just a forward declaration of the
// JSON type, and deleting through unique_ptr needs the complete one. With the move constructor
// declared, the struct cannot be copied, nor assigned by move.
StoryContent::StoryContent() = default;
StoryContent::~StoryContent() = default;
StoryContent::StoryContent(StoryContent&&) noexcept = default;

// Ends in one of three states. If the lists cannot be read, lists is an empty object and no
// templates are loaded; if they are malformed, lists stays null; otherwise lists is set and
// templates holds each template file that could be read and parsed.
StoryContent StoryContent::Load(const fs::path& source, std::vector<std::string>& problems) {
    StoryContent story;
    const fs::path folder = source / "story";
    auto read = engine::FileUtil::ReadBytes(folder / "Cutscenes.json");
    if (!read) {
        // Without the lists every story location is listed as missing from them.
        if (!read.missing) {
            problems.push_back("cannot read " + (folder / "Cutscenes.json").string());
        }
        // An empty object instead of null keeps Validate running, which is what makes the missing
        // entries show up one by one.
        story.lists = std::make_unique<Json>(Json::object());
        return story;
    }
    try {
        // A parse error throws before the assignment, so lists is still null in the handler.
        story.lists = std::make_unique<Json>(Json::parse(read.Text()));
    } catch (const nlohmann::json::exception& e) {
        problems.push_back("malformed JSON in story lists: " + std::string(e.what()));
        return story;
    }
    std::error_code ec;
    // With the error_code form, a folder that cannot be opened gives an empty loop instead of an
    // exception. Validate then names the templates that the lists ask for and that are not there.
    for (const auto& entry : fs::directory_iterator(folder / "templates", ec)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        auto text = engine::FileUtil::ReadBytes(entry.path());
        if (!text) {
            problems.push_back("cannot read " + entry.path().string());
            continue;
        }
        try {
            // The file name without its extension is the key that the lists use: "street.json" is
            // the template "street". The right side is evaluated before operator[] adds the key,
            // so a parse error leaves no entry with a null pointer behind; later code dereferences
            // the pointers without a check.
            story.templates[entry.path().stem().string()] =
                std::make_unique<Json>(Json::parse(text.Text()));
        } catch (const nlohmann::json::exception& e) {
            problems.push_back("malformed JSON in " + entry.path().string() + ": " + e.what());
        }
    }
    return story;
}

// The names include the extension because Validate compares them directly with the "Videos"
// entries of the lists. WriteVideos builds its file names the same way, so a change to one has to
// be made in both.
std::vector<std::string> StoryContent::VideoNames(const ContentSources& src) {
    std::vector<std::string> out;
    if (src.videos != nullptr) {
        for (const Json& v : Arr(*src.videos, "cutscene")) {
            out.push_back(Str(v, "name") + ".m4v");
        }
    }
    return out;
}

// A type added here must also appear in a loaded template, or Validate reports it as unused. The
// list is built on the first call, and the returned reference stays valid afterwards.
const std::vector<std::string>& StoryContent::ActionTypes() {
    static const std::vector<std::string> types = {
        "Cutscene.ActivateComponentAction",
        "Cutscene.ActivateObjectAction",
        "Cutscene.AddItemAction",
        "Cutscene.AnimateAlphaAction",
        "Cutscene.AnimatePositionAction",
        "Cutscene.AnimateRotationAction",
        "Cutscene.AnimateScaleAction",
        "Cutscene.AnimatorAction",
        "Cutscene.CustomAction",
        "Cutscene.DeactivateComponentAction",
        "Cutscene.DeactivateObjectAction",
        "Cutscene.DisableCameraAction",
        "Cutscene.DummyAction",
        "Cutscene.EnableCameraAction",
        "Cutscene.GroupAction",
        "Cutscene.LockItemAction",
        "Cutscene.MoveItemAction",
        "Cutscene.PlayAudioAction",
        "Cutscene.PlayDialogAction",
        "Cutscene.PlayMinigameAction",
        "Cutscene.PlayTipAction",
        "Cutscene.RemoveItemAction",
        "Cutscene.RepeatableSequenceAction",
        "Cutscene.SequenceAction",
        "Cutscene.SetAlphaAction",
        "Cutscene.SetPositionAction",
        "Cutscene.SetSpriteAction",
        "Cutscene.SetTextAction",
        "Cutscene.StateChangeAction",
        "Cutscene.StateValidatorAction",
        "Cutscene.TapObjectAction",
        "Cutscene.TapScreenAction",
        "Cutscene.UnlockItemAction",
        "Cutscene.UseItemAction",
        "Cutscene.WaitAction",
        "Cutscene.WaitForInvokeAction",
        "Cutscene.TriggerActivator",
        "Cutscene.TriggerDeactivator",
    };
    return types;
}

namespace {

// Follows the same path through a template as TemplateChecker::Object, nested slot template
// included, so a new place for nested objects has to be added to both.
void CollectTypes(const Json& obj, std::set<std::string>& used) {
    if (!obj.is_object()) {
        return;
    }
    for (const Json& c : Arr(obj, "components")) {
        // The type is recorded before the fields are looked at, so a component without fields
        // still counts as used. A missing type adds "", which matches no entry of ActionTypes.
        used.insert(Str(c, "type"));
        if (auto fields = c.find("fields"); fields != c.end() && fields->is_object()) {
            if (auto slot = fields->find("_inventorySlotTemplate");
                slot != fields->end() && slot->is_object() && slot->contains("template")) {
                CollectTypes((*slot)["template"], used);
            }
        }
    }
    for (const Json& child : Arr(obj, "children")) {
        CollectTypes(child, used);
    }
}

}  // namespace

std::vector<std::string> StoryContent::UnusedActionTypes() const {
    std::set<std::string> used;
    for (const auto& [name, tpl] : templates) {
        // A template file holds its object either under "root" or directly at the top level;
        // Validate makes the same choice. Templates that no list mentions are counted as well.
        CollectTypes(tpl->contains("root") ? (*tpl)["root"] : *tpl, used);
    }
    std::vector<std::string> unused;
    for (const std::string& type : ActionTypes()) {
        if (used.count(type) == 0) {
            unused.push_back(type);
        }
    }
    return unused;
}

// Goes through the downloads first, because the bundle names collected there are the default
// atlases for the template checks that follow. The last loop then looks for locations that neither
// pass has met.
void StoryContent::Validate(const ContentSources& src, const GeneratedArt& art,
                            std::vector<std::string>& problems) const {
    if (lists == nullptr) {
        return;
    }
    const std::map<std::string, bool> locations = StoryLocations(src);
    const std::vector<std::string> videos = VideoNames(src);
    std::map<std::string, std::string> atlasOf;
    for (const Json& r : Arr(*lists, "resources")) {
        const std::string id = Str(r, "Id");
        if (locations.count(id) == 0) {
            problems.push_back("story lists: \"" + id + "\" is no story or puzzle location");
        }
        const std::string bundle = Str(r, "AssetBundleName");
        if (art.bundles.count(bundle) == 0) {
            problems.push_back("story lists: \"" + id + "\" names no bundle \"" + bundle + "\"");
        }
        // The entry is recorded even if its id or bundle was just reported, so the location is not
        // also reported as having no download entry. With a repeated id the last bundle counts.
        atlasOf[id] = bundle;
        for (const Json& v : Arr(r, "Videos")) {
            const std::string name = v.is_string() ? v.get<std::string>() : std::string();
            // The form of the name is checked before the lookup, so a badly formed name gives one
            // problem and not two.
            if (!engine::NameValidator::IsSafeName(name)) {
                problems.push_back("story lists: video name \"" + name + "\" of \"" + id +
                                   "\" is not a valid file name");
            } else if (std::find(videos.begin(), videos.end(), name) == videos.end()) {
                problems.push_back("story lists: video \"" + name + "\" of \"" + id +
                                   "\" is not in videos.json");
            }
        }
    }
    std::set<std::string> played;
    for (const Json& c : Arr(*lists, "cutscenes")) {
        const std::string id = Str(c, "Id");
        played.insert(id);
        // A puzzle entry names two templates, the normal one and its variant, and both go through
        // the same checks.
        std::vector<std::string> names{Str(c, "Template")};
        if (c.value("IsPuzzle", false)) {
            names.push_back(Str(c, "VariantTemplate"));
        }
        for (const std::string& name : names) {
            auto t = templates.find(name);
            if (t == templates.end()) {
                problems.push_back("story lists: template \"" + name + "\" of \"" + id +
                                   "\" does not exist");
                continue;
            }
            const Json& root = t->second->contains("root") ? (*t->second)["root"] : *t->second;
            // The count test matters: atlasOf[id] alone would add an empty entry for an unknown
            // id, and the check for a missing download entry below would then pass. Without an
            // entry, the location's id serves as the atlas name.
            TemplateChecker(name, atlasOf.count(id) ? atlasOf[id] : id, StoryPart(src, id), src,
                            art, problems)
                .Object(root);
            ContentValidator::ValidateAirshipTemplate(name, root, problems);
        }
    }
    if (const std::vector<std::string> unused = UnusedActionTypes(); !unused.empty()) {
        std::string names;
        for (const std::string& type : unused) {
            names += (names.empty() ? "" : ", ") + type;
        }
        problems.push_back("story templates: no sample template uses " + names);
    }
    // Every story location plays from both lists.
    for (const auto& [id, puzzle] : locations) {
        // Puzzle locations are exempt: their entries are checked above if present, but they may be
        // absent from both lists.
        if (puzzle) {
            continue;
        }
        if (atlasOf.count(id) == 0) {
            problems.push_back("story location \"" + id + "\" has no download entry");
        }
        if (played.count(id) == 0) {
            problems.push_back("story location \"" + id + "\" has no template entry");
        }
    }
}

void StoryContent::WriteAssets(const fs::path& assets, std::vector<std::string>& problems) const {
    if (lists == nullptr) {
        return;
    }
    // A failed write is noted and the remaining files are still written.
    auto write = [&](const fs::path& path, const std::string& text) {
        if (auto r = engine::AtomicFile::Write(path, text); !r) {
            problems.push_back("cannot write " + path.string() + ": " + r.error);
        }
    };
    // dump(1) indents by one space, and the ordered JSON type keeps the keys in the order of the
    // source file.
    write(assets / "Cutscene" / "Cutscenes.json", lists->dump(1));
    for (const auto& [name, tpl] : templates) {
        write(assets / "Cutscene" / "Templates" / (name + ".json"), tpl->dump(1));
    }
}

void StoryContent::WriteVideos(const ContentSources& src, const fs::path& site,
                               std::vector<std::string>& problems) {
    if (src.videos == nullptr) {
        return;
    }
    for (const Json& v : Arr(*src.videos, "cutscene")) {
        // The values are matched to the fields of Clip by position: title, colorHex, seconds.
        // Size, frame rate and tone keep the defaults from the struct, so a reordering there must
        // be repeated here.
        VideoEncoder::Clip clip{Str(v, "title"),
                                Str(v, "color").empty() ? "#405070" : Str(v, "color"),
                                v.value("seconds", 2.0)};
        std::string error;
        if (!VideoEncoder::Encode(clip, site / "Cutscene" / (Str(v, "name") + ".m4v"), &error)) {
            problems.push_back("story video " + Str(v, "name") + ": " + error);
        }
    }
}

}  // namespace contentgen
