#pragma once

namespace game {

class GameLoader;

// The loader scene's own objects: the loading panel with its bar, percent and
// offline labels, the consent and update popups, the version labels and the
// post-intro video player, wired to a GameLoader. Building it twice in one
// scene gives the one loader back.
class LoaderSceneUi {
public:
    static GameLoader* Build();
};

}  // namespace game
