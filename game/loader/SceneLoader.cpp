/*
 * Builds a full-screen overlay and switches it between a progress bar and an offline message.
 * Showing it turns the object on and picks one view from the connection state at that moment; a
 * later change needs another call. Progress goes to the bar and its percent text together, and
 * each reference is checked before use.
 */
#include "game/loader/SceneLoader.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/loader/GameLoader.h"
#include "game/loader/LoaderWidgets.h"
#include "game/localization/LanguageManager.h"

namespace game {

SceneLoader* SceneLoader::Create(engine::Transform* parent) {
    engine::RectTransform* root = LoaderWidgets::FullScreen(parent, "SceneLoader");
    root->gameObject()->AddComponent<engine::Image>()->SetColor({0.05f, 0.04f, 0.08f, 0.92f});
    LoaderWidgets::Bar bar = LoaderWidgets::ProgressBar(root, 160.0f);
    engine::Text* offline =
        LoaderWidgets::Label(root, "OfflineText", {0.0f, 0.0f}, {1400.0f, 120.0f}, 44, "");
    auto* overlay = root->gameObject()->AddComponent<SceneLoader>();
    overlay->progressImage = engine::Ref<engine::Image>(bar.fill);
    overlay->loadingText = engine::Ref<engine::Text>(bar.label);
    overlay->offlineText = engine::Ref<engine::Text>(offline);
    overlay->loader = engine::Ref<engine::GameObject>(bar.group->gameObject());
    overlay->SetLoadingAssetProgress(0.0f);
    offline->gameObject()->SetActive(false);
    root->gameObject()->SetActive(false);
    return overlay;
}

void SceneLoader::Awake() {
    SetLoadingAssetProgress(0.0f);
}

void SceneLoader::ShowLoadingScreen() {
    gameObject()->SetActive(true);
    if (GameManager::IsInternetConnection()) {
        SetOnlineView();
    } else {
        SetOfflineView();
    }
}

void SceneLoader::HideLoadingScreen() {
    gameObject()->SetActive(false);
}

void SceneLoader::SetOnlineView() {
    // The group holds both the bar and its percent label, so one switch hides or shows the two
    // together.
    if (engine::GameObject* group = loader.Get()) {
        group->SetActive(true);
    }
    if (engine::Text* offline = offlineText.Get()) {
        offline->gameObject()->SetActive(false);
    }
}

void SceneLoader::SetOfflineView() {
    if (engine::GameObject* group = loader.Get()) {
        group->SetActive(false);
    }
    if (engine::Text* offline = offlineText.Get()) {
        LanguageManager* language = GameManager::LanguageManager.Get();
        // The text is looked up each time this view opens, so it follows the current language;
        // without a language manager the id itself is shown.
        offline->SetText(language != nullptr ? language->GetLockit("offline") : "offline");
        offline->gameObject()->SetActive(true);
    }
}

void SceneLoader::SetLoadingAssetProgress(float progress) {
    if (engine::Image* bar = progressImage.Get()) {
        bar->SetFillAmount(progress);
        // The percent is taken from the fill amount read back from the image, so the text agrees
        // with the bar even if the image limits the value. Without an image the given number is
        // used.
        progress = bar->fillAmount();
    }
    if (engine::Text* text = loadingText.Get()) {
        text->SetText(GameLoader::PercentText(progress));
    }
}

}  // namespace game
