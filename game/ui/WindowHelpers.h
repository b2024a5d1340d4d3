#pragma once

#include <string_view>

namespace engine {
class Text;
}  // namespace engine

namespace game {

class UIController;

// Small shared steps of the window pattern.
class WindowHelpers {
public:
    static UIController* Ui();
    static void PlaySound(std::string_view name);
    static void RemoveWindow();
    // A full window covers the scene: the blurred backdrop on, the top bar off;
    // uncovering puts both back.
    static void CoverScene();
    static void UncoverScene();
    // The label at `fontSize`, made smaller (down to `minFontSize`) until its one
    // line fits its width.
    static void FitText(engine::Text* text, int fontSize, int minFontSize);
};

}  // namespace game
