/*
 * Drives a booted game by frames and taps and checks what a hint costs, what it points at and when
 * it ends. Play opens a location from a prepared save; the tests then call the hint manager
 * directly or tap the buttons that refill an empty kind. Hints run over time, so the lengths given
 * to StepSeconds are part of what is tested and can't be changed freely. The managers are reached
 * through statics, so a loop that plays twice has to reset them between its rounds.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/LocalRewardedAds.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/hidden_object/Flashlight.h"
#include "game/hint/HintManager.h"
#include "game/hint/HintSwapper.h"
#include "game/hint/HoAdHintSlot.h"
#include "game/hint/HoAdPlayer.h"
#include "tests/game/hidden_object/HoPlayHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

// Hints through the real start-up: counts and their save, the three kinds in
// a playing scene, one hint at a time, and the refill buttons.
namespace game {
namespace {

using namespace hoplay;
using HT = HintManager::HintType;

HintManager* Hints() {
    return GameManager::HintManager.Get();
}

// AddHint takes a difference, so the present count is subtracted first. A kind without an entry
// reports -1, which is taken as 0 here: asking for 3 then adds 3 and not 4. Like any count change,
// this starts the refill lock again.
void SetCount(HT type, int32_t count) {
    Hints()->AddHint(type, count - std::max(0, Hints()->GetHintCount(type)));
}

// The search starts from the parent of the scene's own swapper, so the swappers of the other kinds
// beside it are covered too. Returns null when no object has the name.
engine::GameObject* HudObject(const std::string& name) {
    for (HintSwapper* s : Logic()
                              ->hintSwapper->transform()
                              ->parent()
                              ->gameObject()
                              ->GetComponentsInChildren<HintSwapper>(true)) {
        for (engine::Transform* t :
             s->gameObject()->GetComponentsInChildren<engine::Transform>(true)) {
            if (t->gameObject()->name() == name) {
                return t->gameObject();
            }
        }
    }
    return nullptr;
}

// A missing object counts as not shown, so a false answer does not tell a hidden button from a
// name that isn't there.
bool Shown(const std::string& name) {
    engine::GameObject* go = HudObject(name);
    return go != nullptr && go->activeInHierarchy();
}

class HintTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The game is destroyed while the statics it works with still stand; only then are they
        // reset.
        game.reset();
        ResetStatics();
    }
    // An ASSERT in a helper returns from the helper alone, so after a failed start the calling
    // test still runs on. The same holds for FindUntil and TapHud.
    void Play(std::vector<HoType::Type> modes = {HoType::Type::WORDS}) {
        game = BootWith(data.path(), "launch_progress.json");
        ASSERT_TRUE(StartPlay(*game, "lucys_trunk", std::move(modes)));
        // Clear of the refill lock of the start counts.
        game->StepSeconds(0.6);
    }
    // Finds listed items until `left` remain to be found.
    void FindUntil(size_t left) {
        // The limit of 100 rounds ends the search when nothing can be tapped any more; the
        // assertion after the loop then reports how many items were left.
        for (int i = 0; i < 100 && Logic()->searchHOItemList.size() > left; ++i) {
            if (HoItem* item = TappableItem()) {
                TapItem(*game, item);
            }
            // Time passes in a round without a tap as well, so that an item not yet tappable can
            // become so.
            game->StepSeconds(0.4);
        }
        ASSERT_EQ(Logic()->searchHOItemList.size(), left);
        game->StepSeconds(0.6);
    }
    // Goes through a real tap at the object's centre, which is why it must be visible first. The
    // three frames let the press take effect before the caller checks anything.
    void TapHud(const std::string& name) {
        engine::GameObject* go = HudObject(name);
        ASSERT_NE(go, nullptr) << name;
        ASSERT_TRUE(go->activeInHierarchy()) << name;
        game->Tap(CentreOf(go->transform()));
        game->StepFrames(3);
    }

    // Declared before the game, so it is destroyed after it. Resetting only the game keeps the
    // folder, and a second boot can read what the first one saved.
    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(HintTest, CountsOfAKindWithoutAnEntryAndTheirSaveAcrossARestart) {
    game = BootWith(data.path(), "launch_progress.json");
    // A saved list that names one kind leaves the others without an entry.
    const std::vector<HintData> one{{static_cast<int32_t>(HT::SINGLE), 0, 2, {}}};
    Hints()->SetData(&one);
    // -1 means that the kind has no entry at all, which is different from an entry that has run
    // down to 0.
    EXPECT_EQ(Hints()->GetHintCount(HT::TRIPLE), -1);
    EXPECT_FALSE(Hints()->HasHint(HT::TRIPLE));
    EXPECT_TRUE(Hints()->HasHint(HT::SINGLE));
    // A grant makes the entry; a refill of a kind without one does too.
    Hints()->AddHint(HT::MAGNET, 4);
    Hints()->ResetHint(HT::TRIPLE);
    EXPECT_EQ(Hints()->GetHintCount(HT::MAGNET), 4);
    EXPECT_EQ(Hints()->GetHintCount(HT::TRIPLE), HintManager::StartCount());
    // The loaded entry held 2, so this takes it to exactly 0: the entry stays and is saved, but
    // offers no hint.
    Hints()->AddHint(HT::SINGLE, -2);
    EXPECT_FALSE(Hints()->HasHint(HT::SINGLE));
    const auto saved = Hints()->ConvertToData();
    // Entries stand in the order they were made, not by kind: SINGLE came from the loaded list,
    // MAGNET from the grant and TRIPLE from the refill, so MAGNET is at index 1.
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[1].type, static_cast<int32_t>(HT::MAGNET));
    EXPECT_EQ(saved[1].value, 0);
    GameManager::PlayerManager->SaveData();

    game.reset();
    game = BootWith(data.path(), "");
    EXPECT_EQ(Hints()->GetHintCount(HT::SINGLE), 0);
    EXPECT_EQ(Hints()->GetHintCount(HT::MAGNET), 4);
    EXPECT_EQ(Hints()->GetHintCount(HT::TRIPLE), HintManager::StartCount());
    const SaveData file = ReadSaveOf(data.path());
    // The save has two lists with nearly the same name. The counts go into hintsData, and hintData
    // stays empty.
    EXPECT_TRUE(file.hintData.empty());
    EXPECT_EQ(file.hintsData, Hints()->ConvertToData());
}

TEST_F(HintTest, ANewPlayerGetsTheStartCountOfEveryKindOnceTheContentIsThere) {
    game = BootWith(data.path(), "");
    // Without this check a start count of 0 would satisfy the loop although nothing was granted.
    ASSERT_GT(HintManager::StartCount(), 0);
    for (HT kind : HintManager::Kinds) {
        EXPECT_EQ(Hints()->GetHintCount(kind), HintManager::StartCount());
    }
}

TEST_F(HintTest, ASingleHintWithinTheRefillOfAnyCountChangeCostsNothing) {
    Play();
    const int32_t score = Logic()->hintScore;
    // The grant goes to another kind on purpose: the lock it starts also holds back the single
    // hint.
    Hints()->AddHint(HT::TRIPLE, 1);
    Hints()->UseHint(HT::SINGLE);
    game->StepSeconds(0.3);
    EXPECT_EQ(Hints()->GetHintCount(HT::SINGLE), 3);
    EXPECT_EQ(Logic()->hintScore, score);
    EXPECT_FALSE(Hints()->IsHintRunning());

    // Together with the step above, 0.6 s have passed since the grant, so the lock is over and
    // this press is paid for: the count goes from 3 to 2 and the score drops by 100.
    game->StepSeconds(0.3);
    Hints()->UseHint(HT::SINGLE);
    game->StepSeconds(0.3);
    EXPECT_EQ(Hints()->GetHintCount(HT::SINGLE), 2);
    EXPECT_EQ(Logic()->hintScore, score - 100);
    // Right after a use the next single hint waits for the refill again.
    Hints()->UseHint(HT::SINGLE);
    game->StepSeconds(0.2);
    EXPECT_EQ(Hints()->GetHintCount(HT::SINGLE), 2);
}

// In a dark picture the hint is the flashlight flying to an item still to be
// found, which shines once the light is on it.
TEST_F(HintTest, AHintInAFlashlightPictureFliesTheLightToAListedItem) {
    game = BootWith(data.path(), "launch_progress.json");
    ASSERT_TRUE(StartPlay(*game, "clock_tower"));
    ASSERT_TRUE(Logic()->CurrentLocation()->hoLocation.useFlashLight);
    Flashlight* light = Logic()->FlashLight();
    ASSERT_NE(light, nullptr);
    game->StepSeconds(0.6);
    const int32_t count = Hints()->GetHintCount(HT::SINGLE);
    Hints()->UseHint(HT::SINGLE);
    // Long enough for the light to arrive and for the item under it to start shining; the checks
    // below need both to have happened.
    game->StepSeconds(2.5);
    EXPECT_EQ(Hints()->GetHintCount(HT::SINGLE), count - 1);
    HoItem* shining = HoItem::CurrentShinyItem.Get();
    ASSERT_NE(shining, nullptr);
    const auto& left = Logic()->searchHOItemList;
    EXPECT_NE(std::find(left.begin(), left.end(), shining), left.end());
    // The light ends exactly over the item in x and y but keeps its own fixed depth, so z is
    // compared with the constant and not with the item.
    EXPECT_FLOAT_EQ(light->transform()->position().x, shining->ItemPosition().x);
    EXPECT_FLOAT_EQ(light->transform()->position().y, shining->ItemPosition().y);
    EXPECT_FLOAT_EQ(light->transform()->position().z, Flashlight::LIGHT_Z_POSITION);
}

TEST_F(HintTest, ATripleHintWithTwoItemsLeftPointsAtBothForOneHint) {
    Play();
    FindUntil(2);
    // Both candidates are noted before the hint, so that the marker's position can be matched to
    // one of them later.
    const std::set<HoItem*> left(Logic()->searchHOItemList.begin(),
                                 Logic()->searchHOItemList.end());
    const int32_t score = Logic()->hintScore;
    Hints()->UseHint(HT::TRIPLE);
    game->StepFrames(2);
    // The marker stands on the item pointed at last.
    auto marked = [&]() -> HoItem* {
        const engine::Vec3 m = Logic()->hintEndingObject->transform()->position();
        for (HoItem* item : left) {
            // Only x and y are compared, to within one unit; the depth of marker and item plays no
            // part.
            if ((item->ItemPosition().xy() - m.xy()).Length() < 1.0f) {
                return item;
            }
        }
        return nullptr;
    };
    HoItem* first = marked();
    ASSERT_NE(first, nullptr);
    game->StepSeconds(0.4);
    EXPECT_EQ(marked(), first) << "no second point before 0.6 s";
    // Just over 0.7 s after the press, so the second point, due at 0.6 s, has been made.
    game->StepSeconds(0.3);
    HoItem* second = marked();
    // Checked for null first, because a marker standing on neither item would also differ from the
    // first.
    EXPECT_NE(second, nullptr);
    EXPECT_NE(second, first);
    game->StepSeconds(1.0);
    EXPECT_FALSE(Hints()->IsHintRunning());
    // Two points are still one use: the count goes from 3 to 2 and the 100 points are taken once.
    // Pointing finds nothing, so both items stay in the list.
    EXPECT_EQ(Hints()->GetHintCount(HT::TRIPLE), 2);
    EXPECT_EQ(Logic()->hintScore, score - 100);
    EXPECT_EQ(Logic()->searchHOItemList.size(), 2u);
}

TEST_F(HintTest, AMagnetTakesTheFiveListedLastItemsAndFinishesTheSearchOnce) {
    int played = 0;
    Play({HoType::Type::IMAGES});
    engine::Subscription p =
        GameManager::EventManager->OnHOPlayed.Subscribe([&](const std::string&) { ++played; });
    FindUntil(5);
    // Gives the panel time to list the last items. The magnet is expected to take all five, and
    // the assertion below makes sure that all five can be taken before it is pressed.
    game->StepSeconds(2.0);
    int listed = 0;
    for (HoItem* item : Logic()->searchHOItemList) {
        listed += item->CanBeTaken() ? 1 : 0;
    }
    ASSERT_EQ(listed, 5);
    const int32_t score = Logic()->hintScore;
    Hints()->UseHint(HT::MAGNET);
    // A second press while it walks is ignored, of any kind.
    game->StepSeconds(0.3);
    Hints()->UseHint(HT::MAGNET);
    Hints()->UseHint(HT::TRIPLE);
    game->StepSeconds(1.0);
    // 1.3 s after the press two of the five are gone; the next step brings the walk to 3.5 s,
    // enough for the other three.
    EXPECT_EQ(Logic()->searchHOItemList.size(), 3u);
    game->StepSeconds(2.2);
    EXPECT_TRUE(Logic()->searchHOItemList.empty()) << Logic()->searchHOItemList.size();
    EXPECT_EQ(Logic()->CurrentHoState(), HOSceneLogic::HOGameState::End);
    EXPECT_FALSE(Hints()->IsHintRunning());
    // Only the first press was paid for. MAGNET went from 3 to 2 and TRIPLE still has 3, although
    // the walk has ended, so the ignored presses were not kept for later either.
    EXPECT_EQ(Hints()->GetHintCount(HT::MAGNET), 2);
    EXPECT_EQ(Hints()->GetHintCount(HT::TRIPLE), 3);
    EXPECT_EQ(Logic()->hintScore, score - 100);
    ASSERT_TRUE(FindSpecialObject(*game));
    ASSERT_TRUE(RunToResults(*game));
    // An extra second after the results, so that a second report of the same play would still be
    // counted.
    game->StepSeconds(1.0);
    EXPECT_EQ(played, 1);
}

TEST_F(HintTest, TheTimeOutStopsAMagnetWalk) {
    Play({HoType::Type::IMAGES});
    const size_t listed = Logic()->searchHOItemList.size();
    Hints()->UseHint(HT::MAGNET);
    game->StepSeconds(0.9);
    // Exactly one item taken shows that the walk has begun and still has items ahead when the time
    // runs out.
    ASSERT_EQ(Logic()->searchHOItemList.size(), listed - 1);
    // Calls the handler directly, so the test need not wait for the clock of the location.
    Logic()->OnTimeFinish();
    game->StepFrames(1);
    EXPECT_FALSE(Hints()->IsHintRunning());
    EXPECT_EQ(Logic()->searchHOItemList.size(), listed - 1);
    // The failure window takes the player back to the map; a walk going on
    // would reach into the unloaded picture.
    game->StepSeconds(3.0);
    EXPECT_EQ(engine::Engine::Get().scenes().activeSceneIndex(), Config::MAP_SCENE_ID);
    EXPECT_FALSE(Hints()->IsHintRunning());
}

// Which items a hint may pick: in a split picture every item still to find,
// elsewhere only those the panel lists now.
TEST_F(HintTest, DifferencesHintAtUnlistedItemsOtherModesDoNot) {
    struct Case {
        HoType::Type mode;
        int32_t spent;
    };
    for (const Case& c : {Case{HoType::Type::DIFFERENCES, 1}, Case{HoType::Type::WORDS, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Play({c.mode});
        // Marks every item as not listed. DIFFERENCES still finds a target and spends one hint, 3
        // to 2; WORDS has none and stays at 3.
        for (HoItem* item : Logic()->searchHOItemList) {
            item->SetCanBeTaken(false);
        }
        Hints()->UseHint(HT::SINGLE);
        game->StepSeconds(1.5);
        EXPECT_EQ(Hints()->GetHintCount(HT::SINGLE), 3 - c.spent);
        EXPECT_FALSE(Hints()->IsHintRunning());
        game.reset();
        ResetStatics();
    }
}

// A split picture's camera stands inside its half; at (0, 0) half of its
// view is the black gap between the two pictures.
void ExpectInItsHalf(const FdCamera* camera) {
    const float size = camera->FdCameraObject()->orthographicSize();
    EXPECT_FLOAT_EQ(size, camera->cameraSizeMax) << "a zoom left half done";
    // The allowed range depends on the camera's side and its present size, so it is worked out
    // here and not written as fixed numbers. Only x is checked, with a margin of 0.01.
    const FdCamera::Range range =
        FdCamera::RangeFor(camera->direction, size, camera->cameraSizeMax);
    const engine::Vec3 p = camera->transform()->position();
    EXPECT_GE(p.x, range.minX - 0.01f) << static_cast<int>(camera->direction);
    EXPECT_LE(p.x, range.maxX + 0.01f) << static_cast<int>(camera->direction);
}

// The 2.5 s between the last item and the special object's search: a hint
// pressed then has nothing to point at, costs nothing and leaves the cameras
// whole, zoomed in or not; then the hint panel goes until the special
// object's window is closed.
TEST_F(HintTest, AHintPressedAfterTheLastItemCostsNothingAndTheSpecialObjectIsHinted) {
    for (const HoType::Type mode : {HoType::Type::DIFFERENCES, HoType::Type::WORDS}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Play({mode});
        ASSERT_TRUE(FindAll(*game, 0.1));
        const int32_t score = Logic()->hintScore;
        Hints()->UseHint(HT::SINGLE);
        game->StepSeconds(0.5);
        EXPECT_TRUE(Shown("SingleHintButton")) << "the panel waits with the scene";
        // Just before the wait ends, a pinched camera zooms out over it.
        for (FdCamera* fd : {Logic()->FdLeftCamera(), Logic()->FdRightCamera()}) {
            if (mode == HoType::Type::DIFFERENCES) {
                fd->FdCameraObject()->SetOrthographicSize(fd->cameraSizeMin);
                // The allowed positions change with the size, so the position is clamped again
                // after the size was set by hand.
                fd->ClampCameraPosition();
            }
        }
        // Brings the time since the first press to 2.1 s, still within the 2.5 s wait. The 1.5 s
        // after the second press then carry the scene past its end.
        game->StepSeconds(1.6);
        Hints()->UseHint(HT::TRIPLE);
        game->StepSeconds(1.5);
        EXPECT_EQ(Hints()->GetHintCount(HT::SINGLE), 3);
        EXPECT_EQ(Hints()->GetHintCount(HT::TRIPLE), 3);
        EXPECT_EQ(Logic()->hintScore, score);
        EXPECT_FALSE(Hints()->IsHintRunning());
        if (mode == HoType::Type::DIFFERENCES) {
            ExpectInItsHalf(Logic()->FdLeftCamera());
            ExpectInItsHalf(Logic()->FdRightCamera());
        }
        ASSERT_TRUE(SpecialWindow()->gameObject()->activeInHierarchy());
        for (const char* name : {"SingleHintButton", "TripleHintButton", "MagnetHintButton"}) {
            EXPECT_FALSE(Shown(name)) << name;
        }
        // Closed, the window gives the panel back, and a hint points at the
        // special object.
        ASSERT_TRUE(CloseSpecialWindow(*game));
        EXPECT_TRUE(Shown("SingleHintButton"));
        Hints()->UseHint(HT::SINGLE);
        game->StepSeconds(2.0);
        // The first hint of this round that is paid for: the two pressed during the wait left the
        // count at 3.
        EXPECT_EQ(Hints()->GetHintCount(HT::SINGLE), 2);
        // The special object is now the only entry, so the item that shines can be compared with
        // the front of the list.
        ASSERT_EQ(Logic()->searchHOItemList.size(), 1u);
        EXPECT_EQ(HoItem::CurrentShinyItem.Get(), Logic()->searchHOItemList.front());
        game.reset();
        ResetStatics();
    }
}

TEST_F(HintTest, RefillsTakeTurnsBetweenAdAndPremiumAndAMissingAdRefillsFree) {
    Play();
    engine::LocalRewardedAds& ads = game->platform()->ads();
    ads.SetAvailable(true);
    ads.SetOutcome(engine::LocalRewardedAds::Outcome::ShownAndRewarded);
    const int32_t gems =
        GameManager::PlayerManager->GetResource(Config::Resources::SPECIAL_CURRENCY);
    // True means that the next refill is offered for an ad. The sequence below depends on starting
    // there.
    ASSERT_TRUE(GameManager::HintForAd);

    // At 0 the hint button gives way to a refill button; which of the two appears depends on whose
    // turn it is.
    SetCount(HT::MAGNET, 0);
    EXPECT_FALSE(Shown("MagnetHintButton"));
    TapHud("MagnetAdButton");
    game->StepSeconds(0.6);
    EXPECT_EQ(Hints()->GetHintCount(HT::MAGNET), 3);
    EXPECT_TRUE(Shown("MagnetHintButton"));
    EXPECT_FALSE(GameManager::HintForAd);

    // The turn is shared by all kinds: the magnet's ad was the last refill, so the triple hint is
    // now offered for premium currency, at a price of 3.
    SetCount(HT::TRIPLE, 0);
    EXPECT_TRUE(Shown("TriplePremiumButton"));
    EXPECT_FALSE(Shown("TripleAdButton"));
    TapHud("TriplePremiumButton");
    EXPECT_EQ(Hints()->GetHintCount(HT::TRIPLE), 3);
    EXPECT_EQ(GameManager::PlayerManager->GetResource(Config::Resources::SPECIAL_CURRENCY),
              gems - 3);
    EXPECT_TRUE(GameManager::HintForAd);

    SetCount(HT::MAGNET, 0);
    EXPECT_TRUE(Shown("MagnetAdButton"));
    // Without an ad the tap still refills the magnet but does not use up the turn, so the next
    // empty kind is offered an ad again.
    ads.SetAvailable(false);
    TapHud("MagnetAdButton");
    EXPECT_EQ(Hints()->GetHintCount(HT::MAGNET), 3);
    EXPECT_TRUE(GameManager::HintForAd);
    SetCount(HT::MAGNET, 0);
    EXPECT_TRUE(Shown("MagnetAdButton"));

    std::ifstream log(data.path() / "analytics.jsonl");
    int restores = 0;
    for (std::string line; std::getline(log, line);) {
        // Both texts must stand in the same line, since each line of the log is one event.
        if (line.find("\"watch_ad\"") != std::string::npos &&
            line.find("hint_restore") != std::string::npos) {
            ++restores;
        }
    }
    // A lower bound, which holds whether or not the free refill is logged in the same way.
    EXPECT_GE(restores, 1);
}

TEST_F(HintTest, APremiumRefillTheCurrencyDoesNotCoverIsRefused) {
    Play();
    // Sets the turn by hand, so that the premium button is the one shown.
    GameManager::HintForAd = false;
    // One less than the 3 a refill costs.
    GameManager::PlayerManager->SetResource(Config::Resources::SPECIAL_CURRENCY, 2);
    SetCount(HT::SINGLE, 0);
    engine::GameObject* premium = HudObject("SinglePremiumButton");
    ASSERT_TRUE(premium != nullptr && premium->activeInHierarchy());
    EXPECT_FALSE(premium->GetComponent<engine::Button>()->interactable());
    // Called past the disabled button, so the refusal must come from the method itself and not
    // just from the button.
    premium->GetComponent<HoAdPlayer>()->WatchAd();
    EXPECT_EQ(Hints()->GetHintCount(HT::SINGLE), 0);
    EXPECT_EQ(GameManager::PlayerManager->GetResource(Config::Resources::SPECIAL_CURRENCY), 2);
}

TEST_F(HintTest, EachCountLabelShowsItsOwnKind) {
    Play();
    // Three different counts, so a label bound to another kind shows a wrong number; with the
    // equal start counts the mix-up would go unseen.
    SetCount(HT::SINGLE, 1);
    SetCount(HT::TRIPLE, 2);
    SetCount(HT::MAGNET, 5);
    const std::pair<const char*, const char*> expected[] = {
        {"SingleHintButton", "x1"}, {"TripleHintButton", "x2"}, {"MagnetHintButton", "x5"}};
    for (const auto& [name, text] : expected) {
        engine::GameObject* button = HudObject(name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetComponent<HoAdHintSlot>()->countLabel->text(), text) << name;
    }
}

}  // namespace
}  // namespace game
