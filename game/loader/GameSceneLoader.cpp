/*
 * Covers the current scene with a full-screen overlay while another scene loads in the background.
 * Create builds the overlay and leaves it hidden; ShowLoadingScreen reveals it at zero and starts
 * the LoadScene routine. That routine copies the load's progress into the bar and the label once
 * per frame until the operation is done.
 */
#include "game/loader/GameSceneLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/loader/GameLoader.h"
#include "game/loader/LoaderWidgets.h"

#include <algorithm>

namespace game {

GameSceneLoader* GameSceneLoader::Create(engine::Transform* parent) {
    engine::RectTransform* root = LoaderWidgets::FullScreen(parent, "GameSceneLoader");
    root->gameObject()->AddComponent<engine::Image>()->SetColor({0.05f, 0.04f, 0.08f, 0.92f});
    LoaderWidgets::Bar bar = LoaderWidgets::ProgressBar(root, 160.0f);
    auto* overlay = root->gameObject()->AddComponent<GameSceneLoader>();
    overlay->progressImage = engine::Ref<engine::Image>(bar.fill);
    overlay->loadingText = engine::Ref<engine::Text>(bar.label);
    root->gameObject()->SetActive(false);
    return overlay;
}

void GameSceneLoader::ShowLoadingScreen(int32_t sceneIndex) {
    // A second request would load the scene twice.
    if (loading_) {
        engine::Log::Debug("scene loader: scene {} asked while a load runs, ignored", sceneIndex);
        return;
    }
    // Nothing sets this back to false, so one overlay starts one load at most.
    loading_ = true;
    gameObject()->SetActive(true);
    FormatLoading(0.0f);
    StartRoutine(LoadScene(sceneIndex));
}

void GameSceneLoader::FormatLoading(float progress) {
    if (engine::Image* bar = progressImage.Get()) {
        bar->SetFillAmount(progress);
    }
    if (engine::Text* text = loadingText.Get()) {
        text->SetText(GameLoader::PercentText(progress));
    }
}

engine::Routine GameSceneLoader::LoadScene(int32_t sceneIndex) {
    std::shared_ptr<engine::SceneLoadOperation> load =
        engine::Engine::Get().scenes().LoadSceneAsync(sceneIndex);
    while (!load->IsDone()) {
        // Progress is scaled so that 0.9 already counts as full: 0.45 shows as 50%. Without the
        // cap, a progress of 1.0 would come out as 111%.
        FormatLoading(std::min(1.0f, load->Progress() / 0.9f));
        co_await engine::NextFrame();
    }
}

}  // namespace game
