/*
 * Switches the popup's object on and off, opens the publisher's pages and signals acceptance. The
 * site text is static, so setting it affects the addresses built afterwards for every instance.
 */
#include "game/loader/QuenfoldGDPRPopup.h"

#include "engine/core/GameObject.h"
#include "game/loader/ExternalLink.h"

namespace game {
namespace {

// A local static is built on first use, so the site is ready however early it is read or set.
std::string& PublisherSite() {
    static std::string site = "https://www.quenfold.example";
    return site;
}

}  // namespace

void QuenfoldGDPRPopup::SetPublisherSite(std::string_view site) {
    while (!site.empty() && site.back() == '/') {
        site.remove_suffix(1);
    }
    PublisherSite() = std::string(site);
}

std::string QuenfoldGDPRPopup::TermsOfServiceUrl() {
    return PublisherSite() + std::string(TermsOfServicePath);
}

std::string QuenfoldGDPRPopup::PrivacyPolicyUrl() {
    return PublisherSite() + std::string(PrivacyPolicyPath);
}

void QuenfoldGDPRPopup::Show() {
    gameObject()->SetActive(true);
}

void QuenfoldGDPRPopup::Hide() {
    gameObject()->SetActive(false);
}

void QuenfoldGDPRPopup::ShowTermsOfService() {
    ExternalLink::Open(TermsOfServiceUrl());
}

void QuenfoldGDPRPopup::ShowPrivacyPolicy() {
    ExternalLink::Open(PrivacyPolicyUrl());
}

void QuenfoldGDPRPopup::Accept() {
    // Accepting does not hide the popup; that is left to whoever subscribes.
    OnAccept.Dispatch();
}

}  // namespace game
