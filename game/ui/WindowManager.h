#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ui/IWindow.h"

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace game {

// The window stack: only the top window is shown. Lives for the whole run;
// the windows it holds belong to scenes, so a window whose object is gone is
// dropped from the stack instead of being called.
class WindowManager final : public engine::Component {
public:
    static constexpr const char* OPEN_SOUND = "open_window";
    static constexpr const char* PROMOTION_SOUND = "promotion";

    // The promotion window (and its subclasses) has its own sound.
    static bool IsPromotionWindow(const IWindow* window);

    void AddWindow(IWindow* window);
    void RemoveWindow();
    void CloseWindow();
    void RecreateWindow();
    bool HasWindows() const;
    bool IsLastWindow(const IWindow* window) const;
    std::string GetLastWindowName() const;
    void Clear();
    void ForceClear();

    template <typename T>
    bool HasWindowType() const {
        return FindExact(typeid(T)) >= 0;
    }
    template <typename T>
    void RemoveWindowType() {
        RemoveAtIndex(FindExact(typeid(T)));
    }

    IWindow* CurrentWindow() const;
    // Bottom first.
    std::vector<IWindow*> Windows() const;
    size_t Count() const;

protected:
    void Awake() override;

private:
    struct Entry {
        IWindow* window = nullptr;
        engine::Ref<engine::Object> object;  // empty for windows that are not objects
        bool tracked = false;

        bool Alive() const { return !tracked || static_cast<bool>(object); }
    };

    static Entry MakeEntry(IWindow* window);
    void Prune() const;
    int IndexOf(const IWindow* window) const;
    int FindExact(const std::type_info& type) const;
    void RemoveAtIndex(int index);
    void HideCurrentWindow();
    void ShowNextWindow();
    void PlaySound(const char* name) const;
    void DispatchEvent(std::string_view name) const;

    mutable std::vector<Entry> windows;
    // No window when its pointer is null.
    mutable Entry currentWindow;
};

}  // namespace game
