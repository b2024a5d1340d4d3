#pragma once

#include "engine/core/Object.h"
#include "game/localization/SystemLanguage.h"
#include "game/ui/BaseWindow.h"

#include <functional>
#include <optional>

namespace engine {
class GameObject;
class RectTransform;
class ToggleGroup;
class Transform;
}  // namespace engine

namespace game {

// Lists the languages the texts come in; confirming another one stores it and
// reloads the map so every label is drawn again.
class LanguageChoiceWindow final : public BaseWindow {
public:
    // Builds one row (it carries a ChangeLanguageComponent) under the parent.
    std::function<engine::GameObject*(engine::Transform* parent)> rowTemplate;
    engine::Ref<engine::RectTransform> contentTransform;

    void Show() override;
    void Hide() override;
    void Close() override;

    void Create();
    // The confirm button.
    void ChangeLanguage();
    // The language of the first row switched on.
    std::optional<SystemLanguage> ChosenLanguage() const;

    static engine::GameObject* BuildTemplate(engine::Transform* parent);
    static engine::GameObject* BuildRow(engine::Transform* parent);

private:
    static void ReloadMap();

    engine::Ref<engine::ToggleGroup> myToggleGroup;
};

}  // namespace game
