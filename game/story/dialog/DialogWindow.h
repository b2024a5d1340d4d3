#pragma once

#include "engine/core/Object.h"
#include "game/content/records/DialogRecords.h"
#include "game/ui/BaseWindow.h"

#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The dialog window of the map, the puzzle scenes and the scripted cutscenes:
// up to three portraits (or an item picture in the third place), a cloud over
// the speaker with the speaker's name, and the line's text.
class DialogWindow final : public BaseWindow {
public:
    static constexpr std::string_view NEXT_BUTTON_NAME = "DialogNextButton";
    engine::Ref<engine::Text> dialogText;
    engine::Ref<engine::Image> specialObjectImage;
    // Slots 1 to 3.
    std::vector<engine::Ref<engine::Image>> personsImage;
    std::vector<engine::Ref<engine::Text>> personNames;
    std::vector<engine::Ref<engine::Image>> personsCloud;
    float cachedMatchWidthOrHeight = 0.0f;
    bool hoScene = false;

    // Renders one line.
    void Create(const Dialog& dialog, bool isHoScene);
    // Advances the dialog; the advance button and the tutorial's spotlight call it.
    void Refresh();

    void Show() override;
    void Hide() override;
    void Close() override;

    void ModifyScaler();
    void ResetScaler();

    // The window's object tree under the parent: the map's window factory, the
    // puzzle scenes and the cutscenes build it the same way.
    static engine::GameObject* BuildTemplate(engine::Transform* parent);
};

}  // namespace game
