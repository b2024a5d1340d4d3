// What sixty-four clients that never finish their requests cost a normal
// request to the game server: its time beside them against its time alone.

#include "BenchRatio.h"

#include "tools/devserver/GameServer.h"
#include "tools/devserver/TrickleClients.h"

#include <httplib.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Times one registration over HTTP against a server in the same process, first alone and then with
// slow clients connected. Each benchmark call builds its own ServerWorld, so the two cases share
// neither a database nor connections. Both go through Register(), which keeps the measured request
// identical, and main hands the two names to RunWithRatios for comparison.
class ServerWorld {
public:
    ServerWorld() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("lanternhall-bench-server-" + std::to_string(::getpid()));
        // The process id keeps parallel runs apart; clearing the folder first means a leftover
        // database is not reused.
        std::filesystem::remove_all(folder_);
        devserver::GameServer::Options o;
        o.database = folder_ / "game.sqlite";
        server_ = std::make_unique<devserver::GameServer>(o);
        // Port 0 asks for a free port, so clients must take the real one from Port() after this
        // call.
        server_->Start(0);
    }
    ~ServerWorld() {
        // The server goes before its folder, which holds its database.
        server_.reset();
        std::filesystem::remove_all(folder_);
    }
    int Port() const { return server_->Port(); }

private:
    std::filesystem::path folder_;
    std::unique_ptr<devserver::GameServer> server_;
};

void Register(benchmark::State& state, int port) {
    // A new client for each request, so the measured time includes connecting, where busy
    // connections would be felt too.
    httplib::Client client("127.0.0.1", port);
    auto res = client.Post("/server/register", R"({"platform":"Android"})", "application/json");
    if (!res || res->status != 200) {
        state.SkipWithError("the registration was not answered");
    }
}

void BM_Register(benchmark::State& state) {
    ServerWorld world;
    for (auto _ : state) {
        Register(state, world.Port());
    }
}
BENCHMARK(BM_Register)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_RegisterBesideSlowClients(benchmark::State& state) {
    // Declared before the slow clients, so they are destroyed first, while the server still
    // exists. Together the 64 send about 32 bytes a second, so it is their open connections that
    // weigh, not their traffic.
    ServerWorld world;
    // One byte every two seconds each: alive under the read timeout.
    devserver::TrickleClients slow(world.Port(), 64, std::chrono::milliseconds(2000));
    for (auto _ : state) {
        Register(state, world.Port());
    }
    // Read after the loop: a count below 64 tells that some slow clients were dropped and the load
    // was lighter than intended.
    state.counters["slow_open"] = slow.StillOpen();
}
BENCHMARK(BM_RegisterBesideSlowClients)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {bench::Ratio{"register_beside_slow_clients", "BM_RegisterBesideSlowClients",
                      "BM_Register", 0.0, 2.0, {}}});
}
