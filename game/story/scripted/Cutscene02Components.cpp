/*
 * Fills two cutscene controllers from template fields and registers them under the names that
 * templates use. The helpers turn a field's key into an object, a component, a sprite or a list,
 * and report a bad name through Fail with the key in the message. They carry on after reporting,
 * so a member can be left null or a list short. Part1Fields and Part2Fields use them to set the
 * controllers' members, and Part1Fields also checks the list lengths that the controller's
 * indexing relies on. RegisterCutscene02 hands both functions to the registry.
 */
#include "game/story/scripted/Cutscene02Components.h"

#include "engine/core/GameObject.h"
#include "engine/input/Selector.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VideoSurface.h"
#include "engine/video/VideoPlayer.h"
#include "game/story/dialog/CutsceneDialogs.h"
#include "game/story/scripted/Cutscene02Part1Controller.h"
#include "game/story/scripted/Cutscene02Part2Controller.h"
#include "game/story/scripted/CutsceneCheckItemsCollision.h"
#include "game/story/scripted/MiniDialog.h"
#include "game/ui/components/ButtonPress.h"

#include <string>
#include <string_view>

namespace game::Cutscene {

namespace {

using engine::TemplateFields;
using ObjectRef = engine::Ref<engine::GameObject>;

// Reports a missing object and still returns null, so the caller must be ready for null after the
// message.
engine::GameObject* Need(const TemplateFields& f, std::string_view key) {
    engine::GameObject* go = f.GetObject(key);
    if (go == nullptr) {
        f.Fail("field \"" + std::string(key) + "\" must name an object of the template");
    }
    return go;
}

// Looks up the object through Need, then the component on it. A missing object has already been
// reported by Need, so the second message is kept for an object that exists but lacks the
// component; one mistake gives one message.
template <typename T>
T* NeedOn(const TemplateFields& f, std::string_view key, std::string_view what) {
    engine::GameObject* go = Need(f, key);
    T* component = go != nullptr ? go->GetComponent<T>() : nullptr;
    if (go != nullptr && component == nullptr) {
        f.Fail("field \"" + std::string(key) + "\": \"" + go->name() + "\" has no " +
               std::string(what));
    }
    return component;
}

// Leaving the key out is allowed and gives null. Once the key is present it is held to the same
// rules as NeedOn, so a misspelt object name is still reported.
template <typename T>
T* MaybeOn(const TemplateFields& f, std::string_view key, std::string_view what) {
    return f.Has(key) ? NeedOn<T>(f, key, what) : nullptr;
}

// An absent key gives a null sprite without a message; a present one is resolved by asset name,
// with the key passed along.
engine::SpritePtr SpriteOf(const TemplateFields& f, std::string_view key) {
    if (!f.Has(key)) {
        return nullptr;
    }
    return f.GetNamedAsset<const engine::Sprite>(f.GetAssetNameOrString(key), key);
}

// Keeps the template's order, which matters because the controller uses the number of collected
// items as an index into these lists.
std::vector<engine::SpritePtr> SpriteList(const TemplateFields& f, std::string_view key) {
    std::vector<engine::SpritePtr> out;
    for (const std::string& name : f.GetStringList(key)) {
        out.push_back(f.GetNamedAsset<const engine::Sprite>(name, key));
    }
    return out;
}

std::vector<ObjectRef> ObjectList(const TemplateFields& f, std::string_view key) {
    std::vector<ObjectRef> out;
    for (engine::GameObject* go : f.GetObjectList(key)) {
        if (go == nullptr) {
            f.Fail("field \"" + std::string(key) + "\" lists an object the template lacks");
            // The missing entry is dropped rather than stored as null, so the list gets shorter.
            // With five plank names and one of them unknown, four remain, and the length check
            // against six icons then fails as well.
            continue;
        }
        out.emplace_back(go);
    }
    return out;
}

// The video plays on the controller's own object (always active), its picture
// on the named holder, which the cutscene shows and hides.
engine::VideoPlayer* VideoOn(engine::Component& owner, const TemplateFields& f,
                             std::string_view key, ObjectRef& screen) {
    engine::GameObject* holder = Need(f, key);
    if (holder == nullptr) {
        return nullptr;
    }
    // The holder gets a black image only if it has none, so an image set up in the template keeps
    // its own colour.
    if (holder->GetComponent<engine::Image>() == nullptr) {
        holder->AddComponent<engine::Image>()->SetColor(engine::Color::Black());
    }
    auto* surface = holder->GetComponent<engine::VideoSurface>();
    if (surface == nullptr) {
        surface = holder->AddComponent<engine::VideoSurface>();
    }
    // A player already on the owner is reused with its own aspect ratio; FitInside is set just for
    // one created here.
    auto* player = owner.gameObject()->GetComponent<engine::VideoPlayer>();
    if (player == nullptr) {
        player = owner.gameObject()->AddComponent<engine::VideoPlayer>();
        player->SetAspectRatio(engine::VideoPlayer::AspectRatio::FitInside);
    }
    // Ties the picture on the holder to the player on the owner. The holder is also handed back
    // through screen, which lets the controller hide the picture without deactivating the object
    // that plays the video.
    surface->player = engine::Ref<engine::VideoPlayer>(player);
    screen = ObjectRef(holder);
    return player;
}

void Part1Fields(Cutscene02Part1Controller& c, const TemplateFields& f) {
    c.tapSelector = NeedOn<engine::Selector>(f, "tapSelector", "selector");
    c.hudCamera = NeedOn<engine::Camera>(f, "hudCamera", "camera");
    // The order in the template counts: the hint points at the first plank still in this list.
    c.planks = ObjectList(f, "planks");
    c.bridge = Need(f, "bridge");
    c.backgraundInventory = NeedOn<engine::Image>(f, "backgraundInventory", "image");
    c.icoImage = NeedOn<engine::Image>(f, "icoImage", "image");
    c.onInventory = SpriteOf(f, "onInventory");
    c.offInventory = SpriteOf(f, "offInventory");
    c.plankSpritesHud = SpriteList(f, "plankSpritesHud");
    // Icons are indexed by the number of planks collected, from none to all. Four planks need five
    // icons, for the counts 0 to 4, and the controller takes the size of this list minus one as
    // its goal.
    if (c.plankSpritesHud.size() != c.planks.size() + 1) {
        f.Fail("field \"plankSpritesHud\" needs one icon more than \"planks\"");
    }
    c.cutsceneCheckItemsCollision = NeedOn<CutsceneCheckItemsCollision>(
        f, "cutsceneCheckItemsCollision", "overlap detector");
    c.hudButton = NeedOn<engine::Button>(f, "hudButton", "button");
    c.hintButton = NeedOn<engine::Button>(f, "hintButton", "button");
    c.countText = NeedOn<engine::Text>(f, "countText", "text label");
    c.plankConteiner = Need(f, "plankConteiner");
    c.hudCanvas = NeedOn<engine::Canvas>(f, "hudCanvas", "canvas");
    c.particleSystem = ObjectList(f, "particleSystem");
    // The controller reads these by position: index 0 is the comet that flies to the target, index
    // 1 the effect left there.
    if (c.particleSystem.size() != 2) {
        f.Fail("field \"particleSystem\" names the comet and the hit effect");
    }
    if (engine::GameObject* at = Need(f, "hintButtonParticle")) {
        c.hintButtonParticle = at->transform();
    }
    if (engine::GameObject* at = Need(f, "icoIamgeTranform")) {
        c.icoIamgeTranform = at->transform();
    }
    c.cutsceneDialog = NeedOn<CutsceneDialogs>(f, "cutsceneDialog", "cutscene dialogs");
    c.videoPlayer = VideoOn(c, f, "videoPlayer", c.videoScreen);
    c.videoBlend = Need(f, "videoBlend");
    c.blur = Need(f, "blur");
    c.bottonPanel = Need(f, "bottonPanel");
    c.puzzleObjects = ObjectList(f, "puzzleObjects");
    c.sousage = SpriteOf(f, "sousage");
    c.sousageObscured = Need(f, "sousageObscured");
    // The sausage drop reads the detector from the carried object itself, not from
    // cutsceneCheckItemsCollision, which serves the plank bundle. Without a detector of its own no
    // drop could ever count as a hit.
    if (c.sousageObscured && !c.sousageObscured->GetComponent<CutsceneCheckItemsCollision>()) {
        f.Fail("field \"sousageObscured\" needs its own overlap detector");
    }
    c.angryDog = Need(f, "angryDog");
    c.dogWithsousage = Need(f, "dogWithsousage");
    // Each entry is read through its own fields object e, so the keys and any message belong to
    // that entry. The sets are played in the order in which they are listed.
    f.ForEachEntry("plantsSelekts", [&c](const TemplateFields& e) {
        PlantsSelekt set;
        set.plants = ObjectList(e, "plants");
        set.icoList = SpriteList(e, "icoList");
        set.obscureName = e.GetString("obscureName");
        // The same rule as for the planks: a set of two plants needs three icons, for 0, 1 and 2
        // collected.
        if (set.icoList.size() != set.plants.size() + 1) {
            e.Fail("a plant set needs one icon more than plants");
        }
        c.plantsSelekts.push_back(std::move(set));
    });
    c.path = Need(f, "path");
    c.scnery = Need(f, "scnery");
    c.closeList = Need(f, "closeList");
    c.listhole = Need(f, "listhole");
    c.englishWhole = Need(f, "englishWhole");
    c.twoPartCutsceneObjects = ObjectList(f, "twoPartCutsceneObjects");
    c.miniDialog = NeedOn<MiniDialog>(f, "miniDialog", "mini dialog");
    // Both rings are optional, and UseHint skips the ones that are null.
    c.underHintParticleSystem1 =
        MaybeOn<engine::ParticleSystem>(f, "underHintParticleSystem1", "particle system");
    c.underHintParticleSystem2 =
        MaybeOn<engine::ParticleSystem>(f, "underHintParticleSystem2", "particle system");
    c.hintImage = NeedOn<engine::Image>(f, "hintImage", "image");
    c.hintParticleRenderer =
        NeedOn<engine::ParticleSystem>(f, "hintParticleRenderer", "particle system");
    c.buttonPress = NeedOn<ButtonPress>(f, "buttonPress", "press-down button");
    // The default of -1 turns into 0xFFFFFFFF in the cast, a mask with all 32 bits set.
    c.whenVideoPlay = static_cast<uint32_t>(f.GetInt("whenVideoPlay", -1));
    c.whenVideoNotPlay = static_cast<uint32_t>(f.GetInt("whenVideoNotPlay", -1));
}

// Part 2 takes just the video, its picture holder and the blend object; VideoOn fills videoScreen
// through the reference.
void Part2Fields(Cutscene02Part2Controller& c, const TemplateFields& f) {
    c.video = VideoOn(c, f, "video", c.videoScreen);
    c.videoBlend = Need(f, "videoBlend");
}

}  // namespace

void RegisterCutscene02(engine::ComponentRegistry& r) {
    r.Register<Cutscene02Part1Controller>("Cutscene.Cutscene02Part1Controller", Part1Fields);
    r.Register<Cutscene02Part2Controller>("Cutscene.Cutscene02Part2Controller", Part2Fields);
    // The dialog panel's button turns the presenter's lines.
    r.RegisterMethod<CutsceneDialogs>("Cutscene.CutsceneDialogs", "ShowNext",
                                      &CutsceneDialogs::ShowNext);
}

}  // namespace game::Cutscene
