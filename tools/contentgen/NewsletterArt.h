#pragma once

namespace contentgen {

class AtlasBuilder;

// The newsletter window's art: the map's two icons (the newsletter's letter
// and the campaign's money box) and the window's larger pictures of both.
struct NewsletterArt {
    // "icon_newsletter" and "icon_campaign".
    static void AddHudSprites(AtlasBuilder& hud);
    // "newsletter_picture" and "campaign_picture".
    static void AddUiSprites(AtlasBuilder& ui);
};

}  // namespace contentgen
