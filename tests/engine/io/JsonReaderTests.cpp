/*
 * Checks how JsonReader limits nesting, refuses malformed text and CBOR, reads record objects and
 * writes documents back as text. The parsing tests for depth and records fill the target with a
 * marker first, so a refused read that touched it would show. Writing is compared with nlohmann's
 * own dump on random documents, for both json, which sorts its keys, and ordered_json, which keeps
 * insertion order.
 */
#include "engine/io/JsonReader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using engine::JsonReader;
using nlohmann::json;
using nlohmann::ordered_json;

// Depth 3 gives "[[[]]]".
std::string NestedText(int depth) {
    return std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']');
}

// The depth must be at least 1, as the innermost empty array counts as a level: depth 3 gives 0x81
// 0x81 0x80. A depth of 0 would turn the size into a huge unsigned number.
engine::Bytes NestedCbor(int depth) {
    // 0x81: an array of one element; 0x80: an empty array.
    engine::Bytes b(static_cast<size_t>(depth - 1), 0x81);
    b.push_back(0x80);
    return b;
}

TEST(JsonReaderTest, NestingPastTheLimitIsRefusedInTextAndCbor) {
    struct Case {
        int depth;
        bool ok;
    };
    // The cases sit on both sides of the limit, so an off-by-one in either reader shows up.
    const Case cases[] = {
        {1, true},
        {JsonReader::kMaxDepth, true},
        {JsonReader::kMaxDepth + 1, false},
        // Deep enough to exhaust the stack of a reader that recurses per level.
        {100000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        std::string error;
        ordered_json fromText = "untouched";
        EXPECT_EQ(JsonReader::ParseText(NestedText(c.depth), fromText, &error), c.ok) << error;
        json fromCbor = "untouched";
        EXPECT_EQ(JsonReader::ParseCbor(NestedCbor(c.depth), fromCbor, &error), c.ok) << error;
        if (c.ok) {
            EXPECT_TRUE(fromText.is_array());
            // Converting the ordered document to json lets the two formats be compared as the same
            // value.
            EXPECT_EQ(fromCbor, json(fromText));
        } else {
            // The number is spelled out here while the cases use kMaxDepth, so a change of the
            // limit must be made in both places.
            EXPECT_NE(error.find("nested deeper than 256"), std::string::npos) << error;
            EXPECT_EQ(fromText, "untouched") << "a refused read leaves the target alone";
            EXPECT_EQ(fromCbor, "untouched");
        }
    }
    // Objects count as levels too, and depth is counted, not breadth.
    std::string objects;
    // 300 objects are past the limit of 256 without a single array among them.
    for (int i = 0; i < 300; ++i) {
        objects += R"({"a":)";
    }
    objects += "1" + std::string(300, '}');
    json out;
    EXPECT_FALSE(JsonReader::ParseText(objects, out));
    std::string wide = "[";
    // 50000 siblings reach only two levels, so a reader that counted opening brackets without
    // taking off the closed ones would wrongly refuse this.
    for (int i = 0; i < 50000; ++i) {
        wide += (i ? ",[]" : "[]");
    }
    wide += "]";
    EXPECT_TRUE(JsonReader::ParseText(wide, out));
    EXPECT_EQ(out.size(), 50000u);
}

TEST(JsonReaderTest, BadInputFailsWithAReasonAndNeverThrows) {
    // Covers empty and cut-off input as well as text that goes on after a complete value, as in
    // the last entry.
    const std::string texts[] = {"", "{", R"({"a":})", "[1,]", "\xff\xfe", "nul", R"({"a":1} x)"};
    for (const std::string& t : texts) {
        SCOPED_TRACE(t);
        json out;
        std::string error;
        EXPECT_FALSE(JsonReader::ParseText(t, out, &error));
        EXPECT_FALSE(error.empty());
    }
    // Empty input must fail too, and {0x81} promises one element and then ends.
    const engine::Bytes cbors[] = {{}, {0x81}, {0xa1, 0x61}, {0x1c}, {0x5f, 0x41}};
    for (const engine::Bytes& b : cbors) {
        json out;
        std::string error;
        EXPECT_FALSE(JsonReader::ParseCbor(b, out, &error));
        EXPECT_FALSE(error.empty());
    }
}

// Record files: the mark is optional, only an object is a record, and a failed
// read leaves what the caller held.
TEST(JsonReaderTest, ParseObjectTakesAnObjectWithOrWithoutAByteOrderMark) {
    const struct {
        std::string text;
        bool ok;
        std::string error;
    } cases[] = {
        {R"({"a":1})", true, ""},
        {"\xEF\xBB\xBF{\"a\":1}", true, ""},
        {"[1,2]", false, "the file is not an object"},
        {"\xEF\xBB\xBF\"text\"", false, "the file is not an object"},
        {"{", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The marker tells a replaced target from one left alone after a refusal.
        json out = {{"kept", true}};
        std::string error;
        EXPECT_EQ(JsonReader::ParseObject(c.text, out, &error), c.ok);
        if (c.ok) {
            EXPECT_EQ(out.value("a", 0), 1);
        } else {
            EXPECT_TRUE(out.value("kept", false));
            EXPECT_FALSE(error.empty());
            // An empty expected error means that any message will do, as for "{", where only the
            // presence of a reason is checked.
            if (!c.error.empty()) {
                EXPECT_EQ(error, c.error);
            }
        }
    }
}

// A random document of every kind of value, nested a few levels.
template <typename Json>
Json RandomDoc(std::mt19937& rng, int depth) {
    // Yields 0 to n - 1, so n must be positive. A plain modulo gives the same draws for a seed
    // with every standard library, which the std distributions do not promise.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Kinds 0 to 6 are leaves, 7 is an array and 8 an object. From depth 5 on only leaves are
    // drawn, which ends the recursion.
    int kind = depth > 4 ? pick(7) : pick(9);
    switch (kind) {
        case 0:
            return nullptr;
        case 1:
            return pick(2) == 0;
        case 2:
            // Moves the 32-bit draw down to the range -2^31 to 2^31 - 1, so negative numbers occur
            // as well.
            return static_cast<int64_t>(rng()) - (1ll << 31);
        case 3:
            // The shift takes most draws past 32 bits, up to just under 2^52.
            return static_cast<uint64_t>(rng()) << 20;
        case 4: {
            double values[] = {0.0, -0.0, 1.5, 1e300, -2.5e-300, 3.0, 0.1, 123456.789};
            return values[pick(8)];
        }
        case 5: {
            // The text with the invalid byte is why the comparison uses the library's replace
            // handler; its strict one throws on such a string.
            const char* texts[] = {"",
                                   "plain",
                                   "tab\tquote\"back\\slash",
                                   "\xc3\xa9t\xc3\xa9",
                                   "bad \xff utf8",
                                   "\x01\x1f control",
                                   "\xe2\x82\xac"};
            return std::string(texts[pick(7)]);
        }
        case 6:
            return Json::binary({1, 2, 250}, pick(2) == 0 ? 7 : -1);
        case 7: {
            Json a = Json::array();
            // The count is drawn once, from 0 to 3, so empty arrays turn up too.
            for (int i = pick(4); i > 0; --i) {
                a.push_back(RandomDoc<Json>(rng, depth + 1));
            }
            return a;
        }
        default: {
            Json o = Json::object();
            for (int i = pick(4); i > 0; --i) {
                // Keys come from a small pool and can repeat, in which case the later value
                // replaces the earlier one and the object ends up with fewer members than rounds.
                o["k" + std::to_string(pick(10)) + (pick(3) == 0 ? "\xc3\xbc" : "")] =
                    RandomDoc<Json>(rng, depth + 1);
            }
            return o;
        }
    }
}

// Compares 300 documents byte for byte at each indent: -1 is the compact form, while 0 still
// breaks lines but adds no spaces. The assertion leaves only this helper on a mismatch, so the
// caller carries on.
template <typename Json>
void ExpectSameTextAsTheLibrary(std::mt19937& rng) {
    for (int i = 0; i < 300; ++i) {
        Json doc = RandomDoc<Json>(rng, 0);
        for (int indent : {-1, 0, 2, 4}) {
            ASSERT_EQ(JsonReader::Dump(doc, indent),
                      doc.dump(indent, ' ', false, Json::error_handler_t::replace))
                << "indent " << indent;
        }
    }
}

TEST(JsonReaderTest, DumpWritesTheLibrarysTextWithoutRecursing) {
    // The fixed seed makes a failing document come back on the next run. Both calls share the
    // generator, so changing the first also changes the documents of the second.
    std::mt19937 rng(1604);
    ExpectSameTextAsTheLibrary<json>(rng);
    ExpectSameTextAsTheLibrary<ordered_json>(rng);
    EXPECT_EQ(JsonReader::Dump(ordered_json::object()), "{}");
    // An empty container stays on one line even when an indent is given.
    EXPECT_EQ(JsonReader::Dump(ordered_json::array(), 2), "[]");

    // A document deeper than any stack would allow a recursive writer.
    json deep = json::array();
    // Follows the innermost value. The pointer stays valid because a container gets no more
    // children once the walk has stepped into its first, so nothing is moved. Each round adds two
    // levels, 200000 in all, far past what the parsers accept.
    json* at = &deep;
    for (int i = 0; i < 100000; ++i) {
        at->push_back(json::object());
        at = &(*at)[0];
        (*at)["k"] = json::array();
        at = &(*at)["k"];
    }
    std::string text = JsonReader::Dump(deep);
    // Per level {"k":[ and ]}, and the outer brackets.
    EXPECT_EQ(text.size(), 2u + 100000u * 8u);
    EXPECT_EQ(text.substr(0, 8), R"([{"k":[{)");
}

}  // namespace
