/*
 * Keeps the windows in a vector whose back is the top, with the shown one noted apart in
 * currentWindow. AddWindow and RemoveWindow change the vector first, then hide the current window
 * and show whatever is now at the back. The getters first prune entries whose tracked object has
 * died, which is why const methods change the mutable members. Clear hides the live windows before
 * dropping them, while ForceClear drops the entries without calling them.
 */
#include "game/ui/WindowManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/shop/ui/PromotionWindow.h"

#include <cxxabi.h>
#include <algorithm>
#include <cstdlib>
#include <memory>

namespace game {
namespace {

// typeid on a reference gives the object's dynamic class. __cxa_demangle allocates its result with
// malloc, hence std::free as the deleter; if it fails, the raw name is returned.
std::string TypeName(const IWindow& window) {
    const char* raw = typeid(window).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(raw);
}

}  // namespace

void WindowManager::Awake() {
    GameManager::Register(GameManager::WindowManager, this);
}

WindowManager::Entry WindowManager::MakeEntry(IWindow* window) {
    Entry e;
    e.window = window;
    // Only a window that is also an engine::Object can be watched through a Ref. For others
    // tracked stays false and Alive is true for good, so they must be taken off the stack before
    // they are destroyed.
    if (auto* obj = dynamic_cast<engine::Object*>(window)) {
        e.object = engine::Ref<engine::Object>(obj);
        e.tracked = true;
    }
    return e;
}

void WindowManager::Prune() const {
    windows.erase(
        std::remove_if(windows.begin(), windows.end(), [](const Entry& e) { return !e.Alive(); }),
        windows.end());
    if (currentWindow.window != nullptr && !currentWindow.Alive()) {
        currentWindow = Entry{};
    }
}

int WindowManager::IndexOf(const IWindow* window) const {
    for (size_t i = 0; i < windows.size(); ++i) {
        if (windows[i].window == window) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Matches the dynamic type exactly, so a subclass of the asked type is not found, unlike in
// IsPromotionWindow. Pruning comes first because typeid here reads the window object itself.
int WindowManager::FindExact(const std::type_info& type) const {
    Prune();
    for (size_t i = 0; i < windows.size(); ++i) {
        if (typeid(*windows[i].window) == type) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

IWindow* WindowManager::CurrentWindow() const {
    Prune();
    return currentWindow.window;
}

std::vector<IWindow*> WindowManager::Windows() const {
    Prune();
    std::vector<IWindow*> out;
    for (const Entry& e : windows) {
        out.push_back(e.window);
    }
    return out;
}

size_t WindowManager::Count() const {
    Prune();
    return windows.size();
}

void WindowManager::PlaySound(const char* name) const {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(name, 0.0f);
    }
}

void WindowManager::DispatchEvent(std::string_view name) const {
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->Dispatch(name);
    }
}

void WindowManager::HideCurrentWindow() {
    if (currentWindow.window == nullptr || !currentWindow.Alive()) {
        currentWindow = Entry{};
        return;
    }
    IWindow* window = currentWindow.window;
    window->Hide();
    DispatchEvent(EventManager::WINDOW_HIDE);
    // Cleared only after the dispatch, so handlers that run during it can still get this window
    // from CurrentWindow.
    currentWindow = Entry{};
}

bool WindowManager::IsPromotionWindow(const IWindow* window) {
    return dynamic_cast<const PromotionWindow*>(window) != nullptr;
}

void WindowManager::ShowNextWindow() {
    Prune();
    if (windows.empty()) {
        return;
    }
    // Set before the sound, the event and Show, so code they call already sees the new window as
    // the current one.
    currentWindow = windows.back();
    IWindow* window = currentWindow.window;
    const bool promotion = IsPromotionWindow(window);
    PlaySound(promotion ? PROMOTION_SOUND : OPEN_SOUND);
    DispatchEvent(EventManager::WINDOW_SHOW);
    window->Show();
}

void WindowManager::AddWindow(IWindow* window) {
    if (window == nullptr) {
        engine::Log::Warn("window stack: asked to push no window");
        return;
    }
    Prune();
    int at = IndexOf(window);
    // A window already in the stack moves to the top instead of being listed twice: adding A to
    // [A, B] gives [B, A]. Adding the one on show hides it and shows it anew.
    if (at >= 0) {
        windows.erase(windows.begin() + at);
    }
    windows.push_back(MakeEntry(window));
    HideCurrentWindow();
    ShowNextWindow();
}

void WindowManager::RemoveWindow() {
    Prune();
    if (windows.empty()) {
        return;
    }
    // Prune has set a dead current window to null, which no entry holds because AddWindow refuses
    // null, so IndexOf then gives -1.
    int at = IndexOf(currentWindow.window);
    if (at >= 0) {
        windows.erase(windows.begin() + at);
    } else {
        windows.pop_back();  // the current one died with its scene: the top goes
    }
    HideCurrentWindow();
    ShowNextWindow();
}

void WindowManager::RemoveAtIndex(int index) {
    // FindExact's -1 ends here, so RemoveWindowType does nothing when no such window is in the
    // stack.
    if (index < 0 || index >= static_cast<int>(windows.size())) {
        return;
    }
    if (windows[static_cast<size_t>(index)].window == currentWindow.window) {
        RemoveWindow();
        return;
    }
    // A covered window was hidden when the window above it was pushed; hiding
    // it again would undo the shown window's state (bar, backdrop, colliders).
    windows.erase(windows.begin() + index);
}

void WindowManager::CloseWindow() {
    if (IWindow* window = CurrentWindow()) {
        window->Close();
    }
}

void WindowManager::RecreateWindow() {
    if (IWindow* window = CurrentWindow()) {
        window->Reload();
    }
}

bool WindowManager::HasWindows() const {
    Prune();
    return !windows.empty();
}

bool WindowManager::IsLastWindow(const IWindow* window) const {
    Prune();
    // Last means topmost, not the only one left.
    return window != nullptr && !windows.empty() && windows.back().window == window;
}

std::string WindowManager::GetLastWindowName() const {
    Prune();
    if (windows.empty()) {
        return {};
    }
    IWindow* top = windows.back().window;
    std::string name;
    // A window that is no component, or has no object, leaves the name empty; the result is then a
    // space and the class in brackets.
    if (auto* comp = dynamic_cast<engine::Component*>(top)) {
        if (comp->gameObject() != nullptr) {
            name = comp->gameObject()->name();
        }
    }
    return name + " (" + TypeName(*top) + ")";
}

void WindowManager::Clear() {
    Prune();
    // Hide may push or pop; walk a copy.
    std::vector<Entry> copy = windows;
    for (const Entry& e : copy) {
        // Checked again for each entry, since hiding an earlier window may have destroyed this
        // one. No WINDOW_HIDE event is sent here, unlike in HideCurrentWindow.
        if (e.Alive()) {
            e.window->Hide();
        }
    }
    windows.clear();
    currentWindow = Entry{};
}

void WindowManager::ForceClear() {
    windows.clear();
    currentWindow = Entry{};
}

}  // namespace game
