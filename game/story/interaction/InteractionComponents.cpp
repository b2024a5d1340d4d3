/*
 * Binds the interaction components to the "Cutscene." names that templates use, giving each a
 * reader that copies template fields into its members. Fields required for the component go
 * through the Need helpers and the rest through the Optional ones or a getter with a default.
 * Rules between fields, such as matching list lengths, are checked in the reader itself and
 * reported with Fail on the same TemplateFields. Components with the same fields share one
 * function template as their reader.
 */
#include "game/story/interaction/InteractionComponents.h"

#include "engine/audio/AudioClip.h"
#include "engine/input/Collider2D.h"
#include "engine/input/Selector.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/ObjectTemplate.h"
#include "engine/ui/Image.h"
#include "game/story/TemplateFieldChecks.h"
#include "game/story/interaction/AnimatorLoopController.h"
#include "game/story/interaction/HintAnimation.h"
#include "game/story/interaction/Inventory.h"
#include "game/story/interaction/ItemActions.h"
#include "game/story/interaction/PlayMinigameAction.h"
#include "game/story/interaction/PuzzleMinigame.h"
#include "game/story/interaction/SlotsMinigame.h"
#include "game/story/interaction/TriggerActivator.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <string_view>

namespace game::Cutscene {

namespace {

using engine::TemplateFields;

using namespace fields;

// Reads a list of symbols stored as floats. Each is rounded to the nearest integer rather than cut
// off, so 2.9999 becomes 3 and not 2. The order is kept, because a position in the code stands for
// the wheel at the same position in _slots.
std::vector<int> Code(const TemplateFields& f, std::string_view key) {
    std::vector<int> out;
    for (float v : f.GetFloatList(key)) {
        out.push_back(static_cast<int>(std::lround(v)));
    }
    return out;
}

// Shared by the item actions, which need nothing in common but members named _inventory and _item;
// a type lacking either does not compile.
template <typename A>
void ItemFields(A& a, const TemplateFields& f) {
    a._inventory = NeedComponent<Inventory>(f, "_inventory", "inventory");
    a._item = NeedComponent<InventoryItem>(f, "_item", "inventory item");
}

void RegisterInventory(engine::ComponentRegistry& r) {
    r.Register<Inventory>("Cutscene.Inventory", [](Inventory& inv, const TemplateFields& f) {
        // The transform is taken only from an object that was found; otherwise the reference stays
        // null, and Inventory::Add refuses items without it.
        engine::GameObject* content = NeedObject(f, "_contentTransform");
        inv._contentTransform = content != nullptr ? content->transform() : nullptr;
        // {"template": {...}}: the slot's own tree.
        std::string error;
        // With exceptions turned off, malformed text comes back as a discarded value. That is no
        // object, so it takes the same branch as a field of the wrong shape.
        const auto field =
            nlohmann::json::parse(f.GetJsonText("_inventorySlotTemplate"), nullptr, false);
        if (field.is_object() && field.contains("template")) {
            // Parse takes text, so the nested tree is written out as JSON again before it is
            // handed over.
            inv._inventorySlotTemplate =
                engine::ObjectTemplate::Parse(field["template"].dump(), &error);
        } else {
            error = "it must be {\"template\": ...}";
        }
        // Both ways of failing meet here with the template still null: error holds either the
        // parser's message or the shape hint set above.
        if (inv._inventorySlotTemplate == nullptr) {
            f.Fail("field \"_inventorySlotTemplate\" is no object template: " + error);
        }
    });
    r.Register<InventorySlot>(
        "Cutscene.InventorySlot", [](InventorySlot& s, const TemplateFields& f) {
            // Both backgrounds are optional, but the item image is required, as it is what shows
            // the collected item.
            s._lockedSprite = OptionalSprite(f, "_lockedSprite");
            s._unlockedSprite = OptionalSprite(f, "_unlockedSprite");
            s._itemImage = NeedComponent<engine::Image>(f, "_itemImage", "image");
        });
    r.Register<InventoryItem>(
        "Cutscene.InventoryItem", [](InventoryItem& item, const TemplateFields& f) {
            item._inventoryLockedSprite = OptionalSprite(f, "_inventoryLockedSprite");
            item._inventoryUnlockedSprite = OptionalSprite(f, "_inventoryUnlockedSprite");
        });
    r.Register<AddItemAction>("Cutscene.AddItemAction", ItemFields<AddItemAction>);
    r.Register<RemoveItemAction>("Cutscene.RemoveItemAction", ItemFields<RemoveItemAction>);
    r.Register<LockItemAction>("Cutscene.LockItemAction", ItemFields<LockItemAction>);
    r.Register<UnlockItemAction>("Cutscene.UnlockItemAction", ItemFields<UnlockItemAction>);
    r.Register<MoveItemAction>("Cutscene.MoveItemAction",
                               [](MoveItemAction& a, const TemplateFields& f) {
                                   // The move's own fields come from the reader that HintAnimation
                                   // uses too; the item fields are added on top.
                                   AnimateFields(a, f);
                                   ItemFields(a, f);
                               });
    r.Register<UseItemAction>(
        "Cutscene.UseItemAction", [](UseItemAction& a, const TemplateFields& f) {
            ItemFields(a, f);
            a._colliders = NeedList<engine::Collider2D>(f, "_colliders", "collider");
            // The list is checked for emptiness only while nothing has failed yet, so a list that
            // could not be read isn't also reported as empty.
            if (a._colliders.empty() && !f.failed()) {
                f.Fail("field \"_colliders\" must name at least one drop collider");
            }
            a._useItem = OptionalSound(f, "_useItem");
        });
}

void RegisterHints(engine::ComponentRegistry& r) {
    r.Register<HintAnimation>(
        "Cutscene.HintAnimation", [](HintAnimation& a, const TemplateFields& f) {
            AnimateFields(a, f);
            engine::GameObject* from = NeedObject(f, "_from");
            // Needed by the reader, though HintAnimation::Show copes with a null start by leaving
            // the target where it is.
            a._from = from != nullptr ? from->transform() : nullptr;
            // Either particle system may be left out: HintAnimation tests each for null, and its
            // Duration then counts no burst.
            a._targetParticles =
                OptionalComponent<engine::ParticleSystem>(f, "_targetParticles", "particle system");
            a._destinationParticles = OptionalComponent<engine::ParticleSystem>(
                f, "_destinationParticles", "particle system");
        });
}

void RegisterMinigames(engine::ComponentRegistry& r) {
    r.Register<PlayMinigameAction>(
        "Cutscene.PlayMinigameAction", [](PlayMinigameAction& a, const TemplateFields& f) {
            // The fallback may be absent, while the controller is what the action hosts and must
            // be there. Both collider lists are read without the emptiness check that
            // UseItemAction makes.
            a._fallback = OptionalComponent<Action>(f, "_fallback", "action");
            a._exclude = NeedList<engine::Collider2D>(f, "_exclude", "collider");
            a._colliders = NeedList<engine::Collider2D>(f, "_colliders", "collider");
            a._controller = NeedComponent<MinigameController>(f, "_controller", "minigame");
        });
    r.Register<PuzzleMinigameController>(
        "Cutscene.PuzzleMinigameController",
        [](PuzzleMinigameController& c, const TemplateFields& f) {
            // Selecting by tap is required and by press is optional; the slots minigame below
            // follows the same rule.
            c._tapSelect = NeedComponent<engine::Selector>(f, "_tapSelect", "selector");
            c._pressSelect = OptionalComponent<engine::Selector>(f, "_pressSelect", "selector");
            c._innerElements = NeedList<PuzzleMinigameElement>(f, "_innerElements", "puzzle piece");
            c._outerElements = NeedList<PuzzleMinigameElement>(f, "_outerElements", "puzzle piece");
        });
    r.Register<PuzzleMinigameElement>(
        "Cutscene.PuzzleMinigameElement", [](PuzzleMinigameElement& e, const TemplateFields& f) {
            // The kind may be written as a word or as the text of its number, "0" for inner and
            // "1" for outer. A missing field counts as inner; any other text fails the template.
            const std::string type = f.GetString("_type", "inner");
            if (type == "inner" || type == "0") {
                e._type = PuzzleMinigameElement::ElementType::Inner;
            } else if (type == "outer" || type == "1") {
                e._type = PuzzleMinigameElement::ElementType::Outer;
            } else {
                f.Fail("field \"_type\" must be \"inner\" or \"outer\"");
            }
            // The member's present value is the default, so leaving the field out keeps what the
            // class set.
            e._index = f.GetInt("_index", e._index);
        });
    r.Register<SlotsMinigameController>(
        "Cutscene.SlotsMinigameController",
        [](SlotsMinigameController& c, const TemplateFields& f) {
            c._tapSelect = NeedComponent<engine::Selector>(f, "_tapSelect", "selector");
            c._pressSelect = OptionalComponent<engine::Selector>(f, "_pressSelect", "selector");
            c._startCode = Code(f, "_startCode");
            c._targetCode = Code(f, "_targetCode");
            c._slots = NeedList<SlotsMinigameElement>(f, "_slots", "lock wheel");
            for (engine::GameObject* go : f.GetObjectList("_hints")) {
                // An unresolved hint is still added, as a null reference. This keeps the list as
                // long as the template's and each hint at the index of its wheel.
                c._hints.emplace_back(go != nullptr ? go->transform() : nullptr);
            }
            // The lists are matched by index, so their lengths must agree: 3 wheels need 3 start
            // symbols, 3 target symbols and 3 hints, and a target code of 2 fails.
            if (c._startCode.size() != c._slots.size() || c._targetCode.size() != c._slots.size() ||
                c._hints.size() != c._slots.size()) {
                f.Fail("a lock needs one start symbol, target symbol and hint per wheel");
            }
        });
    r.Register<SlotsMinigameElement>(
        "Cutscene.SlotsMinigameElement", [](SlotsMinigameElement& e, const TemplateFields& f) {
            e._states = NeedList<engine::SpriteRenderer>(f, "_states", "sprite renderer");
            e.startValue = f.GetInt("startValue", e.startValue);
            // Symbols are counted from 1. A wheel with 4 renderers accepts 1 to 4 and rejects 0
            // and 5; one with no renderers rejects every value, because the upper limit is then 0.
            // The size is cast to int so that the comparison stays signed.
            if (e.startValue < 1 || e.startValue > static_cast<int>(e._states.size())) {
                f.Fail("field \"startValue\" must name one of the wheel's symbols");
            }
        });
}

// Shared by the activating and the deactivating zone, which carry the same members.
template <typename Zone>
void ZoneFields(Zone& z, const TemplateFields& f) {
    z._triggers = NeedList<engine::Collider2D>(f, "_triggers", "collider");
    for (engine::GameObject* go : f.GetObjectList("_targets")) {
        if (go == nullptr) {
            f.Fail("field \"_targets\" must name objects of the template");
            // Stops at the first unresolved target, since the template has failed already; sounds
            // and fade time then stay unread.
            return;
        }
        z._targets.emplace_back(go);
    }
    z._activateAudio = OptionalSound(f, "_activateAudio");
    z._deactivateAudio = OptionalSound(f, "_deactivateAudio");
    // Without the field, the zone keeps the fade time of its class.
    z._fadeTime = f.GetFloat("_fadeTime", z._fadeTime);
}

void RegisterScenery(engine::ComponentRegistry& r) {
    r.Register<TriggerActivator>("Cutscene.TriggerActivator", ZoneFields<TriggerActivator>);
    r.Register<TriggerDeactivator>("Cutscene.TriggerDeactivator", ZoneFields<TriggerDeactivator>);
    // All four numbers are optional and fall back to the class's values. Repeats of 2 and 5 draw
    // 2, 3 or 4 plays, because the upper end is left out.
    r.Register<AnimatorLoopController>("Cutscene.AnimatorLoopController",
                                       [](AnimatorLoopController& a, const TemplateFields& f) {
                                           a._minRepeats = f.GetInt("_minRepeats", a._minRepeats);
                                           a._maxRepeats = f.GetInt("_maxRepeats", a._maxRepeats);
                                           a._minDelay = f.GetFloat("_minDelay", a._minDelay);
                                           a._maxDelay = f.GetFloat("_maxDelay", a._maxDelay);
                                       });
}

}  // namespace

// The one entry point for these names; a new component belongs in one of the four groups to become
// usable in templates.
void RegisterInteraction(engine::ComponentRegistry& registry) {
    RegisterInventory(registry);
    RegisterHints(registry);
    RegisterMinigames(registry);
    RegisterScenery(registry);
}

}  // namespace game::Cutscene
