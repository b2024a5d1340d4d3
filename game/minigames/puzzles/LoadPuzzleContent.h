#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"

#include <cstdint>
#include <string>

namespace game {

// Fetches a puzzle location's bundle for the map, then loads the puzzle scene.
// Lives on the map's interface root.
class LoadPuzzleContent : public engine::Component {
public:
    // The one on the map's interface root (beside UIController), or null.
    static LoadPuzzleContent* OfMap();

    // The location whose download runs; empty when none.
    std::string puzzleId;

    // Called again by the map after a failed download: one listener stays.
    void DownloadResource(const std::string& idScene);
    void OnAssetBundleDownloadCompleted(const std::string& sceneId, int32_t sceneIndex);
    engine::Routine LoadSceneAsync(int32_t sceneIndex);

    bool listening() const { return completed_.Active(); }

protected:
    void OnDestroy() override { completed_.Reset(); }

private:
    engine::Subscription completed_;
};

}  // namespace game
