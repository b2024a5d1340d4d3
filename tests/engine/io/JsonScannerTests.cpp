/*
 * Holds JsonScanner to nlohmann's verdict on which texts are valid JSON, then checks its reading
 * of 64-bit integers. Success takes two steps, a value taken and then AtEnd, because a valid value
 * may be followed by more text. A refused ReadInteger must leave the scanner where SkipValue can
 * still take the same value.
 */
#include "engine/io/JsonScanner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>

namespace engine {
namespace {

// The scanner takes a value exactly when the full reader does (UTF-8 aside,
// which it does not check).
TEST(JsonScanner, SkipsAValueWhenTheFullReaderTakesIt) {
    const std::string deep = std::string(256, '[') + std::string(256, ']');
    const std::string tooDeep = std::string(257, '[') + std::string(257, ']');
    // The "refused" mark only guides the reader: the expected result of each text comes from the
    // library at run time.
    const char* const texts[] = {
        "0",
        "-0",
        "12",
        "-3.25e+8",
        "1E5",
        "true",
        "false",
        "null",
        "\"\"",
        R"("a\"b\\c\/\b\f\n\r\t\u00e9")",
        "[]",
        "{}",
        " [1, [2, {}], {\"a\": [null]}] ",
        R"({"a": {"b": {"c": "d"}}, "e": [true, false]})",
        // refused
        "",
        " ",
        "01",
        "-",
        "1.",
        ".5",
        "1e",
        "+1",
        "tru",
        "nul",
        "\"open",
        "\"a\\x\"",
        "\"\\u12g4\"",
        "\"a\tb\"",
        "[1,]",
        "[1 2]",
        "{\"a\" 1}",
        "{\"a\": 1,}",
        "{a: 1}",
        "[",
        "{\"a\": [}]",
        "]",
        "[1] 2",
    };
    auto check = [](const std::string& text) {
        // Cut to 40 characters so that the 512 brackets of the deep text do not flood a failure
        // message.
        SCOPED_TRACE(text.substr(0, 40));
        const bool full = nlohmann::json::accept(text);
        JsonScanner scan(text);
        const bool skipped = scan.SkipValue();
        // For "[1] 2" the scanner takes "[1]" and succeeds, but is not at the end, which matches
        // the library refusing the whole text.
        EXPECT_EQ(skipped && scan.AtEnd(), full);
        // Trailing text is not an error of SkipValue, so the message stays empty in that case.
        EXPECT_EQ(scan.error().empty(), skipped) << "a refusal says why";
    };
    for (const char* text : texts) {
        check(text);
    }
    check(deep);
    // Kept out of check because the library has no depth limit and accepts these 257 levels, while
    // the scanner must refuse them.
    JsonScanner over(tooDeep);
    EXPECT_FALSE(over.SkipValue());
    EXPECT_NE(over.error().find("deep"), std::string::npos);
}

TEST(JsonScanner, ReadsAWholeNumberOnlyWhenItFitsAndLeavesAnyOtherValue) {
    struct Case {
        const char* text;
        bool read;
        int64_t value;
    };
    // Both ends of the int64_t range are read and the numbers one past them are not. The form
    // counts as well as the value: 1.0 and 2e3 are whole numbers but are refused for their
    // fraction and exponent.
    const Case cases[] = {
        {"0", true, 0},
        {" -17", true, -17},
        {"9223372036854775807", true, std::numeric_limits<int64_t>::max()},
        {"-9223372036854775808", true, std::numeric_limits<int64_t>::min()},
        {"9223372036854775808", false, 0},
        {"-9223372036854775809", false, 0},
        {"1.0", false, 0},
        {"2e3", false, 0},
        {"\"5\"", false, 0},
        {"null", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        JsonScanner scan(c.text);
        int64_t value = 0;
        ASSERT_EQ(scan.ReadInteger(value), c.read);
        if (c.read) {
            EXPECT_EQ(value, c.value);
            EXPECT_TRUE(scan.AtEnd());
        } else {
            // The value is still there for SkipValue.
            EXPECT_TRUE(scan.SkipValue());
            EXPECT_TRUE(scan.AtEnd());
        }
    }
}

}  // namespace
}  // namespace engine
