/*
 * Builds the world the library tests run in. Part, Chapter, Person and Catalogue nest into the
 * JSON text of a catalogue, LibraryServer serves that text from its own copy of the sample server,
 * and the short accessors below reach the manager and windows of the running game. The accessors
 * go through GameManager's statics on each call, so they need a booted game and nothing they
 * return should be kept across a restart.
 */
#pragma once

#include "engine/io/AssetBundleWriter.h"
#include "engine/io/AtomicFile.h"
#include "game/progression/library/LibraryManager.h"
#include "game/progression/library/ui/LibraryPartSlot.h"
#include "game/progression/library/ui/LibraryScrollView.h"
#include "game/progression/library/ui/LibraryWindow.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowsCreator.h"
#include "tests/game/shop/ShopBoot.h"
#include "tests/support/TestHttpServer.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace game::librarytest {

using Json = nlohmann::ordered_json;

// Resources are given as the plain numbers the catalogue stores. The tests pass the stars needed
// and the price, and leave the reading reward at its defaults.
inline Json Part(const std::string& id, int order, int unlockStars, int price, int rewardValue = -1,
                 int rewardResource = 19) {
    return {{"Id", id},
            {"Order", order},
            {"UnlockValue", unlockStars},
            {"UnlockResource", 0},
            {"BuyValue", price},
            {"BuyResource", 3},
            {"RewardForReadingValue", rewardValue},
            {"RewardForReadingResource", rewardResource}};
}

inline Json Chapter(const std::string& id, int order, Json parts) {
    return {{"Id", id}, {"Order", order}, {"Image", "pic_" + id}, {"Parts", std::move(parts)}};
}

inline Json Person(const std::string& id, Json chapters) {
    return {{"Id", id}, {"Chapters", std::move(chapters)}};
}

// Puts the UTF-8 byte order mark in front, as the sample catalogue has it; a test that wants the
// text without it cuts three bytes. The key "UpggradeLevel" is spelled this way on purpose of the
// format, so keep it.
inline std::string Catalogue(Json persons, const std::string& sector = "sector_9") {
    return "\xEF\xBB\xBF" +
           Json({{"UnlockRequirements", {{"SectorId", sector}, {"UpggradeLevel", -1}}},
                 {"Persons", std::move(persons)}})
               .dump(1);
}

// A copy of the sample server whose catalogue is `text` (missing when empty)
// and which can take person bundles of its own, served over HTTP.
class LibraryServer {
public:
    // Starts from a fresh copy, so changes left by an earlier server under the same root are gone.
    // The catalogue is in place before the HTTP server starts.
    LibraryServer(const std::filesystem::path& root, const std::string& text) {
        dir_ = root / "server";
        std::filesystem::remove_all(dir_);
        std::filesystem::copy(shoptest::GeneratedServerDir(), dir_,
                              std::filesystem::copy_options::recursive);
        SetCatalogue(text);
        http_ = std::make_unique<testsupport::TestHttpServer>(dir_);
    }
    void SetCatalogue(const std::string& text) {
        const auto file = dir_ / "lanternhall" / "Library.json";
        // Removed first in each case: with an empty text nothing is written afterwards, and a
        // request for the catalogue finds no file.
        std::filesystem::remove(file);
        if (!text.empty()) {
            EXPECT_TRUE(engine::AtomicFile::Write(file, text));
        }
    }
    // A bundle "library_<person>" holding these text assets, in the version list.
    void AddPersonBundle(const std::string& person,
                         const std::vector<std::pair<std::string, std::string>>& texts) {
        engine::AssetBundleWriter writer;
        for (const auto& [name, text] : texts) {
            writer.Add(name, std::string_view(text));
        }
        // Writes the bundle and then lists it. A game that is already running has read the old
        // list, so a test must boot again after this call.
        const auto platforms = dir_ / "lanternhall" / "Platforms";
        ASSERT_TRUE(writer.Write(platforms / "Android" / ("library_" + person + ".bundle")));
        const auto list = platforms / "AssetBundleAndroidVersion.json";
        std::string body = startup_test::ReadAll(list);
        const std::string bom = "\xEF\xBB\xBF";
        // Checks only the very start of the text. The mark is taken off for parsing and put back
        // on writing, so the list keeps the form it had.
        const bool hasBom = body.rfind(bom, 0) == 0;
        Json versions = Json::parse(hasBom ? body.substr(bom.size()) : body);
        versions["versions"].push_back(
            {{"assetBundleName", "library_" + person}, {"assetBundleVersion", 7}});
        startup_test::WriteAll(list, (hasBom ? bom : std::string()) + versions.dump(1));
    }
    std::string Url() const { return http_->Url(""); }

private:
    std::filesystem::path dir_;
    std::unique_ptr<testsupport::TestHttpServer> http_;
};

inline LibraryManager& Library() {
    return *GameManager::LibraryManager;
}

inline WindowsCreator* Creator() {
    return GameManager::UIController->windowsCreator.Get();
}
// The cast gives null when the creator's window is of another type; List() below uses the result
// without a check.
inline LibraryWindow* Window() {
    return dynamic_cast<LibraryWindow*>(Creator()->Get(WindowType::LibraryWindow));
}
inline LibraryBookWindow* Book() {
    return dynamic_cast<LibraryBookWindow*>(Creator()->Get(WindowType::LibraryBookWindow));
}
inline LibraryLockedWindow* Locked() {
    return dynamic_cast<LibraryLockedWindow*>(Creator()->Get(WindowType::LibraryLockedWindow));
}
inline LibraryScrollView* List() {
    return Window()->_libraryScrollView.Get();
}
// Asks the whole hierarchy, so a component under a hidden parent counts as not shown, and so does
// null.
inline bool Shown(const engine::Component* c) {
    return c != nullptr && c->gameObject()->activeInHierarchy();
}
inline bool Shown(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeInHierarchy();
}

}  // namespace game::librarytest
