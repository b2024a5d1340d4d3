/*
 * Runs the dev server against a throwaway folder, first through real HTTP requests on the loopback
 * address and then by calling its path resolver directly. Before each test the fixture builds a
 * served folder nested in an outer one that also holds secret.txt, so a path that climbs out would
 * reach a real file. Teardown removes the outer folder, and everything else with it.
 */
#include "tools/devserver/DevServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;

class DevServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        base_ = fs::temp_directory_path() / ("devserver_" + std::to_string(rd()));
        root_ = base_ / "server";
        Write(root_ / "lanternhall/Platforms/AssetBundleAndroidVersion.json",
              "\xEF\xBB\xBF{\"maxUpgrades\": 1, \"versions\": []}");
        Write(root_ / "lanternhall/help/index.html", "<html>help</html>");
        Write(base_ / "secret.txt", "outside");
    }
    void TearDown() override { fs::remove_all(base_); }

    static void Write(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before a server reads them; binary mode stops newline translation.
        std::ofstream(p, std::ios::binary) << text;
    }

    fs::path base_;
    fs::path root_;
};

TEST_F(DevServerTest, ServesTheVersionFileWithItsMark) {
    devserver::DevServer server(root_);
    std::string error;
    // Port 0 lets the system pick a free port, which Port() then reports to the client.
    ASSERT_TRUE(server.Start(0, &error)) << error;
    ASSERT_GT(server.Port(), 0);
    httplib::Client client("127.0.0.1", server.Port());
    auto res = client.Get("/lanternhall/Platforms/AssetBundleAndroidVersion.json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // Must stop the test on a short body, since substr(3) throws when fewer than 3 bytes came
    // back.
    ASSERT_GE(res->body.size(), 3u);
    EXPECT_EQ(res->body.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(res->body.substr(3), "{\"maxUpgrades\": 1, \"versions\": []}");
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json; charset=utf-8");

    auto missing = client.Get("/lanternhall/Platforms/Android/nothing");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    auto escape = client.Get("/%2e%2e/secret.txt");
    ASSERT_TRUE(escape);
    EXPECT_EQ(escape->status, 404);
    server.Stop();
}

TEST_F(DevServerTest, ResolvesOnlyFilesInsideTheFolder) {
    // The link's own path lies inside the root and only its target is outside, so comparing path
    // text alone would let it through.
    fs::create_symlink(base_ / "secret.txt", root_ / "link.txt");
    struct Case {
        const char* path;
        const char* expected;  // relative to the root, or nullptr when refused
    };
    // A folder resolves to its index.html with or without the final slash, and a query is cut off.
    // Platforms/ exists but has no index.html, so it is refused.
    const Case cases[] = {
        {"/lanternhall/help/index.html", "lanternhall/help/index.html"},
        {"/lanternhall/help/", "lanternhall/help/index.html"},
        {"/lanternhall/help", "lanternhall/help/index.html"},
        {"/lanternhall/Platforms/AssetBundleAndroidVersion.json?x=1",
         "lanternhall/Platforms/AssetBundleAndroidVersion.json"},
        {"/../secret.txt", nullptr},
        {"/lanternhall/../../secret.txt", nullptr},
        {"/%2e%2e/secret.txt", nullptr},
        {"/lanternhall%2f..%2f..%2fsecret.txt", nullptr},
        {"/lanternhall\\..\\..\\secret.txt", nullptr},
        {"/link.txt", nullptr},
        {"/lanternhall/Platforms/", nullptr},
        {"/bad%zzescape", nullptr},
    };
    for (const auto& c : cases) {
        auto resolved = devserver::DevServer::Resolve(root_, c.path);
        if (c.expected == nullptr) {
            EXPECT_FALSE(resolved) << c.path << " -> " << resolved->string();
        } else {
            ASSERT_TRUE(resolved) << c.path;
            // Both sides are made canonical because the temp folder may itself be reached through
            // a link, which would make equal files compare as different paths.
            EXPECT_EQ(fs::weakly_canonical(*resolved), fs::weakly_canonical(root_ / c.expected))
                << c.path;
        }
    }
}

}  // namespace
