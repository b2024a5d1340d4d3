/*
 * Runs the content validator on the real sources with the newsletter switch replaced by a given
 * text, or left out. The result is filtered down to the problems that name Newsletter.json, so a
 * case passes or fails on that file alone.
 */
#include "tools/contentgen/ContentSources.h"
#include "tools/contentgen/ContentValidator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// The content tool's check of the newsletter window's switch: read from its
// first byte, in its own two-field format.
namespace {

// A null pointer means the file is absent, which differs from a file with empty text.
std::vector<std::string> SwitchProblems(const std::string* text) {
    std::vector<std::string> problems;
    contentgen::ContentSources src =
        contentgen::ContentSources::Load(LANTERNHALL_CONTENT_SOURCE_DIR, problems);
    EXPECT_TRUE(problems.empty());
    auto& files = src.remoteFiles;
    // The real switch is taken out first, so the given text is the only entry of that name.
    files.erase(std::remove_if(files.begin(), files.end(),
                               [](const auto& f) { return f.first == "Newsletter.json"; }),
                files.end());
    if (text != nullptr) {
        files.emplace_back("Newsletter.json", *text);
    }
    std::vector<std::string> out;
    for (const std::string& p : contentgen::ContentValidator::ValidateRecords(src)) {
        if (p.find("Newsletter.json") != std::string::npos) {
            out.push_back(p);
        }
    }
    return out;
}

TEST(NewsletterContent, TheSwitchIsCheckedForItsFormatAndAByteOrderMark) {
    struct Case {
        const char* what;
        std::string text;
        bool ok;
    };
    // The last case repeats the first one's JSON after three extra leading bytes, so only those
    // bytes can cause the refusal.
    const Case cases[] = {
        {"on", R"({"Enable": true, "Content": 0})", true},
        {"off", R"({"Enable": false, "Content": 1})", true},
        {"the old format", R"({"enabled": false})", false},
        {"a text switch", R"({"Enable": "yes", "Content": 0})", false},
        {"an unknown content type", R"({"Enable": true, "Content": 7})", false},
        {"a byte-order mark", "\xEF\xBB\xBF{\"Enable\": true, \"Content\": 0}", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SwitchProblems(&c.text).empty(), c.ok) << c.what;
    }
    EXPECT_EQ(SwitchProblems(nullptr).size(), 1u) << "a missing switch";
}

}  // namespace
