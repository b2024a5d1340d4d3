#pragma once

#include "engine/core/Object.h"
#include "game/content/records/LocationRecords.h"
#include "game/ui/BaseWindow.h"

#include <string>

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// Announces the special object to find once every listed item is found: its
// picture in the picture modes, its name in the word modes.
class SpecialItemWindow final : public BaseWindow {
public:
    engine::Ref<engine::GameObject> imageSlot;
    engine::Ref<engine::Image> specialItemImage;
    engine::Ref<engine::GameObject> wordSlot;
    engine::Ref<engine::Text> specialItemText;

    void Create(const std::string& specialItemId, HoType::Type hoType);
    void Show() override;
    void Hide() override;
    void Close() override;

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

private:
    void ShowGroups(bool picture, bool word);
};

}  // namespace game
