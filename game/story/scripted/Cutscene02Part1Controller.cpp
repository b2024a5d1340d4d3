/*
 * Runs a puzzle cutscene as a chain of handlers, each setting up the next: video, opening dialog,
 * sausage for the dog, planks for the bridge, path, closed list, plant sets, closing dialog. Slot
 * presses go through slotAction_, a member pointer naming the current step, while finger lifts and
 * selections arrive through subscriptions that the steps arm and reset. plankCount and countText
 * serve the planks and later the plant sets, and sousageObscured carries the sausage and later the
 * plant bundles. The flags dog, useSousageOndog, tapToBridge and basket record progress for the
 * handlers and for UseHint.
 */
#include "game/story/scripted/Cutscene02Part1Controller.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Collider2D.h"
#include "engine/input/Gestures.h"
#include "engine/input/Selectable.h"
#include "engine/input/Selector.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/audio/AudioManager.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/story/CutsceneLoader.h"
#include "game/story/CutsceneResourceData.h"
#include "game/story/dialog/CutsceneDialogs.h"
#include "game/story/scripted/AbstractCusceneController.h"
#include "game/story/scripted/CutsceneCheckItemsCollision.h"
#include "game/story/scripted/MiniDialog.h"
#include "game/story/scripted/ScriptedCutscene.h"
#include "game/ui/components/ButtonPress.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game::Cutscene {

namespace {

// This and the next three helpers accept null, so a step can pass a reference's Get() directly and
// an unset object is skipped instead of stopping the sequence.
void SetShown(engine::GameObject* go, bool shown) {
    if (go != nullptr) {
        go->SetActive(shown);
    }
}

void SetCollider(engine::GameObject* go, bool on) {
    if (go != nullptr) {
        if (auto* collider = go->GetComponent<engine::Collider2D>()) {
            collider->SetEnabled(on);
        }
    }
}

void SetOrder(engine::GameObject* go, int order) {
    if (go != nullptr) {
        if (auto* renderer = go->GetComponent<engine::SpriteRenderer>()) {
            renderer->SetSortingOrder(order);
        }
    }
}

// Adds to the present order instead of replacing it, which keeps the pieces' order among
// themselves: 1 and 3 raised by 20 become 21 and 23.
void AddOrder(engine::GameObject* go, int add) {
    if (go != nullptr) {
        if (auto* renderer = go->GetComponent<engine::SpriteRenderer>()) {
            renderer->SetSortingOrder(renderer->sortingOrder() + add);
        }
    }
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, because an empty string is found at
// every position.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
        s.replace(at, from.size(), to);
    }
}

// Gives null, with a log entry, when no asset manager is registered.
engine::SpritePtr AtlasSprite(const std::string& atlas, const std::string& name) {
    if (AssetManager* assets = GameManager::AssetManager.Get()) {
        return assets->GetSpriteFromAtlas(atlas, name);
    }
    GameManager::LogEmptySlot("AssetManager", "GetSpriteFromAtlas");
    return nullptr;
}

std::string CountLabel(int have, int need) {
    return std::to_string(have) + "/" + std::to_string(need);
}

}  // namespace

// ---- start, the video and the opening dialog ----

void Cutscene02Part1Controller::Awake() {
    // A loader set beforehand is kept; the scene is searched only when there is none.
    if (!cutsceneLoader) {
        cutsceneLoader = engine::Ref<CutsceneLoader>(
            engine::GameObject::FindObjectOfType<CutsceneLoader>(true));
    }
    if (ButtonPress* press = buttonPress.Get()) {
        // The slot is wired once, here. Later steps change slotAction_ rather than this callback,
        // and OnDestroy clears it because it captures this.
        press->OnAction = [this] { OnSlotPress(); };
    }
}

void Cutscene02Part1Controller::Start() {
    if (CutsceneLoader* loader = cutsceneLoader.Get()) {
        if (const CutsceneResourceData* data = loader->GetData(GameManager::LocationId)) {
            assetBundleName = data->AssetBundleName;
        }
    }
    // Without a bundle name from the loader's data the location id stands in, so the later atlas
    // lookups still have a name to ask for.
    if (assetBundleName.empty()) {
        engine::Log::Error("content error: story \"{}\" has no resource entry",
                           GameManager::LocationId);
        assetBundleName = GameManager::LocationId;
    }
    const float size = AbstractCusceneController::CameraSize(engine::Screen::width(),
                                                             engine::Screen::height());
    // Both cameras get the same size. Held items are placed through the HUD camera, so a point
    // found there should keep its scale in the main view.
    if (engine::Camera* main = engine::Camera::main()) {
        main->SetOrthographicSize(size);
    }
    if (engine::Camera* hud = hudCamera.Get()) {
        hud->SetOrthographicSize(size);
    }
    ScriptedCutscene::PlayLocationMusic();
    SetShown(bottonPanel.Get(), false);
    SetShown(blur.Get(), false);
    if (CutsceneDialogs* presenter = cutsceneDialog.Get()) {
        presenter->gameObject()->SetActive(false);
    }
    ScriptedCutscene::SetHudMask(hudCamera.Get(), true, whenVideoPlay, whenVideoNotPlay);
    SetShown(videoScreen.Get(), true);
    if (engine::VideoPlayer* player = videoPlayer.Get()) {
        ScriptedCutscene::PlayVideo(*player, 0, videoEndSub_, videoErrorSub_,
                                    [this] { OnVideoEnd(); });
    } else {
        engine::Log::Error("content error: story \"{}\" has no video player",
                           GameManager::LocationId);
        // With no player there is no end event to wait for, so the sequence moves on at once.
        OnVideoEnd();
    }
    useSousageOndog = true;
    // Listens from the start and stays armed through the puzzle steps, as the same picker serves
    // the sausage, the plank bundle and the plant bundles.
    pickerSub_ = engine::Gestures::Get().fingerDown.Subscribe(
        [this](const engine::Finger& finger) { OnBundlePicker(finger); });
}

void Cutscene02Part1Controller::OnVideoEnd() {
    SetShown(blur.Get(), true);
    ScriptedCutscene::SetHudMask(hudCamera.Get(), false, whenVideoPlay, whenVideoNotPlay);
    SetShown(videoScreen.Get(), false);
    if (engine::VideoPlayer* player = videoPlayer.Get()) {
        player->Stop();
    }
    // Both subscriptions are dropped together, so a late end or error event cannot run this step a
    // second time.
    videoEndSub_.Reset();
    videoErrorSub_.Reset();
    // The first puzzle object is shown already behind the opening dialog; PreparePuzzle shows the
    // rest.
    if (!puzzleObjects.empty()) {
        SetShown(puzzleObjects.front().Get(), true);
    }
    if (!PlayDialog(0, &Cutscene02Part1Controller::OnOpeningDialogDone)) {
        OnOpeningDialogDone();
    }
}

bool Cutscene02Part1Controller::PlayDialog(size_t index, Handler then) {
    // Starts the story's dialog with the given index and returns whether it is running. On false
    // the handler has not been called and the caller has to call it, which keeps the story moving
    // when a dialog is absent. Index 0 is the opening and 4 the closing dialog; 1 to 3 are the
    // bubbles shown by MiniDialog.
    CutsceneDialogs* presenter = cutsceneDialog.Get();
    const std::string id = ScriptedCutscene::DialogId(index);
    if (presenter == nullptr || id.empty()) {
        return false;
    }
    presenter->gameObject()->SetActive(true);
    presenter->Create(GameManager::MapId, id, [this, then] { (this->*then)(); });
    if (presenter->dialogs.empty()) {
        engine::Log::Error("content error: dialog \"{}\" of story \"{}\" has no lines", id,
                           GameManager::LocationId);
        // The callback is removed before reporting failure, since the caller now runs the handler
        // itself and it must not run twice.
        presenter->onDialogsCompleted = nullptr;
        return false;
    }
    return true;
}

void Cutscene02Part1Controller::OnOpeningDialogDone() {
    // Also reached when the dialog could not start. PlayDialog may have activated the presenter by
    // then, so it is switched off here in both cases.
    SetShown(blur.Get(), false);
    SetShown(videoBlend.Get(), false);
    if (CutsceneDialogs* presenter = cutsceneDialog.Get()) {
        presenter->onDialogsCompleted = nullptr;
        presenter->gameObject()->SetActive(false);
    }
    PreparePuzzle();
}

void Cutscene02Part1Controller::PreparePuzzle() {
    SetShown(bottonPanel.Get(), true);
    for (auto& go : puzzleObjects) {
        SetShown(go.Get(), true);
    }
    // The goal is the icon count minus one, because the first icon stands for nothing collected:
    // five icons give a label ending in /4.
    SetCount(plankCount, static_cast<int>(plankSpritesHud.size()) - 1);
    for (auto& plank : planks) {
        SetShown(plank.Get(), true);
        // The planks are visible but cannot be touched until OnDogFed switches their colliders on.
        SetCollider(plank.Get(), false);
    }
    if (engine::Selector* selector = tapSelector.Get()) {
        // Subscribed now although the planks come later; OnPlankSelected ignores selections until
        // dog is true.
        plankSelectSub_ =
            selector->selected.Subscribe([this](engine::Selectable*) { OnPlankSelected(); });
    }
    SetCollider(bridge.Get(), true);
    SetSlotButton(true);
    SetIcon(sousage);
    SetBackground(onInventory);
    // The first press on the slot takes out the sausage.
    slotAction_ = &Cutscene02Part1Controller::OnSousageSlot;
    SetShown(bridge.Get(), true);
    SetShown(plankConteiner.Get(), false);
    SetShown(sousageObscured.Get(), false);
    if (const engine::Transform* at = hintButtonParticle.Get()) {
        const engine::Vec3 point = HudPoint(*at);
        for (auto& effect : particleSystem) {
            if (engine::GameObject* go = effect.Get()) {
                // Only x and y are taken from the hint button; each effect keeps its own z and so
                // its depth.
                go->transform()->SetPosition({point.x, point.y, go->transform()->position().z});
                go->SetActive(false);
            }
        }
    }
    if (engine::Button* button = hintButton.Get()) {
        button->SetInteractable(true);
        // The click holds a Ref instead of this, so a click that comes after the controller is
        // gone finds null and does nothing.
        engine::Ref<Cutscene02Part1Controller> self(this);
        hintClickSub_ = button->onClick.Subscribe([self] {
            if (Cutscene02Part1Controller* c = self.Get()) {
                c->UseHint();
            }
        });
    }
    if (engine::GameObject* bundle = plankConteiner.Get()) {
        bundle->SetLayer(LiftedLayer);
        // Four above the HUD canvas, so that the held item draws over the slot: a canvas order of
        // 10 gives 14. The same offset is used for each item that is lifted or flies to the icon.
        SetOrder(bundle, HudOrder() + 4);
        PlaceAtIcon(bundle);
    }
    if (engine::Text* text = countText.Get()) {
        text->gameObject()->SetActive(false);
    }
    SetShown(closeList.Get(), false);
}

// ---- the slot and the held items ----

void Cutscene02Part1Controller::OnSlotPress() {
    // A null slotAction_ means that the slot does nothing in this step. The handlers clear it as
    // they take the item out, so a second press cannot take it twice.
    if (slotAction_ != nullptr) {
        (this->*slotAction_)();
    }
}

void Cutscene02Part1Controller::OnSousageSlot() {
    // Takes the sausage out: the icon disappears, the carried object appears in its place and is
    // selected for the pressing finger, and from then on lifts are judged by OnSousageDrop.
    slotAction_ = nullptr;
    SetSlotButton(false);
    ShowIcon(false);
    engine::GameObject* held = sousageObscured.Get();
    if (held != nullptr) {
        held->SetLayer(LiftedLayer);
        SetOrder(held, HudOrder() + 4);
        PlaceAtIcon(held);
        held->SetActive(true);
        SelectHeld(held);
    }
    for (auto& plank : planks) {
        // Touches ignores contacts with disabled colliders, so planks and bridge cannot count
        // while the sausage is carried. OnPlanksSlot switches the bridge back on and OnDogFed the
        // planks.
        SetCollider(plank.Get(), false);
    }
    SetCollider(bridge.Get(), false);
    ArmLift(sousageDropSub_, &Cutscene02Part1Controller::OnSousageDrop);
}

void Cutscene02Part1Controller::OnSousageDrop() {
    engine::GameObject* held = sousageObscured.Get();
    const auto* detector =
        held != nullptr ? held->GetComponent<CutsceneCheckItemsCollision>() : nullptr;
    if (!Touches(detector, angryDog.Get())) {
        // A wrong drop leaves the subscription armed. The sausage glides back, OnBundlePicker lets
        // the player grab it again, and the next lift is judged anew.
        ReturnToIcon(held);
        return;
    }
    Play("combo");
    // Cleared here so that the hint stops pointing at the dog.
    useSousageOndog = false;
    HideHit();
    SetShown(angryDog.Get(), false);
    SetShown(held, false);
    sousageDropSub_.Reset();
    // One second of delay plus one second of fading: OnDogFed runs about two seconds after the
    // drop.
    FadeOut(dogWithsousage.Get(), 1.0, &Cutscene02Part1Controller::OnDogFed);
}

void Cutscene02Part1Controller::OnDogFed() {
    SetShown(dogWithsousage.Get(), false);
    // Opens the plank step, since OnPlankSelected returns early while this is false.
    dog = true;
    SetSlotButton(false);
    slotAction_ = &Cutscene02Part1Controller::OnPlanksSlot;
    // The bound matters because the icon list comes from content and may be shorter than the
    // count.
    if (plankCount < static_cast<int>(plankSpritesHud.size())) {
        SetIcon(plankSpritesHud[static_cast<size_t>(plankCount)]);
    }
    SetBackground(offInventory);
    if (engine::Text* text = countText.Get()) {
        text->gameObject()->SetActive(true);
    }
    ShowIcon(true);
    for (auto& plank : planks) {
        if (engine::GameObject* go = plank.Get()) {
            go->SetLayer(LiftedLayer);
            SetCollider(go, true);
            AddOrder(go, 20);
        }
    }
    if (engine::Button* button = hintButton.Get()) {
        button->gameObject()->SetActive(true);
    }
}

void Cutscene02Part1Controller::OnPlankSelected() {
    // Handles any selection in the scene, so it first checks that the selected object is a plank
    // still waiting. A picked plank leaves the list at once, before its flight ends, which keeps
    // it from being counted twice and moves the hint on to the next one.
    engine::GameObject* go = Current();
    auto it = std::find_if(planks.begin(), planks.end(),
                           [go](const engine::Ref<engine::GameObject>& p) { return p.Get() == go; });
    if (!dog || go == nullptr || it == planks.end()) {
        return;
    }
    Play("ho_object");
    go->SetLayer(LiftedLayer);
    SetOrder(go, HudOrder() + 4);
    SetCollider(go, false);
    if (auto* renderer = go->GetComponent<engine::SpriteRenderer>()) {
        // The picture for the slot has the same name with one word changed: a sprite called
        // aWhole(Clone) becomes aObscured. The (Clone) suffix has to go because the atlas is
        // searched by the plain name.
        std::string name = renderer->sprite() ? renderer->sprite()->name : std::string();
        ReplaceAll(name, "Whole", "Obscured");
        ReplaceAll(name, "(Clone)", "");
        renderer->SetSprite(AtlasSprite(assetBundleName, name));
    }
    // The flight outlives this call, so it keeps a Ref; OnPlankArrived gets null if the plank is
    // gone by then.
    engine::Ref<engine::GameObject> plank(go);
    FlyToIcon(go, [this, plank] { OnPlankArrived(plank.Get()); });
    planks.erase(it);
    // Uses go, not the iterator, which the erase above has made invalid.
    if (auto* selectable = go->GetComponent<engine::Selectable>()) {
        selectable->SetEnabled(false);
    }
    HideHit();
}

void Cutscene02Part1Controller::OnPlankArrived(engine::GameObject* plank) {
    Play("get_book");
    if (plank != nullptr && plankConteiner) {
        // Centred under the container, the planks move as one bundle when the player drags it. The
        // container is still inactive, so an arrived plank disappears from view.
        plank->transform()->SetParent(plankConteiner->transform(), false);
        plank->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    }
    ++plankCount;
    const int need = static_cast<int>(plankSpritesHud.size()) - 1;
    SetCount(plankCount, need);
    if (plankCount >= 0 && plankCount < static_cast<int>(plankSpritesHud.size())) {
        SetIcon(plankSpritesHud[static_cast<size_t>(plankCount)]);
    }
    // Ready goes by planks that have arrived, not by planks picked. With five icons the goal is 4:
    // at 3 the slot stays off, at 4 it lights up and can be pressed.
    const bool ready = plankCount >= need;
    SetBackground(ready ? onInventory : offInventory);
    SetSlotButton(ready);
    if (planks.empty()) {
        tapToBridge = true;
        if (engine::Selector* selector = tapSelector.Get()) {
            selector->DeselectHard();
        }
    }
}

void Cutscene02Part1Controller::OnPlanksSlot() {
    // Pressed too early, the slot keeps its handler, so a later press still works once the planks
    // are picked.
    if (!planks.empty()) {
        return;
    }
    slotAction_ = nullptr;
    if (engine::Text* text = countText.Get()) {
        text->gameObject()->SetActive(false);
    }
    engine::GameObject* bundle = plankConteiner.Get();
    SetShown(bundle, true);
    SetSlotButton(false);
    SelectHeld(bundle);
    ArmLift(bundleDropSub_, &Cutscene02Part1Controller::OnBundleDrop);
    if (bundle != nullptr) {
        bundle->SetLayer(LiftedLayer);
        SetOrder(bundle, HudOrder() + 4);
        PlaceAtIcon(bundle);
    }
    // Off since the sausage was taken out; it must be on again before the bundle is dropped, as
    // Touches rejects a disabled collider.
    SetCollider(bridge.Get(), true);
}

void Cutscene02Part1Controller::OnBundlePicker(const engine::Finger& finger) {
    // Stored before the camera check, because HeldFinger falls back on it when no finger is down.
    lastFinger_ = finger.index;
    const engine::Camera* camera = hudCamera ? hudCamera.Get() : engine::Camera::main();
    if (camera == nullptr) {
        return;
    }
    const engine::Vec2 world = camera->ScreenToWorldPoint(finger.screenPosition);
    auto near = [&world](const engine::GameObject* go) {
        const engine::Vec3 at = go->transform()->position();
        const float dx = world.x - at.x;
        const float dy = world.y - at.y;
        // Compares squares, which spares the square root: an offset of 3 by 4 gives 25, set
        // against the squared radius. Depth plays no part.
        return dx * dx + dy * dy <= PickRadius * PickRadius;
    };
    auto pick = [&](engine::GameObject* go) {
        auto* selectable = go->GetComponent<engine::Selectable>();
        if (selectable == nullptr) {
            return;
        }
        if (near(go)) {
            if (engine::Selector* selector = tapSelector.Get()) {
                // Passing the finger's index makes the item follow this touch and not another one
                // already on the screen.
                selector->Select(selectable, finger.index);
            }
        } else if (selectable->isSelected()) {
            // A touch away from the item lets go of it, so it does not stay selected while the
            // player taps elsewhere.
            selectable->Deselect();
        }
    };
    if (engine::GameObject* bundle = plankConteiner.Get()) {
        pick(bundle);
    }
    // The sausage and the plant bundles sit over the slot after a wrong drop,
    // where a touch belongs to the HUD: they are grabbed again the same way.
    engine::GameObject* held = sousageObscured.Get();
    if (held != nullptr && held->activeInHierarchy()) {
        pick(held);
    }
}

void Cutscene02Part1Controller::OnBundleDrop() {
    // A null target accepts whatever active object with an enabled collider the bundle's detector
    // touches; the other drops name their target.
    if (!Touches(cutsceneCheckItemsCollision.Get(), nullptr)) {
        ReturnToIcon(plankConteiner.Get());
        SetShown(sousageObscured.Get(), false);
        return;
    }
    Play("combo");
    HideHit();
    if (engine::Text* text = countText.Get()) {
        text->gameObject()->SetActive(false);
    }
    // Stays true until the path step, so the hint aims at the bridge's position even though the
    // bridge object is now hidden.
    tapToBridge = true;
    SetShown(plankConteiner.Get(), false);
    SetShown(bridge.Get(), false);
    if (engine::Button* slot = hudButton.Get()) {
        slot->gameObject()->SetActive(false);
    }
    SetShown(sousageObscured.Get(), false);
    SetBackground(offInventory);
    SetShown(path.Get(), true);
    bundleDropSub_.Reset();
    if (engine::Selector* selector = tapSelector.Get()) {
        // Two listeners work as a pair: a selection may be the path itself, while a finger lift
        // brings up the bubble. Choosing the path resets both.
        pathSelectSub_ =
            selector->selected.Subscribe([this](engine::Selectable*) { OnPathSelected(); });
    }
    ArmLift(wrongTapSub_, &Cutscene02Part1Controller::OnPathWrongTap);
}

// ---- the path and the plant list ----

void Cutscene02Part1Controller::OnPathWrongTap() {
    // Without a bubble or a dialog id the tap has no effect, and the path can still be chosen.
    MiniDialog* bubble = miniDialog.Get();
    const std::string id = ScriptedCutscene::DialogId(1);
    if (bubble != nullptr && !id.empty()) {
        bubble->SetDialog(GameManager::MapId, id, [this] { OnBubbleEnd(); });
    }
}

void Cutscene02Part1Controller::OnBubbleEnd() {
    isMiniDialog = false;
    SetShown(blur.Get(), false);
    HideBubble();
}

void Cutscene02Part1Controller::OnPathSelected() {
    tapToBridge = false;
    basket = true;
    if (Current() == nullptr || Current() != path.Get()) {
        return;
    }
    HideHit();
    if (engine::GameObject* s = scnery.Get()) {
        s->SetLayer(LiftedLayer);
    }
    HideBubble();
    // Both listeners go as soon as the path is found, so the lift that ends this tap does not
    // bring up the wrong-tap bubble.
    wrongTapSub_.Reset();
    pathSelectSub_.Reset();
    clickPath = true;
    for (auto& go : twoPartCutsceneObjects) {
        SetShown(go.Get(), true);
        SetCollider(go.Get(), true);
    }
    SetShown(path.Get(), false);
    // No delay here, so the scenery fades at once and OnSceneryFaded follows after one second.
    FadeOut(scnery.Get(), 0.0, &Cutscene02Part1Controller::OnSceneryFaded);
    SetOrder(closeList.Get(), -1);
    SetCollider(closeList.Get(), true);
    // Hole and englishWhole stay out of reach for now: the hole is enabled by the first plant
    // picked, englishWhole when the first bundle lands in the hole.
    SetCollider(listhole.Get(), false);
    SetCollider(englishWhole.Get(), false);
    if (engine::GameObject* list = closeList.Get()) {
        auto* selectable = list->GetComponent<engine::Selectable>();
        if (engine::Selector* selector = tapSelector.Get(); selector != nullptr && selectable) {
            // Done before OnSceneryFaded subscribes to the list, so this selection does not count
            // as the player's tap on it. The plank listener still hears it but finds no plank
            // left.
            selector->Select(selectable);
        }
    }
}

void Cutscene02Part1Controller::OnSceneryFaded() {
    SetShown(scnery.Get(), false);
    SetShown(closeList.Get(), true);
    if (engine::Selector* selector = tapSelector.Get()) {
        // From here the list is awaited in the same way as the path was: a selection listener for
        // the right tap and a lift listener for the bubble.
        closeListSelectSub_ =
            selector->selected.Subscribe([this](engine::Selectable*) { OnCloseListSelected(); });
    }
    ArmLift(wrongTapSub_, &Cutscene02Part1Controller::OnCloseListWrongTap);
    if (engine::GameObject* list = closeList.Get()) {
        list->SetLayer(LiftedLayer);
    }
    basket = true;
    for (PlantsSelekt& set : plantsSelekts) {
        for (auto& plant : set.plants) {
            if (engine::GameObject* go = plant.Get()) {
                go->SetLayer(LiftedLayer);
            }
        }
    }
}

void Cutscene02Part1Controller::OnCloseListWrongTap() {
    MiniDialog* bubble = miniDialog.Get();
    const std::string id = ScriptedCutscene::DialogId(2);
    if (bubble != nullptr && !id.empty()) {
        bubble->SetDialog(GameManager::MapId, id, [this] { OnBubbleEnd(); });
    }
}

void Cutscene02Part1Controller::OnCloseListSelected() {
    HideHit();
    basket = false;
    SetBackground(offInventory);
    if (engine::Button* slot = hudButton.Get()) {
        slot->gameObject()->SetActive(true);
    }
    if (Current() == nullptr || Current() != closeList.Get()) {
        return;
    }
    HideBubble();
    // Dropped together with the selection listener, so that the plant step does not show the
    // list's bubble.
    wrongTapSub_.Reset();
    closeListSelectSub_.Reset();
    clickList = true;
    for (auto& go : twoPartCutsceneObjects) {
        SetCollider(go.Get(), true);
    }
    SetCollider(listhole.Get(), false);
    SetCollider(englishWhole.Get(), false);
    if (!plantsSelekts.empty()) {
        for (auto& plant : plantsSelekts.front().plants) {
            if (engine::GameObject* go = plant.Get()) {
                go->SetLayer(LiftedLayer);
                // Only the first set is raised, on top of whatever order its plants have, so their
                // order among themselves is kept.
                AddOrder(go, 10);
            }
        }
    }
    if (engine::Selector* selector = tapSelector.Get()) {
        plantSelectSub_ =
            selector->selected.Subscribe([this](engine::Selectable*) { OnPlantSelected(); });
    }
    // Called after the plant listener is in place; it hides the list and switches the slot over to
    // counting plants.
    StartPlantSet();
}

// The slot's label and icon for the current set, counted from zero.
void Cutscene02Part1Controller::StartPlantSet() {
    // The planks' counter is reused, so it must restart for each set. A set with three icons
    // begins with the label 0/2.
    plankCount = 0;
    const int need =
        plantsSelekts.empty() ? 0 : static_cast<int>(plantsSelekts.front().icoList.size()) - 1;
    if (engine::Text* text = countText.Get()) {
        text->gameObject()->SetActive(true);
    }
    SetCount(0, need);
    SetShown(closeList.Get(), false);
    if (!plantsSelekts.empty() && !plantsSelekts.front().icoList.empty()) {
        SetIcon(plantsSelekts.front().icoList.front());
    }
    SetSlotButton(false);
    ShowIcon(true);
    SetShown(bottonPanel.Get(), true);
    if (engine::Button* button = hintButton.Get()) {
        button->gameObject()->SetActive(true);
    }
}

// ---- the plant sets ----

void Cutscene02Part1Controller::OnPlantSelected() {
    // Runs on selections and, after the first bundle is placed, on finger lifts as well. Both can
    // report the same plant; the first call erases it from the set, so the second finds nothing
    // and returns.
    if (plantsSelekts.empty()) {
        return;
    }
    std::vector<engine::Ref<engine::GameObject>>& plants = plantsSelekts.front().plants;
    engine::GameObject* go = Current();
    auto it = std::find_if(plants.begin(), plants.end(),
                           [go](const engine::Ref<engine::GameObject>& p) { return p.Get() == go; });
    if (go == nullptr || it == plants.end()) {
        return;
    }
    Play("ho_object");
    SetCollider(listhole.Get(), true);
    go->SetLayer(LiftedLayer);
    SetOrder(go, HudOrder() + 4);
    SetCollider(go, false);
    engine::Ref<engine::GameObject> plant(go);
    // The plant flies while already out of the list, so the flight holds its own Ref to it.
    FlyToIcon(go, [this, plant] { OnPlantArrived(plant.Get()); });
    plants.erase(it);
    if (auto* selectable = go->GetComponent<engine::Selectable>()) {
        selectable->SetEnabled(false);
    }
    HideHit();
}

void Cutscene02Part1Controller::OnPlantArrived(engine::GameObject* plant) {
    Play("get_book");
    SetShown(plant, false);
    // The plant is hidden before this check, so a late arrival does not stay on the icon when no
    // set is left.
    if (plantsSelekts.empty()) {
        return;
    }
    const PlantsSelekt& set = plantsSelekts.front();
    ++plankCount;
    SetCount(plankCount, static_cast<int>(set.icoList.size()) - 1);
    if (plankCount < static_cast<int>(set.icoList.size())) {
        SetIcon(set.icoList[static_cast<size_t>(plankCount)]);
    }
    SetBackground(offInventory);
    // An empty list means that the last plant of the set has been picked; until then the slot
    // stays off.
    if (!set.plants.empty()) {
        SetSlotButton(false);
        return;
    }
    // The hint now points at the hole instead of at a plant.
    basket = true;
    SetSlotButton(true);
    SetBackground(onInventory);
    if (engine::Button* slot = hudButton.Get()) {
        slot->RemoveAllListeners();
    }
    // Presses reach this handler through buttonPress and slotAction_, not through the button's own
    // listeners, which were just removed.
    slotAction_ = &Cutscene02Part1Controller::OnPlantsSlot;
}

void Cutscene02Part1Controller::OnPlantsSlot() {
    slotAction_ = nullptr;
    // Lifts now mean drops, so the listener that treats them as plant picks must go first.
    plantLiftSub_.Reset();
    SetSlotButton(false);
    ShowIcon(false);
    engine::GameObject* held = sousageObscured.Get();
    if (held != nullptr) {
        if (auto* renderer = held->GetComponent<engine::SpriteRenderer>()) {
            const std::string name =
                plantsSelekts.empty() ? std::string() : plantsSelekts.front().obscureName;
            // The object that carried the sausage is used again, with the picture named by the
            // current set. Its detector comes with it, so OnPlantDrop can read it in the same way.
            renderer->SetSprite(AtlasSprite(assetBundleName, name));
        }
        held->SetLayer(LiftedLayer);
        SetOrder(held, HudOrder() + 4);
        PlaceAtIcon(held);
        held->SetActive(true);
        SelectHeld(held);
    }
    // Lets the first lift off target pass without a bubble.
    firstClick = false;
    ArmLift(plantDropSub_, &Cutscene02Part1Controller::OnPlantDrop);
    SetCollider(listhole.Get(), true);
}

void Cutscene02Part1Controller::OnPlantDrop() {
    // Tells apart three outcomes of a lift: the bundle on the hole, which starts the next set; the
    // bundle on englishWhole, which ends the puzzle; and a miss, which shows a bubble and sends
    // the bundle back.
    if (isMiniDialog) {
        return;
    }
    engine::GameObject* held = sousageObscured.Get();
    const auto* detector =
        held != nullptr ? held->GetComponent<CutsceneCheckItemsCollision>() : nullptr;
    engine::GameObject* hole = listhole.Get();
    if (hole != nullptr && Touches(detector, hole)) {
        if (!hole->activeSelf()) {
            return;
        }
        Play("combo");
        HideHit();
        // With basket off, the hint goes back to pointing at plants, now those of the next set.
        basket = false;
        plantDropSub_.Reset();
        ArmLift(plantLiftSub_, &Cutscene02Part1Controller::OnPlantSelected);
        SetShown(hole, false);
        if (!plantsSelekts.empty()) {
            // The finished set is removed from the front, so front() is the current set
            // throughout. With two sets, the second moves into its place and StartPlantSet counts
            // it from zero.
            plantsSelekts.erase(plantsSelekts.begin());
        }
        SetBackground(offInventory);
        if (!plantsSelekts.empty()) {
            for (auto& plant : plantsSelekts.front().plants) {
                if (engine::GameObject* go = plant.Get()) {
                    go->SetLayer(LiftedLayer);
                }
            }
        }
        StartPlantSet();
        SetShown(held, false);
        // Enabled only now, so that the first bundle cannot end the puzzle by landing here.
        SetCollider(englishWhole.Get(), true);
        return;
    }
    if (Touches(detector, englishWhole.Get())) {
        Play("combo");
        HideHit();
        SetShown(held, false);
        SetShown(englishWhole.Get(), false);
        StartRoutine(Ending());
        return;
    }
    // The first miss after taking the bundle out is swallowed and leaves it where it is; from the
    // second miss on, the bubble answers.
    if (!firstClick) {
        firstClick = true;
        return;
    }
    MiniDialog* bubble = miniDialog.Get();
    // A bubble that is already open is closed by this lift, and its completion is run, instead of
    // a new one being started over it.
    if (bubble != nullptr && bubble->gameObject()->activeSelf()) {
        isMiniDialog = false;
        HideBubble();
        bubble->OnDialogComplete();
        return;
    }
    // While the bubble is up, both the flag and the missing subscription keep lifts from being
    // judged. OnWrongDropBubbleEnd undoes the two, so it has to run on each way out.
    isMiniDialog = true;
    plantDropSub_.Reset();
    const std::string id = ScriptedCutscene::DialogId(3);
    if (bubble != nullptr && !id.empty()) {
        bubble->SetDialog(GameManager::MapId, id, [this] { OnWrongDropBubbleEnd(); });
    } else {
        // Nothing to show: the drop stays usable rather than lock the set.
        OnWrongDropBubbleEnd();
    }
    ReturnToIcon(held);
}

void Cutscene02Part1Controller::OnWrongDropBubbleEnd() {
    // Arms the drop again, which OnPlantDrop had reset for the time of the bubble; without this
    // the bundle could no longer be placed.
    ArmLift(plantDropSub_, &Cutscene02Part1Controller::OnPlantDrop);
    isMiniDialog = false;
    SetShown(blur.Get(), false);
    HideBubble();
}

// ---- the ending ----

engine::Routine Cutscene02Part1Controller::Ending() {
    // A one-second pause after the last drop, then the closing dialog over the blur. If the dialog
    // cannot start, its handler is called directly so that the cutscene still finishes.
    co_await engine::Wait(1.0);
    SetShown(blur.Get(), true);
    if (!PlayDialog(4, &Cutscene02Part1Controller::OnClosingDialogDone)) {
        OnClosingDialogDone();
    }
}

void Cutscene02Part1Controller::OnClosingDialogDone() {
    // The flag lets Finish be called once, however often this handler is reached.
    if (finished_) {
        return;
    }
    finished_ = true;
    if (CutsceneDialogs* presenter = cutsceneDialog.Get()) {
        presenter->onDialogsCompleted = nullptr;
    }
    plantDropSub_.Reset();
    ScriptedCutscene::Finish();
}

void Cutscene02Part1Controller::OnFingerUp2(const engine::Finger& /*finger*/) {
    pickerSub_.Reset();
    ScriptedCutscene::LeaveForMap();
}

// ---- the hint ----

void Cutscene02Part1Controller::UseHint() {
    // Two things run side by side: the button refills, and the comet flies to the next thing to
    // touch. Either one switches the button on again when it ends, so the refill alone is enough
    // when there is no comet.
    Play("hint");
    HideBubble();
    if (engine::Button* button = hintButton.Get()) {
        button->SetInteractable(false);
    }
    if (engine::Image* fill = hintImage.Get()) {
        fill->SetFillAmount(0.0f);
    }
    engine::Tweens::Value(gameObject(), 0.0f, 1.0f, HintRefillTime,
                          [this](float v) {
                              if (engine::Image* fill = hintImage.Get()) {
                                  fill->SetFillAmount(v);
                              }
                              for (auto* ring : {underHintParticleSystem1.Get(),
                                                 underHintParticleSystem2.Get()}) {
                                  if (ring != nullptr) {
                                      // The ring closes in step with the fill: at a quarter, v is
                                      // 0.25 and the arc 90 degrees.
                                      ring->arcDegrees = v * 360.0f;
                                  }
                              }
                          })
        .OnComplete([this] {
            if (engine::Button* button = hintButton.Get()) {
                button->SetInteractable(true);
            }
        });
    engine::GameObject* comet = particleSystem.size() > 0 ? particleSystem[0].Get() : nullptr;
    HideHit();
    if (comet == nullptr) {
        return;
    }
    if (const engine::Transform* from = hintButtonParticle.Get()) {
        const engine::Vec3 at = HudPoint(*from);
        // Each hint starts from the button, since the last flight left the comet at its target.
        comet->transform()->SetPosition({at.x, at.y, comet->transform()->position().z});
    }
    comet->SetActive(true);
    if (engine::ParticleSystem* p = hintParticleRenderer.Get()) {
        p->Play();
    }
    // Later rules override earlier ones.
    engine::GameObject* target = nullptr;
    // Before the dog is fed, the first plank is chosen here and then replaced by the dog;
    // afterwards the plank stands. When both tapToBridge and basket are set, basket wins because
    // it is tested last.
    if (!planks.empty()) {
        target = planks.front().Get();
    } else if (!plantsSelekts.empty() && !basket && !plantsSelekts.front().plants.empty()) {
        target = plantsSelekts.front().plants.front().Get();
    }
    if (useSousageOndog) {
        target = angryDog.Get();
    }
    if (tapToBridge) {
        target = bridge.Get();
        HideBubble();
    }
    if (basket) {
        target = listhole.Get();
        HideBubble();
    }
    particleStart = comet->transform()->position();
    // With no target the end equals the start, so the comet stays at the button and the hit effect
    // appears there.
    particleEnd = target != nullptr ? target->transform()->position() : particleStart;
    engine::Transform* t = comet->transform();
    // An earlier flight is stopped first, or two tweens would move the same transform.
    engine::Tweens::Kill(t);
    // A copy for the completion callback, so a later hint that overwrites particleEnd does not
    // change where this one shows its hit.
    const engine::Vec3 end = particleEnd;
    engine::Tweens::Path(t, AbstractCusceneController::HintCurve(particleStart, end),
                         ReturnToInventoryAnimTime, engine::PathSpeed::Even)
        .SetEase(engine::EaseType::Linear)
        .OnComplete([this, end] { OnHintArrived(end); });
}

void Cutscene02Part1Controller::OnHintArrived(engine::Vec3 target) {
    if (engine::Button* button = hintButton.Get()) {
        button->SetInteractable(true);
    }
    if (engine::GameObject* hit = particleSystem.size() > 1 ? particleSystem[1].Get() : nullptr) {
        // The hit effect stays at the target until a handler or the next hint calls HideHit.
        hit->transform()->SetPosition(target);
        hit->SetActive(true);
    }
    auto writeTint = [this] {
        if (engine::ParticleSystem* p = hintParticleRenderer.Get()) {
            // A tint alpha of 0.5 is the particles' own colour.
            p->startColor.a = particleTintColor.a * 2.0f;
        }
    };
    // Fades the comet by its tint: 0.5 gives full alpha 1, 0.25 gives 0.5, and 0 makes it
    // invisible. Afterwards the comet is hidden and the tint put back to 0.5, or the next hint
    // would start out invisible.
    engine::Tweens::Value(gameObject(), 0.5f, 0.0f, HintFadeTime,
                          [this, writeTint](float a) {
                              particleTintColor.a = a;
                              writeTint();
                          })
        .OnComplete([this, writeTint] {
            if (engine::GameObject* comet =
                    particleSystem.empty() ? nullptr : particleSystem[0].Get()) {
                comet->SetActive(false);
            }
            particleTintColor.a = 0.5f;
            writeTint();
        });
}

// ---- shared operations ----

void Cutscene02Part1Controller::ArmLift(engine::Subscription& sub, Handler handler) {
    // The handler runs on each lift until sub is reset; it is not limited to one. It captures
    // this, so a subscription armed here also has to be in OnDestroy's list.
    sub = engine::Gestures::Get().fingerUp.Subscribe(
        [this, handler](const engine::Finger&) { (this->*handler)(); });
}

void Cutscene02Part1Controller::SetCount(int have, int need) {
    if (engine::Text* text = countText.Get()) {
        text->SetText(CountLabel(have, need));
    }
}

void Cutscene02Part1Controller::SetSlotButton(bool on) {
    if (engine::Button* button = hudButton.Get()) {
        button->SetInteractable(on);
    }
}

void Cutscene02Part1Controller::SetBackground(const engine::SpritePtr& sprite) {
    if (engine::Image* image = backgraundInventory.Get()) {
        image->SetSprite(sprite);
    }
}

void Cutscene02Part1Controller::SetIcon(const engine::SpritePtr& sprite) {
    if (engine::Image* image = icoImage.Get()) {
        image->SetSprite(sprite);
    }
}

void Cutscene02Part1Controller::ShowIcon(bool shown) {
    if (engine::Image* image = icoImage.Get()) {
        image->gameObject()->SetActive(shown);
    }
}

void Cutscene02Part1Controller::HideHit() {
    // Index 1 is the hit effect; the size check covers a list that lacks it.
    if (particleSystem.size() > 1) {
        SetShown(particleSystem[1].Get(), false);
    }
}

void Cutscene02Part1Controller::HideBubble() {
    if (MiniDialog* bubble = miniDialog.Get()) {
        bubble->gameObject()->SetActive(false);
    }
}

void Cutscene02Part1Controller::Play(const char* sound) {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(sound);
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
    }
}

int Cutscene02Part1Controller::HudOrder() const {
    // Without a canvas the base is 0, so lifted items are drawn at order 4.
    const engine::Canvas* canvas = hudCanvas.Get();
    return canvas != nullptr ? canvas->sortingOrder() : 0;
}

int Cutscene02Part1Controller::HeldFinger() const {
    const auto& fingers = engine::Gestures::Get().fingers();
    // The first finger now on the screen, or the last one that went down when none is. A slot
    // action may run after its finger has left the list, and the selector still needs an index.
    return fingers.empty() ? lastFinger_ : fingers.front().index;
}

void Cutscene02Part1Controller::SelectHeld(engine::GameObject* go) {
    engine::Selector* selector = tapSelector.Get();
    auto* selectable = go != nullptr ? go->GetComponent<engine::Selectable>() : nullptr;
    if (selector != nullptr && selectable != nullptr) {
        // The item is handed to the finger that pressed the slot, so one movement can take it out
        // and drag it.
        selector->Select(selectable, HeldFinger());
    }
}

engine::GameObject* Cutscene02Part1Controller::Current() const {
    // Null when there is no selector or nothing is selected, so callers have to test it before
    // comparing.
    const engine::Selector* selector = tapSelector.Get();
    const engine::Selectable* current = selector != nullptr ? selector->current() : nullptr;
    return current != nullptr ? current->gameObject() : nullptr;
}

bool Cutscene02Part1Controller::Touches(const CutsceneCheckItemsCollision* detector,
                                        const engine::GameObject* target) const {
    // A contact counts if the detector reports one and the touched object is still active with an
    // enabled collider. A given target must also be that very object; null accepts any.
    if (detector == nullptr || !detector->IsCollision) {
        return false;
    }
    // A target hidden or switched off while touched sends no exit: its stale
    // contact counts as none, or every later wrong drop would go unanswered.
    const engine::GameObject* touched = detector->colisionObject.Get();
    const auto* collider = touched != nullptr ? touched->GetComponent<engine::Collider2D>() : nullptr;
    if (touched == nullptr || !touched->activeInHierarchy() || collider == nullptr ||
        !collider->enabled()) {
        return false;
    }
    return target == nullptr || touched == target;
}

engine::Vec3 Cutscene02Part1Controller::HudPoint(const engine::Transform& t) const {
    // Finds where a HUD element appears in the world, so that sprites can be put on it. An
    // ordinary transform, or a canvas not drawn in screen space, already has a usable world
    // position and is returned as it is.
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&t);
    engine::Canvas* canvas =
        rect != nullptr ? rect->gameObject()->GetComponentInParent<engine::Canvas>() : nullptr;
    const engine::Camera* camera = hudCamera ? hudCamera.Get() : engine::Camera::main();
    // A null rect leaves canvas null, so this test covers it too and rect can be used below.
    if (canvas == nullptr || camera == nullptr ||
        canvas->rootCanvas()->renderMode() != engine::Canvas::RenderMode::ScreenSpace) {
        return t.position();
    }
    // Brings the layout up to date first; an element just activated or moved could otherwise
    // report its old centre.
    engine::Canvas::ForceUpdateCanvases();
    // Two steps: from the root canvas to screen pixels, then through the camera to world units.
    // The result has z 0, which is why callers that care about depth keep their own z.
    const engine::Vec2 screen = canvas->rootCanvas()->CanvasToScreen().Apply(rect->WorldCenter());
    const engine::Vec2 world = camera->ScreenToWorldPoint(screen);
    return {world.x, world.y, 0.0f};
}

engine::Vec3 Cutscene02Part1Controller::IconPoint() const {
    const engine::Transform* icon = icoIamgeTranform.Get();
    // Falls back to the origin when no icon transform is set.
    return icon != nullptr ? HudPoint(*icon) : engine::Vec3{};
}

void Cutscene02Part1Controller::PlaceAtIcon(engine::GameObject* go) {
    if (go == nullptr) {
        return;
    }
    const engine::Vec3 at = IconPoint();
    // Keeps the item's own z, unlike ReturnToIcon, which moves to the icon point with all three
    // coordinates.
    go->transform()->SetPosition({at.x, at.y, go->transform()->position().z});
}

void Cutscene02Part1Controller::ReturnToIcon(engine::GameObject* go) {
    if (go == nullptr) {
        return;
    }
    engine::Transform* t = go->transform();
    const engine::Vec3 end = IconPoint();
    const engine::Vec3 from = t->position();
    const float dx = end.x - from.x;
    const float dy = end.y - from.y;
    const float dz = end.z - from.z;
    // Constant speed, so a longer way takes longer: an offset of 300 by 400 at equal depth is 500
    // units, and the time is 500 divided by the velocity.
    const double duration =
        std::sqrt(dx * dx + dy * dy + dz * dz) / ReturnToInventoryAnimVelocity;
    // A second wrong drop during the glide starts from the item's present position, and the old
    // tween must not keep pulling at it.
    engine::Tweens::Kill(t);
    engine::Tweens::Move(t, end, duration).SetEase(engine::EaseType::OutBounce);
}

void Cutscene02Part1Controller::FlyToIcon(engine::GameObject* go, std::function<void()> arrived) {
    // Needs a non-null object; both callers have checked theirs. The flight takes the same time
    // from any distance, unlike ReturnToIcon.
    engine::Transform* t = go->transform();
    engine::Tweens::Path(t, AbstractCusceneController::FlightCurve(t->position(), IconPoint()),
                         ReturnToInventoryAnimTime, engine::PathSpeed::Even)
        .OnComplete(std::move(arrived));
}

void Cutscene02Part1Controller::FadeOut(engine::GameObject* go, double delay, Handler then) {
    auto* renderer = go != nullptr ? go->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (renderer == nullptr) {
        // With nothing to fade, the next step still comes after the same total time, delay plus
        // one second, so an absent sprite neither stops nor hurries the sequence.
        engine::Tweens::DelayedCall(gameObject(), delay + 1.0, [this, then] { (this->*then)(); });
        return;
    }
    engine::Ref<engine::SpriteRenderer> ref(renderer);
    auto fade = [this, ref, go, then] {
        if (auto* r = ref.Get()) {
            // Starts from full opacity, whatever an earlier fade left behind.
            r->SetAlpha(1.0f);
        }
        engine::Tweens::Value(go, 1.0f, 0.0f, 1.0,
                              [ref](float a) {
                                  if (auto* r = ref.Get()) {
                                      r->SetAlpha(a);
                                  }
                              })
            .OnComplete([this, then] { (this->*then)(); });
    };
    if (delay > 0.0) {
        engine::Tweens::DelayedCall(gameObject(), delay, fade);
    } else {
        fade();
    }
}

size_t Cutscene02Part1Controller::armedHandlers() const {
    // Counts the finger subscriptions that are active now; selection, video and hint subscriptions
    // are left out.
    size_t n = 0;
    for (const engine::Subscription* s : {&pickerSub_, &sousageDropSub_, &bundleDropSub_,
                                          &wrongTapSub_, &plantDropSub_, &plantLiftSub_}) {
        n += s->Active() ? 1 : 0;
    }
    return n;
}

void Cutscene02Part1Controller::OnDestroy() {
    // These callbacks capture this, apart from the hint click, so none may remain once the
    // controller is gone. A new subscription member has to be added here as well.
    for (engine::Subscription* s :
         {&videoEndSub_, &videoErrorSub_, &pickerSub_, &sousageDropSub_, &bundleDropSub_,
          &wrongTapSub_, &plantDropSub_, &plantLiftSub_, &plankSelectSub_, &pathSelectSub_,
          &closeListSelectSub_, &plantSelectSub_, &hintClickSub_}) {
        s->Reset();
    }
    // The bubble's own lift goes with the cutscene too.
    if (MiniDialog* bubble = miniDialog.Get()) {
        bubble->DisarmLifts();
    }
    if (ButtonPress* press = buttonPress.Get()) {
        // The press button and the dialog presenter are separate objects that may outlive the
        // controller, so the callbacks left with them are cleared too.
        press->OnAction = nullptr;
    }
    if (CutsceneDialogs* presenter = cutsceneDialog.Get()) {
        presenter->onDialogsCompleted = nullptr;
    }
}

}  // namespace game::Cutscene
