#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

#include <string>
#include <string_view>

namespace game {

// This edition's consent popup in the loader scene. There is no decline: the
// loader goes on only once the player accepts.
class OrvoGDPRPopup final : public engine::Component {
public:
    // Kept for the popup's look; the loader waits its own second before showing it.
    static constexpr float ShowDelayTime = 1.0f;
    static constexpr std::string_view TermsOfServicePath = "/terms.html";
    static constexpr std::string_view PrivacyPolicyPath = "/privacy.html";

    // The publisher's site (scheme and host) is a setting.
    static void SetPublisherSite(std::string_view site);
    static std::string TermsOfServiceUrl();
    static std::string PrivacyPolicyUrl();

    engine::Signal<> OnAccept;

    void Show();
    void Hide();
    void ShowTermsOfService();
    void ShowPrivacyPolicy();
    void Accept();
};

}  // namespace game
