/*
 * Checks the pure rules behind the loader: whether a server file demands an app update, how a
 * version string becomes one number, how the bar's fill becomes a label, and how a map bundle is
 * named. None of it starts a game, since the tests call static functions with plain values. In the
 * table cases a required update needs a readable Android entry above a readable installed version,
 * and doubtful input gives no update.
 */
#include "game/loader/AppUpdateRequiredPopup.h"
#include "game/loader/GameLoader.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

// The leading three bytes are a UTF-8 byte order mark, so cases built here also prove that the
// parser gets past one.
std::string File(const std::string& platform, const std::string& version) {
    return "\xEF\xBB\xBF{\"Data\":[{\"Platform\":\"" + platform + "\",\"Version\":\"" + version +
           "\"}]}";
}

struct VersionCase {
    const char* file;
    const char* installed;
    bool required;
};

TEST(AppUpdateRequiredPopupTest, ComparesAsTheServerFileAndTheAppVersionSay) {
    const std::string older = File("Android", "1.4.0");
    const std::string tens = File("Android", "1.10.0");
    const std::string carry = File("Android", "1.2.150");
    const std::string twoParts = File("Android", "1.4");
    const std::string otherPlatform = File("IPhonePlayer", "9.0.0");
    const std::string notNumber = File("Android", "1.x.0");
    // With weights 10000, 100 and 1, 1.10.0 gives 11000 and beats 1.9.99 at 10999. Parts carry
    // over: 1.2.150 and 1.3.50 both give 10350, so no update is required.
    const VersionCase cases[] = {
        {older.c_str(), "1.3.9", true},
        {older.c_str(), "1.4.0", false},
        {older.c_str(), "1.4.0.7", false},
        {tens.c_str(), "1.9.99", true},
        {carry.c_str(), "1.3.50", false},
        {twoParts.c_str(), "0.0.1", false},
        {otherPlatform.c_str(), "0.0.1", false},
        {notNumber.c_str(), "0.0.1", false},
        {older.c_str(), "1.3", false},
        {older.c_str(), "", false},
        {"not json", "0.0.1", false},
        {"{\"Data\":5}", "0.0.1", false},
    };
    for (const VersionCase& c : cases) {
        EXPECT_EQ(AppUpdateRequiredPopup::IsUpdateRequired(c.file, c.installed), c.required)
            << c.file << " vs " << c.installed;
    }
}

TEST(AppUpdateRequiredPopupTest, FirstAndroidEntryWins) {
    const std::string file =
        R"({"Data":[{"Platform":"IPhonePlayer","Version":"0.0.1"},)"
        R"({"Platform":"Android","Version":"2.0.0"},{"Platform":"Android","Version":"0.0.1"}]})";
    EXPECT_TRUE(AppUpdateRequiredPopup::IsUpdateRequired(file, "1.0.0"));
}

TEST(AppUpdateRequiredPopupTest, VersionNumbersRefuseSignsAndBlanks) {
    // 1 * 10000 + 2 * 100 + 3 = 10203; a fourth part changes nothing.
    EXPECT_EQ(AppUpdateRequiredPopup::VersionNumber("1.2.3"), 10203);
    EXPECT_EQ(AppUpdateRequiredPopup::VersionNumber("1.2.3.4"), 10203);
    EXPECT_FALSE(AppUpdateRequiredPopup::VersionNumber("1.-2.3"));
    EXPECT_FALSE(AppUpdateRequiredPopup::VersionNumber("1. 2.3"));
    EXPECT_FALSE(AppUpdateRequiredPopup::VersionNumber("1..3"));
    EXPECT_FALSE(AppUpdateRequiredPopup::VersionNumber("1.2."));
}

TEST(GameLoaderTest, PercentRoundsHalfToEven) {
    // Eighths are exact in binary, so 12.5, 37.5 and 62.5 are true ties and go to the even
    // neighbours 12, 38 and 62.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0%"},  {0.125f, "12%"}, {0.25f, "25%"},   {0.375f, "38%"},
        {0.5f, "50%"}, {0.625f, "62%"}, {0.999f, "100%"}, {1.0f, "100%"},
    };
    for (const auto& [fill, text] : cases) {
        EXPECT_EQ(GameLoader::PercentText(fill), text) << fill;
    }
}

TEST(GameLoaderTest, MapBundleNames) {
    EXPECT_EQ(GameLoader::MapBundleName(0), "map_0");
    EXPECT_EQ(GameLoader::MapBundleName(12), "map_12");
}

}  // namespace
}  // namespace game
