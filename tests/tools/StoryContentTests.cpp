/*
 * Tests the checks on the story lists and cutscene templates, and the files the generator writes
 * from them. Each generator run works on a temporary copy of the real content sources, which is
 * removed when the copy object goes out of scope. The fault tests read one JSON file from the
 * copy, damage it, write it back and search the report. Another test compares the content tool's
 * list of action types with the types the game registers.
 */
#include "tools/contentgen/ContentGen.h"

#include "engine/io/FileUtil.h"
#include "engine/templates/ComponentRegistry.h"
#include "game/story/CutsceneComponents.h"
#include "tools/contentgen/StoryContent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Owns one temporary copy of the content sources. Sources lie in "src", and the generator's output
// goes beside them into "server" and "assets", so the real sources are never written to. Removal
// sits in the destructor, so it also happens when a helper throws halfway through a test.
struct Copy {
    fs::path dir;
    Copy() {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("story_content_" + std::to_string(rd()));
        fs::create_directories(dir);
        fs::copy(LANTERNHALL_CONTENT_SOURCE_DIR, dir / "src", fs::copy_options::recursive);
    }
    ~Copy() {
        // The overload with an error code is used because a destructor must not throw; a failed
        // removal is ignored.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    Json Read(const std::string& file) const {
        return Json::parse(engine::FileUtil::ReadBytes(dir / "src" / file).Text());
    }
    void Write(const std::string& file, const Json& j) const {
        // Opening for output empties the old file first, and the temporary stream closes at the
        // end of the statement, so a following Run reads the complete new text.
        std::ofstream(dir / "src" / file, std::ios::binary) << j.dump(1);
    }
    // With validateOnly the tests look only at the report; the test that checks written files
    // passes false.
    contentgen::ContentGen::Report Run(bool validateOnly) const {
        return contentgen::ContentGen::Run(
            {dir / "src", dir / "server", dir / "assets", validateOnly});
    }
};

std::string Problems(const contentgen::ContentGen::Report& report) {
    std::string out;
    for (const auto& p : report.problems) {
        out += p + "\n";
    }
    return out;
}

// One planted fault: plant changes the parsed JSON of file, a path below the copied sources, and
// expected is a fragment of the joined problem text.
struct StoryFault {
    const char* what;
    const char* file;
    std::function<void(Json&)> plant;
    const char* expected;
};

// Finds a list entry by its "Id" and returns a reference, so the caller's change lands in the
// document. It throws on an unknown id, so a renamed sample cannot leave a case without its fault.
Json& Entry(Json& list, const std::string& id) {
    for (Json& e : list) {
        if (e["Id"] == id) {
            return e;
        }
    }
    throw std::runtime_error("no " + id);
}

// Looks only at the direct children of node. Deeper steps are reached by nesting calls, one for
// each level: root, then "Story", then "Arrive", then "Chime".
Json& StepNamed(Json& node, const std::string& name) {
    for (Json& c : node["children"]) {
        if (c["name"] == name) {
            return c;
        }
    }
    throw std::runtime_error("no " + name);
}

TEST(StoryContentTest, FaultsInTheStoryListsAndTemplatesAreListed) {
    // The paths are tied to the sample content. The first two cases erase index 1, which must be
    // the "lamplighter" entry, and the template cases rely on the wanted component being the first
    // of its step.
    const std::vector<StoryFault> faults = {
        {"a story location without a download entry", "story/Cutscenes.json",
         [](Json& j) { j["resources"].erase(1); }, "\"lamplighter\" has no download entry"},
        {"a story location without a template entry", "story/Cutscenes.json",
         [](Json& j) { j["cutscenes"].erase(1); }, "\"lamplighter\" has no template entry"},
        {"a template that does not exist", "story/Cutscenes.json",
         [](Json& j) { Entry(j["cutscenes"], "lamplighter")["Template"] = "lamp"; },
         "template \"lamp\" of \"lamplighter\" does not exist"},
        {"a video name that is no plain file name", "story/Cutscenes.json",
         [](Json& j) { Entry(j["resources"], "lamplighter")["Videos"] = {"../x.m4v"}; },
         "video name \"../x.m4v\""},
        {"a video the server does not hold", "story/Cutscenes.json",
         [](Json& j) { Entry(j["resources"], "lamplighter")["Videos"] = {"nowhere.m4v"}; },
         "video \"nowhere.m4v\" of \"lamplighter\" is not in videos.json"},
        {"a sprite the atlas lacks", "story/templates/lamplighter.json",
         [](Json& j) {
             StepNamed(j["root"], "Tom")["components"][0]["fields"]["sprite"] = "lamplighter_cat";
         },
         "sprite \"lamplighter_cat\" is not in atlas \"lamplighter\""},
        {"a text without a lockit", "story/templates/lamplighter.json",
         [](Json& j) {
             StepNamed(StepNamed(j["root"], "Story"),
                       "FirstLine")["components"][0]["fields"]["_lockitId"] = "lamplighter_line_9";
         },
         "lockit \"lamplighter_line_9\" is missing"},
        {"a sound that does not exist", "story/templates/lamplighter.json",
         [](Json& j) {
             Json& chime = StepNamed(StepNamed(StepNamed(j["root"], "Story"), "Arrive"), "Chime");
             chime["components"][0]["fields"]["_audio"] = "sounds/gong";
         },
         "sound \"sounds/gong\" does not exist"},
        {"a tap sound that does not exist", "story/templates/night_watch.json",
         [](Json& j) {
             Json& tap = StepNamed(
                 StepNamed(StepNamed(StepNamed(j["root"], "Story"), "Lamps"), "LightLamp2"),
                 "TapLamp2");
             tap["components"][0]["fields"]["_invalidTap"] = "sounds/thud";
         },
         "sound \"sounds/thud\" does not exist"},
        {"a tip the location does not have", "story/templates/night_watch.json",
         [](Json& j) {
             StepNamed(StepNamed(j["root"], "Story"),
                       "Tip")["components"][0]["fields"]["_tipIndex"] = 3;
         },
         "tip 3 of the location is not set"},
        {"a dialog past the location's list", "story/templates/night_watch.json",
         [](Json& j) {
             StepNamed(StepNamed(j["root"], "Story"),
                       "Talk")["components"][0]["fields"]["_dialogIndex"] = 5;
         },
         "dialog 5 of the location is not set"},
        {"an action type no sample template uses any more", "story/templates/night_watch.json",
         [](Json& j) {
             Json& round = StepNamed(StepNamed(j["root"], "Story"), "Round");
             // This step holds the samples' last use of Cutscene.TapScreenAction, so changing its
             // type leaves that action without an example. If another sample template starts using
             // it, this case no longer produces the problem.
             StepNamed(round, "EndWatch")["components"][0]["type"] = "Cutscene.WaitAction";
         },
         "no sample template uses Cutscene.TapScreenAction"},
    };
    for (const StoryFault& f : faults) {
        SCOPED_TRACE(f.what);
        // A fresh copy for each fault, so the report reflects one fault and not those before it.
        Copy copy;
        Json j = copy.Read(f.file);
        f.plant(j);
        copy.Write(f.file, j);
        auto report = copy.Run(true);
        EXPECT_FALSE(report.ok);
        // The whole problem text is streamed on failure, which shows whether the wording changed
        // or the fault went unnoticed.
        EXPECT_NE(Problems(report).find(f.expected), std::string::npos) << Problems(report);
    }
}

// The content tool's list of the story engine's types is the engine's own:
// every name is a type the game's template registry builds.
TEST(StoryContentTest, EveryListedActionTypeIsOneTheGameBuilds) {
    engine::ComponentRegistry registry;
    game::Cutscene::CutsceneComponents::Register(registry);
    // Checked in one direction only: a listed name the registry lacks fails, while a registered
    // type absent from the list goes unnoticed here.
    for (const std::string& type : contentgen::StoryContent::ActionTypes()) {
        EXPECT_TRUE(registry.Has(type)) << type;
    }
    std::vector<std::string> problems;
    const contentgen::StoryContent story =
        contentgen::StoryContent::Load(LANTERNHALL_CONTENT_SOURCE_DIR, problems);
    EXPECT_TRUE(problems.empty());
    // The unchanged samples must use each listed action type at least once, so adding a type to
    // the list also means adding it to a sample template.
    EXPECT_EQ(story.UnusedActionTypes(), std::vector<std::string>{});
}

TEST(StoryContentTest, TheListsTemplatesAndVideosAreWritten) {
    Copy copy;
    auto report = copy.Run(false);
    // Stops here on a failed run, because the checks below need the written files and file_size
    // throws when its file is absent.
    ASSERT_TRUE(report.ok) << Problems(report);
    for (const char* file : {"Cutscene/Cutscenes.json", "Cutscene/Templates/lamplighter.json",
                             "Cutscene/Templates/railway_tower_2.json"}) {
        EXPECT_TRUE(fs::exists(copy.dir / "assets" / file)) << file;
    }
    // The size floor catches a video that was created but left empty or nearly so.
    EXPECT_GT(fs::file_size(copy.dir / "server" / "lanternhall" / "Cutscene" /
                            "railway_tower_2_intro.m4v"),
              1000u);
}

}  // namespace
