/*
 * Builds a self-contained scene that shows one wheel record as a still picture. Open finds the
 * record in the built-in database, loads the atlas and registers a scene whose build step calls
 * Build. Build fills a sprite list, makes the camera, canvas and controller, wires them together,
 * and then has the controller's Init place the sectors and studs. Pictures are looked up by name
 * through the current PreviewAssetManager, a static shared by the whole preview, so its list has
 * to be filled before art or sectors are made.
 */
#include "game/minigames/wheel/editor/WheelPreview.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/ContentJson.h"
#include "game/content/ContentManager.h"
#include "game/content/MapDatabase.h"
#include "game/core/Config.h"
#include "game/minigames/wheel/WheelLayout.h"
#include "game/ui/BuiltInSprites.h"
#include "game/ui/UiCanvas.h"

namespace game {

void PreviewAssetManager::Awake() {
    instance_ = engine::Ref<PreviewAssetManager>(this);
    CopySprites();
}

// Clears the shared reference only if it still points here, so a manager destroyed after a newer
// one took over does not cut the newer one off.
void PreviewAssetManager::OnDestroy() {
    if (instance_.Get() == this) {
        instance_ = {};
    }
}

// Rebuilds the map from nothing, so repeated calls with the same list give the same result.
// Without a loader the map ends up empty and GetSprite returns null for every id.
void PreviewAssetManager::CopySprites() {
    // Built inside a scene's build, the manager wakes only after the scene is
    // made; the sectors ask it for their pictures before that.
    instance_ = engine::Ref<PreviewAssetManager>(this);
    const ResourceLoader* loader = _resourceLoader.Get();
    _sprites.clear();
    if (loader == nullptr) {
        return;
    }
    for (const SpriteResource& s : loader->GetList()) {
        // emplace leaves an existing key alone: a list with "a" twice keeps the first sprite and
        // logs the second.
        if (!_sprites.emplace(s.id, s.sprite).second) {
            engine::Log::Warn("preview: \"{}\" is listed twice; the first stays", s.id);
        }
    }
}

engine::SpritePtr PreviewAssetManager::GetSprite(const std::string& id) const {
    auto it = _sprites.find(id);
    return it != _sprites.end() ? it->second : nullptr;
}

}  // namespace game

namespace game::WOF::Editor {
namespace {

// Handed to WheelLayout as its picture source. A missing manager and an unknown name both come
// back as null, which callers must expect.
engine::SpritePtr PreviewArt(const std::string& name) {
    PreviewAssetManager* assets = PreviewAssetManager::Instance();
    return assets != nullptr ? assets->GetSprite(name) : nullptr;
}

// Half the side of the rim image, which is therefore 1000 by 1000 units.
constexpr float kRimRadius = 500.0f;
// Height of the pointer's pivot above the wheel's centre, 40 units outside the rim radius.
constexpr float kPointerPivot = 540.0f;
// Set on the root, so rim, sectors, studs and pointer shrink together: the 1000-unit rim takes up
// 850 canvas units.
constexpr float kPreviewScale = 0.85f;
constexpr int kPreviewSceneIndex = 0;

}  // namespace

// A missing picture is logged by name but still returned as null, so one bad record entry does not
// stop the layout.
engine::SpritePtr PreviewWheelSlot::IconSprite(const std::string& image) const {
    engine::SpritePtr sprite = PreviewArt(image);
    if (!sprite) {
        engine::Log::Warn("preview: no picture \"{}\" in the preview's sprites", image);
    }
    return sprite;
}

engine::Vec2 WheelOfFortunePreviewController::GetRewardScale(WheelOfFortune::Type type) const {
    return WheelLayout::RewardScale(_rewardScales, type);
}

// Returns a reference, so the empty answer for a null or unknown slot has to be a static list that
// outlives the call. The lookup uses the game object's instance id, the same key Init stores
// under.
const std::vector<engine::Ref<engine::RectTransform>>& WheelOfFortunePreviewController::StudsOf(
    PreviewWheelSlot* slot) const {
    static const std::vector<engine::Ref<engine::RectTransform>> none;
    if (slot == nullptr) {
        return none;
    }
    auto it = _studs.find(slot->gameObject()->GetInstanceId());
    return it != _studs.end() ? it->second : none;
}

// Needs the templates, scales, spinner and studs container set beforehand, as Build does. It
// appends to sectors_ without clearing it, so it expects one call per controller.
void WheelOfFortunePreviewController::Init(const WheelOfFortune& wheelData) {
    if (engine::RectTransform* studs = _studsContainer.Get()) {
        studs->gameObject()->SetActive(true);
    }
    WheelSpinner* spinner = _wheelSpinner.Get();
    // Sectors hang under the spinner so that they turn with it; without one they go under the
    // controller itself.
    engine::Transform* sectorParent = spinner != nullptr ? spinner->transform() : transform();
    for (WheelLayout::PlacedSector& placed :
         WheelLayout::LayOut(wheelData, sectorParent, _studsContainer.Get(), _sectorTemplate,
                             _studTemplate, _rewardScales)) {
        // Only looks made by a template that adds a PreviewWheelSlot are recorded; a sector with
        // another look gets no entry in the lists.
        auto* slot = dynamic_cast<PreviewWheelSlot*>(placed.look);
        if (slot == nullptr) {
            continue;
        }
        const uint64_t key = slot->gameObject()->GetInstanceId();
        _slots[key] = engine::Ref<engine::Image>(slot->Icon());
        _studs[key] = std::move(placed.studs);
        sectors_.emplace_back(slot);
    }
    if (spinner != nullptr) {
        // The stream's name includes the wheel's id, so each wheel draws its starting angle from a
        // stream of its own.
        engine::Random stream = engine::Random::Stream("wheel_of_fortune_preview:" + wheelData.Id);
        spinner->SetAngle(static_cast<float>(stream.Range(0, FULL_CIRCLE)));
    }
}

// Matches the builder signature Init passes to WheelLayout. The root is a zero-sized point at the
// parent's centre, and the slot is added first because DressSector takes it as an argument.
engine::GameObject* WheelPreviewScene::BuildSector(engine::Transform* parent) {
    engine::AwakeBatch batch;
    engine::RectTransform* root = engine::RectTransform::Create("Sector", parent);
    root->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    root->SetSizeDelta({0.0f, 0.0f});
    auto* slot = root->gameObject()->AddComponent<PreviewWheelSlot>();
    WheelLayout::DressSector(root, slot, &PreviewArt);
    return root->gameObject();
}

engine::GameObject* WheelPreviewScene::BuildStud(engine::Transform* parent) {
    engine::AwakeBatch batch;
    return WheelLayout::DressStud(parent, &PreviewArt);
}

// The order matters: sprite list, then objects, then wiring, then Init, since each step reads what
// the one before it set up. A null atlas is allowed and leaves the sprite list empty.
WheelOfFortunePreviewController* WheelPreviewScene::Build(
    const WheelOfFortune& wheel, const std::shared_ptr<engine::SpriteAtlas>& art) {
    engine::GameObject* cameraGo = engine::GameObject::Create("PreviewCamera");
    cameraGo->SetTag("MainCamera");
    auto* camera = cameraGo->AddComponent<engine::Camera>();
    // An orthographic size is half the visible height, so halving the reference height makes one
    // world unit equal one UI unit.
    camera->SetOrthographicSize(Config::REFERENCE_UI_HEIGHT / 2.0f);
    camera->SetCullingMask(0);
    camera->SetBackgroundColor(engine::Color::FromRgba8(28, 18, 40));

    // The sprite list first: the sectors read it as they are made.
    PreviewAssetManager* assets = nullptr;
    {
        // The batch is a local of this block, so it has ended by the time CopySprites is called
        // below.
        engine::AwakeBatch batch;
        engine::GameObject* assetsGo = engine::GameObject::Create("PreviewAssets");
        auto* loader = assetsGo->AddComponent<PreviewResourceLoader>();
        loader->type = ResourceLoader::LoaderType::WHEEL_OF_FORTUNE;
        if (art) {
            for (const std::string& name : art->spriteNames()) {
                loader->spritesList.push_back({name, art->GetSprite(name)});
            }
        }
        assets = assetsGo->AddComponent<PreviewAssetManager>();
        assets->_resourceLoader = engine::Ref<ResourceLoader>(loader);
    }
    // Copied again in case the manager woke before its loader was set.
    assets->CopySprites();

    WheelOfFortunePreviewController* controller = nullptr;
    WheelSpinner* spinner = nullptr;
    {
        engine::AwakeBatch batch;
        engine::RectTransform* canvas = UiCanvas::Create("PreviewCanvas", 0);
        engine::RectTransform* root = engine::RectTransform::Create("WheelPreview", canvas);
        root->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        root->SetSizeDelta({0.0f, 0.0f});
        root->SetLocalScale({kPreviewScale, kPreviewScale, 1.0f});
        controller = root->gameObject()->AddComponent<WheelOfFortunePreviewController>();

        engine::Image* rim =
            WheelLayout::Art("Spinner", root, {0.0f, 0.0f}, {kRimRadius * 2.0f, kRimRadius * 2.0f},
                             "wof_rim", {0.45f, 0.26f, 0.14f, 1.0f}, &PreviewArt);
        // The rim image doubles as the spinner. Studs and hub are its children and turn with it,
        // while the pointer is a child of the root and stays put.
        spinner = rim->gameObject()->AddComponent<WheelSpinner>();
        engine::RectTransform* studs = engine::RectTransform::Create("Studs", rim->transform());
        studs->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        studs->SetSizeDelta({0.0f, 0.0f});
        WheelLayout::Art("Hub", rim->transform(), {0.0f, 0.0f}, {170.0f, 170.0f}, "wof_hub",
                         {0.8f, 0.6f, 0.3f, 1.0f}, &PreviewArt);
        engine::Image* pointer =
            WheelLayout::Art("Pointer", root, {0.0f, kPointerPivot}, {90.0f, 130.0f}, "wof_pointer",
                             {0.85f, 0.2f, 0.2f, 1.0f}, &PreviewArt);
        // With the pivot at 0.7 of a 130-unit height, 91 units hang below it, so the tip reaches
        // 540 - 91 = 449, which is 51 units inside the rim. The position is set again afterwards
        // so that the new pivot sits at that height.
        pointer->rectTransform()->SetPivot({0.5f, 0.7f});
        pointer->rectTransform()->SetAnchoredPosition({0.0f, kPointerPivot});

        controller->_wheelSpinner = engine::Ref<WheelSpinner>(spinner);
        controller->_studsContainer = engine::Ref<engine::RectTransform>(studs);
        controller->_sectorTemplate = &WheelPreviewScene::BuildSector;
        controller->_studTemplate = &WheelPreviewScene::BuildStud;
        // Only these two reward types get an entry here; for any other type the result is up to
        // WheelLayout::RewardScale.
        controller->_rewardScales = {{WheelOfFortune::Type::BOOK, {1.1f, 1.1f}},
                                     {WheelOfFortune::Type::COLLECTION, {1.0f, 1.0f}}};
    }
    // Only the parent of the sectors: the preview takes no fingers.
    spinner->Lock();
    controller->Init(wheel);
    return controller;
}

// Both failures return before a scene is registered, so the scene list is untouched when this
// gives false. The error pointer may be null.
bool WheelPreviewScene::Open(const std::string& wheelId, std::string* error) {
    const auto& root = ContentManager::BuiltInRoot();
    engine::Resources builtIn = root.empty() ? engine::Resources() : engine::Resources(root);
    const std::string path = std::string(Config::MAPS_RESOURCE_PATH) +
                             std::string(AssetBundleManager::BUILT_IN_CONTENT) + ".json";
    engine::ReadResult read = builtIn.LoadText(path);
    auto database = std::make_shared<MapDatabase>();
    std::string readError;
    // ReadRecord runs only after a successful read, which is why the message below can pick
    // between the parse error and the read error by read.ok.
    if (!read.ok || !ReadRecord(read.Text(), *database, &readError)) {
        if (error != nullptr) {
            *error = "the built-in map database " + path + " does not read" +
                     (read.ok ? ": " + readError : ": " + read.error);
        }
        return false;
    }
    const WheelOfFortune* found = nullptr;
    std::string known;
    // Runs to the end even after a match, because the error text lists all known ids. If two
    // records share the id, the later one is used.
    for (const WheelOfFortune& w : database->wheelsOfFortune) {
        known += (known.empty() ? "" : ", ") + w.Id;
        if (w.Id == wheelId) {
            found = &w;
        }
    }
    if (found == nullptr) {
        if (error != nullptr) {
            *error = "no wheel \"" + wheelId + "\" in the map database (there are: " + known + ")";
        }
        return false;
    }
    std::string artError;
    std::shared_ptr<engine::SpriteAtlas> art =
        BuiltInSprites::LoadAtlas(builtIn, ResourceLoader::LoaderType::WHEEL_OF_FORTUNE, &artError);
    if (!art) {
        // The layout still shows, in flat colours.
        engine::Log::Warn("preview: no wheel art ({})", artError);
    }
    // Copied because found points into the database, a local that is gone once this returns. The
    // scene's build step keeps its own copy of the record and a share of the atlas, so it can run
    // later.
    const WheelOfFortune wheel = *found;
    engine::SceneManager& scenes = engine::Engine::Get().scenes();
    scenes.RegisterScene(kPreviewSceneIndex, "WheelPreview", [wheel, art] { Build(wheel, art); });
    scenes.LoadScene(kPreviewSceneIndex);
    return true;
}

}  // namespace game::WOF::Editor
