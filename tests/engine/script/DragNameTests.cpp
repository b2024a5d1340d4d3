/*
 * Checks that the drag-name step parses into two names and one duration, with quotes holding a
 * name that contains a space, and that a malformed line is refused with a message giving the
 * reason and its place.
 */
#include "engine/script/PlayScript.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(DragNameTest, TakesTwoNamesAndADurationAndRefusesAnythingElse) {
    PlayScript script;
    std::string error;
    ASSERT_TRUE(PlayScript::Parse("drag-name Bucket \"Well Target\" 0.8\n", "s", script, error))
        << error;
    ASSERT_EQ(script.steps.size(), 1u);
    EXPECT_EQ(script.steps[0].names, (std::vector<std::string>{"Bucket", "Well Target"}));
    EXPECT_DOUBLE_EQ(script.steps[0].numbers.at(0), 0.8);

    struct Case {
        const char* line;
        const char* why;
    };
    // The first two lines have one argument too few, whichever is left out. A duration that is not
    // a number gets the same reason as a negative one.
    for (const Case& c : {Case{"drag-name Bucket 0.8", "two names and a duration"},
                          Case{"drag-name Bucket Well", "two names and a duration"},
                          Case{"drag-name Bucket Well -1", "a duration of 0 or more"},
                          Case{"drag-name Bucket Well soon", "a duration of 0 or more"},
                          Case{"drag-name \"Bucket Well 1", "no closing quote"}}) {
        SCOPED_TRACE(c.line);
        EXPECT_FALSE(PlayScript::Parse(c.line, "s", script, error));
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_NE(error.find("s:1:"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine
