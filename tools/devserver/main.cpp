/*
 * Runs up to three loopback servers in one process: the content server, plus the game server and
 * the newsletter service when their ports are not negative. The optional ones are started first,
 * then main stays in the content server's Listen. SIGINT and SIGTERM reach the servers through
 * global pointers, and main stops the optional ones once Listen returns.
 */
#include "tools/devserver/DevServer.h"
#include "tools/devserver/GameServer.h"
#include "tools/devserver/NewsletterServer.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <filesystem>

namespace {
// A plain signal handler cannot capture anything, so it finds main's local objects here. A pointer
// stays null while its server is not started, and OnSignal skips it.
devserver::DevServer* gServer = nullptr;
devserver::GameServer* gGameServer = nullptr;
devserver::NewsletterServer* gNewsletter = nullptr;

void OnSignal(int) {
    if (gServer != nullptr) {
        gServer->Stop();
    }
    if (gGameServer != nullptr) {
        gGameServer->Stop();
    }
    if (gNewsletter != nullptr) {
        gNewsletter->Stop();
    }
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Serves the generated content server tree and the game server on 127.0.0.1"};
    int port = 8080;
    std::string folder = "server";
    app.add_option("--port", port, "port on 127.0.0.1 (0 picks a free one)");
    app.add_option("--folder", folder, "folder to serve")->check(CLI::ExistingDirectory);
    int gamePort = 8081;
    std::string gameDb = "gameserver.sqlite";
    app.add_option("--game-port", gamePort,
                   "game-server port on 127.0.0.1 (0 picks a free one, -1 turns it off)");
    app.add_option("--game-db", gameDb, "SQLite file of the game server");
    int newsletterPort = -1;
    std::string newsletterDb = "newsletter.sqlite";
    app.add_option("--newsletter-port", newsletterPort,
                   "newsletter-service port on 127.0.0.1 (0 picks a free one, -1 turns it off)");
    app.add_option("--newsletter-db", newsletterDb, "SQLite file of the newsletter service");
    // On a bad option or --help this macro returns from main, so nothing below runs.
    CLI11_PARSE(app, argc, argv);

    devserver::DevServer server(std::filesystem::absolute(folder));
    std::string error;
    // Bound before the other servers start, so a taken port ends the process before they open
    // their databases.
    if (!server.Bind(port, &error)) {
        std::fprintf(stderr, "devserver: %s\n", error.c_str());
        return 1;
    }
    devserver::GameServer::Options gameOptions;
    gameOptions.database = std::filesystem::absolute(gameDb);
    devserver::GameServer gameServer(gameOptions);
    if (gamePort >= 0) {
        if (!gameServer.Start(gamePort, &error)) {
            std::fprintf(stderr, "devserver: game server: %s\n", error.c_str());
            return 1;
        }
        gGameServer = &gameServer;
        std::printf("devserver: game server on %s (--server-url)\n", gameServer.BaseUrl().c_str());
    }
    // Only the database path is given, so maxBodyBytes keeps its default of 4096. The object
    // exists even when the service is off, but its file is not created until Start opens it.
    devserver::NewsletterServer newsletter({std::filesystem::absolute(newsletterDb)});
    if (newsletterPort >= 0) {
        if (!newsletter.Start(newsletterPort, &error)) {
            std::fprintf(stderr, "devserver: newsletter service: %s\n", error.c_str());
            return 1;
        }
        gNewsletter = &newsletter;
        std::printf("devserver: newsletter service on %s (--newsletter-url)\n",
                    newsletter.BaseUrl().c_str());
    }
    // Set before the handlers are installed, so OnSignal finds the pointers of all started servers
    // in place.
    gServer = &server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::printf("devserver: serving %s on http://127.0.0.1:%d\n", folder.c_str(), server.Port());
    // Piped output is fully buffered, and without the flush a launching script would not see the
    // ports while Listen runs.
    std::fflush(stdout);
    server.Listen();
    gameServer.Stop();
    newsletter.Stop();
    return 0;
}
