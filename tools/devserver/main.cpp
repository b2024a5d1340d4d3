#include "tools/devserver/DevServer.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <filesystem>

namespace {
devserver::DevServer* gServer = nullptr;

void OnSignal(int) {
    if (gServer != nullptr) {
        gServer->Stop();
    }
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Serves the generated content server tree on 127.0.0.1"};
    int port = 8080;
    std::string folder = "server";
    app.add_option("--port", port, "port on 127.0.0.1 (0 picks a free one)");
    app.add_option("--folder", folder, "folder to serve")->check(CLI::ExistingDirectory);
    CLI11_PARSE(app, argc, argv);

    devserver::DevServer server(std::filesystem::absolute(folder));
    std::string error;
    if (!server.Bind(port, &error)) {
        std::fprintf(stderr, "devserver: %s\n", error.c_str());
        return 1;
    }
    gServer = &server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::printf("devserver: serving %s on http://127.0.0.1:%d\n", folder.c_str(), server.Port());
    std::fflush(stdout);
    server.Listen();
    return 0;
}
