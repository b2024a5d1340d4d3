#pragma once

#include <string>

namespace engine {

// The few desktop operations the stand-ins hand to the system through SDL.
class SystemBridge {
public:
    // True when SDL's video runs on a real display (not the dummy driver).
    static bool HasDisplay();
    // Opens an already checked URL in the system browser; no shell is involved.
    static bool OpenUrl(const std::string& url);
    static bool SetClipboardText(const std::string& text);
    static std::string ClipboardText();
    // "en", "de", ... from the system's preferred locales or LANG; empty when undetermined.
    static std::string PreferredLanguageCode();
};

}  // namespace engine
