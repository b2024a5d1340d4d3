#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/story/CutsceneResourceData.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class HttpRequest;
}

namespace game::Cutscene {

// Downloads what a story location needs before its scene loads: each of its
// videos that is not on the device yet, one after another, then its content
// bundle. The map's interface holds the one that downloads; the story scene
// holds one for the lookups of its sprites.
class CutsceneLoader : public engine::Component {
public:
    // Filled from the built-in lists when the loader wakes with none.
    std::vector<CutsceneResourceData> cutscenes;
    std::optional<CutsceneResourceData> currentCutsceneData;
    int32_t currentVideo = -1;
    int32_t allVideos = 0;

    // Called by the map when a story location starts (and again after a
    // failure): stored videos are skipped, so a second pass fetches only the
    // ones still missing.
    void LoadResources(const std::string& cutsceneLocationId);
    // The first entry with that id, or null.
    const CutsceneResourceData* GetData(const std::string& cutsceneLocationId) const;

    void LoadNextVideo();
    void GetAssetBundle();
    engine::Routine GetVideo();

    // Where a video lives on the device, and where the server keeps it.
    static std::filesystem::path VideoPath(const std::string& name);
    static std::string VideoUrl(const std::string& name);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetBar(float progress) const;
    void OnVideoFailed(bool offline);
    void CancelRequest();

    std::shared_ptr<engine::HttpRequest> request_;
};

}  // namespace game::Cutscene
