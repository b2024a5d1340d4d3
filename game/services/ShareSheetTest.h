#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>
#include <string_view>

namespace game {

// A check of the device's share sheet, for test buttons: share a link, or
// download a picture and share it as a file with a caption. The game itself
// never calls either.
class ShareSheetTest final : public engine::Component {
public:
    static constexpr std::string_view TEST_PAGE_PATH = "/test.html";
    static constexpr std::string_view PICTURE_PATH = "/lanternhall/post-5.jpg";
    static constexpr std::string_view PICTURE_FILE_NAME = "post-5.jpg";
    static constexpr std::string_view POST_PAGE_PATH = "/post-5.php#post";

    // The game's web site ("https://host"), a setting of the run.
    static void SetWebSite(std::string_view site);
    static const std::string& WebSite();

    // Subject, text and title: the site's test page.
    void Test();
    // Downloads the picture into the data folder and shares it with its caption;
    // a failed or incomplete download shares nothing and leaves any old copy.
    engine::Routine DownloadAndShare();
};

}  // namespace game
