// The set-up side of the scene controller: from the built picture to the
// start screen, and the start of play.

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Gestures.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/AudioManager.h"
#include "game/audio/Sound.h"
#include "game/content/ContentManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/FdCamera.h"
#include "game/hidden_object/Flashlight.h"
#include "game/hidden_object/HOSceneLogic.h"
#include "game/hidden_object/HOScoring.h"
#include "game/hidden_object/HOUIController.h"
#include "game/hidden_object/HOWindowsCreator.h"
#include "game/hidden_object/HoCamera.h"
#include "game/hidden_object/HoItem.h"
#include "game/hidden_object/HoObjectCounter.h"
#include "game/hidden_object/HoPanel.h"
#include "game/hidden_object/HoTimer.h"
#include "game/hidden_object/ReelCombo.h"
#include "game/hint/HintManager.h"
#include "game/leaderboard/LeaderboardManager.h"
#include "game/progression/challenges/ChallengeManager.h"
#include "game/save/PlayerManager.h"
#include "game/story/dialog/DialogManager.h"
#include "game/story/dialog/NewDialogWindow.h"
#include "game/tools/DebugController.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/ui/WindowManager.h"

#include <algorithm>

namespace game {

namespace {

using T = HoType::Type;

// Modes a play can be set up in; the rest only name a state of the panel.
bool IsPlayMode(int32_t value) {
    // The range is tested on the plain integer before the cast, since the mode list holds raw
    // numbers. This relies on WORDS being the lowest and TEST the highest playable value; a mode
    // added outside them would be refused. TEST itself passes here and is dealt with in
    // ChooseMode.
    if (value < static_cast<int32_t>(T::WORDS) || value > static_cast<int32_t>(T::TEST)) {
        return false;
    }
    const auto t = static_cast<T>(value);
    return t != T::RANDOM && t != T::SPECIAL_ITEM && t != T::LOOPED_MODES;
}

}  // namespace

// Registers the controller and subscribes its handlers. The lambdas capture this, so each
// subscription is kept in a member that OnDestroy resets. The reel and timer subscriptions come
// later, in OnHOSceneCreated and StartGame.
void HOSceneLogic::Awake() {
    GameManager::Register(GameManager::HOSceneLogic, this);
    if (EventManager* events = GameManager::EventManager.Get()) {
        sceneCreated_ = events->OnHOSceneCreated.Subscribe(
            [this](const std::vector<HoItem*>& items,
                   const std::vector<engine::GameObject*>& decorations) {
                OnHOSceneCreated(items, decorations);
            });
        itemSelected_ =
            events->OnItemSelected.Subscribe([this](HoItem* item) { OnHOItemSelected(item); });
        hintRefilled_ = events->OnHintRefilled.Subscribe(
            [this](int32_t type, float progress) { OnHintRefilled(type, progress); });
    } else {
        GameManager::LogEmptySlot("EventManager", "OnHOSceneCreated");
    }
    fingerUp_ = engine::Gestures::Get().fingerUp.Subscribe(
        [this](const engine::Finger& finger) { OnFingerUp(finger); });
    // A missing tutorial manager is accepted without a log entry, unlike a missing event manager,
    // without which the scene would never be set up.
    if (NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get()) {
        tutorialCompleted_ =
            tutorial->OnTutorialCompleted.Subscribe([this] { OnTutorialCompleted(); });
    }
}

// Ends everything that could still reach this object or its trail: tweens are killed on both the
// transform and the object, as either can be a target, and all subscriptions are dropped,
// including those made after Awake.
void HOSceneLogic::OnDestroy() {
    if (engine::GameObject* trail = hintTrailObject.Get()) {
        engine::Tweens::Kill(trail->transform());
        engine::Tweens::Kill(trail);
    }
    sceneCreated_.Reset();
    itemSelected_.Reset();
    hintRefilled_.Reset();
    fingerUp_.Reset();
    tutorialCompleted_.Reset();
    reelReward_.Reset();
    timerFinished_.Reset();
}

bool HOSceneLogic::IsChallengePlay() const {
    return ChallengeManager::SelectedPlay() != nullptr;
}

// NO_CHALLENGE stands for a normal play, so callers need not touch the play data themselves.
int32_t HOSceneLogic::ChallengeType() const {
    const ChallengeManager::PlayChallengeData* play = ChallengeManager::SelectedPlay();
    return play != nullptr ? static_cast<int32_t>(play->Type) : NO_CHALLENGE;
}

// Narrower than IsChallengePlay: a selected play whose location is not a hidden object one gives
// null here, though it still counts as a challenge there.
const Challenge* HOSceneLogic::PlayedChallenge() const {
    const ChallengeManager::PlayChallengeData* play = ChallengeManager::SelectedPlay();
    if (play == nullptr || !play->Location.IsHO()) {
        return nullptr;
    }
    return GameManager::ChallengeManager->GetChallenge(play->Type);
}

// Returns -1 for no limit, and callers test for zero or more. Any negative time is folded into -1:
// -5 becomes -1, while 0 and 90 stay as they are. A non-null PlayedChallenge implies a selected
// play, hence no second null check.
int32_t HOSceneLogic::ChallengeTimeLimit() const {
    if (PlayedChallenge() == nullptr) {
        return -1;
    }
    return std::max(-1, ChallengeManager::SelectedPlay()->Location.HoChallengeLocation.Time);
}

int32_t HOSceneLogic::GetItemCount(int32_t stars, int32_t itemCountMin, int32_t itemCountMax) {
    return HOScoring::GetItemCount(stars, itemCountMin, itemCountMax);
}

// Takes the mode at the stored index and moves the index on, wrapping at the end. The index lives
// in GameManager, so the cycle goes on from scene to scene. With three modes and index 2, the
// third mode is returned and 0 is stored.
HoType::Type HOSceneLogic::NextLoopedMode() {
    std::vector<int32_t>& modes = GameManager::LoopedHoModes;
    if (modes.empty()) {
        engine::Log::Error("scene 3: no search modes to loop through; WORDS is played");
        GameManager::CurrentLoopedHoModeIndex = 0;
        return T::WORDS;
    }
    // The list may have shrunk since the index was stored.
    int32_t& index = GameManager::CurrentLoopedHoModeIndex;
    if (index < 0 || index >= static_cast<int32_t>(modes.size())) {
        index = 0;
    }
    const int32_t value = modes[static_cast<size_t>(index)];
    // The index moves before the value is checked, so an unplayable entry costs one scene in WORDS
    // and the next call goes on to the following entry.
    index = (index + 1) % static_cast<int32_t>(modes.size());
    if (!IsPlayMode(value)) {
        engine::Log::Error("scene 3: search mode {} cannot be played; WORDS is played", value);
        return T::WORDS;
    }
    return static_cast<T>(value);
}

// Sets hoType, falling back to WORDS whenever the configured mode cannot be played. A challenge
// play leaves the looped index untouched, so the normal cycle resumes where it stopped.
void HOSceneLogic::ChooseMode() {
    if (const ChallengeManager::PlayChallengeData* play = ChallengeManager::SelectedPlay()) {
        // The challenge's own cycle of modes; a location of another kind has none.
        hoType = play->Location.IsHO() ? GameManager::ChallengeManager->GetGameType(
                                             play->Type, play->Location.HoChallengeLocation.Id)
                                       : T::WORDS;
        if (!IsPlayMode(static_cast<int32_t>(hoType))) {
            engine::Log::Error(
                "scene 3: the challenge's search mode {} cannot be played; WORDS is "
                "played",
                static_cast<int32_t>(hoType));
            hoType = T::WORDS;
        }
    } else {
        hoType = NextLoopedMode();
    }
    // The testing mode lists every item; it exists with the debug tools only.
    if (hoType == T::TEST && !DebugController::IsEnabled()) {
        engine::Log::Warn("scene 3: the TEST mode needs the debug tools; WORDS is played");
        hoType = T::WORDS;
    }
}

// Builds a location's board once; a board that already exists is left as it is, so replays keep
// its entries.
void HOSceneLogic::GenerateLeaderboard() {
    LeaderboardManager* boards = GameManager::LeaderboardManager.Get();
    if (boards == nullptr) {
        GameManager::LogEmptySlot("LeaderboardManager", "Generate");
        return;
    }
    if (currentLocation == nullptr || boards->Exist(GameManager::LocationId)) {
        return;
    }
    // The best play over the most items the location ever lists.
    const HOLocation& ho = currentLocation->hoLocation;
    // Uses itemCountMax rather than the itemCount member, which SetupScene sets only later in the
    // same start-up.
    boards->Generate(GameManager::LocationId, HOScoring::MaxAvailableScore(ho, ho.itemCountMax),
                     PlayerName);
}

// Runs once the picture is built and carries the set-up through to the opening dialog or start
// screen. The location must be resolved before the combo, music and leaderboard steps, which all
// read it, and the mode must be chosen before either set-up method builds the panel and cameras.
void HOSceneLogic::OnHOSceneCreated(const std::vector<HoItem*>& hoItems,
                                    const std::vector<engine::GameObject*>& decoList) {
    // Dropped at once, so a further creation event does not set up the same controller twice.
    sceneCreated_.Reset();
    if (WindowManager* windows = GameManager::WindowManager.Get()) {
        windows->ForceClear();
    }
    if (engine::GameObject* trail = hintTrailObject.Get()) {
        // The particle system is looked up and kept here, before the trail object is switched off.
        hintParticleRenderer =
            engine::Ref<engine::ParticleSystem>(trail->GetComponent<engine::ParticleSystem>());
        trail->SetActive(false);
    }
    for (const engine::Ref<engine::GameObject>& o : {hintEndingObject, wrongTapObject}) {
        if (engine::GameObject* go = o.Get()) {
            go->SetActive(false);
        }
    }
    if (ReelCombo* reel = _reelCombo.Get()) {
        reelReward_ =
            reel->OnReelRewardObtained.Subscribe([this](Config::Resources resource, int32_t value) {
                OnReelRewardObtained(resource, value);
            });
    }

    ContentManager* content = GameManager::ContentManager.Get();
    PlayerManager* player = GameManager::PlayerManager.Get();
    currentLocation = content != nullptr
                          ? content->GetLocation(GameManager::MapId, GameManager::SectorId,
                                                 GameManager::LocationId)
                          : nullptr;
    // Nothing after this point can work without both, so the method stops before a mode is chosen,
    // and neither the dialog nor the start screen is opened from here.
    if (currentLocation == nullptr || player == nullptr) {
        engine::Log::Error("scene 3: \"{}\" is no location of \"{}\"; nothing to play",
                           GameManager::LocationId, GameManager::SectorId);
        return;
    }
    const HOLocation& ho = currentLocation->hoLocation;
    const int32_t total =
        player->GetTotalScore(GameManager::MapId, GameManager::SectorId, GameManager::LocationId);
    // The combo stays on until the total reaches the last star value. With stars at 100, 200 and
    // 300, a total of 250 keeps it on and 300 turns it off. A location without star values always
    // has it, and that test also guards back().
    _isComboActive = ho.stars.empty() || total < ho.stars.back();

    _comboRewards.clear();
    for (const SceneReward& r : ho.GetSceneReward()) {
        _comboRewards.push_back(r.resource);
    }
    engine::Random& random = engine::Random::Global();
    // Each pass removes one random entry, so a list two over the limit takes two passes. The
    // survivors keep their order, and a list within the limit is left whole.
    while (_comboRewards.size() > static_cast<size_t>(MAX_REEL_REWARDS)) {
        _comboRewards.erase(_comboRewards.begin() +
                            random.Range(0, static_cast<int>(_comboRewards.size())));
    }

    // Music already playing is stopped first; in the reverse order this call would silence the
    // track StartHOMusic has just started.
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->StopAll(Sound::Type::Music);
    }
    StartHOMusic();
    GenerateLeaderboard();

    ChooseMode();
    if (hoType == T::TEST) {
        TestSetup(hoItems);
    } else {
        SetupScene(hoItems, decoList);
    }
}

// With no player the item counts as not owned. searchEverything is handed on to the inventory:
// SetupScene passes true for special objects, GenerateRandomItem false for ordinary ones.
bool HOSceneLogic::IsItemOwned(const std::string& itemId, bool searchEverything) const {
    const PlayerManager* player = GameManager::PlayerManager.Get();
    return player != nullptr &&
           player->Inventory().IsItemInInventory(GameManager::MapId, GameManager::SectorId,
                                                 GameManager::LocationId, itemId, searchEverything);
}

// Prepares a normal or challenge play. Special objects are settled first because the random pick
// must leave them out; the pick then fills searchHOItemList, from which the panel builds its
// slots. Scores are reset before the dialog step, which may lead straight to the start screen.
void HOSceneLogic::SetupScene(const std::vector<HoItem*>& hoItems,
                              const std::vector<engine::GameObject*>& decoList) {
    if (currentLocation == nullptr) {
        return;
    }
    const HOLocation& ho = currentLocation->hoLocation;
    int32_t stars = 0;
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        stars =
            player->GetStars(GameManager::MapId, GameManager::SectorId, GameManager::LocationId);
    }
    // The star count before the play. AddScore compares the new count with it, and StartGame reads
    // it afresh.
    cacheStar = stars;

    // At most the one special object of the current star count stays in the
    // picture. An object listed at several star counts stays when any of them
    // is the current one.
    specialItemsList.clear();
    std::vector<HoItem*> specials;
    const bool challenge = IsChallengePlay();
    // The position in the list is the star count at which an object is offered: with 1 star only
    // index 1 is current. Empty ids are gaps that keep later positions right, so they are skipped,
    // not removed.
    for (size_t i = 0; i < ho.specialObjects.size(); ++i) {
        const std::string& id = ho.specialObjects[i];
        if (id.empty()) {
            continue;
        }
        auto it = std::find_if(hoItems.begin(), hoItems.end(),
                               [&](const HoItem* item) { return item->Id() == id; });
        if (it == hoItems.end()) {
            continue;
        }
        specials.push_back(*it);
        const bool current = static_cast<int32_t>(i) == stars;
        // An object the player already owns is not offered again, and a challenge offers none. The
        // search of the list keeps out an object met twice.
        if (current && !IsItemOwned(id, true) && !challenge &&
            std::find(specialItemsList.begin(), specialItemsList.end(), *it) ==
                specialItemsList.end()) {
            specialItemsList.push_back(*it);
        }
    }
    // Hiding waits until the whole list has been read. Done inside the loop above, an object
    // listed at 0 and 2 stars would be hidden at its first entry although the second is the
    // current one.
    for (HoItem* item : specials) {
        if (std::find(specialItemsList.begin(), specialItemsList.end(), item) ==
            specialItemsList.end()) {
            item->gameObject()->SetActive(false);
        }
    }

    // A challenge scales the items by its own star level.
    int32_t level = stars;
    if (const Challenge* played = PlayedChallenge()) {
        const ChallengeLocation& location = ChallengeManager::SelectedPlay()->Location;
        // With StarsVersion the level is the stars earned in this challenge location. Otherwise it
        // comes from the version: 2 gives level 3, -1 gives 0, and anything lower is held at 0.
        level = location.HoChallengeLocation.StarsVersion
                    ? GameManager::ChallengeManager->GetStars(played->Id, location)
                    : std::max(0, location.HoChallengeLocation.Version + 1);
    }
    itemCount = GetItemCount(level, ho.itemCountMin, ho.itemCountMax);
    // Emptied first because GenerateRandomItem appends; items from an earlier list would otherwise
    // get slots too.
    searchHOItemList.clear();
    GenerateRandomItem(hoItems, itemCount, specialItemsList);
    if (HoObjectCounter* counter = hoObjectCounter.Get()) {
        // Set after the pick, since GenerateRandomItem lowers itemCount when the picture holds too
        // few items.
        counter->SetCounter(itemCount);
    }
    if (Flashlight* light = flashLight.Get()) {
        light->gameObject()->SetActive(ho.useFlashLight);
    }
    if (HoPanel* panel = hoPanel.Get()) {
        panel->CreateSlots(searchHOItemList, hoType);
    }
    score = 0;
    timeScore = 0;
    itemScore = 0;
    // These two begin at the location's full values, whereas the item and time scores begin at
    // zero.
    hintScore = ho.hintScore;
    precisionScore = ho.precisionScore;
    SetupCameras(decoList);
    RunBeforeDialog(true);
}

// Switches between the pair of cameras used for DIFFERENCES and the single main camera used by the
// other modes. It reads hoType, so ChooseMode must have run. Each camera may be absent and is then
// passed over.
void HOSceneLogic::SetupCameras(const std::vector<engine::GameObject*>& decoList) {
    game::HoCamera* main = hoCamera.Get();
    FdCamera* left = fdLeftCamera.Get();
    FdCamera* right = fdRightCamera.Get();
    const bool flashlight = currentLocation != nullptr && currentLocation->hoLocation.useFlashLight;
    if (hoType == T::DIFFERENCES) {
        engine::Random& random = engine::Random::Global();
        // The upper bound is exclusive, so the cast receives 0, 1 or 2. Both random choices are
        // made before BuildFdScene runs, and fdMirror also decides the shift of the left camera.
        fdGameMode = static_cast<FDGameMode>(random.Range(0, 3));
        fdMirror = random.Value() > 0.5f;
        if (main != nullptr && main->HOCamera() != nullptr) {
            main->HOCamera()->SetEnabled(false);
        }
        if (left != nullptr) {
            engine::Vec3 p = left->transform()->position();
            // The shift is relative to the present position, here to the left and below to the
            // right. Calling this again on the same cameras would move them further apart.
            p.x -= fdMirror ? FD_CAMERA_SHIFT : FD_CAMERA_UNMIRRORED_SHIFT;
            left->transform()->SetPosition(p);
            if (left->FdCameraObject() != nullptr) {
                left->FdCameraObject()->SetEnabled(true);
            }
        }
        if (right != nullptr) {
            engine::Vec3 p = right->transform()->position();
            p.x += FD_CAMERA_SHIFT;
            right->transform()->SetPosition(p);
            if (right->FdCameraObject() != nullptr) {
                right->FdCameraObject()->SetEnabled(true);
            }
        }
        BuildFdScene(decoList);
        return;
    }
    for (FdCamera* fd : {left, right}) {
        if (fd != nullptr && fd->FdCameraObject() != nullptr) {
            fd->FdCameraObject()->SetEnabled(false);
        }
    }
    if (main != nullptr) {
        if (main->HOCamera() != nullptr) {
            main->HOCamera()->SetEnabled(true);
        }
        // With the flashlight in use, the main camera's touch handling is turned off.
        main->SetTouchActivity(!flashlight);
    }
}

// Appends up to maxItems random items to searchHOItemList and marks them active. It draws from the
// full list and rejects unsuitable draws, so it must know beforehand that enough suitable items
// exist.
void HOSceneLogic::GenerateRandomItem(const std::vector<HoItem*>& hoItems, int32_t maxItems,
                                      const std::vector<HoItem*>& specialItems) {
    if (maxItems < 1 || currentLocation == nullptr) {
        return;
    }
    const HOLocation& ho = currentLocation->hoLocation;
    // The active flag also prevents repeats: a chosen item is activated at once and fails this
    // test on the next draw. Special objects of every star count are excluded, not just the one on
    // offer.
    auto eligible = [&](const HoItem* item) {
        return !item->Active() &&
               std::find(specialItems.begin(), specialItems.end(), item) == specialItems.end() &&
               !ho.IsSpecialItem(item->Id()) && !IsItemOwned(item->Id(), false);
    };
    const auto available =
        static_cast<int32_t>(std::count_if(hoItems.begin(), hoItems.end(), eligible));
    if (available < maxItems) {
        // The pick as the content means it would never end.
        engine::Log::Error("content: \"{}\" has {} items to find, {} are asked for",
                           GameManager::LocationId, available, maxItems);
        // With 5 suitable items and 8 asked for, the loop stops at 5 and itemCount drops from 8 to
        // 5, keeping the counter and the maximum score in step with the list. With none suitable
        // the loop is never entered, so Range is not called on an empty list.
        maxItems = available;
        itemCount = std::min(itemCount, available);
    }
    engine::Random& random = engine::Random::Global();
    int32_t chosen = 0;
    while (chosen < maxItems) {
        HoItem* item =
            hoItems[static_cast<size_t>(random.Range(0, static_cast<int>(hoItems.size())))];
        if (!eligible(item)) {
            continue;
        }
        searchHOItemList.push_back(item);
        item->SetActive(true);
        ++chosen;
    }
}

// Counterpart of SetupScene for TEST mode: every item in the picture is listed, with no random
// pick and no star level. It changes the player's real inventory and hints.
void HOSceneLogic::TestSetup(const std::vector<HoItem*>& hoItems) {
    if (currentLocation == nullptr) {
        return;
    }
    const HOLocation& ho = currentLocation->hoLocation;
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        for (const std::string& id : ho.GetNonEmptySpecialObjects()) {
            player->Inventory().AddToInventory(GameManager::MapId, GameManager::SectorId,
                                               GameManager::LocationId, id);
        }
    }
    if (HintManager* hints = GameManager::HintManager.Get()) {
        using HT = HintManager::HintType;
        // Fills the single hints up to 100: a count of 30 adds 70. A negative count is taken as 0
        // and adds 100.
        hints->AddHint(HT::SINGLE, 100 - std::max(0, hints->GetHintCount(HT::SINGLE)));
    } else {
        GameManager::LogEmptySlot("HintManager", "AddHint");
    }
    specialItemsList.clear();
    searchHOItemList.assign(hoItems.begin(), hoItems.end());
    for (HoItem* item : searchHOItemList) {
        item->SetActive(true);
    }
    itemCount = static_cast<int32_t>(searchHOItemList.size());
    if (Flashlight* light = flashLight.Get()) {
        light->gameObject()->SetActive(ho.useFlashLight);
    }
    if (HoPanel* panel = hoPanel.Get()) {
        panel->CreateSlots(searchHOItemList, hoType);
    }
    score = 0;
    timeScore = 0;
    itemScore = 0;
    hintScore = ho.hintScore;
    precisionScore = ho.precisionScore;
    // The empty list does no harm, because decorations are read only in DIFFERENCES mode and this
    // method runs in TEST.
    SetupCameras({});
    RunBeforeDialog(false);
}

// Queues the dialog and reports whether the manager now has any to show. Without a windows
// creator, null is passed as the window.
bool HOSceneLogic::CreateDialog(const std::string& dialogId) {
    DialogManager* dialogs = GameManager::DialogManager.Get();
    if (dialogs == nullptr) {
        // Without a dialog manager there is no dialog to wait for.
        GameManager::LogEmptySlot("DialogManager", "Create");
        return false;
    }
    HOUIController* ui = GameManager::HOUIController.Get();
    HOWindowsCreator* creator = ui != nullptr ? ui->windowsCreator.Get() : nullptr;
    dialogs->Create(dialogId, creator != nullptr ? creator->NewDialogWindow() : nullptr, true);
    return dialogs->HasDialogs();
}

// Arranges for completion to run once when the dialog ends. Without an event manager no such event
// could arrive, so completion runs immediately and the flow goes on.
void HOSceneLogic::WaitForDialog(void (HOSceneLogic::*completion)()) {
    if (EventManager* events = GameManager::EventManager.Get()) {
        // Registered before the window is shown, so a dialog that completes straight away is still
        // noticed.
        events->AddOnce(EventManager::DIALOG_COMPLETED, this, completion);
    } else {
        GameManager::LogEmptySlot("EventManager", "AddOnce");
        (this->*completion)();
        return;
    }
    if (HOUIController* ui = GameManager::HOUIController.Get()) {
        ui->ShowNewDialogWindow();
    } else {
        GameManager::LogEmptySlot("HOUIController", "ShowNewDialogWindow");
    }
}

// Plays the location's opening dialog if it has one, then goes on to OnBeforeDialogCompleted.
// Challenge plays skip the dialog. With askHasDialogs set, it waits only if CreateDialog reports
// something to show.
void HOSceneLogic::RunBeforeDialog(bool askHasDialogs) {
    if (!IsChallengePlay()) {
        if (HOUIController* ui = GameManager::HOUIController.Get()) {
            ui->SetHUDVisibility(false);
        }
        // The two branches differ in type, so the result is a temporary string; binding it to a
        // const reference keeps it alive to the end of the block.
        const std::string& dialog =
            currentLocation != nullptr ? currentLocation->hoLocation.dialogIdBefore : "";
        if (!dialog.empty()) {
            const bool hasDialogs = CreateDialog(dialog);
            if (!askHasDialogs || hasDialogs) {
                WaitForDialog(&HOSceneLogic::OnBeforeDialogCompleted);
                return;
            }
        }
    }
    OnBeforeDialogCompleted();
}

// Both the dialog path and the direct path end here, so the HUD hidden by RunBeforeDialog is
// restored in either case.
void HOSceneLogic::OnBeforeDialogCompleted() {
    HOUIController* ui = GameManager::HOUIController.Get();
    if (ui != nullptr) {
        ui->SetHUDVisibility(true);
    }
    if (WindowManager* windows = GameManager::WindowManager.Get()) {
        // Comes before ShowStartScreen, so that it acts on what was open until now and not on the
        // start screen.
        windows->RemoveWindow();
    }
    if (ui != nullptr) {
        ui->ShowStartScreen();
    } else {
        GameManager::LogEmptySlot("HOUIController", "ShowStartScreen");
    }
    GameManager::DisableBackButton = false;
}

// Begins play from the start screen's state. With newTime false, the timer, its subscription and
// the object counter are left as they are, while the mistakes and the combo flag are reset either
// way.
void HOSceneLogic::StartGame(bool newTime) {
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        // Read again at each start, so AddScore measures gained stars against the latest count.
        // TestSetup does not set this value, so in that mode it comes from here.
        cacheStar =
            player->GetStars(GameManager::MapId, GameManager::SectorId, GameManager::LocationId);
    } else {
        GameManager::LogEmptySlot("PlayerManager", "GetStars");
    }
    sceneStarted = true;
    if (newTime) {
        // A timed challenge shows the countdown and its end fails the play;
        // otherwise the timer runs hidden and its rest only feeds the time score.
        timerFinished_.Reset();
        if (HoTimer* timer = _hoTimer.Get()) {
            const int32_t limit = ChallengeTimeLimit();
            if (limit >= 0) {
                timer->Show();
                timer->StartTimer(limit);
                timerFinished_ = timer->OnTimerFinish.Subscribe([this] { OnTimeFinish(); });
            } else {
                timer->Hide();
                timer->StartTimer(currentLocation != nullptr ? currentLocation->hoLocation.sceneTime
                                                             : 0);
            }
        }
        if (HoObjectCounter* counter = hoObjectCounter.Get()) {
            if (HoType::IsChallengeMode(hoType)) {
                counter->Show();
            } else {
                counter->Hide();
            }
        }
    }
    mistakeCounter = 0;
    // AddRewards zeroes the combo multiplier unless the flag is set again during this play.
    GameManager::IsComboMultiplierAssigned = false;
}

// Clears only the flag; the timer, its subscription and the scores keep their state.
void HOSceneLogic::StopGame() {
    sceneStarted = false;
}

// A location without a music id is a normal case and stays silent, with no log entry.
void HOSceneLogic::StartHOMusic() {
    if (currentLocation == nullptr || currentLocation->hoLocation.hoMusicId.empty()) {
        return;
    }
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(currentLocation->hoLocation.hoMusicId, 0.0f);
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
    }
}

}  // namespace game
