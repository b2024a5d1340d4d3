#pragma once

#include "engine/platform/WebView.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class MainThreadQueue;

// Desktop web view: opens http and https addresses, and file addresses inside
// the content root, in the system browser, then reports the page loaded
// (200) and closed. Everything else is refused.
class LocalWebView final : public WebView {
public:
    // Receives only checked addresses; returns whether the system took it.
    using Opener = std::function<bool(const std::string& url)>;

    LocalWebView(MainThreadQueue& queue, std::filesystem::path contentRoot, Opener opener);

    // The address to hand on, or nothing with a reason.
    std::optional<std::string> Check(std::string_view url, std::string* reason = nullptr) const;

    bool Open(std::string_view url) override;
    const std::vector<std::string>& opened() const { return opened_; }

    // Through SDL when there is a display; headless it only records.
    static Opener SystemOpener();

private:
    MainThreadQueue* queue_;
    std::filesystem::path contentRoot_;
    Opener opener_;
    std::vector<std::string> opened_;
};

}  // namespace engine
