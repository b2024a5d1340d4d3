/*
 * Sends test content to the device's share sheet: Test shares a link at once, while
 * DownloadAndShare first fetches a picture and then shares it with its captions. Both build their
 * links from the one site address that SetWebSite changes, and both end in Share, which only logs
 * when there are no platform services.
 */
#include "game/services/ShareSheetTest.h"

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Http.h"
#include "engine/io/IoSystem.h"
#include "engine/platform/LocalShareSheet.h"
#include "engine/platform/PlatformServices.h"
#include "game/core/Config.h"

#include <fmt/format.h>

namespace game {
namespace {

// Built on first use, so the address is ready however early a caller asks for it.
std::string& Site() {
    static std::string site = "https://www.lanternhall.example";
    return site;
}

void Share(const engine::ShareRequest& request) {
    if (engine::PlatformServices* platform = engine::PlatformServices::Current()) {
        platform->share().Share(request);
    } else {
        engine::Log::Debug("share: no share sheet on this platform");
    }
}

}  // namespace

void ShareSheetTest::SetWebSite(std::string_view site) {
    while (!site.empty() && site.back() == '/') {
        site.remove_suffix(1);
    }
    Site() = std::string(site);
}

const std::string& ShareSheetTest::WebSite() {
    return Site();
}

void ShareSheetTest::Test() {
    const std::string page = WebSite() + std::string(TEST_PAGE_PATH);
    Share({page, page, page, {}});
}

engine::Routine ShareSheetTest::DownloadAndShare() {
    engine::IoSystem* io = engine::IoSystem::Current();
    if (io == nullptr) {
        co_return;
    }
    std::optional<std::filesystem::path> target = io->data().PathOf(PICTURE_FILE_NAME);
    if (!target) {
        co_return;
    }
    // Written through the atomic writer, and only once the whole picture is in.
    auto request =
        io->http().GetToFile(Config::ContentBaseUrl() + std::string(PICTURE_PATH), *target);
    co_await request;
    if (!request->Ok()) {
        engine::Log::Info("share: the picture did not arrive ({}); nothing shared",
                          engine::HttpErrorName(request->Error()));
        co_return;
    }
    const std::string post = WebSite() + std::string(POST_PAGE_PATH);
    // The captions carry the page's link, while the fourth field is the local path of the finished
    // download.
    Share({fmt::format("SUBJECT - {}", post), fmt::format("TEXT - {}", post),
           fmt::format("TITLE - {}", post), target->string()});
}

}  // namespace game
