#pragma once

#include <functional>

namespace game {

// What both skip confirmations do once the tutorial is over: the reports and
// the parts of the map's start that waited for the tutorial.
class TutorialSkipActions {
public:
    // Services that live elsewhere; unset entries are skipped with a debug log.
    struct Links {
        // Both analytics reports of a skip.
        std::function<void()> reportSkipTutorial;
        // The daily reward calendar's start (and its window when due).
        std::function<void()> showDailyReward;
        // Marks pending game events introduced, saves, shows them at once and
        // the icon of the first active one.
        std::function<void()> introduceGameEvents;
        // Refreshes the special promotion and wheel icons.
        std::function<void()> showSpecialPromotionIcon;
        // Step 1 of the tutorial; while unset the "Yes" of the skip window is
        // hidden, since a tutorial without steps could never finish.
        std::function<void()> startStep1;
        // The blur of the hidden-object scene's camera.
        std::function<void(bool enabled)> setSceneCameraBlur;
    };
    static inline Links links;

    // Ends the tutorial through its manager and sends both reports.
    static void SkipAndReport();
    static void ShowDailyReward();
    static void IntroduceGameEvents();
    static void ShowSpecialPromotionIcon();
    // The active scene is the map.
    static bool IsMapSceneActive();
};

}  // namespace game
