/*
 * Checks two guards on strings that end up in file paths: one for a single name, one for a
 * relative path of several parts. Each is tried with accepted and refused inputs, and joining a
 * root to a path is shown to apply the relative path rule before it gives a result.
 */
#include "engine/io/NameValidator.h"

#include "engine/io/SafePath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NameValidatorTest, AcceptsPlainNames) {
    for (const char* ok : {"content", "map_0", "library_anna", "FO_12", "a.b-c", "x", "v1.2"}) {
        EXPECT_TRUE(engine::NameValidator::IsSafeName(ok)) << ok;
    }
    // 128 characters is the longest name accepted; the refused list below has 129.
    EXPECT_TRUE(engine::NameValidator::IsSafeName(std::string(128, 'a')));
}

TEST(NameValidatorTest, RefusesAnythingThatCouldBecomeAnotherPath) {
    // The entry with a NUL needs its explicit length of 3. Without it the string would end at the
    // NUL and become "a", which is an accepted name.
    const std::string cases[] = {"",
                                 "../x",
                                 "a/b",
                                 ".hidden",
                                 "..",
                                 ".",
                                 "a\\b",
                                 "a b",
                                 "a:b",
                                 "%2e%2e",
                                 "na\xC3\xAFve",
                                 std::string("a\0b", 3),
                                 std::string(129, 'a'),
                                 "/abs",
                                 "name\n"};
    for (const std::string& bad : cases) {
        EXPECT_FALSE(engine::NameValidator::IsSafeName(bad)) << bad;
    }
}

TEST(SafePathTest, RelativePathsMustStayBelowTheRoot) {
    EXPECT_TRUE(engine::SafePath::IsSafeRelative("Fonts/DejaVuSans.ttf"));
    // Two dots inside a longer part are ordinary characters; only a part that is exactly ".."
    // climbs.
    EXPECT_TRUE(engine::SafePath::IsSafeRelative("a..b/c"));
    // "a/./b", "a/" and "a//b" would not leave the root, yet they are refused: empty and "." parts
    // are not accepted either.
    for (const char* bad : {"", "../x", "a/../../b", "/etc/passwd", "a/./b", "a/", "a//b", ".."}) {
        EXPECT_FALSE(engine::SafePath::IsSafeRelative(bad)) << bad;
    }
    auto joined = engine::SafePath::Join("/root/data", "Maps/Map_0_Orvo");
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->string(), "/root/data/Maps/Map_0_Orvo");
    EXPECT_FALSE(engine::SafePath::Join("/root/data", "../secret"));
}

}  // namespace
