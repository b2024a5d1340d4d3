/*
 * Drives the language window on a real map scene: what it lists, what a mere close does, and what
 * a new choice sets off. SetUp puts the event, window and language services on one object that
 * outlives scene loads, then loads the map. Open shows the window through the UI controller and
 * Rows reads its list. Choosing a row changes nothing in the game until ChangeLanguage is called;
 * with another language that stores it, raises the event, closes the window and reloads the map.
 */
#include "game/localization/LanguageChoiceWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/Config.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/localization/ChangeLanguageComponent.h"
#include "game/localization/LanguageManager.h"
#include "game/localization/LockitBehaviour.h"
#include "game/map/MapController.h"
#include "game/map/MapScene.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowsCreator.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// The name is moved from last, because the id (its first two letters, so "German" gives "Ge") and
// the display name are taken from it first.
LanguageRecord Language(std::string exportName, std::vector<LockitRecord> rows) {
    LanguageRecord rec;
    rec.languageId = exportName.substr(0, 2);
    rec.languageName = exportName;
    rec.languageExportName = std::move(exportName);
    rec.lockits = std::move(rows);
    return rec;
}

class LanguageChoiceWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::ResetRunState();
        auto* services = engine::GameObject::Create("Services");
        services->AddComponent<EventManager>();
        services->AddComponent<WindowManager>();
        languages = services->AddComponent<LanguageManager>();
        LockitDatabase db;
        db.Add(Language("English", {{"English", "English"}, {"German", "Deutsch"}, {"ok", "OK"}}));
        db.Add(Language("German", {{"English", "Englisch"}, {"German", "Deutsch"}, {"ok", "Gut"}}));
        languages->Init(std::move(db));
        // Sets the language outright, so the tests do not depend on the device's language.
        languages->ChangeLanguage(SystemLanguage::English);
        // Needed before the scene load below, which would otherwise take the services with it.
        engine::DontDestroyOnLoad(services);
        game.LoadScene(Config::MAP_SCENE_ID);
        game.Step();
    }
    void TearDown() override {
        // Windows are cleared while their manager is still registered; after the reset below the
        // slot could no longer be relied on to reach it.
        if (WindowManager* w = GameManager::WindowManager.Get()) {
            w->ForceClear();
        }
        GameManager::ResetRunState();
    }

    // Gives null when the topmost window is of another type, so a test that expects the window can
    // check for that.
    LanguageChoiceWindow* Open() {
        GameManager::UIController->ShowLanguageChoiceWindow();
        return dynamic_cast<LanguageChoiceWindow*>(GameManager::WindowManager->CurrentWindow());
    }
    // Rows come in the order of the content's children. The pointers belong to the current list
    // and are fetched again after the window is reopened.
    std::vector<ChangeLanguageComponent*> Rows(LanguageChoiceWindow* w) {
        std::vector<ChangeLanguageComponent*> rows;
        for (size_t i = 0; i < w->contentTransform->childCount(); ++i) {
            rows.push_back(w->contentTransform->GetChild(i)
                               ->gameObject()
                               ->GetComponent<ChangeLanguageComponent>());
        }
        return rows;
    }

    testsupport::TestGame game{
        testsupport::TestGame::WithScenes([](engine::SceneManager& s) { RegisterMapScene(s); })};
    LanguageManager* languages = nullptr;
};

TEST_F(LanguageChoiceWindowTest, ListsLanguagesWithCurrentOneOn) {
    LanguageChoiceWindow* w = Open();
    ASSERT_NE(w, nullptr);
    auto rows = Rows(w);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->MyLanguage(), SystemLanguage::English);
    EXPECT_EQ(rows[1]->MyLanguage(), SystemLanguage::German);
    EXPECT_TRUE(rows[0]->MyToggle()->isOn());
    EXPECT_FALSE(rows[1]->MyToggle()->isOn());
    // The label is the current language's text for the id "German". The English record holds
    // "Deutsch" there.
    EXPECT_EQ(rows[1]->labelText->text(), "Deutsch");
    EXPECT_EQ(rows[0]->labelText->fontSize(), rows[0]->selectedSize);
    EXPECT_EQ(rows[1]->labelText->fontSize(), rows[1]->defaultSize);

    // Turning a row on restyles both through the group.
    rows[1]->MyToggle()->SetIsOn(true);
    EXPECT_FALSE(rows[0]->MyToggle()->isOn());
    EXPECT_EQ(rows[1]->labelText->fontSize(), rows[1]->selectedSize);
    EXPECT_EQ(rows[0]->labelText->fontSize(), rows[0]->defaultSize);

    // Showing again rebuilds the list rather than adding to it.
    GameManager::WindowManager->RemoveWindow();
    w = Open();
    EXPECT_EQ(Rows(w).size(), 2u);
    // German was switched on above but not confirmed, so the reopened window starts from the
    // language in use.
    EXPECT_EQ(w->ChosenLanguage(), SystemLanguage::English);
}

TEST_F(LanguageChoiceWindowTest, KeepingTheLanguageOnlyCloses) {
    MapController* map = GameManager::MapController.Get();
    ASSERT_NE(map, nullptr);
    LanguageChoiceWindow* w = Open();
    w->ChangeLanguage();
    // Gives a wrongly requested reload some frames to happen before the map is compared.
    game.StepFrames(10);
    EXPECT_FALSE(GameManager::WindowManager->HasWindows());
    // The same map scene: nothing was reloaded.
    EXPECT_EQ(GameManager::MapController.Get(), map);
    EXPECT_EQ(languages->CurrentLanguage(), SystemLanguage::English);
}

TEST_F(LanguageChoiceWindowTest, ChoosingAnotherStoresRaisesAndRelabelsAfterReload) {
    int changed = 0;
    GameManager::EventManager->Add(EventManager::LANGUAGE_CHANGED, languages, "t",
                                   [&] { ++changed; });
    // A Ref turns false when its object is destroyed. The wait below needs both that and a new
    // controller in the slot, so it cannot end on the old map.
    engine::Ref<MapController> before = GameManager::MapController;
    LanguageChoiceWindow* w = Open();
    Rows(w)[1]->MyToggle()->SetIsOn(true);
    w->ChangeLanguage();
    // The map controller reloads its scene: a fresh controller takes the slot.
    ASSERT_TRUE(game.RunUntil([&] { return GameManager::MapController && !before; }, 600,
                              "the map scene reloaded"));
    EXPECT_EQ(languages->CurrentLanguage(), SystemLanguage::German);
    EXPECT_EQ(changed, 1);
    EXPECT_FALSE(GameManager::WindowManager->HasWindows());

    // The reloaded map's labels read the new language when they are enabled.
    ASSERT_NE(GameManager::UIController.Get(), nullptr);
    auto* label = engine::GameObject::Create("Label");
    // The object stays inactive until lockitId is set, because the label reads its text when it is
    // enabled.
    label->SetActive(false);
    label->AddComponent<engine::Text>();
    label->AddComponent<LockitBehaviour>()->lockitId = "ok";
    label->SetActive(true);
    EXPECT_EQ(label->GetComponent<engine::Text>()->text(), "Gut");
    w = Open();
    // The rows are now labelled from the German record, where the id "English" reads "Englisch".
    EXPECT_EQ(Rows(w)[0]->labelText->text(), "Englisch");
    EXPECT_TRUE(Rows(w)[1]->MyToggle()->isOn());
}

}  // namespace
}  // namespace game
