/*
 * Checks that the content validator refuses a story template whose last animation cannot end its
 * scene. Each case parses a new copy of the shipped template, finds the object that carries the
 * cutscene controller, changes that object in place and validates the whole tree. The finders hand
 * out pointers and references into the parsed document, so a planted change reaches the validator
 * without being copied back. A case expects either no problem or exactly one, matched by a part of
 * its message.
 */
#include "tools/contentgen/ContentValidator.h"

#include "engine/io/FileUtil.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

Json AirshipTemplate() {
    const auto text = engine::FileUtil::ReadBytes(std::filesystem::path(LANTERNHALL_CONTENT_SOURCE_DIR) /
                                                  "story" / "templates" / "airship_field.json");
    // EXPECT and not ASSERT, because gtest's fatal checks need a function that returns void.
    EXPECT_TRUE(text.ok);
    return Json::parse(text.Text());
}

// Searches depth first, a node's own components before its children, and returns null when nothing
// matches.
Json* ControllerObject(Json& node) {
    for (const Json& c : node["components"]) {
        if (c["type"] == "Cutscene.Cutscene04Controller") {
            // The owner is returned, not the controller, because the cases edit the components
            // beside it.
            return &node;
        }
    }
    if (node.contains("children")) {
        for (Json& child : node["children"]) {
            if (Json* found = ControllerObject(child)) {
                return found;
            }
        }
    }
    return nullptr;
}

// Throws instead of returning null, so that the cases can chain field lookups onto the result.
Json& AnimatorOf(Json& object) {
    for (Json& c : object["components"]) {
        if (c["type"] == "Animator") {
            return c;
        }
    }
    throw std::runtime_error("no animator");
}

// The assembly's only way out is its final animation's end event; a template
// that would strand the player in the scene is refused.
TEST(AirshipTemplateTest, AFinalAnimationThatCannotEndTheSceneIsRefused) {
    struct Case {
        const char* what;
        std::function<void(Json&)> plant;
        const char* expected;  // empty: no problem
    };
    const std::vector<Case> cases = {
        {"the template as shipped", [](Json&) {}, ""},
        {"no end event",
         [](Json& o) {
             for (Json& s : AnimatorOf(o)["fields"]["graph"]["states"]) {
                 s["clip"]["events"] = Json::array();
             }
         },
         "lacks its end event \"OnAnimationEnd\""},
        {"an end event under another name",
         [](Json& o) {
             for (Json& s : AnimatorOf(o)["fields"]["graph"]["states"]) {
                 // The wanted name is a prefix of this one, so a check by prefix would wrongly let
                 // it pass.
                 s["clip"]["events"][0]["function"] = "OnAnimationEnded";
             }
         },
         "lacks its end event"},
        {"no animator",
         [](Json& o) {
             Json kept = Json::array();
             for (const Json& c : o["components"]) {
                 if (c["type"] != "Animator") {
                     kept.push_back(c);
                 }
             }
             o["components"] = kept;
         },
         "has no final animation"},
        {"an animation that plays from the start",
         [](Json& o) { AnimatorOf(o).erase("enabled"); }, "must start switched off"},
    };
    for (const Case& k : cases) {
        Json tpl = AirshipTemplate();
        Json* object = ControllerObject(tpl["root"]);
        ASSERT_NE(object, nullptr);
        k.plant(*object);
        std::vector<std::string> problems;
        contentgen::ContentValidator::ValidateAirshipTemplate("airship_field", tpl["root"], problems);
        // An empty text is found in every string, so the case without problems needs its own
        // branch.
        if (std::string(k.expected).empty()) {
            EXPECT_TRUE(problems.empty()) << k.what << ": " << (problems.empty() ? "" : problems[0]);
            continue;
        }
        ASSERT_EQ(problems.size(), 1u) << k.what;
        EXPECT_NE(problems[0].find(k.expected), std::string::npos) << k.what << ": " << problems[0];
        EXPECT_NE(problems[0].find("story template \"airship_field\""), std::string::npos);
    }
}

}  // namespace
