#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

#include <string>
#include <string_view>

namespace game {

// The studio edition's consent popup. It is part of the loader scene, but this
// edition never shows it.
class QuenfoldGDPRPopup final : public engine::Component {
public:
    static constexpr float ShowDelayTime = 1.0f;
    static constexpr std::string_view TermsOfServicePath = "/tos.php";
    static constexpr std::string_view PrivacyPolicyPath = "/pp.php";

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
