#pragma once

namespace game {

// What both skip confirmations do once the tutorial is over: the reports and
// the parts of the map's start that waited for the tutorial.
class TutorialSkipActions {
public:
    // Ends the tutorial through its manager, then reports the skip to the
    // engine analytics and to the gateway.
    static void SkipAndReport();
    // The daily reward calendar's start (and its window when due).
    static void ShowDailyReward();
    // Pending game events: marked introduced, saved, shown at once, and the
    // icon of the first active one.
    static void IntroduceGameEvents();
    // The special promotion and special-currency wheel icons.
    static void ShowSpecialPromotionIcon();
    // The active scene is the map.
    static bool IsMapSceneActive();
};

}  // namespace game
