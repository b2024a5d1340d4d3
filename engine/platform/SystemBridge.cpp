/*
 * Wraps SDL's calls for links, the clipboard and the preferred language, turning its status codes
 * and C strings into bools and std::string. The clipboard functions ask HasDisplay first and do
 * nothing without a real video driver; opening a link and finding the language do not depend on
 * it.
 */
#include "engine/platform/SystemBridge.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {
std::string LanguageOf(const char* tag) {
    // "de_DE.UTF-8", "pt-BR", "C": keep the leading letters only.
    std::string code;
    for (const char* p = tag; *p != '\0' && std::isalpha(static_cast<unsigned char>(*p)); ++p) {
        code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*p))));
    }
    // "pt-BR" gives "pt", while "C" and "POSIX" are too short or too long and give an empty
    // string.
    if (code.size() < 2 || code.size() > 3) {
        return {};
    }
    return code;
}
}  // namespace

bool SystemBridge::HasDisplay() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "dummy") != 0 &&
           std::strcmp(driver, "offscreen") != 0;
}

bool SystemBridge::OpenUrl(const std::string& url) {
    return SDL_OpenURL(url.c_str()) == 0;
}

bool SystemBridge::SetClipboardText(const std::string& text) {
    return HasDisplay() && SDL_SetClipboardText(text.c_str()) == 0;
}

std::string SystemBridge::ClipboardText() {
    if (!HasDisplay()) {
        return {};
    }
    char* text = SDL_GetClipboardText();
    std::string out = text != nullptr ? text : "";
    // SDL allocated the buffer, so SDL must free it, after the copy above is made.
    SDL_free(text);
    return out;
}

std::string SystemBridge::PreferredLanguageCode() {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string code = locales[0].language != nullptr ? LanguageOf(locales[0].language) : "";
        SDL_free(locales);
        if (!code.empty()) {
            return code;
        }
    }
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        // The first variable that is set decides, even if it yields no code: LC_ALL=C returns
        // empty without a look at LANG.
        if (value != nullptr && *value != '\0') {
            return LanguageOf(value);
        }
    }
    return {};
}

}  // namespace engine
