#pragma once

#include "engine/core/Object.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

// The steps both energy video windows share: the backdrop of the scene they
// are in, the video request, the reports and the debug buttons.
class AdWindowHelpers {
public:
    static void ShowBlend();
    static void HideBlend();
    // Runs exactly one of the three through the ads gateway; logs when it is absent.
    static void ShowRewardedAd(std::function<void()> granted, std::function<void()> declined,
                               std::function<void()> unavailable);
    // The same for a component with OnRewardGranted, OnRewardDeclined and
    // OnRewardUnavailable; an answer that comes after it is gone runs nothing.
    template <typename T>
    static void ShowRewardedAdTo(T* target) {
        engine::Ref<T> self(target);
        ShowRewardedAd(
            [self] {
                if (T* t = self.Get()) {
                    t->OnRewardGranted();
                }
            },
            [self] {
                if (T* t = self.Get()) {
                    t->OnRewardDeclined();
                }
            },
            [self] {
                if (T* t = self.Get()) {
                    t->OnRewardUnavailable();
                }
            });
    }
    // "watch_ad" with a source for each reporter, and the completed video.
    static void ReportWatchAd(const std::string& analyticsSource, const std::string& orvoSource);
    static void ReportSpendSpecialCurrency(const std::string& source);
    // The grant, decline and unavailable buttons of the debug tools, off
    // unless the debug tools are on.
    static engine::GameObject* BuildDebugPanel(engine::RectTransform* parent, float x, float y,
                                               std::function<void()> grant,
                                               std::function<void()> decline,
                                               std::function<void()> unavailable);
};

}  // namespace game
