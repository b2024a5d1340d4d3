/*
 * Tests the JSON helper layer from raw text to typed fields. Text goes through BOM removal and
 * parsing, which reports failure in a result instead of throwing, and fields are then read with a
 * default given by the caller. Most checks compare what comes back with a default chosen so that a
 * fallback can be told from a real value. Enum writing and key order in the ordered variant are
 * covered at the end.
 */
#include "engine/io/JsonUtil.h"

#include "tests/engine/io/IoTestUtil.h"

#include <gtest/gtest.h>

namespace {

using engine::JsonUtil;

// The values have gaps on purpose for the enum test: Energy is the third entry but has the number
// 5, so writing a position instead of the value would show.
enum class Resource : int { Coins = 1, Gems = 2, Energy = 5 };

struct VersionRecord {
    std::string assetBundleName;
    std::int32_t assetBundleVersion = 0;
};

VersionRecord ReadVersion(const nlohmann::json& j) {
    return {JsonUtil::Get<std::string>(j, "assetBundleName", ""),
            JsonUtil::Get<std::int32_t>(j, "assetBundleVersion", 0)};
}

TEST(JsonUtilTest, StripBomDropsOnlyAByteOrderMark) {
    // A hex escape runs on over hex digits, so the character after \xBF must not be one. Here the
    // brace ends it.
    EXPECT_EQ(JsonUtil::StripBom("\xEF\xBB\xBF{\"a\":1}"), "{\"a\":1}");
    EXPECT_EQ(JsonUtil::StripBom("{\"a\":1}"), "{\"a\":1}");
    // Two of the three mark bytes are not a mark, and the input is shorter than the mark itself.
    EXPECT_EQ(JsonUtil::StripBom("\xEF\xBB"), "\xEF\xBB");
    EXPECT_EQ(JsonUtil::StripBom(""), "");
    // Only one mark is removed; a second one is content.
    EXPECT_EQ(JsonUtil::StripBom("\xEF\xBB\xBF\xEF\xBB\xBFx"), "\xEF\xBB\xBFx");
}

TEST(JsonUtilTest, ParsesVersionFileWithAndWithoutBom) {
    std::string withBom = iotest::ReadRaw(iotest::DataDir() / "versions_bom.json");
    ASSERT_EQ(withBom.substr(0, 3), "\xEF\xBB\xBF") << "fixture must start with a BOM";
    // Both forms must parse alike, so Parse has to accept a leading BOM as well as text already
    // stripped of it.
    for (const std::string& text : {withBom, std::string(JsonUtil::StripBom(withBom))}) {
        JsonUtil::ParseResult r = JsonUtil::Parse(text);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(JsonUtil::Get<int>(r.value, "maxUpgrades", -1), 4);
        const nlohmann::json* versions = JsonUtil::FindArray(r.value, "versions");
        ASSERT_NE(versions, nullptr);
        ASSERT_EQ(versions->size(), 3u);
        VersionRecord first = ReadVersion((*versions)[0]);
        EXPECT_EQ(first.assetBundleName, "content");
        EXPECT_EQ(first.assetBundleVersion, 3);
    }
}

TEST(JsonUtilTest, ParseReportsErrorsInsteadOfThrowing) {
    // A lone BOM counts as empty input, and "{} trailing" shows that a complete value followed by
    // more text is refused too.
    for (const char* bad : {"", "{", "{\"a\":}", "[1,2", "nul", "\xEF\xBB\xBF", "{} trailing"}) {
        SCOPED_TRACE(bad);
        JsonUtil::ParseResult r = JsonUtil::Parse(bad);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(JsonUtilTest, MissingOrWrongTypedFieldsReadAsDefault) {
    auto j = nlohmann::json::parse(R"({
        "i": 7, "big": 5000000000, "neg": -1, "f": 2.5, "s": "text", "b": true,
        "n": null, "arr": [1], "obj": {"x": 1}, "unknown": "ignored"
    })");
    struct Case {
        const char* key;
        int asInt;
        double asDouble;
        std::string asString;
        bool asBool;
    };
    // Columns are the key and the expected int, double, string and bool. Integers widen to double,
    // but 2.5 is not cut down to an int: "f" gives -9 there. "big" is 5000000000, too large for an
    // int, so it gives -9 as int yet reads exactly as double.
    const Case cases[] = {
        {"i", 7, 7.0, "-", false},      {"big", -9, 5000000000.0, "-", false},
        {"neg", -1, -1.0, "-", false},  {"f", -9, 2.5, "-", false},
        {"s", -9, -9.0, "text", false}, {"b", -9, -9.0, "-", true},
        {"n", -9, -9.0, "-", false},    {"arr", -9, -9.0, "-", false},
        {"obj", -9, -9.0, "-", false},  {"absent", -9, -9.0, "-", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(JsonUtil::Get<int>(j, c.key, -9), c.asInt);
        EXPECT_DOUBLE_EQ(JsonUtil::Get<double>(j, c.key, -9.0), c.asDouble);
        EXPECT_EQ(JsonUtil::Get<std::string>(j, c.key, "-"), c.asString);
        EXPECT_EQ(JsonUtil::Get<bool>(j, c.key, false), c.asBool);
    }
    // A plain cast would turn -1 into 4294967295.
    EXPECT_EQ(JsonUtil::Get<std::uint32_t>(j, "neg", 3u), 3u) << "negative is out of range";
    EXPECT_EQ(JsonUtil::Get<std::int64_t>(j, "big", 0), 5000000000LL);
    EXPECT_EQ(JsonUtil::Get<int>(nlohmann::json::array(), "i", 4), 4) << "not an object";
}

TEST(JsonUtilTest, EnumsAreNumbers) {
    nlohmann::json j;
    JsonUtil::SetEnum(j, "type", Resource::Energy);
    EXPECT_EQ(j.dump(), R"({"type":5})");
    // The default also fixes the result type, so Get needs no template argument here.
    EXPECT_EQ(JsonUtil::Get(j, "type", Resource::Coins), Resource::Energy);
    EXPECT_EQ(JsonUtil::Get(j, "missing", Resource::Gems), Resource::Gems);
}

TEST(JsonUtilTest, OrderedJsonKeepsFieldOrder) {
    // The default nlohmann::json object sorts its keys and would dump a, m, z.
    JsonUtil::OrderedParseResult r = JsonUtil::ParseOrdered(R"({"z":1,"a":2,"m":3})");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.value.dump(), R"({"z":1,"a":2,"m":3})");
    EXPECT_EQ(JsonUtil::Get<int>(r.value, "a", 0), 2);
}

}  // namespace
