/*
 * Runs story scenes in a booted test game and checks how they start, play, finish and hand back to
 * the map. The fixture boots the game on a temporary data directory and listens for the completion
 * event; its handler copies the state at that very moment into one shared record, which the tests
 * compare with what they see later. Several tests launch a location and step the game until the
 * map is back. Others put a creator together by hand to check which template it builds and what
 * happens when none loads, and the last one loads templates by name without playing them.
 */
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/ObjectTemplate.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/map/changing/ChangingWindow.h"
#include "game/save/PlayerManager.h"
#include "game/save/SaveFile.h"
#include "game/story/CutsceneComponents.h"
#include "game/story/CutsceneLists.h"
#include "game/story/CutsceneSetSprite.h"
#include "game/ui/WindowManager.h"
#include "tests/game/story/StoryHarness.h"
#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace game::storytest {
namespace {

// Reads the save from disk and not from the player manager's memory, so it shows what has really
// been written. A failed read and a save without the list both give an empty result, which the
// callers see as "not watched".
std::vector<std::string> WatchedInSaveFile(const std::filesystem::path& dataDir) {
    SaveFile::ReadResult read = SaveFile::Read(dataDir / std::string(PlayerManager::SaveFileName));
    if (!read.Ok() || !read.data.watchedCutscenes) {
        return {};
    }
    return read.data.watchedCutscenes->ids;
}

// Finds the creator afresh on each call and searches below the object it built. A missing creator,
// instance or path gives null, so polling code can call this while the scene comes and goes, as
// long as it checks the result.
engine::GameObject* StoryObject(const std::string& path) {
    Cutscene::CutsceneCreator* creator =
        engine::GameObject::FindObjectOfType<Cutscene::CutsceneCreator>();
    engine::GameObject* root = creator != nullptr ? creator->instance() : nullptr;
    return root != nullptr ? root->FindChild(path) : nullptr;
}

// What the finish left when it raised the completion event.
struct AtFinish {
    int completions = 0;
    std::string locationId;
    std::vector<std::string> watchedOnDisk;
    // These three start as the opposite of what the tests expect after a finish, so the
    // expectations fail if the event never came.
    bool listAsked = false;
    bool atlasKept = true;
    bool layersKept = true;
};

// Boots a game with the map progress save for each test and records each completed story in at_.
// The record is not cleared between stories of one test, so tests that play several compare
// against a running count.
class StorySceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_ = BootStory(data_.path(), "map_progress.json");
        ASSERT_NE(game_, nullptr);
        finished_ =
            GameManager::EventManager->OnCutsceneComplete.Subscribe([this](const std::string& id) {
                ++at_.completions;
                at_.locationId = id;
                // Read inside the event on purpose: a save written some frames later would be
                // missed here, which is how the tests tell that saving comes before the event.
                at_.watchedOnDisk = WatchedInSaveFile(data_.path());
                at_.listAsked = GameManager::OpenChangingWindowOnLastSector;
                // The atlas and the layouts must already be gone when the event is raised; a null
                // from these lookups is what shows it.
                at_.atlasKept = GameManager::AssetManager->GetSpriteAtlas(id) != nullptr;
                at_.layersKept = GameManager::ContentManager->GetAllLayersByScene(id, 0) != nullptr;
            });
    }
    void TearDown() override {
        // The subscription ends before the game is torn down, so nothing raised on the way out
        // reaches the handler, which holds a pointer to this fixture.
        finished_.Reset();
        game_.reset();
        ResetStatics();
        // A test may have switched this static flag off, and it outlives the game object, so it is
        // put back for the next test.
        Cutscene::FallbackAction::Enabled = true;
    }

    testsupport::TempDir data_;
    std::unique_ptr<testsupport::TestGame> game_;
    engine::Subscription finished_;
    AtFinish at_;
};

// The lamplighter plays by itself: a fade-in, the walk, a group (turn, sound,
// text), the flicker of a repeatable inside the sequence, a wait; then it
// leaves for the map with the location watched.
TEST_F(StorySceneTest, TheLamplighterPlaysByItselfAndReturnsWatched) {
    // Taken before the launch, to be compared once the map is back.
    const int energy = GameManager::PlayerManager->GetResource(Config::Resources::ENERGY);
    // Switched off first so that the check after the first frames proves the scene turned it on,
    // not that it was on already.
    Cutscene::FallbackAction::Enabled = false;
    std::unique_ptr<StoryLaunch> launch;
    ASSERT_TRUE(LaunchStory(*game_, "lamplighter", launch));
    // Empties the audio log after the launch, so that sounds from the map do not enter the counts
    // below.
    engine::AudioSystem::Current().nullBackend()->ClearLog();
    game_->Step();
    game_->Step();
    // The root's first frame.
    EXPECT_TRUE(Cutscene::FallbackAction::Enabled);
    EXPECT_FALSE(engine::Input::multiTouchEnabled());
    EXPECT_FALSE(GameManager::DisableBackButton);
    EXPECT_EQ(Starts("cutscene_music"), 1);

    engine::GameObject* tom = StoryObject("Tom");
    ASSERT_NE(tom, nullptr);
    // The start position has to be kept now, because the walk moves the object.
    const float tomStart = tom->transform()->position().x;
    // The backdrop took its sprite from the location's atlas.
    auto* picture = StoryObject("Picture")->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(picture->sprite(), nullptr);
    EXPECT_EQ(picture->sprite()->name, "lamplighter_night");

    // The line, the lean and the glow are passing states, gone by the end of the story. They are
    // sampled on each step: the flags latch once true, and the glow keeps its highest alpha.
    bool lineShown = false;
    bool leaned = false;
    float glow = 0.0f;
    float tomEnd = tomStart;
    ASSERT_TRUE(Until(
        *game_,
        [&] {
            if (engine::GameObject* line = StoryObject("Canvas/Panel/Line")) {
                lineShown =
                    lineShown || line->GetComponent<engine::Text>()->text() ==
                                     "Every evening at dusk, old Tom walks down Lantern Lane.";
            }
            if (engine::GameObject* t = StoryObject("Tom")) {
                leaned = leaned || t->transform()->rotation() < -7.0f;
                tomEnd = t->transform()->position().x;
            }
            if (engine::GameObject* g = StoryObject("Lamp/Glow")) {
                glow = std::max(glow, g->GetComponent<engine::SpriteRenderer>()->alpha());
            }
            // Tested after the sampling, so that the step in which the story completes still
            // updates tomEnd.
            return at_.completions > 0;
        },
        1500, "the end of the story"));
    EXPECT_TRUE(lineShown);
    EXPECT_TRUE(leaned);
    EXPECT_FLOAT_EQ(glow, 1.0f);
    EXPECT_EQ(Starts("lamp_light"), 1);
    // The walk ended at its mark.
    EXPECT_LT(tomStart, -1000.0f);
    // The mark is looked up in the story scene, so this has to stay ahead of the return to the
    // map, after which the lookup would give null.
    EXPECT_NEAR(tomEnd, StoryObject("WalkEnd")->transform()->position().x, 1.0f);

    // The finish: watched and saved at once, atlas and layouts dropped, the list asked for.
    EXPECT_EQ(at_.completions, 1);
    EXPECT_EQ(at_.locationId, "lamplighter");
    EXPECT_NE(std::find(at_.watchedOnDisk.begin(), at_.watchedOnDisk.end(), "lamplighter"),
              at_.watchedOnDisk.end());
    // The request for the list is compared as the handler saw it, since the map may use it up once
    // it is back.
    EXPECT_TRUE(at_.listAsked);
    EXPECT_FALSE(at_.atlasKept);
    EXPECT_FALSE(at_.layersKept);

    ASSERT_TRUE(PlayToMap(*game_));
    // Back on the map with the sector's location list up, which holds the pinch
    // off until it closes.
    ASSERT_TRUE(Until(
        *game_, [] { return GameManager::WindowManager->HasWindowType<ChangingWindow>(); }, 600,
        "the location list"));
    EXPECT_FALSE(engine::Input::multiTouchEnabled());
    EXPECT_TRUE(GameManager::PlayerManager->IsCutsceneWatched("lamplighter"));
    // The story itself charges nothing: the list pays before the launch.
    EXPECT_EQ(GameManager::PlayerManager->GetResource(Config::Resources::ENERGY), energy);
    // Still one: the way back to the map has not raised the event a second time.
    EXPECT_EQ(at_.completions, 1);
}

// The second run starts with the location already marked as watched. The completion event must
// come again, so the count follows the run number, while the mark must stay single both in memory
// and in the file.
TEST_F(StorySceneTest, AReplayOfAWatchedStoryPlaysAgainAndKeepsOneMark) {
    std::unique_ptr<StoryLaunch> launch;
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(LaunchStory(*game_, "lamplighter", launch));
        ASSERT_TRUE(PlayToMap(*game_));
        EXPECT_EQ(at_.completions, run);
    }
    const auto& watched = GameManager::PlayerManager->WatchedCutscenesList();
    EXPECT_EQ(std::count(watched.begin(), watched.end(), "lamplighter"), 1);
    EXPECT_EQ(std::count(at_.watchedOnDisk.begin(), at_.watchedOnDisk.end(), "lamplighter"), 1);
}

// There is no skip: the Back key neither leaves the story nor opens a window.
TEST_F(StorySceneTest, BackDoesNothingDuringAStory) {
    std::unique_ptr<StoryLaunch> launch;
    ASSERT_TRUE(LaunchStory(*game_, "lamplighter", launch));
    // Two seconds put the press in the middle of the story, and the second after it gives a
    // wrongly handled press time to show before the scene is checked.
    game_->StepSeconds(2.0);
    game_->PressBack();
    game_->StepSeconds(1.0);
    EXPECT_EQ(ActiveScene(), Config::CUTSCENE_SCENE_ID);
    EXPECT_EQ(at_.completions, 0);
    EXPECT_EQ(GameManager::WindowManager->Count(), 0u);
    ASSERT_TRUE(PlayToMap(*game_));
    EXPECT_EQ(at_.completions, 1);
}

// Each story location of the sample content downloads, plays and ends; a
// player does what the stories that wait for one ask.
TEST_F(StorySceneTest, EveryStoryOfTheSampleContentPlaysToTheEnd) {
    const Cutscene::CutsceneLists lists = Cutscene::CutsceneLists::LoadBuiltIn();
    std::vector<std::string> stories;
    for (const Sector& sector : *GameManager::ContentManager->GetSectors(GameManager::MapId)) {
        for (const Location& location : sector.locations) {
            // The hand-scripted stories have no action tree to play along;
            // their own play scripts take them to the end.
            if (location.isCutscene && location.id != "herb_cellar" &&
                location.id.rfind("railway_tower_", 0) != 0 &&
                location.id.rfind("river_crossing", 0) != 0 && location.id != "airship_field") {
                stories.push_back(location.id);
            }
        }
    }
    // Guards against a pass with nothing played: if the filter above left the list empty, the loop
    // below would check nothing.
    ASSERT_GE(stories.size(), 2u);
    for (const std::string& id : stories) {
        SCOPED_TRACE(id);
        // Completions add up over the whole loop, so each story is measured by its own step, from
        // before to before + 1.
        const int before = at_.completions;
        std::unique_ptr<StoryLaunch> launch;
        ASSERT_TRUE(LaunchStory(*game_, id, launch));
        ASSERT_TRUE(PlayAlongToMap(*game_));
        EXPECT_EQ(at_.completions, before + 1);
        EXPECT_EQ(at_.locationId, id);
        EXPECT_EQ(launch->errors(), 0);
        // Videos are checked after the play, when the download has had to put them in place. Their
        // paths are relative to the data directory, and a story without an entry here or without
        // videos has nothing to check.
        for (const Cutscene::CutsceneResourceData& entry : lists.resources) {
            if (entry.Id == id) {
                for (const std::string& video : entry.Videos) {
                    EXPECT_TRUE(std::filesystem::exists(data_.path() / video)) << video;
                }
            }
        }
    }
}

TEST_F(StorySceneTest, AStoryTheSceneCannotBuildGoesBackToTheMap) {
    LogCapture errors("content error");
    // The location is set and the scene loaded directly, so the scene itself has to cope with an
    // id that it has no story for.
    GameManager::LocationId = "not_a_story";
    engine::Engine::Get().scenes().LoadSceneAsync(Config::CUTSCENE_SCENE_ID);
    ASSERT_TRUE(Until(
        *game_, [] { return ActiveScene() == Config::CUTSCENE_SCENE_ID; }, 600, "the story scene"));
    ASSERT_TRUE(PlayToMap(*game_));
    // One error naming the id, no completion and no watched mark: a story that could not be built
    // must not count as played.
    EXPECT_EQ(errors.Count("not_a_story"), 1u);
    EXPECT_EQ(at_.completions, 0);
    EXPECT_FALSE(GameManager::PlayerManager->IsCutsceneWatched("not_a_story"));
}

// A creator made here with its own list, as a puzzle scene would hold one.
engine::GameObject* CreateWith(Cutscene::CutsceneData data) {
    // The batch has to span the lines below: the creator builds from its list when it awakes, so
    // the list must be filled by then. Callers read instance() right after this returns, without
    // stepping the game.
    engine::AwakeBatch batch;
    engine::GameObject* go = engine::GameObject::Create("Creator");
    auto* creator = go->AddComponent<Cutscene::CutsceneCreator>();
    creator->allCutscenes = {std::move(data)};
    return go;
}

// Gives the template and its root object the same name, so the name of the built object tells
// which template was used. The name is pasted into the JSON as it is, so it must not contain
// quotes or backslashes.
std::shared_ptr<const engine::ObjectTemplate> NamedTemplate(const std::string& name) {
    return engine::ObjectTemplate::Parse(R"({"name": ")" + name + R"(", "root": {"name": ")" +
                                         name + R"("}})");
}

TEST_F(StorySceneTest, APuzzlePlayedBeforeBuildsItsVariantTemplate) {
    // The order matters: once the puzzle is marked as played, the mark stays for the rest of the
    // test, so the first play has to come first.
    for (bool played : {false, true}) {
        SCOPED_TRACE(played ? "played before" : "first play");
        if (played) {
            GameManager::PlayerManager->AddPlayedMiniGame("mill_jigsaw");
        }
        GameManager::LocationId = "mill_jigsaw";
        Cutscene::CutsceneData data;
        data.Id = "mill_jigsaw";
        data.IsPuzzle = true;
        data.Template = "first";
        data.VariantTemplate = "again";
        // Both templates are handed over already parsed, so the names above do not need files
        // behind them.
        data.TemplateAsset = NamedTemplate("FirstPlay");
        data.VariantTemplateAsset = NamedTemplate("PlayAgain");
        engine::GameObject* go = CreateWith(data);
        engine::GameObject* built = go->GetComponent<Cutscene::CutsceneCreator>()->instance();
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->name(), played ? "PlayAgain" : "FirstPlay");
        // The built object is destroyed separately from its creator, and the step lets both go
        // before the next round makes its own pair.
        engine::Destroy(built);
        engine::Destroy(go);
        game_->Step();
    }
}

TEST_F(StorySceneTest, ATemplateThatDoesNotLoadIsAContentErrorAndTheMapComesBack) {
    LogCapture errors("content error");
    GameManager::LocationId = "lamplighter";
    Cutscene::CutsceneData data;
    data.Id = "lamplighter";
    data.Template = "no_such_template";
    // A map is already up at this point, so waiting for just any map would succeed at once. The
    // old controller is remembered, and the wait ends only with a different one that has started
    // up.
    MapController* before = Map();
    engine::GameObject* go = CreateWith(data);
    // No parsed template was given, so the creator has to load it by name, and when that fails it
    // builds nothing.
    EXPECT_EQ(go->GetComponent<Cutscene::CutsceneCreator>()->instance(), nullptr);
    EXPECT_EQ(errors.Count("no_such_template"), 1u);
    ASSERT_TRUE(Until(
        *game_, [&] { return Map() != nullptr && Map() != before && Map()->startedUp(); }, 2000,
        "the map again"));
}

TEST(StoryTemplateTest, BuiltInTemplatesAreFoundByPlainNamesOnly) {
    struct NameCase {
        std::string name;
        bool found;
    };
    testsupport::TestGame game;
    // The story component types are registered before loading, because the templates refer to
    // components by type name.
    Cutscene::CutsceneComponents::Register(engine::ComponentRegistry::Default());
    // Besides an unknown name, the cases cover a path that steps out of the folder and an empty
    // name; both must be refused like a missing template.
    for (const NameCase& c :
         {NameCase{"lamplighter", true}, NameCase{"railway_tower_2", true},
          NameCase{"missing", false}, NameCase{"../Cutscenes", false}, NameCase{"", false}}) {
        std::string error;
        auto tpl = Cutscene::CutsceneLists::LoadTemplate(c.name, &error);
        // The result and the error text go together: a template comes with an empty error, and a
        // null comes with a message.
        EXPECT_EQ(tpl != nullptr, c.found) << c.name << ": " << error;
        EXPECT_EQ(error.empty(), c.found) << c.name;
    }
}

}  // namespace
}  // namespace game::storytest
