/*
 * Shows and hides the popup's object, opens the publisher's two pages and passes acceptance on as
 * a signal. Both addresses are joined from one site text shared by the whole class.
 */
#include "game/loader/OrvoGDPRPopup.h"

#include "engine/core/GameObject.h"
#include "game/loader/ExternalLink.h"

namespace game {
namespace {

std::string& PublisherSite() {
    static std::string site = "https://www.orvo.example";
    return site;
}

}  // namespace

void OrvoGDPRPopup::SetPublisherSite(std::string_view site) {
    // The page paths begin with a slash, so trailing ones are cut: a site ending in two slashes
    // still gets one before "terms.html".
    while (!site.empty() && site.back() == '/') {
        site.remove_suffix(1);
    }
    PublisherSite() = std::string(site);
}

std::string OrvoGDPRPopup::TermsOfServiceUrl() {
    return PublisherSite() + std::string(TermsOfServicePath);
}

std::string OrvoGDPRPopup::PrivacyPolicyUrl() {
    return PublisherSite() + std::string(PrivacyPolicyPath);
}

void OrvoGDPRPopup::Show() {
    gameObject()->SetActive(true);
}

void OrvoGDPRPopup::Hide() {
    gameObject()->SetActive(false);
}

void OrvoGDPRPopup::ShowTermsOfService() {
    ExternalLink::Open(TermsOfServiceUrl());
}

void OrvoGDPRPopup::ShowPrivacyPolicy() {
    ExternalLink::Open(PrivacyPolicyUrl());
}

void OrvoGDPRPopup::Accept() {
    OnAccept.Dispatch();
}

}  // namespace game
