/*
 * Drives the puzzle creators from template data to finished pieces inside a booted game. The
 * fixture boots to the map, loads a bare stage and registers the component types. A test then gets
 * its pictures and rows, either by Download or from the built-in set, and Build turns a JSON tree
 * into live objects. Creators are initialised before their pieces are read, and the cuts,
 * materials, outlines and neighbours are compared with values worked out from the same atlas.
 * Download must come before Build for bundle assets, because the asset lookup in Build goes by the
 * static location id that Download sets.
 */
#include "engine/input/PolygonCollider2D.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/ObjectTemplate.h"
#include "engine/ui/EventSystem.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/minigames/puzzles/HolderTemplatePuzzlesCreator.h"
#include "game/minigames/puzzles/PuzzleComponents.h"
#include "game/minigames/puzzles/PuzzleResources.h"
#include "game/minigames/puzzles/SwapPuzzlesController.h"
#include "game/minigames/puzzles/TemplatePuzzlesCreator.h"
#include "game/minigames/puzzles/TemplatePuzzlesCreator1.h"
#include "game/story/CutsceneAssets.h"
#include "game/story/CutsceneComponents.h"
#include "tests/game/map/MapHarness.h"
#include "tests/game/minigames/puzzles/PuzzleStage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <map>

namespace game::puzzletest {
namespace {

using J = nlohmann::ordered_json;
using Orvo::Puzzle;

// Only a camera (world units are reference pixels) and the UI event system;
// the game's services stay from the boot.
constexpr int STAGE_SCENE = 51;

void BuildStage() {
    MainCamera();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
}

// A component without settings still carries an empty "fields" object: Comp("Selectable") gives
// {"type": "Selectable", "fields": {}}. The braces become a JSON object rather than an array
// because each inner pair starts with a string.
J Comp(const std::string& type, J fields = J::object()) {
    return {{"type", type}, {"fields", std::move(fields)}};
}

// The path names a child of the object that holds the component, as "Mixer" does for the
// controller on the root.
J Ref(const std::string& path) {
    return {{"ref", path}};
}

// The piece every creator copies: a sprite, a selectable and the piece.
J PieceTemplate() {
    // This is a whole object template nested as a field value. The name in it is not the final
    // one: a swap test finds its pieces as "fair_swap_0" and so on.
    return {{"template",
             {{"name", "Piece"},
              {"components",
               J::array({Comp("SpriteRenderer"), Comp("Selectable"), Comp("Orvo.Puzzle")})}}}};
}

// Statics such as GameManager::LocationId are shared by the tests of this process, so the fixture
// resets them on both sides of a game's life.
class PuzzleContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        maptest::ResetStatics();
        testsupport::TestGame::Options o;
        o.boot = true;
        o.contentUrl = LANTERNHALL_DEFAULT_CONTENT_URL;
        // The game's data goes to a directory owned by this fixture object, so one test does not
        // start from the files of another.
        o.dataDir = data_.path();
        // The stage has to be registered through the options so that LoadScene below can find its
        // number.
        o.registerScenes = [](engine::SceneManager& scenes) {
            scenes.RegisterScene(STAGE_SCENE, "PuzzleStage", &BuildStage);
        };
        game_ = std::make_unique<testsupport::TestGame>(o);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a game that
        // did not reach the map.
        ASSERT_TRUE(startup_test::RunToMap(*game_));
        game_->LoadScene(STAGE_SCENE);
        game_->Step();
        // Templates name their component types by string, such as "Orvo.Puzzle", so both
        // registrations have to be done before the first Build.
        Cutscene::CutsceneComponents::Register(engine::ComponentRegistry::Default());
        Orvo::PuzzleComponents::Register(engine::ComponentRegistry::Default());
    }
    void TearDown() override {
        // The game is destroyed by hand here. Left to the member destructors it would go only
        // after TearDown, and so after the statics were reset.
        game_.reset();
        maptest::ResetStatics();
    }

    // Downloads a puzzle location's bundle as the map does.
    void Download(const std::string& id) {
        // Set before the request, and kept afterwards: Build resolves names like
        // "text/fair_swap_template" against this id.
        GameManager::LocationId = id;
        GameManager::AssetBundleManager->Get(id, 1, Config::PUZZLE_SCENE);
        ASSERT_TRUE(startup_test::Until(
            *game_,
            [&] {
                // Both the atlas and the template text are waited for, since a creator needs the
                // sprites as well as the rows. A timeout is a fatal failure that leaves only this
                // helper, so the calling test carries on to its own assertions.
                return GameManager::AssetManager->GetSpriteAtlas(id) != nullptr &&
                       GameManager::ContentManager->GetBundleText(id + "_template") != nullptr;
            },
            2000, "the bundle of " + id));
    }

    // Dumps the tree to text and parses it again, so a test takes the same road as a template
    // file. A failure in either stage is recorded with its message and gives null.
    engine::GameObject* Build(const J& root) {
        std::string error;
        auto tmpl = engine::ObjectTemplate::Parse(root.dump(), &error);
        EXPECT_NE(tmpl, nullptr) << error;
        if (tmpl == nullptr) {
            return nullptr;
        }
        engine::TemplateInstantiateOptions options;
        // Captures nothing and reads the location id at the moment of the lookup, so the latest
        // Download decides which bundle answers.
        options.assets = [](std::string_view name) {
            return Cutscene::CutsceneAssets::Resolve(name, GameManager::LocationId);
        };
        engine::GameObject* go = tmpl->Instantiate(nullptr, &error, options);
        EXPECT_NE(go, nullptr) << error;
        return go;
    }

    // A swap puzzle as a scene template sets one up.
    J SwapPuzzle(const std::string& id) {
        // The id yields both asset names: "fair_swap" gives the image "fair_swap_puzzle" and the
        // rows "text/fair_swap_template".
        J creator = Comp("Orvo.TemplatePuzzlesCreator",
                         {{"_puzzleTemplate", PieceTemplate()},
                          {"_imageName", id + "_puzzle"},
                          {"_template", {{"asset", "text/" + id + "_template"}}}});
        // One object serves two references of the controller, _selection and _fingerDown, so it
        // carries both a Selector and a FingerEvents. The latter starts disabled.
        J board = {
            {"name", "Board"},
            {"components",
             J::array({Comp("Selector", {{"trigger", "down"}}),
                       {{"type", "FingerEvents"}, {"enabled", false}, {"fields", J::object()}}})}};
        J controller = Comp("Orvo.SwapPuzzlesController", {{"_mixer", Ref("Mixer")},
                                                           {"_creator", Ref("Creator")},
                                                           {"_swapper", Ref("Swapper")},
                                                           {"_selection", Ref("Board")},
                                                           {"_fingerDown", Ref("Board")}});
        // The order of the children matters: the test of refused templates reaches the creator as
        // children[1], components[0].
        return {
            {"name", "Puzzle"},
            {"components", J::array({controller})},
            {"children",
             J::array(
                 {board,
                  {{"name", "Creator"}, {"components", J::array({creator})}},
                  {{"name", "Mixer"}, {"components", J::array({Comp("Orvo.PositionMixer")})}},
                  {{"name", "Swapper"}, {"components", J::array({Comp("Orvo.SwapAnimator")})}}})}};
    }

    // Declared before game_ and therefore destroyed after it, so the directory outlasts a game
    // that is still alive when the members go.
    testsupport::TempDir data_;
    std::unique_ptr<testsupport::TestGame> game_;
};

// Compares x and y exactly and ignores z. A piece that stopped a fraction short would count as
// away, so this also checks that a swap lands on the precise coordinates.
bool OnItsPlace(const Puzzle& p) {
    return p.transform()->position().xy() == p.Destination().xy();
}

// Plays a swap puzzle from bundle to solution: the cuts are checked against the template rows
// first, then the shuffle is undone with real taps.
TEST_F(PuzzleContentTest, TheSampleSwapPuzzleIsCutShuffledAndSolvedByTaps) {
    Download("fair_swap");
    engine::GameObject* root = Build(SwapPuzzle("fair_swap"));
    ASSERT_NE(root, nullptr);
    auto* controller = root->GetComponent<Orvo::SwapPuzzlesController>();
    auto* creator =
        root->transform()->Find("Creator")->gameObject()->GetComponent<Orvo::PuzzlesCreator>();
    // The creator goes first because the controller takes its pieces from it. After both calls the
    // list is filled and already shuffled.
    creator->Initialize();
    controller->Initialize();
    int completes = 0;
    auto sub = controller->OnPuzzlesComplete.Subscribe([&] { ++completes; });

    const auto& pieces = controller->GetPuzzles();
    ASSERT_EQ(pieces.size(), 9u);
    engine::SpritePtr picture =
        GameManager::AssetManager->GetSpriteFromAtlas("fair_swap", "fair_swap_puzzle");
    ASSERT_NE(picture, nullptr);
    // Pieces keep the order of the rows, so index i also gives the name. Shuffling moved the
    // transforms but not the destinations, which must still equal the row positions.
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Puzzle& p = *pieces[i];
        const Orvo::Template* row = creator->TemplateOf(p);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(p.gameObject()->name(), "fair_swap_" + std::to_string(i));
        EXPECT_EQ(p.Destination().xy(), row->Position);
        engine::SpritePtr mask =
            GameManager::AssetManager->GetSpriteFromAtlas("fair_swap", row->MaskAsset);
        EXPECT_EQ(p.SpriteRenderer()->sprite()->rect,
                  Orvo::PuzzlesCreator::CutRect(*picture, *mask, row->Position, true));
        // A piece is a window onto the picture's own texture, not a copy of its pixels, which is
        // why its rectangle is expressed in that texture's coordinates.
        EXPECT_EQ(p.SpriteRenderer()->sprite()->texture, picture->texture);
        EXPECT_TRUE(p.SpriteRenderer()->material().HasTexture("_OverlayTex"));
    }
    // Only a fully unshuffled board is ruled out. Single pieces may start at home, and the loop
    // below skips those.
    ASSERT_FALSE(std::all_of(pieces.begin(), pieces.end(), [](const engine::Ref<Puzzle>& p) {
        return OnItsPlace(*p);
    })) << "the mixer scrambled the places";

    // Put each piece home in turn: tap it, then the piece on its place.
    int swaps = 0;
    // A swap brings one piece home and sends the occupant of that place to where the piece came
    // from. Pieces already at home are not disturbed, because their places are different ones.
    // With nine pieces at most eight swaps are needed, since the ninth has only its own place
    // left.
    for (const auto& ref : pieces) {
        Puzzle& piece = *ref;
        if (OnItsPlace(piece)) {
            continue;
        }
        // The search by exact position works because the shuffle hands out the destinations
        // themselves, so some piece stands on each of them.
        auto there = std::find_if(pieces.begin(), pieces.end(), [&](const engine::Ref<Puzzle>& q) {
            return q->transform()->position().xy() == piece.Destination().xy();
        });
        ASSERT_NE(there, pieces.end());
        // The current piece is still away from home, so completion cannot have been reported yet.
        EXPECT_EQ(completes, 0);
        game_->Tap(Screen(piece.transform()->position()));
        game_->Tap(Screen((*there)->transform()->position()));
        ++swaps;
        // Long enough for the animation to end. Taps are ignored while a pair is moving, so a
        // shorter wait would lose the next pair of taps.
        game_->StepSeconds(0.6);
        EXPECT_TRUE(OnItsPlace(piece));
    }
    EXPECT_GE(swaps, 1);
    EXPECT_EQ(completes, 1);

    // The controller lets go of the pieces before the creator removes them. Destruction takes
    // effect at the end of a frame, hence the step before the lookup by name.
    controller->Clean();
    creator->Clean();
    game_->Step();
    EXPECT_EQ(engine::GameObject::Find("fair_swap_0"), nullptr) << "the pieces went with Clean";
}

// Tests the outlines by probing points instead of comparing vertices: a tab on one piece has to
// match a notch in its neighbour.
TEST_F(PuzzleContentTest, JigsawPiecesInterlockAlongTheirMaskOutlines) {
    Download("mill_jigsaw");
    J root = {{"name", "Jigsaw"},
              {"components",
               J::array({Comp("Orvo.TemplatePuzzlesCreator",
                              {{"_puzzleTemplate", PieceTemplate()},
                               {"_imageName", "mill_jigsaw_puzzle"},
                               {"_template", {{"asset", "text/mill_jigsaw_template"}}}})})}};
    engine::GameObject* go = Build(root);
    ASSERT_NE(go, nullptr);
    auto* creator = go->GetComponent<Orvo::TemplatePuzzlesCreator>();
    creator->Initialize();
    // No controller or mixer is involved here, so the pieces stand on their destinations and the
    // probes can be given in world coordinates.
    auto pieces = creator->CreatePuzzlesList();
    ASSERT_EQ(pieces.size(), 12u);
    int edges = 0;
    for (const auto& ref : pieces) {
        Puzzle& p = *ref;
        ASSERT_NE(p.PolygonCollider(), nullptr);
        EXPECT_EQ(p.PolygonCollider()->alphaShape(), nullptr) << "the atlas gave an outline";
        engine::Vec2 centre = p.Destination().xy();
        EXPECT_TRUE(p.PolygonCollider()->OverlapPoint(centre));
        EXPECT_FALSE(p.PolygonCollider()->OverlapPoint(centre + engine::Vec2{125, 125}))
            << "a corner beyond the cell is outside";
        auto adjacents = creator->CreateAdjacentsLists(p, pieces);
        // In a 4 x 3 grid corner pieces have two neighbours, other border pieces three, and only
        // the two inner ones have four.
        EXPECT_EQ(p.IsOnEdge(), adjacents.size() < 4);
        for (const auto& n : adjacents) {
            // Just past the shared edge's middle: this piece's tab or the
            // neighbour's, never both and never neither.
            engine::Vec2 d = n->Destination().xy() - centre;
            // The factor puts the probe half the distance between the centres plus 28.8 units
            // away. For pieces 240 apart that is 148.8 from this centre, or 28.8 beyond the shared
            // edge at 120.
            engine::Vec2 probe = centre + d * (0.5f + 0.12f * 240.0f / d.Length());
            bool mine = p.PolygonCollider()->OverlapPoint(probe);
            bool theirs = n->PolygonCollider()->OverlapPoint(probe);
            EXPECT_NE(mine, theirs) << p.gameObject()->name() << " / " << n->gameObject()->name();
            ++edges;
        }
    }
    // Three edges in each of 3 rows make 9 and two in each of 4 columns make 8, so 17 in all. Both
    // pieces of an edge visit it, which gives 34.
    EXPECT_EQ(edges, 2 * 17) << "4 x 3 pieces share 17 edges";
}

// The wedges share one origin and differ only in their outlines, so the colliders have to tell
// them apart.
TEST_F(PuzzleContentTest, RotationPiecesAreWedgesAboutThePictureCentre) {
    Download("clock_rotate");
    J root = {{"name", "Dial"},
              {"components",
               J::array({Comp("Orvo.TemplatePuzzlesCreator",
                              {{"_puzzleTemplate", PieceTemplate()},
                               {"_imageName", "clock_rotate_puzzle"},
                               {"_template", {{"asset", "text/clock_rotate_template"}}}})})}};
    engine::GameObject* go = Build(root);
    ASSERT_NE(go, nullptr);
    auto* creator = go->GetComponent<Orvo::TemplatePuzzlesCreator>();
    creator->Initialize();
    auto pieces = creator->CreatePuzzlesList();
    ASSERT_EQ(pieces.size(), 9u);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Puzzle& p = *pieces[i];
        EXPECT_EQ(p.transform()->position(), engine::Vec3(0, 0, 0)) << "all turn about one centre";
        // At rest piece i stands 40 degrees x i clockwise of the top.
        float a = (90.0f - 40.0f * static_cast<float>(i)) * engine::kDegToRad;
        // Piece 0 is probed at (0, 200) and piece 1, at 50 degrees, near (128.6, 153.2). Nine
        // steps of 40 degrees close the circle.
        engine::Vec2 probe{200 * std::cos(a), 200 * std::sin(a)};
        EXPECT_TRUE(p.PolygonCollider()->OverlapPoint(probe)) << i;
        // A wedge reaches about 20 degrees to either side of its middle, so the point opposite
        // belongs to other pieces.
        EXPECT_FALSE(p.PolygonCollider()->OverlapPoint(-probe)) << i;
    }
}

// Feeds the same rows and picture to both creators and contrasts the results: one describes places
// inside an atlas by vectors, the other hands over plain textures.
TEST_F(PuzzleContentTest, BuiltInSetServesBothLocalAtlasCreators) {
    auto atlas = Orvo::PuzzleResources::LoadAtlas("sample");
    ASSERT_NE(atlas, nullptr);
    engine::SpritePtr picture = atlas->GetSprite("sample_picture");
    ASSERT_NE(picture, nullptr);
    J holderRoot = {
        {"name", "Holder"},
        {"components",
         J::array({Comp("Orvo.HolderTemplatePuzzlesCreator",
                        {{"_puzzleTemplate", PieceTemplate()},
                         {"_template", {{"asset", "builtin/Puzzles/sample_template.json"}}}})})}};
    // JSON values copy deeply, so the two trees differ in nothing but the name and the component
    // type.
    J olderRoot = holderRoot;
    olderRoot["name"] = "Older";
    olderRoot["components"][0]["type"] = "Orvo.TemplatePuzzlesCreator1";

    auto* holder = Build(holderRoot)->GetComponent<Orvo::HolderTemplatePuzzlesCreator>();
    // The tree names no image, so the picture is set by hand, and it has to be there before
    // Initialize.
    holder->_image = picture;
    holder->Initialize();
    auto held = holder->CreatePuzzlesList();
    ASSERT_EQ(held.size(), 4u);
    for (const auto& p : held) {
        const engine::Material& m = p->SpriteRenderer()->material();
        EXPECT_TRUE(m.HasVector("_MaskTexAtlasPos"));
        EXPECT_TRUE(m.HasVector("_OverlayTexAtlasPos"));
        engine::SpritePtr mask = atlas->GetSprite(holder->TemplateOf(*p)->MaskAsset);
        EXPECT_EQ(p->SpriteRenderer()->sprite()->rect,
                  Orvo::PuzzlesCreator::CutRect(*picture, *mask, p->Destination().xy(), true));
        // Four pieces in a two by two block touch two others each.
        EXPECT_EQ(holder->CreateAdjacentsLists(*p, held).size(), 2u);
    }

    auto* older = Build(olderRoot)->GetComponent<Orvo::TemplatePuzzlesCreator1>();
    older->_image = picture;
    older->Initialize();
    auto olderPieces = older->CreatePuzzlesList();
    ASSERT_EQ(olderPieces.size(), 4u);
    for (const auto& p : olderPieces) {
        const engine::Material& m = p->SpriteRenderer()->material();
        EXPECT_TRUE(m.HasTexture("_MaskTex"));
        EXPECT_TRUE(m.HasTexture("_NormalMap"));
        // Without atlas coordinates the mask has to be a texture of its own. This creator also
        // reports no neighbours, even for pieces that touch.
        EXPECT_FALSE(m.HasVector("_MaskTexAtlasPos"));
        EXPECT_FALSE(m.HasTexture("_OverlayTex"));
        EXPECT_TRUE(older->CreateAdjacentsLists(*p, olderPieces).empty());
        engine::SpritePtr mask = atlas->GetSprite(older->TemplateOf(*p)->MaskAsset);
        // The last argument is false here: the picture's offset within its texture is left out of
        // the rectangle, unlike in the check for the holder creator above.
        EXPECT_EQ(p->SpriteRenderer()->sprite()->rect,
                  Orvo::PuzzlesCreator::CutRect(*picture, *mask, p->Destination().xy(), false));
        EXPECT_NE(p->SpriteRenderer()->composedTexture(), nullptr);
    }
}

// An overlay name that the atlas does not know must not fail the piece. It only leaves the overlay
// parameters unset, while the mask ones stay.
TEST_F(PuzzleContentTest, ARowWithoutOverlayGetsNoOverlayParameters) {
    auto atlas = Orvo::PuzzleResources::LoadAtlas("sample");
    ASSERT_NE(atlas, nullptr);
    auto rows = std::make_shared<Orvo::PuzzlesTemplate>();
    rows->BundleName = "sample";
    rows->Templates = {{"with", "sample_mask_0", "sample_bevel_0", {-50, 50}, {}, true},
                       {"without", "sample_mask_1", "no_such_overlay", {50, 50}, {}, true}};
    J root = {
        {"name", "Holder"},
        {"components",
         J::array({Comp("Orvo.HolderTemplatePuzzlesCreator",
                        {{"_puzzleTemplate", PieceTemplate()},
                         {"_template", {{"asset", "builtin/Puzzles/sample_template.json"}}}})})}};
    auto* creator = Build(root)->GetComponent<Orvo::HolderTemplatePuzzlesCreator>();
    // Replaces the rows loaded by Build before Initialize reads them, so two pieces come out
    // instead of the four of the built-in file.
    creator->_template = rows;
    creator->_image = atlas->GetSprite("sample_picture");
    creator->Initialize();
    auto pieces = creator->CreatePuzzlesList();
    ASSERT_EQ(pieces.size(), 2u);
    // Pieces follow the order of the rows, so index 0 is the row whose overlay exists.
    const engine::Material& with = pieces[0]->SpriteRenderer()->material();
    const engine::Material& without = pieces[1]->SpriteRenderer()->material();
    EXPECT_TRUE(with.HasTexture("_OverlayTex"));
    EXPECT_FALSE(without.HasTexture("_OverlayTex"));
    EXPECT_FALSE(without.HasVector("_OverlayTexAtlasPos"));
    EXPECT_TRUE(without.HasVector("_MaskTexAtlasPos"));
}

// Covers both places where bad data is caught: a field whose asset cannot be found, and template
// text that lacks or misshapes a value.
TEST_F(PuzzleContentTest, TemplateFieldsRefuseWhatIsNoPuzzleTemplate) {
    Download("fair_swap");
    J bad = SwapPuzzle("fair_swap");
    bad["children"][1]["components"][0]["fields"]["_template"] = {
        {"asset", "text/nothing_template"}};
    // Build is not used because it would record the expected failure as a test failure.
    std::string error;
    auto tmpl = engine::ObjectTemplate::Parse(bad.dump(), &error);
    // Parsing succeeds since it does not look assets up. The missing text is noticed only by
    // Instantiate, whose message has to name the field.
    ASSERT_NE(tmpl, nullptr);
    engine::TemplateInstantiateOptions options;
    options.assets = [](std::string_view name) {
        return Cutscene::CutsceneAssets::Resolve(name, GameManager::LocationId);
    };
    EXPECT_EQ(tmpl->Instantiate(nullptr, &error, options), nullptr);
    EXPECT_NE(error.find("_template"), std::string::npos) << error;

    EXPECT_EQ(Orvo::PuzzlesTemplate::Parse(R"({"Templates": [{"MaskAsset": "m"}]})", &error),
              nullptr);
    EXPECT_NE(error.find("Id"), std::string::npos) << error;
    // A position with a single number is refused rather than filled up with zero. The error string
    // is reused, so the check depends on this call writing its own message.
    EXPECT_EQ(
        Orvo::PuzzlesTemplate::Parse(R"({"Templates": [{"Id": "a", "Position": [1]}]})", &error),
        nullptr);
    EXPECT_NE(error.find("Position"), std::string::npos) << error;
}

}  // namespace
}  // namespace game::puzzletest
